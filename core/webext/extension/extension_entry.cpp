// Entry point of the web process extension: WebKit loads this module into
// every web process of a page host's web context and calls the function
// below once. It connects to the page host (socket path in the
// initialisation data), announces each page of the process, and gives every
// frame's page world `window.external`. Nothing else of ours enters the
// page's world: the suite's own scripts run in a private script world.
#include <webkit2/webkit-web-extension.h>

#include <memory>

#include "core/webext/extension/external_object.h"
#include "core/webext/extension/page_host_link.h"

namespace {

// Lives as long as the web process.
std::unique_ptr<zv::webext::PageHostLink> g_link;

void OnPageCreated(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
  if (g_link) g_link->AnnouncePage(webkit_web_page_get_id(page));
}

void OnWindowObjectCleared(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame,
                           gpointer) {
  JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, world);
  zv::webext::InstallExternalObject(context, webkit_web_page_get_id(page), g_link.get());
  g_object_unref(context);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(
    WebKitWebExtension* extension, const GVariant* user_data) {
  const char* socket_path = nullptr;
  if (user_data && g_variant_is_of_type(const_cast<GVariant*>(user_data), G_VARIANT_TYPE_VARDICT)) {
    g_variant_lookup(const_cast<GVariant*>(user_data), "socket", "&s", &socket_path);
  }
  if (socket_path) g_link = zv::webext::PageHostLink::Connect(socket_path);
  g_signal_connect(extension, "page-created", G_CALLBACK(OnPageCreated), nullptr);
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared",
                   G_CALLBACK(OnWindowObjectCleared), nullptr);
}
