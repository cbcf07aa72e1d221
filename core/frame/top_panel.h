// LTopPanel: the frame's top panel. Row one is the caption strip (login
// button, tab strip with its new-tab button, menu and window buttons); row two the
// navigation buttons, the address area, the speed group and the search
// area; row three the tool row. Button pictures come from the skin; a press
// on the caption strip outside the controls moves the frame and a double
// click there maximises or restores it (the frame handles both).
// The panel owns its widgets; the frame owns the panel.
// Interface thread only.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <map>
#include <string>

#include "ui/skin/skin_image.h"

namespace zv {

class LTopPanel {
 public:
  // What a button does when clicked: the frame's action by name.
  using ActionSink = std::function<void(const std::string& action, GtkWidget* button)>;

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
  // "login" BtnLogin or BtnLogin2, "leftbar" BtnRightBar or BtnLeftBar).
  void SetAlternatePicture(const std::string& action, bool alternate);
  GtkWidget* Button(const std::string& action) const;
  // A handler of the part that owns the action, run instead of the sink.
  void SetActionHandler(const std::string& action, std::function<void()> handler);

 private:
  struct ButtonInfo {
    GtkWidget* widget = nullptr;
    std::string picture;
    std::string alternatePicture;
  };
  GtkWidget* MakeButton(const std::string& action, const std::string& picture,
                        const std::string& alternate, const char* tip, const char* fallbackText);
  void SetPicture(ButtonInfo& info, const std::string& picture);
  static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer self);

  ActionSink sink_;
  GtkWidget* root_ = nullptr;
  GtkWidget* addressArea_ = nullptr;
  GtkWidget* searchArea_ = nullptr;
  void Clicked(const std::string& action, GtkWidget* button);

  std::map<std::string, ButtonInfo> buttons_;
  std::map<std::string, std::function<void()>> handlers_;
  bool maximized_ = false;
  skin::SkinImage background_;           // "TopBg.png", the normal frame's panel
  skin::SkinImage maximizedBackground_;  // "TopBg2.png"
};

}  // namespace zv
