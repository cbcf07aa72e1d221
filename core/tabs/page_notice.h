// A notice shown in place of a page that is gone (its process ended or
// crashed): a line of text and a button that brings the page back.
// Interface thread only; the widget owns the callback.
#pragma once

#include <functional>

typedef struct _GtkWidget GtkWidget;

namespace zv::tabs {

inline constexpr const char* kPageGoneText = "此页面已停止运行。";
inline constexpr const char* kReloadButtonText = "重新加载";
// Widget name of the reload button, for tests that look for it.
inline constexpr const char* kReloadButtonName = "zv-reload-page";

// A floating reference, ready to be added to a container.
GtkWidget* CreatePageNotice(std::function<void()> on_reload);

}  // namespace zv::tabs
