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

// Draws `text` into `target` with `font` as `request` says; only pixels inside the request's
// clip and the bitmap change, and their top byte stays clear.
void DrawTextInto(Bitmap &target, const QFont &font, const TextRequest &request,
                  std::string_view text);

} // namespace orvex
