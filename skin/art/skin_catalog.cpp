/*
 * Lists every file of the two shipped skins, pairing each output path with its encoding format and
 * the SVG text that SvgArtist draws for it. Both catalogue functions append entries in a fixed
 * order through small helpers. The strip lambda turns a ButtonSpec into a one-PNG entry that holds
 * a horizontal row of state frames. Nothing is rendered or encoded here: the caller passes each
 * entry to ArtworkEncoder and writes the bytes under its path.
 */
#include "skin/art/skin_catalog.h"

namespace zv::skin {

namespace {

// An entry with a single SVG; the zero delay and empty matte are unused for PNG.
SkinArtwork Png(std::string path, std::string svg) {
  return SkinArtwork{std::move(path), SkinArtwork::Format::Png, {std::move(svg)}, 0, {}};
}

// A square icon button strip (normal, hover, pressed, disabled).
ButtonSpec Icon(const std::string& glyph, int size, ButtonLook look = ButtonLook::Tool,
                const std::string& accent = "accent", int glyphSize = 16) {
  // Square frames of `size` pixels; the frame count stays at ButtonSpec's default.
  ButtonSpec spec;
  spec.glyph = glyph;
  spec.frameWidth = spec.frameHeight = size;
  spec.look = look;
  spec.accent = accent;
  spec.glyphSize = glyphSize;
  return spec;
}

ButtonSpec Labelled(const std::string& glyph, const std::string& label, int width, int height, ButtonLook look,
                    int frames = 4, int fontSize = 12) {
  // Width and height are set separately so the label fits, and glyphSize stays at ButtonSpec's
  // default. An empty glyph gives a label-only button.
  ButtonSpec spec;
  spec.glyph = glyph;
  spec.label = label;
  spec.frameWidth = width;
  spec.frameHeight = height;
  spec.look = look;
  spec.frames = frames;
  spec.fontSize = fontSize;
  return spec;
}

}  // namespace

std::vector<SkinArtwork> DefaultSkinCatalog(const SvgArtist& a, const ArtPalette& palette) {
  std::vector<SkinArtwork> out;
  // Captures out and the artist by reference; each call appends one PNG whose width is frameWidth
  // times frames.
  auto strip = [&](const std::string& path, const ButtonSpec& spec) { out.push_back(Png(path, a.ButtonStrip(spec))); };

  // Top panel: background, tabs, caption row.
  out.push_back(Png("TopBg.png", a.TopBackground(102)));
  out.push_back(Png("TopBg2.png", a.TopBackground(92)));
  out.push_back(Png("TabSelect.png", a.Tab(true, 236, 30)));
  out.push_back(Png("TabUnselect.png", a.Tab(false, 236, 30)));
  {
    // The tab close button reuses the window close look at 16 pixels.
    ButtonSpec close = Icon("close", 16, ButtonLook::SysClose);
    strip("TabClose.png", close);
  }
  // Both colours are given as palette names.
  out.push_back(Png("TabLocked.png", a.Glyph("lock", 16, "ink", "ink")));
  strip("TabAdd.png", Icon("plus", 26));
  out.push_back(Png("UserHead.png", a.UserHead(26)));
  // The same 30-pixel ring in four states side by side; the second file adds the online dot.
  out.push_back(Png("BtnLogin.png", a.LoginRing(30, false)));
  out.push_back(Png("BtnLogin2.png", a.LoginRing(30, true)));
  strip("BtnMenu.png", Icon("menu", 28, ButtonLook::Sys));
  strip("SysButton/SysMin.png", Icon("win-min", 28, ButtonLook::Sys));
  strip("SysButton/SysMax.png", Icon("win-max", 28, ButtonLook::Sys));
  strip("SysButton/SysRestore.png", Icon("win-restore", 28, ButtonLook::Sys));
  strip("SysButton/SysClose.png", Icon("close", 28, ButtonLook::SysClose));

  // Navigation row.
  strip("BtnBack.png", Icon("back", 30, ButtonLook::Round));
  strip("BtnForward.png", Icon("forward", 30, ButtonLook::Round));
  strip("BtnRefresh.png", Icon("refresh", 30));
  strip("BtnUndo.png", Icon("undo", 30));
  strip("BtnDropList.png", Icon("chevron-down", 20));
  // The _s variant adds the accent outline and the inner ring that Field draws when highlighted.
  out.push_back(Png("MainWindow/bg_address.png", a.Field(480, 30, false)));
  out.push_back(Png("MainWindow/bg_address_s.png", a.Field(480, 30, true)));
  // The 28-pixel well is rounded on the left only.
  out.push_back(Png("MainWindow/bg_address2.png", a.FieldWell(28, 30, false)));
  out.push_back(Png("MainWindow/bg_address2_s.png", a.FieldWell(28, 30, true)));
  strip("MainWindow/btn_thumb.png", Icon("chevron-down", 22));
  strip("MainWindow/btn_go.png", Icon("go", 30, ButtonLook::Accent));
  out.push_back(Png("MainWindow/bg_search.png", a.Field(200, 30, false)));
  strip("BtnSearch.png", Icon("search", 30, ButtonLook::Accent));

  // Speed group.
  strip("Speed/BtnMinus.png", Icon("minus", 25));
  strip("Speed/BtnPlus.png", Icon("plus", 25));
  strip("Speed/BtnSetting.png", Icon("gear", 25));
  out.push_back(Png("Speed/ImgSlider.png", a.SliderTrack(120, 20)));
  out.push_back(Png("Speed/ImgPoint.png", a.SliderThumb(14)));

  // Tool row.
  strip("BtnLeftBar.png", Icon("panel-left", 24, ButtonLook::Tool, "accent"));
  strip("BtnRightBar.png", Icon("panel-right", 24, ButtonLook::Tool, "accent"));
  // The fourth argument names the palette colour for the glyph's accent parts; without it, Icon
  // uses "accent".
  strip("BtnFavorite.png", Icon("star", 24, ButtonLook::Tool, "gold"));
  strip("BtnMyGame.png", Icon("gamepad", 24, ButtonLook::Tool, "accent"));
  strip("BtnSaveGame.png", Icon("save", 24, ButtonLook::Tool, "accent"));
  strip("BtnNewGame.png", Icon("user-plus", 24, ButtonLook::Tool, "green"));
  strip("BtnSpeed.png", Icon("speed", 24, ButtonLook::Tool, "orange"));
  strip("BtnFullScreen.png", Icon("fullscreen", 24));
  strip("BtnKaifu.png", Icon("servers", 24, ButtonLook::Tool, "green"));
  strip("BtnSmallGame.png", Icon("dice", 24, ButtonLook::Tool, "purple"));
  strip("Btn游戏大全.png", Icon("grid", 24, ButtonLook::Tool, "accent"));
  strip("BtnClock.png", Icon("alarm", 24, ButtonLook::Tool, "orange"));
  strip("BtnAutoSay.png", Icon("chat", 24, ButtonLook::Tool, "teal"));
  strip("Btn截图.png", Icon("crop", 24, ButtonLook::Tool, "accent"));
  // Opens the overflow popup of a group too narrow for its buttons.
  strip("BtnMore.png", Icon("more", 24));

  // Game tools row: separator and four two-frame tools (plain, selected).
  out.push_back(Png("GameTools/Line.png", a.VerticalRule(2, 18)));
  const char* toolGlyphs[] = {"book", "gift", "flag", "wrench"};
  const char* toolLabels[] = {"攻略", "礼包", "开服", "工具"};
  for (int i = 0; i < 4; ++i) {
    // Two frames, plain and selected; only the selected frame draws a pill behind the glyph and
    // label.
    ButtonSpec tool = Labelled(toolGlyphs[i], toolLabels[i], 56, 24, ButtonLook::Segment, 2);
    // Tool1 and Tool4 stay "accent", Tool2 uses "red" and Tool3 "green".
    tool.accent = i == 1 ? "red" : i == 2 ? "green" : "accent";
    strip("GameTools/Tool" + std::to_string(i + 1) + ".png", tool);
  }

  // Status bar.
  out.push_back(Png("MainWindow/stateBar.png", a.StatusBar(64, 24)));
  strip("MainWindow/scale.png", Icon("zoom", 20));
  strip("BtnSound1.png", Icon("sound-on", 20));
  strip("BtnSound2.png", Icon("sound-off", 20, ButtonLook::Tool, "red"));
  strip("BtnBossKey.png", Icon("eye-off", 20, ButtonLook::Tool, "accent"));
  strip("BtnDoctor.png", Icon("doctor", 20, ButtonLook::Tool, "red"));
  strip("Btn页面同步.png", Icon("sync", 20));
  // Same glyph as Btn页面同步 but with the Active look, which keeps a tinted box behind the glyph even
  // in the normal state.
  strip("Btn取消同步.png", Icon("sync", 20, ButtonLook::Active));

  // Site icon used before a page has its own.
  out.push_back(SkinArtwork{"Favicon/newpage.ico", SkinArtwork::Format::Ico, {a.PageIcon(16), a.PageIcon(32)}, 0, {}});

  // Left panel (favorites and my games) and the narrow left bar.
  out.push_back(Png("LeftPanel/DialogBg.png", a.SidePanel(286, 300)));
  // 275 matches the edit field below: caps of 21 and 5 plus a 249-pixel middle.
  out.push_back(Png("LeftPanel/Line.png", a.HorizontalRule(275, 2)));
  {
    ButtonSpec close = Icon("close", 16, ButtonLook::SysClose);
    // ButtonStrip draws states in order, so two frames give only normal and hover.
    close.frames = 2;
    strip("LeftPanel/Close.png", close);
  }
  out.push_back(Png("LeftPanel/EditLeft.png", a.EditCap(21, 24, true)));
  out.push_back(Png("LeftPanel/EditMid.png", a.EditMiddle(249, 24)));
  out.push_back(Png("LeftPanel/EditRight.png", a.EditCap(5, 24, false)));
  // Three frames: normal, hover and pressed, with no disabled frame.
  strip("LeftPanel/BtnAddFav.png", Labelled("plus", "添加", 58, 22, ButtonLook::Soft, 3));
  strip("LeftPanel/BtnSetFav.png", Labelled("menu", "整理", 58, 22, ButtonLook::Soft, 3));
  strip("LeftPanel/BtnAddGame.png", Labelled("plus", "添加游戏", 82, 22, ButtonLook::Soft, 3));
  strip("LeftPanel/BtnBatOpen.png", Labelled("grid", "批量打开", 82, 22, ButtonLook::Soft, 3));
  strip("LeftPanel/Btn同步本地.png", Labelled("sync", "同步本地", 82, 22, ButtonLook::Soft, 3));
  out.push_back(Png("LeftPanel/PanelBg.png", a.LeftBar(28, 200)));
  strip("LeftPanel/BtnFavorite.png", Icon("star", 28, ButtonLook::Tool, "gold"));
  strip("LeftPanel/BtnMyGame.png", Icon("gamepad", 28, ButtonLook::Tool, "accent"));

  // Right panel tabs with their badges.
  const char* tabNames[] = {"bt_information", "bt_gift", "bt_server", "bt_tools"};
  const char* tabGlyphs[] = {"book", "gift", "flag", "wrench"};
  const char* tabTones[] = {"accent", "orange", "green", "purple"};
  for (int i = 0; i < 4; ++i) {
    // Tile buttons are 48 pixels with a 24-pixel glyph, and the tone colours the tile itself.
    strip(std::string("ToolsWindow/") + tabNames[i] + ".png",
          Icon(tabGlyphs[i], 48, ButtonLook::Tile, tabTones[i], 24));
  }
  // The badges widen by 8 pixels per step at a fixed height of 18.
  out.push_back(Png("ToolsWindow/n1.png", a.Badge(20, 18)));
  out.push_back(Png("ToolsWindow/n2.png", a.Badge(28, 18)));
  out.push_back(Png("ToolsWindow/n3.png", a.Badge(36, 18)));

  // Game tip.
  out.push_back(Png("GameTip/TipBg.png", a.TipBackground(300, 125)));
  // With an empty glyph, the label alone is centred in the 56-pixel frame.
  strip("GameTip/BtnClose.png", Labelled("", "关闭", 56, 22, ButtonLook::Soft));
  out.push_back(Png("GameTip/CheckBox.png", a.CheckBox(13)));

  // Game doctor.
  out.push_back(Png("GameDoctor/MainBg.png", a.DoctorBackground(560, 400)));
  // OnBand draws a white glyph with translucent hover and pressed tints, meant for the dialog's
  // coloured band.
  strip("GameDoctor/BtnClose.png", Icon("close", 28, ButtonLook::OnBand));
  strip("GameDoctor/BtnMemory.png", Labelled("broom", "一键清理", 120, 34, ButtonLook::Accent, 4, 14));
  strip("GameDoctor/BtnRepair.png", Labelled("shield", "一键修复", 120, 34, ButtonLook::Accent, 4, 14));
  // At a stored delay of 3 hundredths of a second, 12 frames turn the arc once every 0.36 seconds.
  const int kFrames = 12;
  for (int remedy = 0; remedy < 2; ++remedy) {
    std::string name = remedy == 0 ? "Memory" : "Repair";
    std::string glyph = remedy == 0 ? "chip" : "wrench";
    std::string tone = remedy == 0 ? "accent" : "green";
    // The matte is the palette's "list" colour, the same fill DoctorBackground gives the circle
    // behind each picture, so blended edges match what lies under them.
    SkinArtwork animation{"GameDoctor/" + name + ".gif", SkinArtwork::Format::Gif, {}, 3, palette("list")};
    for (int i = 0; i < kFrames; ++i) animation.svgs.push_back(a.RemedyFrame(glyph, tone, 120, i, kFrames));
    out.push_back(std::move(animation));
    // Files 1 to 3 are RemedyStill states 0 to 2; for example, Repair2.png is state 1.
    for (int state = 0; state < 3; ++state) {
      out.push_back(Png("GameDoctor/" + name + std::to_string(state + 1) + ".png", a.RemedyStill(glyph, tone, 120, state)));
    }
  }

  // Login dialog.
  out.push_back(Png("LogonWindow/logon_bk.png", a.DialogBackground(370, 270, "账号登录", "user", 60)));
  strip("LogonWindow/bt_close.png", Icon("close", 20, ButtonLook::OnBand));
  strip("LogonWindow/bt_logon.png", Labelled("", "登 录", 80, 30, ButtonLook::Accent, 4, 14));
  return out;
}

std::vector<SkinArtwork> CaptureSkinCatalog(const SvgArtist& a) {
  std::vector<SkinArtwork> out;
  auto strip = [&](const std::string& path, const ButtonSpec& spec) { out.push_back(Png(path, a.ButtonStrip(spec))); };

  out.push_back(Png("biankuang.png", a.CaptureHandle(4)));
  // Both bars share one recipe and differ only in size.
  out.push_back(Png("ToolBK.png", a.CaptureBar(315, 30)));
  out.push_back(Png("Colour.png", a.CaptureBar(313, 36)));
  // Tool strips: normal, hover, on, disabled.
  const char* tools[] = {"rect-tool", "ellipse-tool", "arrow-tool", "brush-tool", "text-tool", "undo", "download"};
  // Tool_1 to Tool_7 follow tools[] in order, all with a red accent.
  for (int i = 0; i < 7; ++i) strip("Tool_" + std::to_string(i + 1) + ".png", Icon(tools[i], 26, ButtonLook::Tool, "red"));
  strip("Tool_8.png", Labelled("share", "分享", 52, 26, ButtonLook::Tool));
  strip("Tool_9.png", Icon("exit", 26, ButtonLook::Tool, "red"));
  // The finishing button is the only capture button with the accent look.
  strip("Tool_10.png", Labelled("check", "完成", 48, 26, ButtonLook::Accent));
  strip("Col_1.png", Icon("line-1", 27));
  strip("Col_2.png", Icon("line-3", 27));
  strip("Col_3.png", Icon("line-5", 27));
  strip("Col_4.png", Labelled("gear", "设置", 56, 27, ButtonLook::Tool));
  return out;
}

}  // namespace zv::skin
