#pragma once
// The headless platform's built-in bitmap font: one glyph for every printable byte of code
// page 1254, drawn from tables in the source, so that text comes out the same on every machine.
//
// A glyph lives in a cell 13 pixels high: rows 0 and 1 carry the marks over capitals, rows 3
// to 9 the capitals and ascenders (the baseline is the bottom of row 9), rows 5 to 9 the
// lower-case letters, rows 10 to 12 the descenders. Each glyph is followed by one blank column.
// A chosen font draws the same glyphs scaled as a whole by its height over 13, so every ink
// pixel of the cell becomes a block of at least one pixel.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/bitmap.h"
#include "platform/platform.h"

namespace orvex {

// The cell of the unscaled font.
inline constexpr int32_t kGlyphCellHeight = 13;
inline constexpr int32_t kGlyphAscent = 10;  // rows above the baseline
inline constexpr int32_t kGlyphSpacing = 1;  // blank columns after every glyph
inline constexpr int32_t kGlyphMaxWidth = 9; // the widest glyphs: em dash, trade mark
inline constexpr int32_t kGlyphXWidth = 4;   // the letter "x", the average character

// Chosen fonts are clamped to these heights; a height of 0 asks for the cell height.
inline constexpr int32_t kMinFontHeight = 6;
inline constexpr int32_t kMaxFontHeight = 260;

struct Glyph {
    int32_t width = 0;                             // ink columns, 0 for no glyph
    int32_t advance = 0;                           // width plus spacing, 0 for no glyph
    std::array<uint16_t, kGlyphCellHeight> rows{}; // bit c set: column c inked
    bool Inked(int32_t column, int32_t row) const {
        return row >= 0 && row < kGlyphCellHeight && column >= 0 && column < width &&
               ((rows[static_cast<size_t>(row)] >> column) & 1u) != 0;
    }
};

// The glyph of one 1254 byte. Controls (0x00 ... 0x1F), 0x7F and the unassigned bytes have
// none: they draw nothing and take no room.
const Glyph &GlyphOf(uint8_t byte);

// How a font draws the built-in glyphs: its pixel height (the cell's 13 rows are scaled to it),
// bold (every glyph one cell column wider and inked once more one column to the right) and
// italic (rows slanted right above the baseline).
struct FontStyle {
    int32_t height = kGlyphCellHeight;
    bool bold = false;
    bool italic = false;
};

// The style of a chooser's font: the height clamped, weight 600 and above bold; the face name
// does not change the glyphs.
FontStyle StyleOf(const FontSpec &font);

TextMetrics MetricsOf(const FontStyle &style);

// The width in pixels of one line (no line breaks in `line`): from the first glyph's left
// column to the last glyph's right column, the spacing after the last glyph not counted.
int32_t LineWidth(const FontStyle &style, std::string_view line);

// Draws the text as TextRequest describes it (transparent background, one colour, lines
// broken at CR, CR LF and LF, clipped to the request's rectangle and to the bitmap, left or
// centred), with the font given by `style`.
void DrawGlyphText(Bitmap &target, const FontStyle &style, const TextRequest &request,
                   std::string_view text);

} // namespace orvex
