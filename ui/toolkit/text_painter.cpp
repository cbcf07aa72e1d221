/*
 * Builds one-line Pango layouts from a FontStyle and uses them either to measure text or to draw
 * it onto a cairo context. MakeLayout is the shared step: Measure puts it on a context from the
 * default cairo font map, so it needs no cairo_t, while Draw and DrawAt put it on the cairo_t's
 * own context. Draw adds clipping, alignment flags and optional end ellipsis; DrawAt only places
 * the text at a point.
 */
#include "ui/toolkit/text_painter.h"

#include <pango/pangocairo.h>

#include "ui/toolkit/toolkit_context.h"

namespace zv {
namespace {

PangoLayout* MakeLayout(PangoContext* context, const std::string& text, const FontStyle& font) {
  PangoLayout* layout = pango_layout_new(context);
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, font.family.c_str());
  // The absolute size is in device pixels scaled to Pango units, so pixel_size 12 becomes 12 *
  // 1024 = 12288.
  pango_font_description_set_absolute_size(desc, font.pixel_size * PANGO_SCALE);
  pango_font_description_set_weight(desc, static_cast<PangoWeight>(font.weight));
  pango_layout_set_font_description(layout, desc);
  // The layout keeps its own copy of the description, so it can be freed here.
  pango_font_description_free(desc);
  // Single-paragraph mode shows line breaks as glyphs instead of wrapping, which keeps every
  // measurement and drawing to one line.
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  pango_layout_set_text(layout, text.c_str(), -1);
  return layout;
}

}  // namespace

FontStyle FontStyle::Default() {
  const ToolkitContext& context = ToolkitContext::Get();
  return FontStyle{context.font_family, context.font_pixel_size, 400};
}

// The context comes from the default cairo font map, and both the context and the layout are
// released before returning; empty text measures with a width of 0.
Point TextPainter::Measure(const std::string& text, const FontStyle& font) {
  PangoFontMap* map = pango_cairo_font_map_get_default();
  PangoContext* context = pango_font_map_create_context(map);
  PangoLayout* layout = MakeLayout(context, text, font);
  int width = 0;
  int height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  g_object_unref(layout);
  g_object_unref(context);
  return Point{width, height};
}

void TextPainter::Draw(cairo_t* cr, const std::string& text, const Rect& rect,
                       const FontStyle& font, ColorRef color, unsigned format) {
  if (rect.IsEmpty() || text.empty()) return;
  PangoLayout* layout = pango_cairo_create_layout(cr);
  // The throwaway layout only supplies the cairo-bound context; the styled layout holds its own
  // reference on that context, so the throwaway can be released at once.
  PangoLayout* styled = MakeLayout(pango_layout_get_context(layout), text, font);
  g_object_unref(layout);
  if (format & kTextEndEllipsis) {
    // Only with ellipsis does the layout get a width limit; otherwise long text runs past the
    // rectangle and the clip cuts it.
    pango_layout_set_width(styled, rect.Width() * PANGO_SCALE);
    pango_layout_set_ellipsize(styled, PANGO_ELLIPSIZE_END);
  }
  int width = 0;
  int height = 0;
  pango_layout_get_pixel_size(styled, &width, &height);
  int x = rect.left;
  // Centre wins over right, and vertical centre over bottom. Example: left 10, width 100, text 40
  // wide gives x = 10 + 30 = 40; text wider than the rectangle gives a negative offset and spills
  // on both sides into the clip.
  if (format & kTextCenter) x = rect.left + (rect.Width() - width) / 2;
  else if (format & kTextRight) x = rect.right - width;
  int y = rect.top;
  if (format & kTextVCenter) y = rect.top + (rect.Height() - height) / 2;
  else if (format & kTextBottom) y = rect.bottom - height;

  // Save and restore keep the clip, the source colour and the current point from leaking into the
  // caller's drawing.
  cairo_save(cr);
  cairo_rectangle(cr, rect.left, rect.top, rect.Width(), rect.Height());
  cairo_clip(cr);
  SetSourceColorRef(cr, color);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, styled);
  cairo_restore(cr);
  g_object_unref(styled);
}

// Same drawing path as Draw without clip, alignment or ellipsis; empty text draws nothing.
void TextPainter::DrawAt(cairo_t* cr, const std::string& text, int x, int y, const FontStyle& font,
                         ColorRef color) {
  if (text.empty()) return;
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoLayout* styled = MakeLayout(pango_layout_get_context(layout), text, font);
  g_object_unref(layout);
  cairo_save(cr);
  SetSourceColorRef(cr, color);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, styled);
  cairo_restore(cr);
  g_object_unref(styled);
}

}  // namespace zv
