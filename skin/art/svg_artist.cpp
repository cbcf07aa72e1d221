/*
 * Builds the SVG text of every skin picture as plain strings. Each public method assembles a body
 * from printf-style fragments made by F and wraps it with Document, which sets one viewBox unit
 * per pixel and prepends the glyph library's defs so glyph references resolve. Button strips are
 * the main path: ButtonStrip places one nested viewport per state side by side, and Frame draws
 * that state's background for the chosen look, then centres glyph and label. Colours are asked for
 * by palette name, apart from a few literal values such as white, black and the light badge red.
 */
#include "skin/art/svg_artist.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <utility>

namespace zv::skin {

namespace {

// Font family list for labels; the renderer picks the first font it has.
constexpr const char* kFont = "Noto Sans CJK SC, DejaVu Sans, sans-serif";

// Frame order within a strip: frame i of a strip is drawn as state i.
enum State { kNormal = 0, kHover = 1, kPressed = 2, kDisabled = 3 };

std::string F(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats into a 4096-byte stack buffer. vsnprintf returns the full length needed, so longer
// output is formatted a second time into a string of exactly that length plus the terminator,
// which is then trimmed. The va_list is restarted because the first pass consumed it.
std::string F(const char* format, ...) {
  char buffer[4096];
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (length < static_cast<int>(sizeof buffer)) return std::string(buffer, length);
  std::string big(static_cast<std::size_t>(length) + 1, '\0');
  va_start(args, format);
  std::vsnprintf(big.data(), big.size(), format, args);
  va_end(args);
  big.resize(static_cast<std::size_t>(length));
  return big;
}

std::string Gradient(const std::string& id, const std::string& top, const std::string& bottom,
                     double y1 = 0, double y2 = 1) {
  // Vertical gradient in bounding-box units, so y1 and y2 are fractions of the filled shape's
  // height; past y2 the bottom colour continues.
  return F("<linearGradient id=\"%s\" x1=\"0\" y1=\"%g\" x2=\"0\" y2=\"%g\">"
           "<stop offset=\"0\" stop-color=\"%s\"/><stop offset=\"1\" stop-color=\"%s\"/></linearGradient>",
           id.c_str(), y1, y2, top.c_str(), bottom.c_str());
}

// A rectangle whose 1-pixel outline lands on whole pixels.
std::string Box(double x, double y, double w, double h, double radius, const std::string& fill,
                const std::string& stroke, double strokeOpacity = 1) {
  // A 1-pixel stroke is centred on the edge, so moving by half a pixel and shrinking by one puts
  // the outline exactly on the outermost pixels. Box(0, 0, 30, 30, ...) becomes x 0.5, width 29,
  // covering columns 0 to 29.
  return F("<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\" stroke=\"%s\" "
           "stroke-opacity=\"%g\" stroke-width=\"1\"/>",
           x + 0.5, y + 0.5, w - 1, h - 1, radius, fill.c_str(), stroke.c_str(), strokeOpacity);
}

}  // namespace

SvgArtist::SvgArtist(const ArtPalette& palette, std::string glyphDefs)
    : palette_(palette), glyphDefs_(std::move(glyphDefs)) {}

std::string SvgArtist::Document(int width, int height, const std::string& body) const {
  // The viewBox equals the size, so coordinates are pixels. glyphDefs_ comes before the body so
  // every <use> can refer to it.
  return F("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\">",
           width, height, width, height) +
         glyphDefs_ + body + "</svg>";
}

std::string SvgArtist::UseGlyph(const std::string& glyph, double x, double y, int size,
                                const std::string& ink, const std::string& accent) const {
  // Strokes keep 1.5 pixels at any glyph size.
  double strokeWidth = 1.5 * 16.0 / size;
  // The 16-unit glyph is scaled by size / 16 and placed at x, y. Stroke and fill take ink while
  // CSS color takes accent, so glyph parts painted with currentColor show the accent. At size 24 a
  // stroke width of 1.0 is scaled by 1.5 to 1.5 pixels.
  return F("<g transform=\"translate(%g %g) scale(%g)\"><use xlink:href=\"#%s\" width=\"16\" height=\"16\" "
           "style=\"stroke:%s;fill:%s;color:%s;stroke-width:%g;stroke-linecap:round;stroke-linejoin:round\"/></g>",
           x, y, size / 16.0, glyph.c_str(), ink.c_str(), ink.c_str(), accent.c_str(), strokeWidth);
}

std::string SvgArtist::Text(double x, double y, const std::string& text, int size,
                            const std::string& colour, const char* anchor, int weight) const {
  // text-anchor decides whether x marks the start or the centre of the text.
  return F("<text x=\"%g\" y=\"%g\" font-family=\"%s\" font-size=\"%d\" font-weight=\"%d\" fill=\"%s\" "
           "text-anchor=\"%s\">%s</text>",
           x, y, kFont, size, weight, colour.c_str(), anchor, text.c_str());
}

// Draws one state inside a frameWidth by frameHeight cell. The switch on the look lays the
// background and may recolour ink, accent and label text; later steps apply disabled colours and
// the pressed shift, then centre the content.
std::string SvgArtist::Frame(const ButtonSpec& spec, int state) const {
  const double w = spec.frameWidth;
  const double h = spec.frameHeight;
  std::string body;
  std::string ink = C("ink");
  std::string accent = C(spec.accent);
  std::string textColour = C("text");
  double shift = 0;  // pressed frames sink by one pixel

  switch (spec.look) {
    case ButtonLook::Tool:
      if (state == kHover) body += Box(1, 1, w - 2, h - 2, 4, C("hover-fill"), C("hover-line"));
      if (state == kPressed) body += Box(1, 1, w - 2, h - 2, 4, C("press-fill"), C("press-line"));
      if (state == kHover) ink = C("ink-hover");
      break;
    case ButtonLook::Round: {
      // The stroke stays a pixel inside the cell: a 30-pixel button gets r = 13.5, so the stroke's
      // outer edge is 14 from the centre.
      double r = std::min(w, h) / 2 - 1.5;
      std::string fill = state == kHover ? C("hover-fill") : state == kPressed ? C("press-fill") : C("white");
      std::string line = state == kHover ? C("hover-line") : state == kPressed ? C("press-line") : C("border-soft");
      if (state == kDisabled) fill = C("toolbar-top");
      body += F("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\" stroke=\"%s\"/>", w / 2, h / 2, r,
                fill.c_str(), line.c_str());
      if (state == kHover) ink = C("ink-hover");
      break;
    }
    case ButtonLook::Sys:
      // Hover is a full-cell white at 75 percent opacity, and pressed is solid press-fill.
      if (state == kHover) body += F("<rect width=\"%g\" height=\"%g\" rx=\"3\" fill=\"%s\" fill-opacity=\".75\"/>", w, h, C("white").c_str());
      if (state == kPressed) body += F("<rect width=\"%g\" height=\"%g\" rx=\"3\" fill=\"%s\"/>", w, h, C("press-fill").c_str());
      break;
    case ButtonLook::SysClose:
      // Close buttons turn red on hover and while pressed, and the glyph goes white.
      if (state == kHover || state == kPressed) {
        body += F("<rect width=\"%g\" height=\"%g\" rx=\"3\" fill=\"%s\"/>", w, h,
                  C(state == kHover ? "red" : "red-pressed").c_str());
        ink = accent = C("white");
      }
      break;
    case ButtonLook::Accent: {
      std::string fill = state == kHover ? "accent-hover" : state == kPressed ? "accent-pressed"
                         : state == kDisabled ? "accent-soft-2" : "accent";
      // Gradient ids carry the state number because all frames of a strip share one document,
      // where ids must stay distinct. Only the normal state gets two tones, from accent-hover down
      // to accent; other states use one colour at both stops.
      body += F("<defs>%s</defs>", Gradient(F("a%d", state), C(fill == "accent" ? "accent-hover" : fill), C(fill)).c_str());
      body += F("<rect x=\".5\" y=\".5\" width=\"%g\" height=\"%g\" rx=\"4\" fill=\"url(#a%d)\" stroke=\"%s\"/>",
                w - 1, h - 1, state, C(state == kDisabled ? "accent-soft-2" : "accent-pressed").c_str());
      // Accent buttons keep their own disabled fill and text colour, because the disabled check
      // after the switch skips this look.
      ink = accent = textColour = C("ink-on-accent");
      break;
    }
    case ButtonLook::Soft: {
      std::string fill = state == kHover ? "hover-fill" : state == kPressed ? "press-fill" : "white";
      std::string line = state == kHover ? "hover-line" : state == kPressed ? "press-line" : "border-soft";
      // Normal and disabled frames are flat white; hover and pressed fade from white into the
      // state fill.
      body += F("<defs>%s</defs>", Gradient(F("s%d", state), C("white"), C(fill)).c_str());
      body += Box(0, 0, w, h, 4, state == kNormal || state == kDisabled ? C("white") : F("url(#s%d)", state), C(line));
      break;
    }
    case ButtonLook::Active: {
      std::string fill = state == kHover ? "accent-soft-2" : state == kPressed ? "press-fill" : "accent-soft";
      // Disabled Active frames draw no box.
      if (state != kDisabled) body += Box(1, 1, w - 2, h - 2, 4, C(fill), C("hover-line"));
      ink = C("accent-pressed");
      break;
    }
    case ButtonLook::OnBand:
      // Literal white and black at low opacity, so hover and pressed tint whatever band colour
      // lies beneath.
      if (state == kHover) body += F("<rect width=\"%g\" height=\"%g\" rx=\"3\" fill=\"#ffffff\" fill-opacity=\".22\"/>", w, h);
      if (state == kPressed) body += F("<rect width=\"%g\" height=\"%g\" rx=\"3\" fill=\"#000000\" fill-opacity=\".15\"/>", w, h);
      ink = accent = C("white");
      break;
    case ButtonLook::Tile: {
      // A 4-pixel inset gives a 48-pixel cell a 40-pixel tile and a 20-pixel sheen. The hover and
      // pressed boxes use radius 9 so they ring the tile.
      double inset = 4;
      std::string tone = accent;
      body += F("<defs>%s</defs>", Gradient(F("t%d", state), "#ffffff", tone).c_str());
      if (state == kHover) body += Box(1, 1, w - 2, h - 2, 9, C("hover-fill"), C("hover-line"));
      if (state == kPressed) body += Box(1, 1, w - 2, h - 2, 9, C("press-fill"), C("press-line"));
      // Disabled tiles turn grey, but the sheen gradient still uses the tone.
      std::string tile = state == kDisabled ? C("ink-disabled") : tone;
      body += F("<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"8\" fill=\"%s\"/>", inset, inset,
                w - 2 * inset, h - 2 * inset, tile.c_str());
      // A soft sheen on the upper half keeps the tiles from looking flat.
      body += F("<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"8\" fill=\"url(#t%d)\" fill-opacity=\".25\"/>",
                inset, inset, w - 2 * inset, (h - 2 * inset) / 2, state);
      ink = accent = C("white");
      break;
    }
    case ButtonLook::Segment:
      // In a two-frame plain/selected strip, state 1 means selected rather than hover. The single
      // "g" id is used only by that frame.
      if (state == 1) {
        body += F("<defs>%s</defs>", Gradient("g", C("accent-hover"), C("accent")).c_str());
        body += F("<rect x=\".5\" y=\".5\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"url(#g)\" stroke=\"%s\"/>",
                  w - 1, h - 1, (h - 1) / 2, C("accent-pressed").c_str());
        ink = accent = textColour = C("white");
      }
      break;
  }
  if (state == kDisabled && spec.look != ButtonLook::Accent) {
    ink = accent = textColour = C("ink-disabled");
  }
  // Both the glyph position and the label baseline add this shift.
  if (state == kPressed && spec.look != ButtonLook::Segment) shift = 1;

  // Glyph and label are centred together; the glyph sits on whole pixels.
  double labelWidth = 0;
  if (!spec.label.empty()) {
    int characters = 0;
    // Counts UTF-8 characters by skipping continuation bytes, which have the form 10xxxxxx.
    for (unsigned char c : spec.label) characters += (c & 0xC0) != 0x80;
    int wide = 0;
    // Lead bytes of 0xE0 and above start three- and four-byte sequences, such as CJK characters,
    // which are estimated at a full em; other characters take 0.55 em. "登 录" at 14 gives 2 * 14 +
    // 1 * 7.7 = 35.7.
    for (std::size_t i = 0; i < spec.label.size(); ++i) wide += static_cast<unsigned char>(spec.label[i]) >= 0xE0;
    labelWidth = wide * spec.fontSize + (characters - wide) * spec.fontSize * 0.55;
  }
  int glyphSize = spec.glyph.empty() ? 0 : spec.glyphSize;
  // The 4-pixel gap appears only when there is both a glyph and a label.
  double gap = glyphSize > 0 && labelWidth > 0 ? 4 : 0;
  double total = glyphSize + gap + labelWidth;
  // The left edge of glyph plus label, floored to a whole pixel. For the label-only "关闭" at 12 in
  // a 56-wide frame, labelWidth is 24, x = 16 and the text is centred at 28.
  double x = std::floor((w - total) / 2);
  if (glyphSize > 0) {
    body += UseGlyph(spec.glyph, x, std::floor((h - glyphSize) / 2) + shift, glyphSize, ink, accent);
  }
  if (labelWidth > 0) {
    // Approximates vertical centring by setting the baseline 0.36 em below the middle: height 22
    // at font 12 gives round(15.32) = 15.
    double baseline = std::round(h / 2 + spec.fontSize * 0.36) + shift;
    // Labels are bold (700) on the Accent and Segment looks and regular otherwise.
    body += Text(x + glyphSize + gap + labelWidth / 2, baseline, spec.label, spec.fontSize, textColour,
                 "middle", spec.look == ButtonLook::Accent || spec.look == ButtonLook::Segment ? 700 : 400);
  }
  return body;
}

std::string SvgArtist::ButtonStrip(const ButtonSpec& spec) const {
  std::string body;
  for (int i = 0; i < spec.frames; ++i) {
    // Segment strips have two frames, plain and selected; the others follow
    // normal, hover, pressed, disabled.
    int state = i;
    // Each frame is a nested svg at i * frameWidth that restarts coordinates at 0 and, with
    // overflow hidden, clips its drawing to its own cell. A 30-pixel button with 4 frames makes a
    // 120 by 30 document.
    body += F("<svg x=\"%d\" y=\"0\" width=\"%d\" height=\"%d\" overflow=\"hidden\">", i * spec.frameWidth,
              spec.frameWidth, spec.frameHeight) +
            Frame(spec, state) + "</svg>";
  }
  return Document(spec.frameWidth * spec.frames, spec.frameHeight, body);
}

std::string SvgArtist::Glyph(const std::string& glyph, int size, const std::string& ink,
                             const std::string& accent) const {
  // The glyph fills the whole picture; ink and accent arrive as palette names.
  return Document(size, size, UseGlyph(glyph, 0, 0, size, C(ink), C(accent)));
}

std::string SvgArtist::CheckBox(int size) const {
  std::string body;
  // Two cells side by side: unchecked at x 0 and checked at x = size.
  for (int checked = 0; checked < 2; ++checked) {
    double x = checked * size;
    if (checked) {
      body += F("<rect x=\"%g\" y=\".5\" width=\"%d\" height=\"%d\" rx=\"2.5\" fill=\"%s\" stroke=\"%s\"/>", x + 0.5,
                size - 1, size - 1, C("accent").c_str(), C("accent-pressed").c_str());
      // The check glyph is size - 1 pixels, aligned with the box outline.
      body += UseGlyph("check", x + 0.5, 0.5, size - 1, C("white"), C("white"));
    } else {
      body += F("<rect x=\"%g\" y=\".5\" width=\"%d\" height=\"%d\" rx=\"2.5\" fill=\"%s\" stroke=\"%s\"/>", x + 0.5,
                size - 1, size - 1, C("white").c_str(), C("border").c_str());
    }
  }
  return Document(size * 2, size, body);
}

std::string SvgArtist::TopBackground(int height) const {
  // Rows 0 to 33 form the caption band and the toolbar gradient fills the rest; height 102 leaves
  // 68 toolbar rows.
  const int caption = 34;
  std::string body = F("<defs>%s%s</defs>", Gradient("c", C("caption-top"), C("caption-bottom")).c_str(),
                       Gradient("b", C("toolbar-top"), C("toolbar-bottom")).c_str());
  body += F("<rect width=\"64\" height=\"%d\" fill=\"url(#c)\"/>", caption);
  body += F("<rect y=\"%d\" width=\"64\" height=\"%d\" fill=\"url(#b)\"/>", caption, height - caption);
  // The line under the tabs; the selected tab paints over it.
  body += F("<rect y=\"%d\" width=\"64\" height=\"1\" fill=\"%s\"/>", caption - 1, C("border").c_str());
  // A white highlight row sits directly under the border row at 33, and another border row closes
  // the bottom.
  body += F("<rect y=\"%d\" width=\"64\" height=\"1\" fill=\"%s\"/>", caption, C("white").c_str());
  body += F("<rect y=\"%d\" width=\"64\" height=\"1\" fill=\"%s\"/>", height - 1, C("border").c_str());
  return Document(64, height, body);
}

std::string SvgArtist::Tab(bool selected, int width, int height) const {
  // Corner radius. The path's half-pixel offsets keep the 1-pixel outline on whole pixels, from
  // column 0 to column width - 1.
  const double r = 6;
  // Outline open at the bottom: top corners rounded, sides down to the base.
  std::string outline = F("M.5 %d V%g A%g %g 0 0 1 %g .5 H%g A%g %g 0 0 1 %g %g V%d", height, r + 0.5, r, r,
                          r + 0.5, width - r - 0.5, r, r, width - 0.5, r + 0.5, height);
  std::string body;
  if (selected) {
    body += F("<defs>%s</defs>", Gradient("s", C("white"), C("toolbar-top")).c_str());
    // The closed copy of the path is filled and the open copy is stroked, so no line is drawn
    // along the bottom edge.
    body += F("<path d=\"%s Z\" fill=\"url(#s)\"/>", outline.c_str());
    body += F("<path d=\"%s\" fill=\"none\" stroke=\"%s\"/>", outline.c_str(), C("border").c_str());
  } else {
    body += F("<defs>%s</defs>", Gradient("u", C("white"), C("caption-bottom")).c_str());
    // Unselected tabs stop one pixel short so the line under the strip shows.
    body += F("<g transform=\"translate(0 2)\"><path d=\"%s Z\" fill=\"url(#u)\" fill-opacity=\".55\"/>"
              "<path d=\"%s\" fill=\"none\" stroke=\"%s\"/></g>",
              outline.c_str(), outline.c_str(), C("border-soft").c_str());
    // The content was moved down 2 pixels, so unselected tabs sit lower than the selected one. The
    // wrapper of height - 1 then clips the last row: at height 30, only rows 0 to 28 can be
    // painted.
    body = F("<svg width=\"%d\" height=\"%d\" overflow=\"hidden\">", width, height - 1) + body + "</svg>";
  }
  return Document(width, height, body);
}

std::string SvgArtist::StatusBar(int width, int height) const {
  // Row 0 is a border line and row 1 a white highlight over the toolbar gradient.
  std::string body = F("<defs>%s</defs>", Gradient("b", C("toolbar-top"), C("toolbar-bottom")).c_str());
  body += F("<rect width=\"%d\" height=\"%d\" fill=\"url(#b)\"/>", width, height);
  body += F("<rect width=\"%d\" height=\"1\" fill=\"%s\"/>", width, C("border").c_str());
  body += F("<rect y=\"1\" width=\"%d\" height=\"1\" fill=\"%s\"/>", width, C("white").c_str());
  return Document(width, height, body);
}

std::string SvgArtist::Field(int width, int height, bool highlighted) const {
  std::string body = Box(0, 0, width, height, 4, C("white"), C(highlighted ? "accent" : "border"));
  // A highlighted field gets a second ring one pixel inside, with radius 3 so it follows the outer
  // corner.
  if (highlighted) body += Box(1, 1, width - 2, height - 2, 3, "none", C("accent-soft-2"));
  // A faint inner shadow along the top edge.
  body += F("<rect x=\"2\" y=\"1\" width=\"%d\" height=\"1\" fill=\"%s\" fill-opacity=\".6\"/>", width - 4,
            C("list").c_str());
  return Document(width, height, body);
}

std::string SvgArtist::FieldWell(int width, int height, bool highlighted) const {
  std::string fill = C(highlighted ? "accent-soft" : "list");
  std::string line = C(highlighted ? "accent" : "border");
  // The path starts at the top right, runs left, rounds both left corners and returns along the
  // bottom, so its stroke leaves the right edge open; Z closes it only for the fill.
  std::string path = F("M%g .5 H4.5 A4 4 0 0 0 .5 4.5 V%g A4 4 0 0 0 4.5 %g H%g", width - 0.5, height - 4.5,
                       height - 0.5, width - 0.5);
  std::string body = F("<path d=\"%s Z\" fill=\"%s\"/>", path.c_str(), fill.c_str());
  body += F("<path d=\"%s\" fill=\"none\" stroke=\"%s\"/>", path.c_str(), line.c_str());
  // Instead of the outline, the right edge gets a one-pixel column from row 1 to row height - 2 in
  // a softer colour.
  body += F("<rect x=\"%d\" y=\"1\" width=\"1\" height=\"%d\" fill=\"%s\"/>", width - 1, height - 2,
            C(highlighted ? "accent-soft-2" : "border-soft").c_str());
  return Document(width, height, body);
}

std::string SvgArtist::SliderTrack(int width, int height) const {
  // The usable track runs from x = 11 to width - 12.
  double y = height / 2.0 - 2;
  std::string body = F("<defs>%s</defs>", Gradient("g", C("border"), C("border-soft")).c_str());
  body += F("<rect x=\"11\" y=\"%g\" width=\"%d\" height=\"4\" rx=\"2\" fill=\"url(#g)\"/>", y, width - 23);
  for (int i = 0; i <= 4; ++i) {
    // Five ticks at quarters of the track, rounded to whole columns: width 120 gives 11, 35, 60,
    // 84 and 108. The + 0.5 here and the - 0.5 below cancel, and each tick is 2 rows tall, 6 rows
    // below the track top.
    double x = std::round(11 + (width - 23) * i / 4.0) + 0.5;
    body += F("<rect x=\"%g\" y=\"%g\" width=\"1\" height=\"2\" fill=\"%s\"/>", x - 0.5, y + 6,
              C("border-soft").c_str());
  }
  return Document(width, height, body);
}

std::string SvgArtist::SliderThumb(int size) const {
  double c = size / 2.0;
  std::string body = F("<defs>%s</defs>", Gradient("k", C("white"), C("accent-soft")).c_str());
  // A faint shadow circle 0.8 pixels lower, while the body circle sits 0.3 higher, so the shadow
  // shows along the bottom.
  body += F("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"#000\" fill-opacity=\".12\"/>", c, c + 0.8, c - 0.6);
  // Radius c - 1.6 with a 1.5 stroke puts the outer edge at c - 0.85, just inside the picture.
  body += F("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"url(#k)\" stroke=\"%s\" stroke-width=\"1.5\"/>", c, c - 0.3,
            c - 1.6, C("accent").c_str());
  body += F("<circle cx=\"%g\" cy=\"%g\" r=\"1.6\" fill=\"%s\"/>", c, c - 0.3, C("accent").c_str());
  return Document(size, size, body);
}

std::string SvgArtist::Badge(int width, int height) const {
  double r = height / 2.0;
  std::string body = F("<defs>%s</defs>", Gradient("r", "#f0716d", C("red")).c_str());
  // The 1.5-wide white stroke is inset by half its width so its outer edge meets the picture edge,
  // and rx = r - 0.75 makes the short ends fully round.
  body += F("<rect x=\".75\" y=\".75\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"url(#r)\" stroke=\"#ffffff\" "
            "stroke-width=\"1.5\"/>",
            width - 1.5, height - 1.5, r - 0.75);
  return Document(width, height, body);
}

std::string SvgArtist::VerticalRule(int width, int height) const {
  std::string body = F("<rect width=\"1\" height=\"%d\" fill=\"%s\"/>", height, C("border-soft").c_str());
  // Widths of 2 or more add a white highlight column beside the line; extra width beyond 2 stays
  // empty.
  if (width > 1) body += F("<rect x=\"1\" width=\"1\" height=\"%d\" fill=\"%s\"/>", height, C("white").c_str());
  return Document(width, height, body);
}

std::string SvgArtist::HorizontalRule(int width, int height) const {
  std::string body = F("<rect width=\"%d\" height=\"1\" fill=\"%s\"/>", width, C("border-soft").c_str());
  // Heights of 2 or more add a white highlight row under the line.
  if (height > 1) body += F("<rect y=\"1\" width=\"%d\" height=\"1\" fill=\"%s\"/>", width, C("white").c_str());
  return Document(width, height, body);
}

std::string SvgArtist::SidePanel(int width, int height) const {
  // The gradient ends at 28 / height: for height 300 that is about 0.093, so the colour change
  // covers the top 28 rows and "panel" continues below.
  std::string body = F("<defs>%s</defs>", Gradient("h", C("caption-top"), C("panel"), 0, 28.0 / height).c_str());
  body += F("<rect width=\"%d\" height=\"%d\" fill=\"url(#h)\"/>", width, height);
  body += F("<rect x=\"%d\" width=\"1\" height=\"%d\" fill=\"%s\"/>", width - 1, height, C("border").c_str());
  return Document(width, height, body);
}

std::string SvgArtist::LeftBar(int width, int height) const {
  // Runs left to right (x1 to x2), unlike the vertical gradients Gradient builds.
  std::string body = F("<defs><linearGradient id=\"l\" x1=\"0\" x2=\"1\" y1=\"0\" y2=\"0\">"
                       "<stop offset=\"0\" stop-color=\"%s\"/><stop offset=\"1\" stop-color=\"%s\"/>"
                       "</linearGradient></defs>",
                       C("toolbar-top").c_str(), C("toolbar-bottom").c_str());
  body += F("<rect width=\"%d\" height=\"%d\" fill=\"url(#l)\"/>", width, height);
  body += F("<rect x=\"%d\" width=\"1\" height=\"%d\" fill=\"%s\"/>", width - 1, height, C("border").c_str());
  return Document(width, height, body);
}

std::string SvgArtist::EditCap(int width, int height, bool left) const {
  std::string body;
  // The left cap's path is open at its right end, so its border meets the top and bottom rows of
  // EditMiddle. It holds a 12-pixel search glyph at x 5, centred vertically (row 6 for height 24).
  if (left) {
    std::string path = F("M%d .5 H4.5 A4 4 0 0 0 .5 4.5 V%g A4 4 0 0 0 4.5 %g H%d", width, height - 4.5,
                         height - 0.5, width);
    body += F("<path d=\"%s Z\" fill=\"%s\"/><path d=\"%s\" fill=\"none\" stroke=\"%s\"/>", path.c_str(),
              C("white").c_str(), path.c_str(), C("border").c_str());
    body += UseGlyph("search", 5, std::floor((height - 12) / 2.0), 12, C("text-soft"), C("text-soft"));
  } else {
    // The right cap mirrors the left one: open on the left and rounded on the right, with no
    // glyph.
    std::string path = F("M0 .5 H%g A4 4 0 0 1 %g 4.5 V%g A4 4 0 0 1 %g %g H0", width - 4.5, width - 0.5,
                         height - 4.5, width - 4.5, height - 0.5);
    body += F("<path d=\"%s Z\" fill=\"%s\"/><path d=\"%s\" fill=\"none\" stroke=\"%s\"/>", path.c_str(),
              C("white").c_str(), path.c_str(), C("border").c_str());
  }
  return Document(width, height, body);
}

std::string SvgArtist::EditMiddle(int width, int height) const {
  // Only the top and bottom rows get a border, so left cap, middle and right cap placed side by
  // side read as one rounded field.
  std::string body = F("<rect width=\"%d\" height=\"%d\" fill=\"%s\"/>", width, height, C("white").c_str());
  body += F("<rect width=\"%d\" height=\"1\" fill=\"%s\"/>", width, C("border").c_str());
  body += F("<rect y=\"%d\" width=\"%d\" height=\"1\" fill=\"%s\"/>", height - 1, width, C("border").c_str());
  return Document(width, height, body);
}

std::string SvgArtist::UserHead(int size) const {
  double c = size / 2.0;
  // The clip circle keeps the glyph inside the round head.
  std::string body = F("<defs>%s<clipPath id=\"o\"><circle cx=\"%g\" cy=\"%g\" r=\"%g\"/></clipPath></defs>",
                       Gradient("h", C("accent-soft"), C("accent-soft-2")).c_str(), c, c, c);
  body += F("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"url(#h)\"/>", c, c, c);
  body += "<g clip-path=\"url(#o)\">" +
          UseGlyph("user", std::round(size * 0.15), std::round(size * 0.16), static_cast<int>(std::round(size * 0.7)),
                   C("accent"), C("accent")) +
          "</g>";
  return Document(size, size, body);
}

std::string SvgArtist::LoginRing(int size, bool online) const {
  std::string body;
  double c = size / 2.0;
  const char* lines[] = {"border", "accent-hover", "accent-pressed", "ink-disabled"};
  // Four states side by side, each with its own stroke colour and width. The radius c - width / 2
  // - 0.5 keeps each stroke's outer edge half a pixel inside the cell: at size 30, state 0 gets r
  // 14 and state 2 gets r 13.5.
  const double widths[] = {1, 1.5, 2, 1};
  for (int state = 0; state < 4; ++state) {
    double x = state * size + c;
    body += F("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"none\" stroke=\"%s\" stroke-width=\"%g\"/>", x, c,
              c - widths[state] / 2 - 0.5, C(lines[state]).c_str(), widths[state]);
    if (online) {
      // The online dot sits 0.68 of the radius right of and below the centre (10.2 pixels at size
      // 30), and it turns grey in the disabled state.
      body += F("<circle cx=\"%g\" cy=\"%g\" r=\"3.5\" fill=\"%s\" stroke=\"#ffffff\" stroke-width=\"1.5\"/>",
                x + c * 0.68, c + c * 0.68, C(state == 3 ? "ink-disabled" : "green").c_str());
    }
  }
  return Document(size * 4, size, body);
}

std::string SvgArtist::TipBackground(int width, int height) const {
  std::string body = F("<defs>%s</defs>", Gradient("t", C("white"), C("list")).c_str());
  body += F("<rect width=\"%d\" height=\"%d\" fill=\"url(#t)\"/>", width, height);
  // A 3-pixel accent bar runs along the top edge over the gradient.
  body += F("<rect width=\"%d\" height=\"3\" fill=\"%s\"/>", width, C("accent").c_str());
  body += Box(0, 0, width, height, 0, "none", C("border"));
  // Frame of the 90 x 75 logo at (14, 14).
  body += Box(13, 13, 92, 77, 3, C("white"), C("border-soft"));
  return Document(width, height, body);
}

std::string SvgArtist::DialogBackground(int width, int height, const std::string& title, const std::string& glyph,
                                        int footer) const {
  // Height of the coloured title band.
  const int band = 36;
  // The clip path with rx 6 makes band, body and footer follow the rounded corners. The outline is
  // drawn after the clipped group, so it is not cut off.
  std::string body = F("<defs>%s%s<clipPath id=\"d\"><rect width=\"%d\" height=\"%d\" rx=\"6\"/></clipPath></defs>",
                       Gradient("band", C("accent-hover"), C("accent")).c_str(),
                       Gradient("body", C("white"), C("panel")).c_str(), width, height);
  body += "<g clip-path=\"url(#d)\">";
  body += F("<rect width=\"%d\" height=\"%d\" fill=\"url(#body)\"/>", width, height);
  body += F("<rect width=\"%d\" height=\"%d\" fill=\"url(#band)\"/>", width, band);
  // Row 36 is a darker line right under the band.
  body += F("<rect y=\"%d\" width=\"%d\" height=\"1\" fill=\"%s\"/>", band, width, C("accent-pressed").c_str());
  // The footer fills `footer` rows at the bottom and has a soft top line; a value of zero or less
  // draws no footer.
  if (footer > 0) {
    body += F("<rect y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>", height - footer, width, footer,
              C("toolbar-bottom").c_str());
    body += F("<rect y=\"%d\" width=\"%d\" height=\"1\" fill=\"%s\"/>", height - footer, width,
              C("border-soft").c_str());
  }
  body += "</g>";
  body += F("<rect x=\".5\" y=\".5\" width=\"%d\" height=\"%d\" rx=\"6\" fill=\"none\" stroke=\"%s\"/>", width - 1,
            height - 1, C("accent-pressed").c_str());
  // A 16-pixel glyph at y 10 is centred in the 36-row band, and the title baseline is at 23.
  body += UseGlyph(glyph, 12, 10, 16, C("white"), C("white"));
  body += Text(34, 23, title, 14, C("white"), "start", 700);
  return Document(width, height, body);
}

std::string SvgArtist::DoctorBackground(int width, int height) const {
  // Starts from a complete dialog document, with the footer left at DialogBackground's declared
  // default.
  std::string doc = DialogBackground(width, height, "游戏医生", "doctor");
  std::string cards;
  // Two cards: memory on the left, repair on the right; pictures 120 x 120
  // at (85, 66) and (355, 66), buttons at y = 206, texts from y = 310.
  const int cardX[] = {20, 290};
  const char* headings[] = {"内存整理", "浏览器修复"};
  for (int i = 0; i < 2; ++i) {
    // Each card is 250 by 332 from y 52. The circle at cardX + 125 with radius 66 centres on the
    // 120-pixel picture: 85 + 60 = 145 for the left card.
    cards += Box(cardX[i], 52, 250, 332, 6, C("white"), C("border-soft"));
    cards += F("<circle cx=\"%d\" cy=\"126\" r=\"66\" fill=\"%s\"/>", cardX[i] + 125, C("list").c_str());
    cards += Text(cardX[i] + 125, 272, headings[i], 14, C("text"), "middle", 700);
    // A 24-pixel bar centred under the heading (cardX + 125 - 12).
    cards += F("<rect x=\"%d\" y=\"284\" width=\"24\" height=\"2\" rx=\"1\" fill=\"%s\"/>", cardX[i] + 113,
               C(i == 0 ? "accent" : "green").c_str());
  }
  // Inserts the cards before the closing "</svg>" (6 characters) that Document appended, so they
  // stay inside the root element and are drawn over the dialog.
  doc.insert(doc.size() - 6, cards);
  return doc;
}

std::string SvgArtist::RemedyStill(const std::string& glyph, const std::string& tone, int size, int state) const {
  double c = size / 2.0;
  // State 1 colours the ring green, while states 0 and 2 use accent-soft-2.
  std::string ring = C(state == 0 ? "accent-soft-2" : state == 1 ? "green" : "accent-soft-2");
  std::string body = F("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\"/>", c, c, c - 2, C("white").c_str());
  body += F("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"none\" stroke=\"%s\" stroke-width=\"6\"/>", c, c, c - 6,
            ring.c_str());
  // The glyph is half the picture and centred: size 120 gives a 60-pixel glyph at (30, 30). State
  // 2 greys it with text-soft.
  int g = size / 2;
  body += UseGlyph(glyph, std::round(c - g / 2.0), std::round(c - g / 2.0), g,
                   C(state == 2 ? "text-soft" : "ink"), C(state == 2 ? "text-soft" : tone));
  // States 1 and 2 add a badge 0.27 of the size right of and below the centre, with radius 0.14 of
  // the size and a check or info glyph. At size 120 the badge centre is (92.4, 92.4), its radius
  // is 16.8, and the glyph is 21 pixels at (82, 82).
  if (state > 0) {
    double bx = c + size * 0.27, by = c + size * 0.27;
    body += F("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\" stroke=\"#ffffff\" stroke-width=\"3\"/>", bx, by,
              size * 0.14, C(state == 1 ? "green" : "accent").c_str());
    int s = static_cast<int>(size * 0.18);
    body += UseGlyph(state == 1 ? "check" : "info", std::round(bx - s / 2.0), std::round(by - s / 2.0), s, "#ffffff",
                     "#ffffff");
  }
  return Document(size, size, body);
}

std::string SvgArtist::RemedyFrame(const std::string& glyph, const std::string& tone, int size, int index,
                                   int count) const {
  double c = size / 2.0;
  double r = c - 6;
  // Each frame turns the arc by 360 / count degrees, so 30 degrees for 12 frames. Before rotation
  // the arc runs from the top of the ring (c, c - r) to its right side (c + r, c).
  double angle = 360.0 * index / count;
  std::string body = F("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\"/>", c, c, c - 2, C("white").c_str());
  body += F("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"none\" stroke=\"%s\" stroke-width=\"6\"/>", c, c, r,
            C("accent-soft").c_str());
  // A quarter arc that turns once per cycle.
  body += F("<g transform=\"rotate(%g %g %g)\"><path d=\"M%g %g A%g %g 0 0 1 %g %g\" fill=\"none\" stroke=\"%s\" "
            "stroke-width=\"6\" stroke-linecap=\"round\"/></g>",
            angle, c, c, c, c - r, r, r, c + r, c, C(tone).c_str());
  int g = size / 2;
  // The glyph breathes a little while the remedy runs.
  double pulse = 1 + 0.06 * std::sin(2 * M_PI * index / count);
  // The scale peaks at 1.06 at index 3 of 12 and bottoms out at 0.94 at index 9. Translating by c
  // - gs / 2 keeps the scaled glyph centred (at the peak gs = 63.6, giving an offset of 28.2), and
  // the strokes scale along with it.
  double gs = g * pulse;
  body += F("<g transform=\"translate(%g %g) scale(%g)\">", c - gs / 2, c - gs / 2, pulse) +
          UseGlyph(glyph, 0, 0, g, C("ink"), C(tone)) + "</g>";
  return Document(size, size, body);
}

std::string SvgArtist::PageIcon(int size) const {
  double c = size / 2.0;
  std::string body = F("<defs>%s</defs>", Gradient("p", C("accent-hover"), C("accent-pressed")).c_str());
  body += F("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"url(#p)\"/>", c, c, c - 0.5);
  // The globe covers the whole icon over a gradient circle inset half a pixel.
  body += UseGlyph("globe", 0, 0, size, C("white"), C("white"));
  return Document(size, size, body);
}

std::string SvgArtist::CaptureHandle(int size) const {
  // A solid square in the "capture" colour.
  return Document(size, size, F("<rect width=\"%d\" height=\"%d\" fill=\"%s\"/>", size, size, C("capture").c_str()));
}

std::string SvgArtist::CaptureBar(int width, int height) const {
  std::string body = F("<defs>%s</defs>", Gradient("b", C("white"), C("list")).c_str());
  body += F("<rect width=\"%d\" height=\"%d\" fill=\"url(#b)\"/>", width, height);
  // The outline is inset half a pixel, so it covers exactly the outermost rows and columns.
  body += F("<rect x=\".5\" y=\".5\" width=\"%d\" height=\"%d\" fill=\"none\" stroke=\"%s\"/>", width - 1,
            height - 1, C("border").c_str());
  return Document(width, height, body);
}

}  // namespace zv::skin
