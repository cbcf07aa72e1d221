/*
 * Builds the frame's three-row top panel inside an event box. Each run of skinned controls goes
 * into an LDUIGroup hosted by its own UIHostArea, packed among plain GTK boxes for the tab strip,
 * the address area and the search area. Every button made through MakeButton is recorded in
 * buttons_ under its action name, so later calls can reach it by name: enabling it, swapping its
 * picture, or popping a menu below it. A click runs the handler registered for its action, if any,
 * otherwise the sink. Left presses in the caption height that no control takes end up at the
 * caption-press handler, which is read at event time and so can be set after construction.
 */
#include "core/frame/top_panel.h"

#include <algorithm>

#include "core/frame/command_menu.h"
#include "core/frame/login_button.h"
#include "core/tabstrip/frame_hit_test.h"
#include "ui/skin/skin.h"
#include "ui/toolkit/lu_blank.h"
#include "ui/toolkit/ldui_image.h"
#include "ui/toolkit/lu_text.h"
#include "ui/toolkit/toolkit_context.h"
#include "ui/toolkit/ui_host_area.h"

namespace zv {
namespace {

// Labels of the speed group, which is not in this build, look greyed out.
constexpr ColorRef kDisabledText = MakeColorRef(150, 150, 150);
constexpr ColorRef kLabelText = MakeColorRef(60, 60, 60);

// Wraps a row so that its controls never make the frame wider than the
// user sized it: what does not fit is cut off at the right.
GtkWidget* Clipped(GtkWidget* row) {
  GtkWidget* clip = gtk_scrolled_window_new(nullptr, nullptr);
  // EXTERNAL never shows a horizontal scrollbar and keeps the row's width out of the clip's own
  // width request, so a long row is cut rather than widening the frame; NEVER keeps the full
  // height.
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(clip), GTK_POLICY_EXTERNAL, GTK_POLICY_NEVER);
  // Without this the clip would request only the row's minimum height instead of its natural one.
  gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(clip), TRUE);
  gtk_container_add(GTK_CONTAINER(clip), row);
  return clip;
}

std::unique_ptr<LUText> Label(const char* text, ColorRef color) {
  auto label = std::make_unique<LUText>(text);
  label->SetColor(color);
  return label;
}

// Whether `point` (host coordinates) lies on one of the group's controls.
bool OnControl(const LDUIGroup& root, Point point) {
  // Both the start and the end children are tested; a point on any one of them counts as being on
  // a control.
  for (const auto& list : {root.StartChildren(), root.EndChildren()})
    for (const LDUIBase* control : list)
      if (control->HitTest(point)) return true;
  return false;
}

// GDK queues a double-click event right behind the second press of a pair.
bool DoubleClickFollows(const GdkEventButton* press) {
  // gdk_event_peek hands back a copy and leaves the event queued for GTK, so the copy must be
  // freed here.
  GdkEvent* next = gdk_event_peek();
  if (!next) return false;
  // Only a double click of the same button counts; motion or another button behind the press means
  // this press stands alone.
  const bool follows = next->type == GDK_2BUTTON_PRESS && next->button.button == press->button;
  gdk_event_free(next);
  return follows;
}

}  // namespace

