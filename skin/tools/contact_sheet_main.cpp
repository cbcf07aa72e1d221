// skin_sheet: draws a contact sheet of skin packages for review: every entry
// decoded the way the browser decodes it, at its real size on a light checker
// (so transparency shows), with its name beneath.
//   skin_sheet <output.png> <package.dat>...
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ui/skin/image_decoding.h"
#include "ui/skin/skin_source.h"

namespace fs = std::filesystem;
using namespace zv::skin;

namespace {

// Pictures wider than this are scaled down in the sheet; narrower ones keep their real size.
constexpr int kSheetWidth = 1500;
constexpr int kMargin = 24;
constexpr int kGap = 18;
constexpr int kLabelHeight = 16;
constexpr int kMaxPicture = 600;

// One sheet entry: the path inside the package and its decoded picture, which tests false when the
// bytes could not be decoded.
struct Cell {
  std::string name;
  SkinImage image;
};

// Collects entry paths depth first, each folder's files before its subfolders, with the prefix
// growing by "sub/" per level, so a file in Speed gives "Speed/BtnPlus.png".
void ListFiles(const SkinFolder& folder, const std::string& prefix, std::vector<std::string>& names) {
  for (const auto& [key, entry] : folder.files) names.push_back(prefix + entry.name);
  for (const auto& [key, sub] : folder.folders) ListFiles(*sub, prefix + sub->name + "/", names);
}

// Fills the area with 6-pixel squares alternating white and 0.93 grey. The clip cuts the last
// partial row and column to size: w = 14 gives squares at 0, 6 and 12, the third trimmed to 2
// pixels. save/restore drops the clip again.
void Checker(cairo_t* cr, double x, double y, double w, double h) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  for (int j = 0; j * 6 < h; ++j) {
    for (int i = 0; i * 6 < w; ++i) {
      double shade = (i + j) % 2 ? 0.93 : 1.0;
      cairo_set_source_rgb(cr, shade, shade, shade);
      cairo_rectangle(cr, x + i * 6, y + j * 6, 6, 6);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
}

// Draws a label (or only measures it when `draw` is false); returns its width.
int Label(cairo_t* cr, double x, double y, const std::string& text, int size, bool bold, bool draw = true) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  // Builds a description such as "Noto Sans CJK SC Bold 18px"; the text is drawn in whatever
  // source colour the caller set beforehand.
  PangoFontDescription* font = pango_font_description_from_string(
      (std::string("Noto Sans CJK SC ") + (bold ? "Bold " : "") + std::to_string(size) + "px").c_str());
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, text.c_str(), -1);
  int width = 0;
  // Only the width is read; the height pointer is null. The width is what the measuring pass of
  // Layout needs.
  pango_layout_get_pixel_size(layout, &width, nullptr);
  if (draw) {
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
  }
  pango_font_description_free(font);
  g_object_unref(layout);
  return width;
}

// Gives e.g. "TopBg.png  1100×102", or marks the entry as not decodable when the image is empty.
std::string Caption(const Cell& cell) {
  if (!cell.image) return cell.name + "  (not decodable)";
  return cell.name + "  " + std::to_string(cell.image.width()) + "×" + std::to_string(cell.image.height());
}

// Draws frame `index` of a strip cut into `frameWidth`-wide frames.
void Frame(cairo_t* cr, const SkinImage& strip, int frameWidth, int index, double x, double y) {
  if (!strip) return;
  cairo_save(cr);
  cairo_rectangle(cr, x, y, frameWidth, strip.height());
  cairo_clip(cr);
  // Shifts the whole strip left by index frames so that the clip window shows just that frame:
  // with frameWidth 24 and index 2 the source starts at x - 48, exposing columns 48 to 71.
  cairo_set_source_surface(cr, strip.surface(), x - index * frameWidth, y);
  cairo_paint(cr);
  cairo_restore(cr);
}

