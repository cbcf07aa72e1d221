/*
 * Builds the address bar's widgets, turns GTK signals into AddressBoxController calls, and
 * implements AddressBoxView for that controller. Typed changes are put off to a high-priority idle
 * call. They are flushed before a key or the Go button is handled, so the controller always sees
 * the final text and caret. ShowText wraps the text the program sets in this class's
 * program_change_ count and in EntryEditKeys' own count. That change is then neither reported as
 * typing nor kept as the undo step. Two helpers convert between GTK's character offsets and the
 * controller's byte offsets.
 */
#include "core/address/l_address_box.h"

#include <algorithm>

#include "core/address/search_engine_list.h"
#include "ui/toolkit/lu_button.h"

namespace zv::address {

namespace {

// Left edge of the list, measured from the box's left edge.
constexpr int kListLeftOffset = -27;

// Character offset to UTF-8 byte offset: in "中a", offset 1 is byte 3.
std::size_t CharsToBytes(const std::string& text, int chars) {
  const char* end = g_utf8_offset_to_pointer(text.c_str(), chars);
  return static_cast<std::size_t>(end - text.c_str());
}

// Byte offset back to character offset: byte 3 of "中a" is character 1.
int BytesToChars(const std::string& text, std::size_t bytes) {
  return static_cast<int>(g_utf8_pointer_to_offset(text.c_str(), text.c_str() + bytes));
}

}  // namespace

LAddressBox::LAddressBox(records::ConfigDatabase& database, SearchEngineList& engines,
                         AddressBarActions actions, HomeRow home_row)
    : controller_(*this, database, engines, std::move(actions), std::move(home_row)),
      engines_(engines) {
  area_ = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
  // The sunk reference keeps the area alive until the destructor's unref, whichever container it
  // is packed into.
  g_object_ref_sink(area_);
  icon_ = gtk_image_new();
  gtk_widget_set_size_request(icon_, MyListWnd::kIconSize, MyListWnd::kIconSize);
  entry_ = GTK_ENTRY(gtk_entry_new());
  g_object_ref(entry_);  // kept until the destructor, whoever destroys the window
  gtk_widget_set_name(GTK_WIDGET(entry_), "LAddressBox");
  gtk_entry_set_has_frame(entry_, FALSE);
  // Created before the key-press handler is connected, because OnKeyPress asks it first.
  edit_keys_ = std::make_unique<EntryEditKeys>(entry_);

  // The drop-down and Go buttons: skinned toolkit buttons in a strip.
  auto buttons = std::make_unique<LDUIGroup>(LDUISubGroup::Axis::kHorizontal, 2);
  auto* drop = buttons->AddChild(std::make_unique<LUButton>(std::string("MainWindow/btn_thumb.png")));
  drop->SetToolTipText("显示输入过的网址");
  drop->SetClickHandler([this] { controller_.ToggleFullList(); });
  auto* go = buttons->AddChild(std::make_unique<LUButton>(std::string("MainWindow/btn_go.png")));
  go->SetToolTipText("转到");
  go->SetClickHandler([this] {
    // A typed change still waiting is run first, so Go acts on the text as last typed.
    FlushTextChange();
    controller_.Go();
  });
  // The strip is as wide as both buttons plus the 2-pixel spacing given to the group, and as tall
  // as the taller button.
  buttons->Resize(drop->Width() + 2 + go->Width(), std::max(drop->Height(), go->Height()));
  buttons_ = std::make_unique<UIHostArea>(std::move(buttons));
  // The list below the box is the open popup while typing: Go still goes,
  // and the drop-down button toggles the list itself.
  buttons_->SetKeepsPopupOnPress(true);
  gtk_box_pack_start(GTK_BOX(area_), icon_, FALSE, FALSE, 4);
  gtk_box_pack_start(GTK_BOX(area_), GTK_WIDGET(entry_), TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(area_), buttons_->Widget(), FALSE, FALSE, 0);
  gtk_widget_show_all(area_);

  g_signal_connect(entry_, "changed", G_CALLBACK(OnChanged), this);
  g_signal_connect(entry_, "key-press-event", G_CALLBACK(OnKeyPress), this);
  g_signal_connect(entry_, "focus-in-event", G_CALLBACK(OnFocusIn), this);
  g_signal_connect(entry_, "focus-out-event", G_CALLBACK(OnFocusOut), this);
  list_.set_on_hot_row([this](int row) { controller_.OnHotRowChanged(row); });
  list_.set_on_activate([this](int row) { controller_.OnRowActivated(static_cast<std::size_t>(row)); });
}

LAddressBox::~LAddressBox() {
  // The waiting idle call is removed first, so RunTextChange never runs on a destroyed box.
  if (pending_change_) g_source_remove(pending_change_);
  g_signal_handlers_disconnect_by_data(entry_, this);
  // EntryEditKeys disconnects from entry_ in its destructor, so it goes while entry_ still holds
  // its extra reference.
  edit_keys_.reset();
  buttons_.reset();
  gtk_widget_destroy(area_);
  g_object_unref(area_);
  g_object_unref(entry_);
}

void LAddressBox::SetSiteIcon(GdkPixbuf* icon) {
  // A null icon clears the image.
  if (!icon) {
    gtk_image_clear(GTK_IMAGE(icon_));
    return;
  }
  GdkPixbuf* scaled = gdk_pixbuf_scale_simple(icon, MyListWnd::kIconSize, MyListWnd::kIconSize,
                                              GDK_INTERP_BILINEAR);
  gtk_image_set_from_pixbuf(GTK_IMAGE(icon_), scaled);
  // The image takes its own reference to the scaled copy, so this one is dropped.
  g_object_unref(scaled);
}

void LAddressBox::OnChanged(GtkEditable*, LAddressBox* self) {
  // Changes also coalesce: while an idle call is pending, further changes add none, and that one
  // run sees all of them.
  if (self->program_change_ > 0 || self->pending_change_) return;
  // GTK moves the caret after this signal; the controller runs just after.
  self->pending_change_ = g_idle_add_full(G_PRIORITY_HIGH, RunTextChange, self, nullptr);
}

gboolean LAddressBox::RunTextChange(gpointer data) {
  auto* self = static_cast<LAddressBox*>(data);
  // Cleared before the controller runs, so a later change schedules a new call.
  self->pending_change_ = 0;
  self->controller_.OnTextChanged();
  return G_SOURCE_REMOVE;
}

void LAddressBox::FlushTextChange() {
  if (!pending_change_) return;
  // The idle call is removed before running it directly, so it cannot run a second time.
  g_source_remove(pending_change_);
  RunTextChange(this);
}

gboolean LAddressBox::OnKeyPress(GtkWidget*, GdkEventKey* event, LAddressBox* self) {
  if (self->edit_keys_->HandleKey(event)) return TRUE;
  // Keys not listed reach the controller as kOther.
  BoxKey key = BoxKey::kOther;
  switch (event->keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
      key = BoxKey::kEnter;
      break;
    case GDK_KEY_Escape:
      key = BoxKey::kEscape;
      break;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
      key = BoxKey::kUp;
      break;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
      key = BoxKey::kDown;
      break;
    case GDK_KEY_BackSpace:
      key = BoxKey::kBackspace;
      break;
    case GDK_KEY_Delete:
    case GDK_KEY_KP_Delete:
      key = BoxKey::kDelete;
      break;
    default:
      break;
  }
  // Enter pressed right after typing must see the controller's state for that typing.
  self->FlushTextChange();
  // TRUE stops GTK's own handling of the key.
  return self->controller_.OnKey(key) ? TRUE : FALSE;
}

gboolean LAddressBox::OnFocusIn(GtkWidget*, GdkEvent*, LAddressBox* self) {
  self->controller_.OnFocusIn();
  // FALSE lets the entry's default focus handling continue.
  return FALSE;
}

gboolean LAddressBox::OnFocusOut(GtkWidget*, GdkEvent*, LAddressBox* self) {
  self->controller_.OnFocusOut();
  return FALSE;
}

std::string LAddressBox::Text() const { return gtk_entry_get_text(entry_); }

std::size_t LAddressBox::SelectionStart() const {
  int start = 0, end = 0;
  if (!gtk_editable_get_selection_bounds(GTK_EDITABLE(entry_), &start, &end)) {
    // With nothing selected, the caret position serves as the start.
    start = gtk_editable_get_position(GTK_EDITABLE(entry_));
  }
  return CharsToBytes(Text(), start);
}

void LAddressBox::ShowText(const std::string& text, std::size_t selection_start) {
  // Both counters wrap the set so that neither "changed" handler takes it as typing.
  ++program_change_;
  edit_keys_->BeginProgramChange();
  gtk_entry_set_text(entry_, text.c_str());
  // The start is clamped to the text and converted to characters. With "Example.com" and 3, the
  // region 3..end selects "mple.com".
  const int start = BytesToChars(text, std::min(selection_start, text.size()));
  gtk_editable_select_region(GTK_EDITABLE(entry_), start, -1);
  edit_keys_->EndProgramChange();
  --program_change_;
}

void LAddressBox::SelectAll() { gtk_editable_select_region(GTK_EDITABLE(entry_), 0, -1); }

bool LAddressBox::HasFocus() const { return gtk_widget_has_focus(GTK_WIDGET(entry_)); }

void LAddressBox::FocusBox() { gtk_widget_grab_focus(GTK_WIDGET(entry_)); }

void LAddressBox::OpenList() {
  GtkWidget* toplevel = gtk_widget_get_toplevel(area_);
  GdkWindow* window = gtk_widget_get_window(toplevel);
  // The toplevel has no GdkWindow before it is realized, and then nothing opens.
  if (!window) return;
  int origin_x = 0, origin_y = 0, box_x = 0, box_y = 0, area_x = 0, area_y = 0;
  gdk_window_get_origin(window, &origin_x, &origin_y);
  gtk_widget_translate_coordinates(GTK_WIDGET(entry_), toplevel, 0, 0, &box_x, &box_y);
  gtk_widget_translate_coordinates(area_, toplevel, 0, 0, &area_x, &area_y);
  // The list starts 27 pixels left of the entry in screen coordinates, one pixel below the entry,
  // and reaches the right edge of the area. The width never drops below 1.
  const int left = origin_x + box_x + kListLeftOffset;
  const int top = origin_y + box_y + gtk_widget_get_allocated_height(GTK_WIDGET(entry_)) + 1;
  const int right = origin_x + area_x + gtk_widget_get_allocated_width(area_);
  // The list window is tied to the browser window it drops from.
  gtk_window_set_transient_for(GTK_WINDOW(list_.window()), GTK_WINDOW(toplevel));
  list_.Open(left, top, std::max(1, right - left));
}

void LAddressBox::CloseList() { list_.Close(); }

bool LAddressBox::IsListOpen() const { return list_.is_open(); }

void LAddressBox::ShowRows(const std::vector<ListRow>& rows, int hot_row) {
  // The selected engine's name is passed for the text of search rows.
  list_.SetRows(rows, hot_row, engines_.selected().name);
}

}  // namespace zv::address
