#include "core/frame/suite_message_listener.h"

#include "core/frame/main_frame.h"

namespace zv {

std::unique_ptr<SuiteMessageListener> SuiteMessageListener::Start(CMainFrame& frame) {
  auto endpoint = msg::WindowMessageEndpoint::Listen(
      frame.Xid(), [&frame](const msg::WindowMessage& message) -> std::int64_t {
        SuiteMessage suite;
        suite.copyData = message.message == msg::kWmCopyData;
        suite.number = static_cast<int>(suite.copyData ? message.copydata_code : message.message);
        suite.wParam = static_cast<std::int64_t>(message.wparam);
        suite.lParam = message.lparam;
        suite.payload = message.payload;
        // The layer refuses peers of other users; whatever arrives here comes
        // from another process of the same user.
        frame.HandleSuiteMessage(suite, SuiteSender::kSameUser);
        return 0;
      });
  if (!endpoint) return nullptr;
  return std::unique_ptr<SuiteMessageListener>(new SuiteMessageListener(std::move(endpoint)));
}

}  // namespace zv