void Stretched(cairo_t* cr, const SkinImage& image, double x, double y, double w, double h) {
  if (!image) return;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // Translating before scaling keeps x and y in sheet pixels while the image is stretched to
  // exactly w by h.
  cairo_scale(cr, w / image.width(), h / image.height());
  cairo_set_source_surface(cr, image.surface(), 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

constexpr int kPreviewWidth = 1100;
// The top panel (102), the page area (160) and the status bar (24), stacked in that order by
// Preview.
constexpr int kPreviewHeight = 102 + 160 + 24;

// A mock-up of the browser's top panel and status bar built from the
// package, to judge how the pictures look together (one possible layout).
void Preview(cairo_t* cr, const SkinSource& skin, double left, double top) {
  // Every call reads and decodes the entry again; nothing is cached between lookups.
  auto image = [&](const char* name) { return LoadImageFromBytes(skin.Load(name)); };
  // Treats a strip as square frames, so the frame width is the strip height. It returns that
  // width, or 0 for a missing entry, so callers can advance x by it.
  auto button = [&](const char* name, int frame, double x, double y) {
    SkinImage strip = image(name);
    Frame(cr, strip, strip.height(), frame, left + x, top + y);
    return strip ? strip.height() : 0;
  };
  cairo_save(cr);
  Stretched(cr, image("TopBg.png"), left, top, kPreviewWidth, 102);
  // Caption row: login, tabs, new tab, window buttons.
  SkinImage head = image("UserHead.png");
  cairo_set_source_surface(cr, head.surface(), left + 10, top + 4);
  cairo_paint(cr);
  button("BtnLogin.png", 0, 8, 2);
  const char* titles[] = {"游戏大全 - 首页", "新标签页", "攻略中心"};
  for (int i = 0; i < 3; ++i) {
    // Three 200-pixel tabs side by side from x = 48; only the first uses the selected picture.
    double x = 48 + i * 200;
    Stretched(cr, image(i == 0 ? "TabSelect.png" : "TabUnselect.png"), left + x, top + 4, 200, 30);
    SkinImage icon = image("Favicon/newpage.ico");
    cairo_set_source_surface(cr, icon.surface(), left + x + 10, top + 12);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.17, 0.23, 0.3);
    Label(cr, left + x + 32, top + 11, titles[i], 12, false);
    SkinImage mark = image(i == 2 ? "TabLocked.png" : "TabClose.png");
    // Close and lock marks are 16-pixel frames; the middle tab shows frame 1 to mimic hover.
    Frame(cr, mark, 16, i == 1 ? 1 : 0, left + x + 176, top + 11);
  }
  button("TabAdd.png", 1, 652, 6);
  // Window buttons are placed right to left, 28 pixels apart, starting 4 pixels in from the right
  // edge.
  double x = kPreviewWidth - 4 - 28;
  for (const char* name : {"SysButton/SysClose.png", "SysButton/SysMax.png", "SysButton/SysMin.png", "BtnMenu.png"}) {
    button(name, name[10] == 'C' ? 1 : 0, x, 3);
    x -= 28;
  }
  // Navigation row.
  x = 8;
  // Frame per navigation button: back normal, forward disabled (frame 3), refresh hover, undo
  // normal.
  int frames[] = {0, 3, 1, 0};
  int index = 0;
  for (const char* name : {"BtnBack.png", "BtnForward.png", "BtnRefresh.png", "BtnUndo.png"}) {
    x += button(name, frames[index++], x, 38) + 2;
  }
  x += button("BtnDropList.png", 0, x, 43) + 8;
  // The address field is a 28-pixel left piece holding the favicon, then a 420-pixel stretched
  // body.
  Stretched(cr, image("MainWindow/bg_address2.png"), left + x, top + 38, 28, 30);
  SkinImage icon = image("Favicon/newpage.ico");
  cairo_set_source_surface(cr, icon.surface(), left + x + 6, top + 45);
  cairo_paint(cr);
  Stretched(cr, image("MainWindow/bg_address.png"), left + x + 28, top + 38, 420, 30);
  cairo_set_source_rgb(cr, 0.17, 0.23, 0.3);
  Label(cr, left + x + 36, top + 44, "http://www.example.com/games/", 13, false);
  // The thumbnail button sits over the last 24 pixels of the address body, so x is not advanced
  // for it.
  button("MainWindow/btn_thumb.png", 0, x + 28 + 420 - 24, 42);
  x += 28 + 420 + 4;
  x += button("MainWindow/btn_go.png", 0, x, 38) + 10;
  cairo_set_source_rgb(cr, 0.17, 0.23, 0.3);
  Label(cr, left + x, top + 44, "加速：", 12, false);
  x += 40;
  x += button("Speed/BtnMinus.png", 0, x, 40);
  Stretched(cr, image("Speed/ImgSlider.png"), left + x, top + 43, 120, 20);
  SkinImage thumb = image("Speed/ImgPoint.png");
  cairo_set_source_surface(cr, thumb.surface(), left + x + 11 + 20 - 7, top + 46);
  cairo_paint(cr);
  x += 120;
  Label(cr, left + x, top + 44, "100%", 12, false);
  x += 34;
  x += button("Speed/BtnPlus.png", 1, x, 40);
  x += button("Speed/BtnSetting.png", 0, x, 40) + 8;
  // The search field takes all the width that is left, keeping 8 pixels of margin and 32 for the
  // search button.
  Stretched(cr, image("MainWindow/bg_search.png"), left + x, top + 38, kPreviewWidth - 8 - 32 - x, 30);
  button("BtnSearch.png", 0, kPreviewWidth - 8 - 30, 38);
  // Tool row and game tools.
  x = 8;
  index = 0;
  for (const char* name : {"BtnRightBar.png", "BtnFavorite.png", "BtnMyGame.png", "BtnSaveGame.png", "BtnNewGame.png",
                           "BtnSpeed.png", "BtnFullScreen.png", "BtnKaifu.png", "BtnSmallGame.png", "Btn游戏大全.png",
                           "BtnClock.png", "BtnAutoSay.png", "Btn截图.png"}) {
    // Only the third tool button (index 2) is drawn in its hover frame; each is followed by a
    // 6-pixel gap.
    x += button(name, index++ == 2 ? 1 : 0, x, 72) + 6;
  }
  cairo_set_source_rgb(cr, 0.17, 0.23, 0.3);
  Label(cr, left + x + 6, top + 75, "《星海征途》相关", 12, false);
  x += 110;
  Stretched(cr, image("GameTools/Line.png"), left + x, top + 75, 2, 18);
  x += 8;
  for (int i = 1; i <= 4; ++i) {
    SkinImage tool = image(("GameTools/Tool" + std::to_string(i) + ".png").c_str());
    // Tool strips are taken as two frames, half the width each; Tool1 shows its second frame.
    Frame(cr, tool, tool.width() / 2, i == 1 ? 1 : 0, left + x, top + 72);
    x += tool.width() / 2 + 4;
  }
  // Page area with the right panel, and the status bar.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_rectangle(cr, left, top + 102, kPreviewWidth, 160);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 245 / 255.0, 245 / 255.0, 248 / 255.0);
  // A 64-pixel light grey column at the right of the page area holds the side tabs.
  cairo_rectangle(cr, left + kPreviewWidth - 64, top + 102, 64, 160);
  cairo_fill(cr);
  const char* tabs[] = {"ToolsWindow/bt_information.png", "ToolsWindow/bt_gift.png", "ToolsWindow/bt_server.png"};
  // Side tabs are 50 pixels apart vertically; the second shows frame 1.
  for (int i = 0; i < 3; ++i) button(tabs[i], i == 1 ? 1 : 0, kPreviewWidth - 56, 110 + i * 50);
  SkinImage badge = image("ToolsWindow/n2.png");
  // The badge's right edge lands 7 pixels past the 8-pixel margin and sits 7 pixels above the
  // first tab, so it overlaps that tab's corner.
  cairo_set_source_surface(cr, badge.surface(), left + kPreviewWidth - 8 + 7 - badge.width(), top + 110 - 7);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  Label(cr, left + kPreviewWidth - 8 + 7 - badge.width() + 6, top + 104, "12", 12, true);
  SkinImage tip = image("GameTip/TipBg.png");
  // The tip hangs to the left of the side column, its right edge 13 pixels from it.
  double tipX = left + kPreviewWidth - 64 - tip.width() - 13, tipY = top + 112;
  cairo_set_source_surface(cr, tip.surface(), tipX, tipY);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.0, 0.4, 0.8);
  Label(cr, tipX + 114, tipY + 14, "您正在玩", 12, false);
  Label(cr, tipX + 114, tipY + 34, "某平台的《星海征途》", 12, false);
  SkinImage check = image("GameTip/CheckBox.png");
  Frame(cr, check, 13, 0, tipX + 14, tipY + 100);
  cairo_set_source_rgb(cr, 254 / 255.0, 138 / 255.0, 0);
  Label(cr, tipX + 32, tipY + 97, "不再提示", 12, false);
  SkinImage close = image("GameTip/BtnClose.png");
  Frame(cr, close, 56, 0, tipX + 231, tipY + 91);
  // Top of the status bar: 102 + 160 = 262 pixels below the preview top.
  double bar = top + 102 + 160;
  Stretched(cr, image("MainWindow/stateBar.png"), left, bar, kPreviewWidth, 24);
  cairo_set_source_rgb(cr, 0.17, 0.23, 0.3);
  Label(cr, left + 8, bar + 4, "完成", 12, false);
  x = kPreviewWidth - 460;
  // The button lambda adds `top` itself, so its y is given relative (264) while Label takes the
  // absolute bar position.
  x += button("MainWindow/scale.png", 0, x, 102 + 160 + 2) + 2;
  Label(cr, left + x, bar + 4, "100%", 12, false);
  x += 40;
  for (const char* name : {"BtnSound1.png", "BtnBossKey.png", "BtnDoctor.png", "Btn取消同步.png"}) {
    x += button(name, 0, x, 102 + 160 + 2) + 6;
  }
  cairo_set_source_rgb(cr, 0.17, 0.23, 0.3);
  Label(cr, left + x + 10, bar + 4, "CPU:12%  内存:48%", 12, false);
  cairo_restore(cr);
}

