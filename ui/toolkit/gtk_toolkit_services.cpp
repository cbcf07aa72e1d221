/*
 * Supplies the toolkit's default GTK services, the shared tool-tip window and a factory that shows
 * a group in an LPopupWnd, filling each ToolkitContext slot only while it is still empty.
 */
#include "ui/toolkit/gtk_toolkit_services.h"

#include "ui/toolkit/lpopup_wnd.h"
#include "ui/toolkit/lu_tool_tip.h"
#include "ui/toolkit/popup_host_factory.h"
#include "ui/toolkit/toolkit_context.h"

namespace zv {
namespace {

class GtkPopupFactory : public PopupHostFactory {
 public:
  IPopupWnd* ShowPopup(std::unique_ptr<LDUIGroup> content, const Rect& screen_rect,
                       std::function<void()> on_close) override {
    return new LPopupWnd<LDUIGroup>(std::move(content), screen_rect, std::move(on_close));
  }
};

}  // namespace

void InstallGtkToolkitServices() {
  ToolkitContext& context = ToolkitContext::Get();
  if (!context.tool_tip) context.tool_tip = &LUToolTip::Instance();
  if (!context.popup_factory) {
    // Function-local static, so the context may keep pointing at it for the program's whole life.
    static GtkPopupFactory factory;
    context.popup_factory = &factory;
  }
}

}  // namespace zv
