#include "core/address/search_area.h"

#include "core/address/address_text.h"

namespace zv::address {

namespace {
constexpr int kIconSize = 16;
}  // namespace

SearchArea::SearchArea(SearchEngineList& engines, OpenInNewTab open_in_new_tab,
                       IconLookup icon_lookup)
    : engines_(engines),
      open_in_new_tab_(std::move(open_in_new_tab)),
      icon_lookup_(std::move(icon_lookup)) {
  area_ = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  g_object_ref_sink(area_);
  engine_button_ = gtk_button_new();
  g_object_ref(engine_button_);  // kept until the destructor
  gtk_widget_set_name(engine_button_, "SearchEngineButton");
  gtk_button_set_relief(GTK_BUTTON(engine_button_), GTK_RELIEF_NONE);
  gtk_widget_set_can_focus(engine_button_, FALSE);
  engine_image_ = gtk_image_new();
  gtk_widget_set_size_request(engine_image_, kIconSize, kIconSize);
  gtk_button_set_image(GTK_BUTTON(engine_button_), engine_image_);
  gtk_button_set_always_show_image(GTK_BUTTON(engine_button_), TRUE);
  gtk_box_pack_start(GTK_BOX(area_), engine_button_, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(area_), edit_.widget(), TRUE, TRUE, 0);
  gtk_widget_show_all(area_);

  edit_.set_on_enter([this](const std::string& text) { Search(text); });
  g_signal_connect_swapped(engine_button_, "clicked", G_CALLBACK(+[](SearchArea* self) {
                             GtkWidget* menu = self->BuildEngineMenu();
                             gtk_menu_popup_at_widget(GTK_MENU(menu), self->engine_button_,
                                                      GDK_GRAVITY_SOUTH_WEST,
                                                      GDK_GRAVITY_NORTH_WEST, nullptr);
                           }),
                           this);
  RefreshEngineIcon();
}

SearchArea::~SearchArea() {
  g_signal_handlers_disconnect_by_data(engine_button_, this);
  gtk_widget_destroy(area_);
  g_object_unref(area_);
  g_object_unref(engine_button_);
}

void SearchArea::Search(const std::string& text) {
  if (text.empty() || !open_in_new_tab_) return;
  open_in_new_tab_(engines_.SearchUrl(text));
}

void SearchArea::SearchNow() { Search(edit_.Text()); }

void SearchArea::SelectEngine(std::size_t index) {
  if (index >= engines_.engines().size() || index == engines_.selected_index()) return;
  engines_.Select(index);
  RefreshEngineIcon();
  const std::string text = edit_.Text();
  if (!Trim(text).empty()) Search(text);
}

bool SearchArea::HandleCommand(int command_id) {
  const std::optional<std::size_t> index = engines_.IndexForCommand(command_id);
  if (!index) return false;
  SelectEngine(*index);
  return true;
}

void SearchArea::RefreshEngineIcon() {
  GdkPixbuf* icon = icon_lookup_ ? icon_lookup_(engines_.selected().url_template) : nullptr;
  gtk_widget_set_tooltip_text(engine_button_, engines_.selected().name.c_str());
  if (!icon) {
    gtk_image_clear(GTK_IMAGE(engine_image_));
    return;
  }
  GdkPixbuf* scaled = gdk_pixbuf_scale_simple(icon, kIconSize, kIconSize, GDK_INTERP_BILINEAR);
  gtk_image_set_from_pixbuf(GTK_IMAGE(engine_image_), scaled);
  g_object_unref(scaled);
}

GtkWidget* SearchArea::BuildEngineMenu() {
  GtkWidget* menu = gtk_menu_new();
  for (const EngineMenuItem& item : engines_.MenuItems()) {
    GtkWidget* entry = gtk_check_menu_item_new_with_label(item.name.c_str());
    gtk_check_menu_item_set_draw_as_radio(GTK_CHECK_MENU_ITEM(entry), TRUE);
    gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(entry), item.checked);
    g_object_set_data(G_OBJECT(entry), "command-id", GINT_TO_POINTER(item.command_id));
    g_signal_connect(entry, "activate", G_CALLBACK(+[](GtkMenuItem* menu_item, SearchArea* self) {
                       self->HandleCommand(
                           GPOINTER_TO_INT(g_object_get_data(G_OBJECT(menu_item), "command-id")));
                     }),
                     this);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), entry);
  }
  gtk_widget_show_all(menu);
  // The menu frees itself once it has been closed.
  g_signal_connect(menu, "deactivate", G_CALLBACK(+[](GtkWidget* closed, gpointer) {
                     g_idle_add([](gpointer widget) {
                       gtk_widget_destroy(GTK_WIDGET(widget));
                       return G_SOURCE_REMOVE;
                     }, closed);
                   }),
                   nullptr);
  return menu;
}

}  // namespace zv::address