LTopPanel::LTopPanel(GtkWidget* tabStrip, ActionSink sink) : sink_(std::move(sink)) {
  root_ = gtk_event_box_new();
  // Sinking the floating reference makes the panel own root_ until the destructor's unref,
  // whatever parent adds it later.
  g_object_ref_sink(root_);
  gtk_widget_set_name(root_, "top-panel");
  background_ = skin::LoadSkinImage("TopBg.png");
  maximizedBackground_ = skin::LoadSkinImage("TopBg2.png");
  g_signal_connect(root_, "draw", G_CALLBACK(OnDraw), this);
  g_signal_connect(root_, "button-press-event", G_CALLBACK(OnButtonPress), this);
  GtkWidget* rows = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_container_add(GTK_CONTAINER(root_), rows);

  // Row one: the caption strip.
  GtkWidget* caption = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  // OnButtonPress and CaptionMessage test against the same kFrameCaptionHeight, so the caption
  // logic covers exactly this row.
  gtk_widget_set_size_request(caption, -1, kFrameCaptionHeight);
  auto login = std::make_unique<LLoginButton>();
  login_ = login.get();
  login->SetClickHandler([this] { Clicked("login"); });
  // The login button is not made by MakeButton, so it is registered by hand; its ring images as
  // picture and alternate let SetAlternatePicture("login", …) reach it, where it becomes
  // SetOnline.
  buttons_["login"] = {login_, LLoginButton::kRingImage, LLoginButton::kOnlineRingImage};
  Controls loginStrip;
  loginStrip.push_back(std::make_unique<LUBlank>(2, 1));
  loginStrip.push_back(std::move(login));
  loginStrip.push_back(std::make_unique<LUBlank>(2, 1));
  AddStrip(caption, std::move(loginStrip), 0);
  gtk_widget_set_valign(tabStrip, GTK_ALIGN_FILL);
  // The login strip is packed at the start first, the tab strip then takes all the width left, and
  // the window buttons, packed at the end, stay at the right edge.
  gtk_box_pack_start(GTK_BOX(caption), tabStrip, TRUE, TRUE, 0);
  Controls windowButtons;
  windowButtons.push_back(MakeButton("menu", "BtnMenu.png"));
  windowButtons.push_back(MakeButton("minimize", "SysButton/SysMin.png"));
  windowButtons.push_back(
      MakeButton("maximize", "SysButton/SysMax.png", "SysButton/SysRestore.png"));
  windowButtons.push_back(MakeButton("close", "SysButton/SysClose.png"));
  AddStrip(caption, std::move(windowButtons), 0, true);
  gtk_box_pack_start(GTK_BOX(rows), caption, FALSE, FALSE, 0);

  // Row two: navigation, address, speed and search.
  GtkWidget* nav = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  Controls navigation;
  for (const auto& [action, picture] :
       {std::pair{"back", "BtnBack.png"}, std::pair{"forward", "BtnForward.png"},
        std::pair{"refresh", "BtnRefresh.png"}, std::pair{"undo", "BtnUndo.png"},
        std::pair{"closedlist", "BtnDropList.png"}})
    navigation.push_back(MakeButton(action, picture));
  AddStrip(nav, std::move(navigation), 2);
  addressArea_ = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  // The address area expands to take whatever width the navigation row has left.
  gtk_box_pack_start(GTK_BOX(nav), addressArea_, TRUE, TRUE, 4);
  Controls speed;
  speed.push_back(Label("加速：", kDisabledText));
  speed.push_back(MakeButton("speeddown", "Speed/BtnMinus.png"));
  speed.push_back(Label("100%", kDisabledText));
  speed.push_back(MakeButton("speedup", "Speed/BtnPlus.png"));
  speed.push_back(MakeButton("speedsettings", "Speed/BtnSetting.png"));
  speed.push_back(MakeButton("search", "BtnSearch.png", {}, "搜索：点击搜索"));
  AddStrip(nav, std::move(speed), 2);
  searchArea_ = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  // The search area is fixed at a 160-pixel width request and does not grow.
  gtk_widget_set_size_request(searchArea_, 160, -1);
  gtk_box_pack_start(GTK_BOX(nav), searchArea_, FALSE, FALSE, 2);
  // Clipped keeps this row's natural width from setting the frame's minimum width.
  gtk_box_pack_start(GTK_BOX(rows), Clipped(nav), FALSE, FALSE, 2);

  // Row three: the tool row.
  GtkWidget* toolRow = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  struct Tool {
    const char* action;
    const char* picture;
    const char* alternate;
    const char* tip;
  };
  // An empty alternate marks a single-picture button, so SetAlternatePicture ignores every tool
  // except "leftbar".
  const Tool tools[] = {
      {"leftbar", "BtnRightBar.png", "BtnLeftBar.png", nullptr},
      {"favorites", "BtnFavorite.png", "", nullptr},
      {"mygames", "BtnMyGame.png", "", nullptr},
      {"savegame", "BtnSaveGame.png", "", nullptr},
      {"newaccount", "BtnNewGame.png", "", "新建小号"},
      {"speedmenu", "BtnSpeed.png", "", nullptr},
      {"fullscreen", "BtnFullScreen.png", "", "开启全屏(F11)"},
      {"kaifu", "BtnKaifu.png", "", nullptr},
      {"smallgame", "BtnSmallGame.png", "", nullptr},
      {"gamedirectory", "Btn游戏大全.png", "", nullptr},
      {"clock", "BtnClock.png", "", nullptr},
      {"autosay", "BtnAutoSay.png", "", nullptr},
      {"snapshot", "Btn截图.png", "", nullptr},
  };
  Controls toolStrip;
  toolStrip.push_back(std::make_unique<LUBlank>(2, 1));
  for (const Tool& tool : tools)
    toolStrip.push_back(MakeButton(tool.action, tool.picture, tool.alternate, tool.tip));
  toolStrip.push_back(std::make_unique<LUBlank>(4, 1));
  toolStrip.push_back(Label("网页游戏相关", kLabelText));
  toolStrip.push_back(std::make_unique<LUBlank>(4, 1));
  toolStrip.push_back(std::make_unique<LDUIImage>("GameTools/Line.png"));
  AddStrip(toolRow, std::move(toolStrip), 2);
  gtk_box_pack_start(GTK_BOX(rows), Clipped(toolRow), FALSE, FALSE, 0);

  gtk_widget_show_all(root_);
  // Called after show_all so the first size request and the "maximize" picture match the normal
  // frame.
  SetFrameMaximized(false);
}

