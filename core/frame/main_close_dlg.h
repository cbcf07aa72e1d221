// CMainCloseDlg: asks before closing a frame with several tabs
// ("当前打开了%d个标签，您确定要全部关闭它们吗？") and offers "下次不再提醒我".
// Modal over the frame; interface thread only.
#pragma once

#include <gtk/gtk.h>

namespace zv {

class CMainCloseDlg {
 public:
  struct Answer {
    bool close = false;        // "确定"
    bool dontAskAgain = false; // check box set when "确定" was pressed
  };

  // Runs the dialog for a frame holding `tabCount` tabs.
  static Answer Ask(GtkWindow* parent, int tabCount);
};

}  // namespace zv
