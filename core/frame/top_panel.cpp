#include "core/frame/top_panel.h"

#include <algorithm>

#include "core/tabstrip/frame_hit_test.h"
#include "ui/skin/skin.h"

namespace zv {
namespace {

// The first (normal) frame of a skin picture strip, or null when missing.
GdkPixbuf* NormalFrame(const std::string& picture) {
  skin::SkinImage image = skin::LoadSkinImage(picture);
  if (!image) return nullptr;
  const int height = image.height();
  const int frames = std::clamp(height > 0 ? image.width() / height : 1, 1, 4);
  return gdk_pixbuf_get_from_surface(image.surface(), 0, 0, image.width() / frames, height);
}

// Wraps a row so that its controls never make the frame wider than the
// user sized it: what does not fit is cut off at the right.
GtkWidget* Clipped(GtkWidget* row) {
  GtkWidget* clip = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(clip), GTK_POLICY_EXTERNAL, GTK_POLICY_NEVER);
  gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(clip), TRUE);
  gtk_container_add(GTK_CONTAINER(clip), row);
  return clip;
}

struct ButtonAction {
  std::function<void(const std::string&, GtkWidget*)> clicked;
  std::string action;
};

}  // namespace

LTopPanel::LTopPanel(GtkWidget* tabStrip, ActionSink sink) : sink_(std::move(sink)) {
  root_ = gtk_event_box_new();
  g_object_ref_sink(root_);
  gtk_widget_set_name(root_, "top-panel");
  background_ = skin::LoadSkinImage("TopBg.png");
  maximizedBackground_ = skin::LoadSkinImage("TopBg2.png");
  g_signal_connect(root_, "draw", G_CALLBACK(OnDraw), this);
  GtkWidget* rows = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_container_add(GTK_CONTAINER(root_), rows);

  // Row one: the caption strip.
  GtkWidget* caption = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
  gtk_widget_set_size_request(caption, -1, kFrameCaptionHeight);
  gtk_box_pack_start(GTK_BOX(caption), MakeButton("login", "BtnLogin.png", "BtnLogin2.png", nullptr, "登录"),
                     FALSE, FALSE, 2);
  gtk_widget_set_valign(tabStrip, GTK_ALIGN_FILL);
  GtkWidget* stripBox = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  gtk_box_pack_start(GTK_BOX(stripBox), tabStrip, TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(caption), stripBox, TRUE, TRUE, 0);
  gtk_box_pack_end(GTK_BOX(caption),
                   MakeButton("close", "SysButton/SysClose.png", "", nullptr, "×"), FALSE, FALSE, 0);
  gtk_box_pack_end(GTK_BOX(caption),
                   MakeButton("maximize", "SysButton/SysMax.png", "SysButton/SysRestore.png", nullptr, "□"),
                   FALSE, FALSE, 0);
  gtk_box_pack_end(GTK_BOX(caption),
                   MakeButton("minimize", "SysButton/SysMin.png", "", nullptr, "_"), FALSE, FALSE, 0);
  gtk_box_pack_end(GTK_BOX(caption), MakeButton("menu", "BtnMenu.png", "", nullptr, "≡"), FALSE,
                   FALSE, 0);
  gtk_box_pack_start(GTK_BOX(rows), caption, FALSE, FALSE, 0);

  // Row two: navigation, address, speed and search.
  GtkWidget* nav = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
  for (const auto& [action, picture, fallback] :
       {std::tuple{"back", "BtnBack.png", "←"}, std::tuple{"forward", "BtnForward.png", "→"},
        std::tuple{"refresh", "BtnRefresh.png", "↻"}, std::tuple{"undo", "BtnUndo.png", "↶"},
        std::tuple{"closedlist", "BtnDropList.png", "▾"}})
    gtk_box_pack_start(GTK_BOX(nav), MakeButton(action, picture, "", nullptr, fallback), FALSE,
                       FALSE, 0);
  addressArea_ = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  gtk_box_pack_start(GTK_BOX(nav), addressArea_, TRUE, TRUE, 4);
  GtkWidget* speedLabel = gtk_label_new("加速：");
  gtk_widget_set_sensitive(speedLabel, FALSE);
  gtk_box_pack_start(GTK_BOX(nav), speedLabel, FALSE, FALSE, 2);
  gtk_box_pack_start(GTK_BOX(nav), MakeButton("speeddown", "Speed/BtnMinus.png", "", nullptr, "-"),
                     FALSE, FALSE, 0);
  GtkWidget* speedText = gtk_label_new("100%");
  gtk_widget_set_sensitive(speedText, FALSE);
  gtk_box_pack_start(GTK_BOX(nav), speedText, FALSE, FALSE, 2);
  gtk_box_pack_start(GTK_BOX(nav), MakeButton("speedup", "Speed/BtnPlus.png", "", nullptr, "+"),
                     FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(nav),
                     MakeButton("speedsettings", "Speed/BtnSetting.png", "", nullptr, "⚙"), FALSE,
                     FALSE, 0);
  gtk_box_pack_start(GTK_BOX(nav), MakeButton("search", "BtnSearch.png", "", "搜索：点击搜索", "搜"),
                     FALSE, FALSE, 2);
  searchArea_ = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  gtk_widget_set_size_request(searchArea_, 160, -1);
  gtk_box_pack_start(GTK_BOX(nav), searchArea_, FALSE, FALSE, 2);
  gtk_box_pack_start(GTK_BOX(rows), Clipped(nav), FALSE, FALSE, 2);

  // Row three: the tool row.
  GtkWidget* tools = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
  struct Tool {
    const char* action;
    const char* picture;
    const char* alternate;
    const char* tip;
    const char* fallback;
  };
  const Tool toolRow[] = {
      {"leftbar", "BtnRightBar.png", "BtnLeftBar.png", nullptr, "◧"},
      {"favorites", "BtnFavorite.png", "", nullptr, "收藏"},
      {"mygames", "BtnMyGame.png", "", nullptr, "我的游戏"},
      {"savegame", "BtnSaveGame.png", "", nullptr, "保存游戏"},
      {"newaccount", "BtnNewGame.png", "", "新建小号", "新建小号"},
      {"speedmenu", "BtnSpeed.png", "", nullptr, "加速"},
      {"fullscreen", "BtnFullScreen.png", "", "开启全屏(F11)", "全屏"},
      {"kaifu", "BtnKaifu.png", "", nullptr, "开服"},
      {"smallgame", "BtnSmallGame.png", "", nullptr, "小游戏"},
      {"gamedirectory", "Btn游戏大全.png", "", nullptr, "游戏大全"},
      {"clock", "BtnClock.png", "", nullptr, "闹钟"},
      {"autosay", "BtnAutoSay.png", "", nullptr, "喊话"},
      {"snapshot", "Btn截图.png", "", nullptr, "截图"},
  };
  for (const Tool& tool : toolRow)
    gtk_box_pack_start(GTK_BOX(tools),
                       MakeButton(tool.action, tool.picture, tool.alternate, tool.tip, tool.fallback),
                       FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(tools), gtk_label_new("网页游戏相关"), FALSE, FALSE, 6);
  if (GdkPixbuf* line = NormalFrame("GameTools/Line.png")) {
    gtk_box_pack_start(GTK_BOX(tools), gtk_image_new_from_pixbuf(line), FALSE, FALSE, 0);
    g_object_unref(line);
  } else {
    gtk_box_pack_start(GTK_BOX(tools), gtk_separator_new(GTK_ORIENTATION_VERTICAL), FALSE, FALSE, 0);
  }
  gtk_box_pack_start(GTK_BOX(rows), Clipped(tools), FALSE, FALSE, 0);

  gtk_widget_show_all(root_);
  SetFrameMaximized(false);
}