LTopPanel::~LTopPanel() {
  // Disconnecting first keeps draw and press handlers from reaching the panel during teardown. The
  // hosts own the control trees that buttons_ and login_ point into, so they are destroyed while
  // root_ still holds its reference, and the unref comes last.
  g_signal_handlers_disconnect_by_data(root_, this);
  hosts_.clear();
  g_object_unref(root_);
}

std::unique_ptr<LUButton> LTopPanel::MakeButton(const std::string& action,
                                                const std::string& picture,
                                                const std::string& alternate, const char* tip) {
  auto button = std::make_unique<LUButton>(picture);
  if (tip) button->SetToolTipText(tip);
  // The action is captured by value, so the handler outlives the caller's string.
  button->SetClickHandler([this, action] { Clicked(action); });
  // A second button with the same action replaces the first one's entry; the raw pointer stays
  // valid because the strip's host keeps the button.
  buttons_[action] = {button.get(), picture, alternate};
  return button;
}

UIHostArea* LTopPanel::AddStrip(GtkWidget* box, Controls controls, int spacing, bool atEnd) {
  auto group = std::make_unique<LDUIGroup>(LDUISubGroup::Axis::kHorizontal, spacing);
  int width = 0;
  int height = 0;
  for (auto& control : controls) {
    width += control->Width();
    height = std::max(height, control->Height());
    group->AddChild(std::move(control));
  }
  // Width is the sum of the control widths plus one spacing between each pair: five 28-pixel
  // buttons with spacing 2 give 140 + 2 × 4 = 148. An empty strip gets 0. The moved-from pointers
  // stay in the vector, so its size is still the control count.
  width += spacing * std::max(0, static_cast<int>(controls.size()) - 1);
  group->Resize(width, height);
  auto host = std::make_unique<UIHostArea>(std::move(group));
  UIHostArea* raw = host.get();
  host->SetMessageObserver(
      [this, raw](MouseMessage message, Point point, bool handled, const GdkEvent* event) {
        if (message == MouseMessage::kLeftDown || message == MouseMessage::kLeftDoubleClick)
          CaptionMessage(*raw, point.x, point.y, handled, event);
      });
  if (atEnd)
    gtk_box_pack_end(GTK_BOX(box), host->Widget(), FALSE, FALSE, 0);
  else
    gtk_box_pack_start(GTK_BOX(box), host->Widget(), FALSE, FALSE, 0);
  hosts_.push_back(std::move(host));
  return raw;
}

void LTopPanel::CaptionMessage(const UIHostArea& host, int x, int y, bool handled,
                               const GdkEvent* event) {
  // Presses a control handled, or that land on any control, never move the frame.
  if (handled || !captionPress_ || OnControl(host.Root(), Point{x, y})) return;
  int panelX = 0;
  int panelY = 0;
  // If the host cannot be mapped into the panel's coordinates, the press is dropped.
  if (!gtk_widget_translate_coordinates(host.Widget(), root_, x, y, &panelX, &panelY)) return;
  if (panelY < kFrameCaptionHeight) captionPress_(&event->button);
}

