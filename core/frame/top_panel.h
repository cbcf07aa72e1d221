// LTopPanel: the frame's top panel. Row one is the caption strip (login
// button, tab strip with its new-tab button, menu and window buttons); row
// two the navigation buttons, the address area, the speed group and the
// search area; row three the tool row. The buttons, labels and the
// separator are skinned toolkit controls in UIHostArea strips, so each
// button shows its skin frames for hover, pressed and disabled; the tab
// strip, the address box and the search box are GTK widgets between them.
// A left press on the caption strip (the top 34 pixels) off the controls
// and a double click there go to the caption handler (the frame moves, or
// maximises/restores). The panel owns its widgets and control trees; the
// frame owns the panel. Interface thread only.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/skin/skin_image.h"

namespace zv {

class LDUIBase;
class LLoginButton;
class LUButton;
class UIHostArea;

class LTopPanel {
 public:
  // What a button does when clicked: the frame's action by name.
  using ActionSink = std::function<void(const std::string& action)>;
  // A left press or double click on the caption strip off the controls.
  using CaptionPress = std::function<void(const GdkEventButton* event)>;

  LTopPanel(GtkWidget* tabStrip, ActionSink sink);
  ~LTopPanel();
  LTopPanel(const LTopPanel&) = delete;
  LTopPanel& operator=(const LTopPanel&) = delete;

  GtkWidget* widget() const { return root_; }
  // Where the address bar and the search box go (empty boxes until then).
  GtkBox* AddressArea() const { return GTK_BOX(addressArea_); }
  GtkBox* SearchArea() const { return GTK_BOX(searchArea_); }

  // 92 pixels high while the frame is maximised, 102 otherwise.
  void SetFrameMaximized(bool maximized);
  void SetActionEnabled(const std::string& action, bool enabled);
  // Switches a two-picture button ("maximize" shows SysMax or SysRestore,
  // "leftbar" BtnRightBar or BtnLeftBar).
  void SetAlternatePicture(const std::string& action, bool alternate);
  LUButton* Button(const std::string& action) const;
  LLoginButton& LoginButton() const { return *login_; }
  // A handler of the part that owns the action, run instead of the sink.
  void SetActionHandler(const std::string& action, std::function<void()> handler);
  void SetCaptionPressHandler(CaptionPress handler) { captionPress_ = std::move(handler); }
  // Pops a GtkMenu up below the button of `action`.
  void PopUpBelow(const std::string& action, GtkWidget* menu) const;

 private:
  struct ButtonInfo {
    LUButton* button = nullptr;
    std::string picture;
    std::string alternatePicture;
  };
  using Controls = std::vector<std::unique_ptr<LDUIBase>>;

  std::unique_ptr<LUButton> MakeButton(const std::string& action, const std::string& picture,
                                       const std::string& alternate = {}, const char* tip = nullptr);
  // A strip of controls in a host of its own, packed into `box`.
  UIHostArea* AddStrip(GtkWidget* box, Controls controls, int spacing, bool atEnd = false);
  void Clicked(const std::string& action);
  void CaptionMessage(const UIHostArea& host, int x, int y, bool handled, const GdkEvent* event);
  UIHostArea* HostOf(const LUButton* button) const;
  static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer self);
  static gboolean OnButtonPress(GtkWidget* widget, GdkEventButton* event, gpointer self);

  ActionSink sink_;
  CaptionPress captionPress_;
  GtkWidget* root_ = nullptr;
  GtkWidget* addressArea_ = nullptr;
  GtkWidget* searchArea_ = nullptr;
  std::vector<std::unique_ptr<UIHostArea>> hosts_;
  LLoginButton* login_ = nullptr;
  std::map<std::string, ButtonInfo> buttons_;
  std::map<std::string, std::function<void()>> handlers_;
  bool maximized_ = false;
  skin::SkinImage background_;           // "TopBg.png", the normal frame's panel
  skin::SkinImage maximizedBackground_;  // "TopBg2.png"
};

}  // namespace zv