constexpr int kDialogsHeight = 400;

// Draws at natural size, skipping entries that could not be decoded.
void Place(cairo_t* cr, const SkinImage& image, double x, double y) {
  if (!image) return;
  cairo_set_source_surface(cr, image.surface(), x, y);
  cairo_paint(cr);
}

// The game doctor, login and favorites panel put together the way their
// windows are described to use them.
void DialogsPreview(cairo_t* cr, const SkinSource& skin, double left, double top) {
  auto image = [&](const std::string& name) { return LoadImageFromBytes(skin.Load(name)); };
  cairo_save(cr);
  Place(cr, image("GameDoctor/MainBg.png"), left, top);
  Frame(cr, image("GameDoctor/BtnClose.png"), 28, 0, left + 524, top + 4);
  Place(cr, image("GameDoctor/Memory2.png"), left + 85, top + 66);
  Place(cr, image("GameDoctor/Repair.gif"), left + 355, top + 66);
  Frame(cr, image("GameDoctor/BtnMemory.png"), 120, 0, left + 85, top + 206);
  Frame(cr, image("GameDoctor/BtnRepair.png"), 120, 1, left + 355, top + 206);
  cairo_set_source_rgb(cr, 0, 0, 0);
  Label(cr, left + 62, top + 310, "整理完成，已为您清理出128MB", 12, false);
  Label(cr, left + 62, top + 328, "内存空间！", 12, false);
  Label(cr, left + 350, top + 310, "修复进行中，请稍候…", 12, false);

  // The login window starts 590 pixels right of the doctor window, and the favorites panel 400
  // pixels further.
  double x = left + 590;
  Place(cr, image("LogonWindow/logon_bk.png"), x, top);
  Frame(cr, image("LogonWindow/bt_close.png"), 20, 1, x + 340, top + 10);
  Frame(cr, image("LogonWindow/bt_logon.png"), 80, 0, x + 270, top + 220);
  cairo_set_source_rgb(cr, 0.3, 0.35, 0.4);
  Label(cr, x + 70, top + 228, "正在登录中..", 12, false);

  x += 400;
  // The panel background is stretched to a fixed 286 by 400 whatever its own size.
  Stretched(cr, image("LeftPanel/DialogBg.png"), x, top, 286, 400);
  cairo_set_source_rgb(cr, 0.17, 0.23, 0.3);
  Label(cr, x + 10, top + 4, "收藏夹", 12, true);
  Stretched(cr, image("LeftPanel/Line.png"), x + 5, top + 24, 275, 2);
  Frame(cr, image("LeftPanel/Close.png"), 16, 0, x + 264, top + 4);
  cairo_set_source_rgb(cr, 249 / 255.0, 250 / 255.0, 252 / 255.0);
  // Paints the content area below the title line, 1 pixel in from the left edge.
  cairo_rectangle(cr, x + 1, top + 28, 280, 372);
  cairo_fill(cr);
  Frame(cr, image("LeftPanel/BtnAddFav.png"), 58, 0, x + 6, top + 33);
  Frame(cr, image("LeftPanel/BtnSetFav.png"), 58, 1, x + 69, top + 33);
  Place(cr, image("LeftPanel/EditLeft.png"), x + 6, top + 62);
  // The middle piece runs from x + 27 for 249 pixels, ending at x + 276 where the right cap
  // starts; a left cap narrower or wider than 21 pixels would gap or overlap.
  Stretched(cr, image("LeftPanel/EditMid.png"), x + 27, top + 62, 249, 24);
  Place(cr, image("LeftPanel/EditRight.png"), x + 276, top + 62);
  cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
  Label(cr, x + 28, top + 65, "查找我的收藏", 12, false);
  cairo_restore(cr);
}

