#include "platform/qt/qt_text.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "platform/cp1254.h"

namespace orvex {

// Bitmap pixels 0x00BBGGRR lie in memory as the bytes R, G, B, 0: Qt's RGBX8888 on a
// little-endian machine, so Qt reads and writes them in place.
static_assert(std::endian::native == std::endian::little);

QString ToQString(std::string_view text) {
    QString out;
    out.reserve(static_cast<qsizetype>(text.size()));
    for (char ch : text)
        out.append(QChar(static_cast<char16_t>(Cp1254ToUnicode(static_cast<uint8_t>(ch)))));
    return out;
}

std::string_view UpToZero(std::string_view text) { return text.substr(0, text.find('\0')); }

QFont CrispFont(QFont font) {
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoAntialias));
    if (font.pixelSize() <= 0)
        font.setPixelSize(std::max(1, QFontInfo(font).pixelSize()));
    return font;
}

// Linux desktops have no colour of their own for window borders; the theme's window colour
// is what the frames and title bars of active windows are drawn from.
QColor ActiveBorderColour() {
    return QApplication::palette().color(QPalette::Active, QPalette::Window);
}

namespace {

// The lines of a text: a carriage return, a carriage return with its line feed, or a line
// feed alone ends a line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

} // namespace

void DrawTextInto(Bitmap &target, const QFont &font, const TextRequest &request,
                  std::string_view text) {
    const int32_t left = std::max(request.clip.left, 0);
    const int32_t top = std::max(request.clip.top, 0);
    const int32_t right = std::min(request.clip.right, target.Width());
    const int32_t bottom = std::min(request.clip.bottom, target.Height());
    if (left >= right || top >= bottom || text.empty())
        return;

    QImage image(reinterpret_cast<uchar *>(target.Data()), target.Width(), target.Height(),
                 static_cast<qsizetype>(target.Width()) * 4, QImage::Format_RGBX8888);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font);
    painter.setPen(QColor(static_cast<int>(RedOf(request.colour)),
                          static_cast<int>(GreenOf(request.colour)),
                          static_cast<int>(BlueOf(request.colour))));
    painter.setClipRect(QRect(left, top, right - left, bottom - top));
    const QFontMetrics metrics = painter.fontMetrics();

    const int64_t clipWidth = int64_t{request.clip.right} - request.clip.left;
    int64_t lineTop = request.origin.y;
    for (std::string_view line : SplitLines(text)) {
        // A line starting below the clip cannot ink it, nor can any after it.
        if (lineTop >= bottom)
            break;
        if (lineTop + metrics.height() > top) {
            const QString shown = ToQString(line);
            int64_t x = request.origin.x;
            if (request.align == TextAlign::Centre)
                x = request.clip.left + (clipWidth - metrics.horizontalAdvance(shown)) / 2;
            if (request.align == TextAlign::Right)
                x = request.clip.right - metrics.horizontalAdvance(shown);
            // Far outside the bitmap a line inks nothing; this keeps Qt's coordinates small.
            if (x < int64_t{right} && x > -int64_t{metrics.horizontalAdvance(shown)} - 1)
                painter.drawText(
                    QPoint(static_cast<int>(x), static_cast<int>(lineTop + metrics.ascent())),
                    shown);
        }
        lineTop += metrics.height();
    }
    painter.end();

    // Qt fills the padding byte of what it draws; the bitmap keeps it clear.
    const int64_t inkBottom = std::min<int64_t>(bottom, lineTop + metrics.height());
    const int64_t inkTop = std::max<int64_t>(top, int64_t{request.origin.y} - metrics.height());
    uint32_t *pixels = target.Data();
    for (int64_t y = inkTop; y < inkBottom; ++y) {
        uint32_t *row = pixels + y * target.Width();
        for (int32_t x = left; x < right; ++x)
            row[x] &= 0x00FFFFFFu;
    }
}

} // namespace orvex