LTopPanel::~LTopPanel() { g_object_unref(root_); }

GtkWidget* LTopPanel::MakeButton(const std::string& action, const std::string& picture,
                                 const std::string& alternate, const char* tip,
                                 const char* fallbackText) {
  GtkWidget* button = gtk_button_new();
  gtk_button_set_relief(GTK_BUTTON(button), GTK_RELIEF_NONE);
  gtk_widget_set_focus_on_click(button, FALSE);
  gtk_widget_set_can_focus(button, FALSE);
  gtk_widget_set_name(button, action.c_str());
  if (tip) gtk_widget_set_tooltip_text(button, tip);
  ButtonInfo info{button, picture, alternate};
  SetPicture(info, picture);
  if (!gtk_button_get_image(GTK_BUTTON(button))) gtk_button_set_label(GTK_BUTTON(button), fallbackText);
  g_signal_connect_data(button, "clicked",
                        G_CALLBACK(+[](GtkButton* widget, gpointer data) {
                          auto* bound = static_cast<ButtonAction*>(data);
                          bound->clicked(bound->action, GTK_WIDGET(widget));
                        }),
                        new ButtonAction{[this](const std::string& name, GtkWidget* widget) {
                                           Clicked(name, widget);
                                         },
                                         action},
                        +[](gpointer data, GClosure*) { delete static_cast<ButtonAction*>(data); },
                        GConnectFlags(0));
  buttons_[action] = info;
  return button;
}

void LTopPanel::Clicked(const std::string& action, GtkWidget* button) {
  if (const auto handler = handlers_.find(action); handler != handlers_.end())
    handler->second();
  else
    sink_(action, button);
}

void LTopPanel::SetActionHandler(const std::string& action, std::function<void()> handler) {
  handlers_[action] = std::move(handler);
}

void LTopPanel::SetPicture(ButtonInfo& info, const std::string& picture) {
  GdkPixbuf* frame = NormalFrame(picture);
  if (!frame) return;
  gtk_button_set_image(GTK_BUTTON(info.widget), gtk_image_new_from_pixbuf(frame));
  gtk_button_set_always_show_image(GTK_BUTTON(info.widget), TRUE);
  g_object_unref(frame);
}

gboolean LTopPanel::OnDraw(GtkWidget* widget, cairo_t* cr, gpointer data) {
  auto* self = static_cast<LTopPanel*>(data);
  const skin::SkinImage& image =
      self->maximized_ && self->maximizedBackground_ ? self->maximizedBackground_ : self->background_;
  if (!image) return FALSE;
  const double width = gtk_widget_get_allocated_width(widget);
  const double height = gtk_widget_get_allocated_height(widget);
  cairo_save(cr);
  cairo_scale(cr, width / image.width(), height / image.height());
  cairo_set_source_surface(cr, image.surface(), 0, 0);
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
  if (GtkWidget* button = Button(action)) gtk_widget_set_sensitive(button, enabled);
}

void LTopPanel::SetAlternatePicture(const std::string& action, bool alternate) {
  auto found = buttons_.find(action);
  if (found == buttons_.end() || found->second.alternatePicture.empty()) return;
  SetPicture(found->second, alternate ? found->second.alternatePicture : found->second.picture);
}

GtkWidget* LTopPanel::Button(const std::string& action) const {
  auto found = buttons_.find(action);
  return found == buttons_.end() ? nullptr : found->second.widget;
}

}  // namespace zv