gboolean LTopPanel::OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer data) {
  auto* self = static_cast<LTopPanel*>(data);
  // Right or middle presses, presses below the caption row, and a missing handler return FALSE, so
  // the event propagates.
  if (event->button != GDK_BUTTON_PRIMARY || event->y >= kFrameCaptionHeight || !self->captionPress_)
    return FALSE;
  // The second press of a double click would start another move, which
  // swallows the maximise: the double click that follows stands for it.
  if (event->type != GDK_BUTTON_PRESS || !DoubleClickFollows(event)) self->captionPress_(event);
  return TRUE;
}

void LTopPanel::Clicked(const std::string& action) {
  // A registered handler takes the click instead of the sink; the sink only sees actions with no
  // handler.
  if (const auto handler = handlers_.find(action); handler != handlers_.end())
    handler->second();
  else
    sink_(action);
}

void LTopPanel::SetActionHandler(const std::string& action, std::function<void()> handler) {
  handlers_[action] = std::move(handler);
}

gboolean LTopPanel::OnDraw(GtkWidget* widget, cairo_t* cr, gpointer data) {
  auto* self = static_cast<LTopPanel*>(data);
  // TopBg2 is used only when maximised and it loaded; otherwise TopBg. If neither loaded, nothing
  // is painted.
  const skin::SkinImage& image =
      self->maximized_ && self->maximizedBackground_ ? self->maximizedBackground_ : self->background_;
  if (!image) return FALSE;
  const double width = gtk_widget_get_allocated_width(widget);
  const double height = gtk_widget_get_allocated_height(widget);
  cairo_save(cr);
  // The image is stretched to the allocation: a 100 × 102 image on an 800 × 102 panel scales by 8
  // horizontally and 1 vertically.
  cairo_scale(cr, width / image.width(), height / image.height());
  cairo_set_source_surface(cr, image.surface(), 0, 0);
  // PAD repeats the edge pixels, so stretched edges don't blend toward transparent.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  cairo_restore(cr);
  return FALSE;  // the controls paint over it
}

void LTopPanel::SetFrameMaximized(bool maximized) {
  maximized_ = maximized;
  gtk_widget_set_size_request(root_, -1,
                              maximized ? kTopPanelHeightMaximized : kTopPanelHeightNormal);
  SetAlternatePicture("maximize", maximized);
}

void LTopPanel::SetActionEnabled(const std::string& action, bool enabled) {
  if (LUButton* button = Button(action)) button->SetEnabled(enabled);
}

void LTopPanel::SetAlternatePicture(const std::string& action, bool alternate) {
  const auto found = buttons_.find(action);
  // Unknown actions and single-picture buttons are left unchanged.
  if (found == buttons_.end() || found->second.alternatePicture.empty()) return;
  const ButtonInfo& info = found->second;
  if (info.button == login_) {
    login_->SetOnline(alternate);
    return;
  }
  // The picture is loaded again on each switch and set as the button's new strip.
  info.button->SetStrip(
      ToolkitContext::Get().LoadImage(alternate ? info.alternatePicture : info.picture));
}

LUButton* LTopPanel::Button(const std::string& action) const {
  const auto found = buttons_.find(action);
  return found == buttons_.end() ? nullptr : found->second.button;
}

UIHostArea* LTopPanel::HostOf(const LUButton* button) const {
  // A button belongs to the host whose root group is the root of the button's tree; a button in no
  // host gives null.
  const LDUIGroup* root = LDUIGroup::RootOf(button);
  for (const auto& host : hosts_)
    if (&host->Root() == root) return host.get();
  return nullptr;
}

void LTopPanel::PopUpBelow(const std::string& action, GtkWidget* menu) const {
  const LUButton* button = Button(action);
  const UIHostArea* host = button ? HostOf(button) : nullptr;
  // Without a known button in a host, the menu pops up without an anchor.
  if (!host) {
    PopUpMenu(menu, nullptr);
    return;
  }
  const Rect area = button->RectInHost();
  PopUpMenuBelow(menu, host->Widget(),
                 GdkRectangle{area.left, area.top, area.Width(), area.Height()});
}

}  // namespace zv
