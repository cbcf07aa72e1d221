// CTabPrefixDlg: edits a tab's note ("标签备注"). Modal over the frame;
// interface thread only.
#pragma once

#include <gtk/gtk.h>

#include <optional>
#include <string>

namespace zv {

class CTabPrefixDlg {
 public:
  // The entered note when "确定" was pressed; nothing when cancelled.
  static std::optional<std::string> Ask(GtkWindow* parent, const std::string& currentNote);
};

}  // namespace zv
