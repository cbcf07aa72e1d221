// SuiteMessageListener: receives the messages other suite windows send to
// the main frame (over the window-message layer, which admits only peers of
// the same user) and hands each to the frame as a SuiteMessage.
// Created after the frame window exists; interface thread only.
#pragma once

#include <memory>

#include "platform/window_message_endpoint.h"

namespace zv {

class CMainFrame;

class SuiteMessageListener {
 public:
  // Nothing when the frame's socket cannot be made.
  static std::unique_ptr<SuiteMessageListener> Start(CMainFrame& frame);

 private:
  explicit SuiteMessageListener(std::unique_ptr<msg::WindowMessageEndpoint> endpoint)
      : endpoint_(std::move(endpoint)) {}
  std::unique_ptr<msg::WindowMessageEndpoint> endpoint_;
};

}  // namespace zv
