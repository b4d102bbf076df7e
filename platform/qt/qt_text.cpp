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

LineBox LineBoxOf(const QFont &font) {
    const QFontMetrics m(font);
    return {m.ascent(), m.height()};
}

QString InterfaceAlphabet() {
    QString letters = QStringLiteral("0123456789");
    for (char16_t c = u'a'; c <= u'z'; ++c)
        letters.append(QChar(c)).append(QChar(c - u'a' + u'A'));
    letters.append(QString::fromUtf8("çğıöşüÇĞİÖŞÜ"));
    return letters;
}

InterfaceFontMeasure MeasureInterfaceFont(const QFont &font) {
    const QFontMetrics m(font);
    const QString alphabet = InterfaceAlphabet();
    // The dot of "İ" and the breve of "Ğ" may stand above the font's ascent: the line's box
    // is made to hold every letter's ink.
    int32_t above = m.ascent();
    int32_t below = m.descent();
    int32_t total = 0;
    int32_t widest = 0;
    for (const QChar c : alphabet) {
        const QRect ink = m.boundingRect(c);
        above = std::max(above, -ink.top());
        below = std::max(below, ink.bottom() + 1);
        const int32_t advance = m.horizontalAdvance(c);
        total += advance;
        widest = std::max(widest, advance);
    }
    const auto count = static_cast<int32_t>(alphabet.size());
    const int32_t mean = (total + count - 1) / count;

    // The layout sizes its fields in average widths, n of them for texts of about n
    // characters; the coordinate readouts are the texts with the most characters per width: a
    // number of eight characters and a two-letter unit in eight widths, inside a one-pixel
    // frame. The average is wide enough for their widest forms too: seven digits and a point,
    // or a mantissa and the first exponent digit.
    QChar digit = u'0';
    for (char16_t c = u'0'; c <= u'9'; ++c)
        if (m.horizontalAdvance(QChar(c)) > m.horizontalAdvance(digit))
            digit = QChar(c);
    const QString unit =
        m.horizontalAdvance(QStringLiteral("mm")) >= m.horizontalAdvance(QStringLiteral("cm"))
            ? QStringLiteral("mm")
            : QStringLiteral("cm");
    const QString d(digit);
    const QString exponentForm = d + u'.' + d + d + d + u'e' + u'+' + d + unit;
    const QString fixedForm = d + u'.' + d + d + d + d + d + d + unit;
    const int32_t readout =
        std::max(m.horizontalAdvance(exponentForm), m.horizontalAdvance(fixedForm));
    constexpr int32_t kReadoutWidths = 8;
    const int32_t forReadouts = (readout + 1 + kReadoutWidths - 1) / kReadoutWidths;

    const int32_t height = above + std::max(below, m.height() - m.ascent());
    const int32_t average = std::max(mean, forReadouts);
    return {{above, height}, {height, average, std::max(widest, average)}};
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

void DrawTextInto(Bitmap &target, const QFont &font, LineBox lines, const TextRequest &request,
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
        if (lineTop + lines.height > top) {
            const QString shown = ToQString(line);
            int64_t x = request.origin.x;
            if (request.align == TextAlign::Centre)
                x = request.clip.left + (clipWidth - metrics.horizontalAdvance(shown)) / 2;
            if (request.align == TextAlign::Right)
                x = request.clip.right - metrics.horizontalAdvance(shown);
            // Far outside the bitmap a line inks nothing; this keeps Qt's coordinates small.
            if (x < int64_t{right} && x > -int64_t{metrics.horizontalAdvance(shown)} - 1)
                painter.drawText(
                    QPoint(static_cast<int>(x), static_cast<int>(lineTop + lines.ascent)), shown);
        }
        lineTop += lines.height;
    }
    painter.end();

    // Qt fills the padding byte of what it draws; the bitmap keeps it clear.
    const int64_t inkBottom = std::min<int64_t>(bottom, lineTop + lines.height);
    const int64_t inkTop = std::max<int64_t>(top, int64_t{request.origin.y} - lines.height);
    uint32_t *pixels = target.Data();
    for (int64_t y = inkTop; y < inkBottom; ++y) {
        uint32_t *row = pixels + y * target.Width();
        for (int32_t x = left; x < right; ++x)
            row[x] &= 0x00FFFFFFu;
    }
}

} // namespace orvex
