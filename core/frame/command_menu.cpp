/*
 * Turns menu model items into GTK widgets, asking the command table about each command item as it
 * is built. Each item's activation is tied to a heap-held copy of the sink and command, which GTK
 * frees along with the signal handler. Pop-ups go through DestroyWhenClosed, so a menu lives only
 * until it closes.
 */
#include "core/frame/command_menu.h"

namespace zv {
namespace {

struct ItemCommand {
  CommandSink sink;
  int command;
};

void OnItemActivate(GtkMenuItem*, gpointer data) {
  const auto* item = static_cast<ItemCommand*>(data);
  // Copy out first: running the command may rebuild menus.
  CommandSink sink = item->sink;
  const int command = item->command;
  sink(command);
}

// Destroy notify for the activate handler, run when the handler is disconnected or the item
// destroyed.
void FreeItemCommand(gpointer data, GClosure*) { delete static_cast<ItemCommand*>(data); }

GtkWidget* BuildItem(const MenuItem& item, const CommandContext& context, const CommandSink& sink) {
  switch (item.kind) {
    case MenuItem::Kind::kSeparator:
      return gtk_separator_menu_item_new();
    case MenuItem::Kind::kSubmenu: {
      GtkWidget* widget = gtk_menu_item_new_with_label(item.text.c_str());
      gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), BuildCommandMenu(item.children, context, sink));
      // A submenu with no children is still built but greyed out.
      if (item.children.empty()) gtk_widget_set_sensitive(widget, FALSE);
      return widget;
    }
    case MenuItem::Kind::kCommand:
      break;
  }
  const CommandState state = QueryCommand(item.command, context);
  // A text from the command table overrides the model's text.
  const std::string& text = state.text.empty() ? item.text : state.text;
  // A check item is used only when the command is checked; an unchecked command becomes a plain
  // item with no check box.
  GtkWidget* widget = state.checked ? gtk_check_menu_item_new_with_label(text.c_str())
                                    : gtk_menu_item_new_with_label(text.c_str());
  if (state.checked) gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), TRUE);
  gtk_widget_set_sensitive(widget, state.enabled);
  g_signal_connect_data(widget, "activate", G_CALLBACK(OnItemActivate),
                        new ItemCommand{sink, item.command}, FreeItemCommand, GConnectFlags(0));
  return widget;
}

void DestroyWhenClosed(GtkWidget* menu) {
  // A menu that is not attached anywhere is destroyed once it is closed.
  g_signal_connect(menu, "deactivate", G_CALLBACK(+[](GtkMenuShell* shell, gpointer) {
                     g_idle_add_full(G_PRIORITY_DEFAULT_IDLE,
                                     +[](gpointer widget) -> gboolean {
                                       gtk_widget_destroy(GTK_WIDGET(widget));
                                       return G_SOURCE_REMOVE;
                                     },
                                     g_object_ref(shell), g_object_unref);
                   }),
                   nullptr);
}

}  // namespace

GtkWidget* BuildCommandMenu(const std::vector<MenuItem>& items, const CommandContext& context,
                            const CommandSink& sink) {
  GtkWidget* menu = gtk_menu_new();
  for (const MenuItem& item : items)
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), BuildItem(item, context, sink));
  gtk_widget_show_all(menu);
  return menu;
}

void PopUpMenu(GtkWidget* menu, const GdkEvent* trigger, GtkWidget* anchor) {
  DestroyWhenClosed(menu);
  if (anchor)
    gtk_menu_popup_at_widget(GTK_MENU(menu), anchor, GDK_GRAVITY_SOUTH_WEST,
                             GDK_GRAVITY_NORTH_WEST, trigger);
  else
    gtk_menu_popup_at_pointer(GTK_MENU(menu), trigger);
}

void PopUpMenuBelow(GtkWidget* menu, GtkWidget* widget, const GdkRectangle& area) {
  // Anchored to the toplevel's window: `widget` may have no window of its own.
  GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
  GdkRectangle below = area;
  // If the coordinates cannot be mapped or the toplevel has no window yet, the menu pops up at the
  // pointer instead, without a trigger event.
  if (!gtk_widget_translate_coordinates(widget, toplevel, area.x, area.y, &below.x, &below.y) ||
      !gtk_widget_get_window(toplevel)) {
    PopUpMenu(menu, nullptr);
    return;
  }
  DestroyWhenClosed(menu);
  // gtk_get_current_event returns a copy, or null outside event handling, hence the free below.
  GdkEvent* trigger = gtk_get_current_event();
  gtk_menu_popup_at_rect(GTK_MENU(menu), gtk_widget_get_window(toplevel), &below,
                         GDK_GRAVITY_SOUTH_WEST, GDK_GRAVITY_NORTH_WEST, trigger);
  if (trigger) gdk_event_free(trigger);
}

}  // namespace zv