struct Section {
  std::string title;
  std::vector<Cell> cells;
};

// Places the cells left to right; returns the height used. Draws when
// `draw` is set, else only measures.
int Layout(cairo_t* cr, const std::vector<Section>& sections, bool draw) {
  // The measuring and drawing passes run this same code, so the height returned with draw false
  // matches what draw true covers.
  int y = kMargin;
  for (const Section& section : sections) {
    cairo_set_source_rgb(cr, 0.1, 0.2, 0.35);
    if (draw) Label(cr, kMargin, y, section.title, 18, true);
    // Each section title takes a 34-pixel row.
    y += 34;
    int x = kMargin, rowHeight = 0;
    for (const Cell& cell : section.cells) {
      // An 1100 by 102 picture gets scale 600/1100 ≈ 0.545 and is drawn 600 by 55. An undecodable
      // entry becomes a 40 by 20 red block.
      double scale = cell.image ? std::min(1.0, double(kMaxPicture) / cell.image.width()) : 1.0;
      int w = cell.image ? int(cell.image.width() * scale) : 40;
      int h = cell.image ? int(cell.image.height() * scale) : 20;
      // A cell is as wide as its picture or its caption, whichever is wider; the caption is
      // measured without drawing.
      int cellWidth = std::max(w, Label(cr, 0, 0, Caption(cell), 11, false, false));
      // Starts a new row when the cell would cross the right margin, placing it at the left margin
      // below the tallest cell of the row so far.
      if (x + cellWidth > kSheetWidth - kMargin) {
        x = kMargin;
        y += rowHeight + kGap;
        rowHeight = 0;
      }
      if (draw) {
        // The checker extends 1 pixel around the picture so transparent edges stay visible.
        Checker(cr, x - 1, y - 1, w + 2, h + 2);
        if (cell.image) {
          cairo_save(cr);
          cairo_translate(cr, x, y);
          cairo_scale(cr, scale, scale);
          cairo_set_source_surface(cr, cell.image.surface(), 0, 0);
          cairo_paint(cr);
          cairo_restore(cr);
        } else {
          cairo_set_source_rgb(cr, 0.85, 0.1, 0.1);
          cairo_rectangle(cr, x, y, w, h);
          cairo_fill(cr);
        }
        cairo_set_source_rgb(cr, 0.2, 0.25, 0.3);
        Label(cr, x, y + h + 3, Caption(cell), 11, false);
      }
      // Row height counts the picture, the 16-pixel caption and 4 pixels of spacing.
      rowHeight = std::max(rowHeight, h + kLabelHeight + 4);
      x += cellWidth + kGap;
    }
    // Sections get an extra 10 pixels beyond the normal row gap.
    y += rowHeight + kGap + 10;
  }
  return y + kMargin;
}

}  // namespace

