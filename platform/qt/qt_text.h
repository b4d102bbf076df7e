#pragma once
// Text between the system and Qt: code page 1254 to Unicode, the crisp fonts the system draws
// with, and text drawn straight into a Bitmap.

#include <QColor>
#include <QFont>
#include <QString>

#include <string_view>

#include "platform/platform.h"

namespace orvex {

// Every byte of a 1254 text as its Unicode character.
QString ToQString(std::string_view text);

// A C string's view: up to its first zero byte, as the desktop's string calls read it.
std::string_view UpToZero(std::string_view text);

// A font drawn without antialiasing, so that every inked pixel is exactly the text colour
// (writings read their ink back), and sized in pixels, so that metrics and drawing agree on
// every device.
QFont CrispFont(QFont font);

// The desktop colour that stands for an active window's border.
QColor ActiveBorderColour();

// Where a font's lines lie: the baseline `ascent` pixels below a line's top, each next line
// `height` pixels lower.
struct LineBox {
    int32_t ascent = 0;
    int32_t height = 0;
};
// A font's own lines, as Qt measures them.
LineBox LineBoxOf(const QFont &font);

// The characters of the interface's labels, readouts and dialogs: the digits and the letters
// of both languages (the unit letters among them).
QString InterfaceAlphabet();

// The interface font, measured by what the interface writes with it rather than by every glyph
// the font has: its lines hold the marks over the Turkish capitals, and its widths are those
// of the interface alphabet.
struct InterfaceFontMeasure {
    LineBox lines;
    TextMetrics metrics;
};
InterfaceFontMeasure MeasureInterfaceFont(const QFont &font);

// Draws `text` into `target` with `font`, its lines laid as `lines` says, as `request` says;
// only pixels inside the request's clip and the bitmap change, and their top byte stays clear.
void DrawTextInto(Bitmap &target, const QFont &font, LineBox lines, const TextRequest &request,
                  std::string_view text);

} // namespace orvex
