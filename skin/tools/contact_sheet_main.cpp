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

constexpr int kSheetWidth = 1500;
constexpr int kMargin = 24;
constexpr int kGap = 18;
constexpr int kLabelHeight = 16;
constexpr int kMaxPicture = 600;

struct Cell {
  std::string name;
  SkinImage image;
};

void ListFiles(const SkinFolder& folder, const std::string& prefix, std::vector<std::string>& names) {
  for (const auto& [key, entry] : folder.files) names.push_back(prefix + entry.name);
  for (const auto& [key, sub] : folder.folders) ListFiles(*sub, prefix + sub->name + "/", names);
}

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
  PangoFontDescription* font = pango_font_description_from_string(
      (std::string("Noto Sans CJK SC ") + (bold ? "Bold " : "") + std::to_string(size) + "px").c_str());
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, text.c_str(), -1);
  int width = 0;
  pango_layout_get_pixel_size(layout, &width, nullptr);
  if (draw) {
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
  }
  pango_font_description_free(font);
  g_object_unref(layout);
  return width;
}

std::string Caption(const Cell& cell) {
  if (!cell.image) return cell.name + "  (not decodable)";
  return cell.name + "  " + std::to_string(cell.image.width()) + "×" + std::to_string(cell.image.height());
}

struct Section {
  std::string title;
  std::vector<Cell> cells;
};

// Places the cells left to right; returns the height used. Draws when
// `draw` is set, else only measures.
int Layout(cairo_t* cr, const std::vector<Section>& sections, bool draw) {
  int y = kMargin;
  for (const Section& section : sections) {
    cairo_set_source_rgb(cr, 0.1, 0.2, 0.35);
    if (draw) Label(cr, kMargin, y, section.title, 18, true);
    y += 34;
    int x = kMargin, rowHeight = 0;
    for (const Cell& cell : section.cells) {
      double scale = cell.image ? std::min(1.0, double(kMaxPicture) / cell.image.width()) : 1.0;
      int w = cell.image ? int(cell.image.width() * scale) : 40;
      int h = cell.image ? int(cell.image.height() * scale) : 20;
      int cellWidth = std::max(w, Label(cr, 0, 0, Caption(cell), 11, false, false));
      if (x + cellWidth > kSheetWidth - kMargin) {
        x = kMargin;
        y += rowHeight + kGap;
        rowHeight = 0;
      }
      if (draw) {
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
      rowHeight = std::max(rowHeight, h + kLabelHeight + 4);
      x += cellWidth + kGap;
    }
    y += rowHeight + kGap + 10;
  }
  return y + kMargin;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: skin_sheet <output.png> <package.dat>...\n");
    return 2;
  }
  std::vector<Section> sections;
  for (int i = 2; i < argc; ++i) {
    fs::path package = argv[i];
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
  }
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  cairo_t* measure = cairo_create(scratch);
  int height = Layout(measure, sections, false);
  cairo_destroy(measure);
  cairo_surface_destroy(scratch);
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSheetWidth, height);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  Layout(cr, sections, true);
  cairo_destroy(cr);
  cairo_status_t status = cairo_surface_write_to_png(sheet, argv[1]);
  cairo_surface_destroy(sheet);
  return status == CAIRO_STATUS_SUCCESS ? 0 : 1;
}
