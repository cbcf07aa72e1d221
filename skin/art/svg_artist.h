// SvgArtist: the drawing templates of the Default skin. Each function returns
// a complete SVG document (pixel units, origin top left) built from the
// shared palette and the glyph library, so that every button strip, panel
// and picture follows the same rules: button strips are frames cut from the
// left (normal, hover, pressed, disabled), glyphs sit on whole pixels, 1-pixel
// lines on half pixels. Stateless apart from its inputs; single-threaded.
#pragma once

#include <string>

#include "skin/art/art_palette.h"

namespace zv::skin {

// How a button strip's frames look.
enum class ButtonLook {
  Tool,      // flat: glyph only, soft rounded fill on hover and press
  Round,     // circle outline, filled on hover and press (back, forward)
  Sys,       // window buttons: flat, square hover fill
  SysClose,  // window close: red on hover and press
  Accent,    // primary action: filled accent
  Soft,      // secondary action: white with a border
  Active,    // a switched-on toggle: accent-tinted in every frame
  OnBand,    // white glyph on the accent title band of a dialog
  Tile,      // large coloured tile with a white glyph (side tabs)
  Segment,   // two frames: plain, then selected (filled accent)
};

struct ButtonSpec {
  std::string glyph;         // symbol id in the glyph library; may be empty
  std::string label;         // text beside (or instead of) the glyph
  int frameWidth = 24;
  int frameHeight = 24;
  int frames = 4;
  ButtonLook look = ButtonLook::Tool;
  std::string accent = "accent";  // palette name: glyph's second tone, or tile colour
  int glyphSize = 16;
  int fontSize = 12;
};

class SvgArtist {
 public:
  SvgArtist(const ArtPalette& palette, std::string glyphDefs);

  std::string ButtonStrip(const ButtonSpec& spec) const;
  // One glyph on a transparent square, both tones in the given colours.
  std::string Glyph(const std::string& glyph, int size, const std::string& ink,
                    const std::string& accent) const;
  // Two square frames: unchecked, checked.
  std::string CheckBox(int size) const;

  std::string TopBackground(int height) const;
  std::string Tab(bool selected, int width, int height) const;
  std::string StatusBar(int width, int height) const;
  std::string Field(int width, int height, bool highlighted) const;
  std::string FieldWell(int width, int height, bool highlighted) const;
  std::string SliderTrack(int width, int height) const;
  std::string SliderThumb(int size) const;
  std::string Badge(int width, int height) const;
  std::string VerticalRule(int width, int height) const;
  std::string HorizontalRule(int width, int height) const;
  std::string SidePanel(int width, int height) const;
  std::string LeftBar(int width, int height) const;
  std::string EditCap(int width, int height, bool left) const;
  std::string EditMiddle(int width, int height) const;
  std::string UserHead(int size) const;
  std::string LoginRing(int size, bool online) const;
  std::string TipBackground(int width, int height) const;
  // A dialog with a title band; `footer` > 0 adds a button band of that height.
  std::string DialogBackground(int width, int height, const std::string& title, const std::string& glyph,
                               int footer = 0) const;
  std::string DoctorBackground(int width, int height) const;
  // Remedy picture: glyph in a disc; `state` 0 idle, 1 done, 2 already done.
  std::string RemedyStill(const std::string& glyph, const std::string& tone, int size, int state) const;
  // Frame `index` of `count` of the remedy animation (a turning arc).
  std::string RemedyFrame(const std::string& glyph, const std::string& tone, int size, int index,
                          int count) const;
  std::string PageIcon(int size) const;
  std::string CaptureHandle(int size) const;
  std::string CaptureBar(int width, int height) const;

 private:
  std::string Document(int width, int height, const std::string& body) const;
  std::string UseGlyph(const std::string& glyph, double x, double y, int size, const std::string& ink,
                       const std::string& accent) const;
  std::string Text(double x, double y, const std::string& text, int size, const std::string& colour,
                   const char* anchor, int weight = 400) const;
  std::string Frame(const ButtonSpec& spec, int state) const;
  std::string C(const std::string& name) const { return palette_(name); }

  const ArtPalette& palette_;
  std::string glyphDefs_;
};

}  // namespace zv::skin