int main(int argc, char** argv) {
  // Needs the output path and at least one package.
  if (argc < 3) {
    std::fprintf(stderr, "usage: skin_sheet <output.png> <package.dat>...\n");
    return 2;
  }
  std::vector<Section> sections;
  // Previews are built from the first package on the command line.
  SkinSource browser;
  for (int i = 2; i < argc; ++i) {
    fs::path package = argv[i];
    // The path is passed with its extension stripped (skins/Default.dat becomes skins/Default).
    // usesPackage rejects a result that did not open a package, ending the run with status 1.
    SkinSource source = SkinSource::OpenPackageOrFolder(fs::path(package).replace_extension());
    if (!source.usesPackage()) {
      std::fprintf(stderr, "skin_sheet: %s is not a valid skin package\n", argv[i]);
      return 1;
    }
    Section section;
    std::vector<std::string> names;
    ListFiles(source.package().root(), "", names);
    section.title = package.filename().string() + " — " + std::to_string(names.size()) + " entries";
    for (const std::string& name : names) {
      section.cells.push_back(Cell{name, LoadImageFromBytes(source.Load(name))});
    }
    sections.push_back(std::move(section));
    // The source is moved only after its section is built from it, and it is not used again in the
    // loop.
    if (i == 2) browser = std::move(source);
  }
  // A throwaway 1 by 1 surface only serves Pango measurement, since the sheet surface needs its
  // final height when created.
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  cairo_t* measure = cairo_create(scratch);
  // Leaves 30 pixels under the top margin for the 18-pixel heading.
  const int previewTop = kMargin + 30;
  const int dialogsTop = previewTop + kPreviewHeight + kGap;
  int height = dialogsTop + kDialogsHeight + kGap + Layout(measure, sections, false);
  cairo_destroy(measure);
  cairo_surface_destroy(scratch);
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSheetWidth, height);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.1, 0.2, 0.35);
  Label(cr, kMargin, kMargin, "Preview (one possible layout of the browser's top panel and status bar)", 18, true);
  Preview(cr, browser, kMargin, previewTop);
  DialogsPreview(cr, browser, kMargin, dialogsTop);
  // Shifts the origin below the dialogs, so Layout's y, which begins at kMargin, lands where the
  // measured height assumed.
  cairo_translate(cr, 0, dialogsTop + kDialogsHeight + kGap);
  Layout(cr, sections, true);
  cairo_destroy(cr);
  // The exit status is 0 only when the PNG was written.
  cairo_status_t status = cairo_surface_write_to_png(sheet, argv[1]);
  cairo_surface_destroy(sheet);
  return status == CAIRO_STATUS_SUCCESS ? 0 : 1;
}
