/*
 * Builds the panel's search area, a horizontal GTK box that holds a toolkit host with the engine
 * button, then the edit box. RefreshEngineIcon rebuilds the engine button whenever the engine or
 * its icon changes. A click on that button drops a menu built from the engine list, and its items
 * route their command ids back through HandleCommand to SelectEngine. Search asks the engine list
 * for the address and passes it to open_in_new_tab_.
 */
#include "core/address/search_area.h"

#include "core/address/address_text.h"
#include "ui/toolkit/lu_blank.h"
#include "ui/toolkit/lu_button.h"

namespace zv::address {

namespace {
constexpr int kIconSize = 16;
constexpr int kIconMargin = 3;  // room around the engine icon
}  // namespace

SearchArea::SearchArea(SearchEngineList& engines, OpenInNewTab open_in_new_tab,
                       IconLookup icon_lookup)
    : engines_(engines),
      open_in_new_tab_(std::move(open_in_new_tab)),
      icon_lookup_(std::move(icon_lookup)) {
  area_ = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  // The sunk reference keeps the box alive independently of any parent; the destructor destroys it
  // and then drops that reference.
  g_object_ref_sink(area_);
  auto group = std::make_unique<LDUIGroup>(LDUISubGroup::Axis::kHorizontal, 0);
  // A blank kIconMargin wide sits before the button as its left margin.
  group->AddChild(std::make_unique<LUBlank>(kIconMargin, kIconSize));
  // The host is 16 + 2 x 3 = 22 pixels square, room for the icon and its margin.
  group->Resize(kIconSize + 2 * kIconMargin, kIconSize + 2 * kIconMargin);
  engine_host_ = std::make_unique<UIHostArea>(std::move(group));
  gtk_widget_set_name(engine_host_->Widget(), "SearchEngineButton");
  gtk_box_pack_start(GTK_BOX(area_), engine_host_->Widget(), FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(area_), edit_.widget(), TRUE, TRUE, 0);
  gtk_widget_show_all(area_);

  // Enter searches the text as typed; Search itself ignores empty text.
  edit_.set_on_enter([this](const std::string& text) { Search(text); });
  // This must follow the group setup, because the button is added to the host's root group.
  RefreshEngineIcon();
}

SearchArea::~SearchArea() {
  // The host goes first, while the box it is packed into still exists.
  engine_host_.reset();
  gtk_widget_destroy(area_);
  g_object_unref(area_);
}

void SearchArea::ShowEngineMenu() {
  // Below the button; anchored to the toplevel, as the host has no window
  // of its own to rely on.
  GtkWidget* host = engine_host_->Widget();
  GtkWidget* toplevel = gtk_widget_get_toplevel(host);
  // The button's rectangle is in host coordinates; it is translated into the toplevel's, so the
  // menu can anchor to the toplevel's window.
  const Rect button = engine_button_->RectInHost();
  GdkRectangle below{button.left, button.top, button.Width(), button.Height()};
  // With no realised toplevel window, or when the translation fails, no menu is shown.
  if (!gtk_widget_get_window(toplevel) ||
      !gtk_widget_translate_coordinates(host, toplevel, below.x, below.y, &below.x, &below.y))
    return;
  GtkWidget* menu = BuildEngineMenu();
  // The click that triggered this is passed to the popup; the returned event is a copy, so it is
  // freed afterwards.
  GdkEvent* trigger = gtk_get_current_event();
  gtk_menu_popup_at_rect(GTK_MENU(menu), gtk_widget_get_window(toplevel), &below,
                         GDK_GRAVITY_SOUTH_WEST, GDK_GRAVITY_NORTH_WEST, trigger);
  if (trigger) gdk_event_free(trigger);
}

void SearchArea::Search(const std::string& text) {
  // Only empty text is refused here, so text made only of blanks still searches.
  if (text.empty() || !open_in_new_tab_) return;
  open_in_new_tab_(engines_.SearchUrl(text));
}

void SearchArea::SearchNow() { Search(edit_.Text()); }

void SearchArea::SelectEngine(std::size_t index) {
  // Repeats Select's checks, so an index that is out of range or already selected causes no icon
  // rebuild and no search.
  if (index >= engines_.engines().size() || index == engines_.selected_index()) return;
  engines_.Select(index);
  RefreshEngineIcon();
  const std::string text = edit_.Text();
  // The trimmed copy only decides whether to search; the untrimmed text is what is searched.
  if (!Trim(text).empty()) Search(text);
}

bool SearchArea::HandleCommand(int command_id) {
  // Ids outside the engines' range return false, leaving the command to other handlers.
  const std::optional<std::size_t> index = engines_.IndexForCommand(command_id);
  if (!index) return false;
  SelectEngine(*index);
  return true;
}

void SearchArea::RefreshEngineIcon() {
  // The icon is looked up by the engine's URL template, not by its name.
  GdkPixbuf* icon = icon_lookup_ ? icon_lookup_(engines_.selected().url_template) : nullptr;
  ToolkitImage picture;
  if (icon) {
    // The icon is scaled to 16 x 16 and turned into a cairo surface at scale 1; the scaled pixbuf
    // is released once the surface exists.
    GdkPixbuf* scaled = gdk_pixbuf_scale_simple(icon, kIconSize, kIconSize, GDK_INTERP_BILINEAR);
    picture = ToolkitImage::Adopt(gdk_cairo_surface_create_from_pixbuf(scaled, 1, nullptr));
    g_object_unref(scaled);
  }
  // A new button with the icon as its every look, in the old one's place
  // (the same size when the engine has no icon yet).
  LDUIGroup& group = engine_host_->Root();
  // The old button is removed first, so the group holds one engine button; engine_button_ is the
  // borrowed pointer returned by AddChild.
  if (engine_button_) group.RemoveChild(engine_button_);
  auto button = LUButton::FromImages(picture, picture, picture);
  button->Resize(kIconSize, kIconSize);
  button->SetToolTipText(engines_.selected().name);
  // The handler captures this; the button lives in the host this object owns, so it cannot outlive
  // it.
  button->SetClickHandler([this] { ShowEngineMenu(); });
  engine_button_ = group.AddChild(std::move(button));
}

GtkWidget* SearchArea::BuildEngineMenu() {
  GtkWidget* menu = gtk_menu_new();
  for (const EngineMenuItem& item : engines_.MenuItems()) {
    GtkWidget* entry = gtk_check_menu_item_new_with_label(item.name.c_str());
    gtk_check_menu_item_set_draw_as_radio(GTK_CHECK_MENU_ITEM(entry), TRUE);
    gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(entry), item.checked);
    // The command id is stored on each item, so one capture-less handler serves every item.
    g_object_set_data(G_OBJECT(entry), "command-id", GINT_TO_POINTER(item.command_id));
    // The unary + turns the lambda into a plain function pointer, which G_CALLBACK needs.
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
                     // Destruction waits for an idle callback, so the signal emission that is
                     // running finishes on a live menu.
                     g_idle_add([](gpointer widget) {
                       gtk_widget_destroy(GTK_WIDGET(widget));
                       return G_SOURCE_REMOVE;
                     }, closed);
                   }),
                   nullptr);
  return menu;
}

}  // namespace zv::address
