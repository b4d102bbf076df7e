/*
 * Draws text into small white bitmaps and examines the pixels, to pin down colour, clipping, line
 * breaks, centring, decoding and font metrics. Draw makes a new bitmap for each call, InkOf
 * reduces it to a pixel count and a bounding box, and SamePixels compares two whole drawings. Many
 * checks set one drawing against another or against the reported metrics, so they do not depend on
 * the exact shapes of the installed font. Tests of the font chooser queue their answer before
 * calling ChooseFont, which blocks until the dialog closes.
 */
#include <QApplication>
#include <QFontDialog>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <climits>

#include "helpers.h"
#include "platform/cp1254.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_text.h"

namespace orvex {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
// Differs from white in all three channels, so a smoothed edge would give a blend that is neither
// colour.
constexpr uint32_t kInk = Rgb(200, 30, 60);

// The box starts inside out so that the first inked pixel sets all four sides: a single pixel at
// 3,4 gives left 3, top 4, right 4, bottom 5. With a count of 0 the box means nothing, and
// subtracting its sides would overflow, so check the count first.
struct Ink {
    int count = 0;
    PixelRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN}; // right and bottom just outside
};

Ink InkOf(const Bitmap &b) {
    Ink ink;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.GetPixel(x, y) != kWhite) {
                ++ink.count;
                ink.box.left = std::min(ink.box.left, x);
                ink.box.top = std::min(ink.box.top, y);
                ink.box.right = std::max(ink.box.right, x + 1);
                ink.box.bottom = std::max(ink.box.bottom, y + 1);
            }
    return ink;
}

// Sizes are compared first, which keeps the loop inside both bitmaps.
bool SamePixels(const Bitmap &a, const Bitmap &b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return false;
    return true;
}

class TextDrawing : public ::testing::Test {
  protected:
    // Overwrites the font and colour in the request, so a caller's choice of font goes in the last
    // argument. The request is taken by value and the caller's own stays unchanged.
    Bitmap Draw(std::string_view text, TextRequest request, FontId font = kInterfaceFont) {
        Bitmap b(240, 120, kWhite);
        request.font = font;
        request.colour = kInk;
        qt.DrawText(b, request, text);
        return b;
    }
    static TextRequest At(int32_t x, int32_t y, PixelRect clip = {0, 0, 240, 120}) {
        TextRequest r;
        r.origin = {x, y};
        r.clip = clip;
        return r;
    }

    test::RecordingSink sink;
    QtPlatform qt{sink};
};

TEST_F(TextDrawing, InksExactlyTheTextColourOnlyInsideTheClip) {
    // The clip starts four pixels right of the origin and four below it, so the text crosses its
    // left and top edges.
    const PixelRect clip{14, 12, 60, 22};
    const Bitmap clipped = Draw("Orvex Wg", At(10, 8, clip));
    const Bitmap whole = Draw("Orvex Wg", At(10, 8));

    int inside = 0;
    for (int y = 0; y < clipped.Height(); ++y)
        for (int x = 0; x < clipped.Width(); ++x) {
            const uint32_t p = clipped.GetPixel(x, y);
            ASSERT_TRUE(p == kWhite || p == kInk) << x << "," << y;
            // Right and bottom lie just outside: column 59 belongs to this clip, column 60 does
            // not.
            const bool inClip =
                x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
            if (inClip) {
                // Inside the clip the text is drawn as if there were no clip.
                ASSERT_EQ(p, whole.GetPixel(x, y)) << x << "," << y;
                inside += p == kInk ? 1 : 0;
            } else {
                ASSERT_EQ(p, kWhite) << x << "," << y;
            }
        }
    // Without some ink inside, a drawing left blank would pass every check in the loop.
    EXPECT_GT(inside, 10);
    // The clip cut ink away: the unclipped text reaches past it on three sides.
    const Ink all = InkOf(whole);
    EXPECT_LT(all.box.left, clip.left);
    EXPECT_LT(all.box.top, clip.top);
    EXPECT_GT(all.box.right, clip.right);
}

TEST_F(TextDrawing, LeavesTheBitmapsPaddingByteClear) {
    const Bitmap b = Draw("Orvex\rWg", At(3, 3));
    // A blank bitmap would have clear padding anyway, so there must be ink for the check to mean
    // something.
    ASSERT_GT(InkOf(b).count, 0);
    const uint32_t *p = b.Data();
    // Qt's 32-bit RGBX format keeps its fourth byte at 0xFF, so painting straight into the pixels
    // can leave it set. Rows follow each other without gaps, so one index covers the bitmap.
    for (int i = 0; i < b.Width() * b.Height(); ++i)
        ASSERT_EQ(p[i] & 0xFF000000u, 0u) << i;
}

struct ClipCase {
    const char *name;
    PixelRect clip;
    bool inks;
};

TEST_F(TextDrawing, ClipsOutsideOrEmptyInkNothingAndHugeClipsStopAtTheBitmap) {
    // The empty clip has left equal to right, and the inverted one has right 20 before left 80.
    // The outside clips end at column -1 or begin at row 120, just past the last row. The whole
    // plane is too wide for an int, since INT_MAX - INT_MIN overflows, so a clip has to be cut to
    // the bitmap before its size is taken.
    const ClipCase cases[] = {
        {"empty", {20, 10, 20, 40}, false},
        {"inverted", {80, 40, 20, 10}, false},
        {"left of the bitmap", {-500, 0, -1, 120}, false},
        {"below the bitmap", {0, 120, 240, 900}, false},
        {"the whole plane", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, true},
    };
    for (const ClipCase &c : cases) {
        const Ink ink = InkOf(Draw("Orvex", At(5, 5, c.clip)));
        EXPECT_EQ(ink.count > 0, c.inks) << c.name;
    }
}

TEST_F(TextDrawing, FarAwayOriginsInkNothing) {
    // Adding an ascent, an advance or a line height to INT_MAX overflows an int. The text has two
    // lines so that the step to the second is tried from these origins too.
    const PixelPoint origins[] = {{INT_MIN, 5}, {INT_MAX, 5}, {5, INT_MIN}, {5, INT_MAX}};
    for (PixelPoint o : origins)
        EXPECT_EQ(InkOf(Draw("Orvex\rOrvex", At(o.x, o.y))).count, 0) << o.x << "," << o.y;
}

TEST_F(TextDrawing, CentredLinesAreCentredBetweenTheClipSidesWhateverTheOrigin) {
    // The middles are 120 and 170, so centring on the bitmap instead of the clip fails the second
    // case.
    for (const PixelRect clip : {PixelRect{0, 0, 240, 60}, PixelRect{100, 0, 240, 60}}) {
        TextRequest r = At(0, 10, clip);
        r.align = TextAlign::Centre;
        const Bitmap a = Draw("Orvex", r);
        r.origin.x = 170;
        const Bitmap b = Draw("Orvex", r);
        EXPECT_TRUE(SamePixels(a, b));
        const Ink ink = InkOf(a);
        ASSERT_GT(ink.count, 0);
        const int middle = (clip.left + clip.right) / 2;
        // A few pixels of slack, because centring goes by the text's advance width and the ink
        // need not fill that evenly.
        EXPECT_NEAR((ink.box.left + ink.box.right) / 2, middle, 3);
    }
}

TEST_F(TextDrawing, CentringTreatsEachLineOnItsOwn) {
    TextRequest r = At(0, 5);
    r.align = TextAlign::Centre;
    const Bitmap both = Draw("W\rWWWWWWWW", r);
    const int32_t h = qt.Metrics(kInterfaceFont).height;
    Bitmap first(240, 120, kWhite);
    Bitmap second(240, 120, kWhite);
    // Splits the drawing at the line boundary: rows above 5 + h go to the first bitmap, the rest
    // to the second.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 240; ++x)
            (y < 5 + h ? first : second).SetPixel(x, y, both.GetPixel(x, y));
    const Ink a = InkOf(first);
    const Ink b = InkOf(second);
    ASSERT_GT(a.count, 0);
    ASSERT_GT(b.count, 0);
    // Left plus right is twice the middle, so a difference of 6 means the middles are at most 3
    // pixels apart. Lines centred as one block would share a left edge and fail here.
    EXPECT_NEAR(a.box.left + a.box.right, b.box.left + b.box.right, 6);
    EXPECT_LT(a.box.right - a.box.left, b.box.right - b.box.left);
}

TEST_F(TextDrawing, CarriageReturnStartsTheNextLineOneCharacterHeightLower) {
    const int32_t h = qt.Metrics(kInterfaceFont).height;
    const Bitmap one = Draw("Orvex", At(10, 5));
    const Bitmap below = Draw("\rOrvex", At(10, 5));
    ASSERT_GT(InkOf(one).count, 0);
    // Builds the expected picture by moving the single line down h rows. The top h rows stay
    // white, as the empty first line must, and rows that would leave the bitmap are skipped.
    Bitmap shifted(240, 120, kWhite);
    for (int y = 0; y + h < 120; ++y)
        for (int x = 0; x < 240; ++x)
            shifted.SetPixel(x, y + h, one.GetPixel(x, y));
    EXPECT_TRUE(SamePixels(below, shifted));
}

TEST_F(TextDrawing, LineFeedAfterCarriageReturnBelongsToItAndAloneBreaksToo) {
    const Bitmap cr = Draw("Or\rvex", At(10, 5));
    const Bitmap crlf = Draw("Or\r\nvex", At(10, 5));
    const Bitmap lf = Draw("Or\nvex", At(10, 5));
    EXPECT_TRUE(SamePixels(cr, crlf));
    EXPECT_TRUE(SamePixels(cr, lf));
    const Ink both = InkOf(cr);
    const Ink first = InkOf(Draw("Or", At(10, 5)));
    // Three equal drawings could also mean that no break was made at all, so the ink must reach
    // well below the first line.
    EXPECT_GT(both.box.bottom, first.box.bottom + qt.Metrics(kInterfaceFont).height / 2);
}

TEST_F(TextDrawing, TurkishLettersAreDrawnFromTheirCodePageBytes) {
    const std::string text = cp("ğŞıİ");
    // Pins the input down: each of the four letters is one byte in the code page.
    ASSERT_EQ(text, "\xF0\xDE\xFD\xDD");
    const Bitmap ours = Draw(text, At(10, 5));

    Bitmap expected(240, 120, kWhite);
    // The image wraps the bitmap's own memory without copying, with 960 bytes to a row, so what
    // the painter draws lands in the bitmap.
    QImage image(reinterpret_cast<uchar *>(expected.Data()), 240, 120, 240 * 4,
                 QImage::Format_RGBX8888);
    QPainter painter(&image);
    const QFont font = CrispFont(QApplication::font());
    painter.setFont(font);
    // The same three numbers as kInk. Qt places text by its baseline while a request's origin is
    // the top of the line, hence the ascent added below.
    painter.setPen(QColor(200, 30, 60));
    // The interface font's lines are laid to hold the marks over the capitals.
    painter.drawText(QPoint(10, 5 + MeasureInterfaceFont(font).lines.ascent),
                     QString::fromUtf8("ğŞıİ"));
    // Ends the painting before the pixels are read.
    painter.end();
    EXPECT_TRUE(SamePixels(ours, expected));
}

TEST_F(TextDrawing, InterfaceMetricsArePositiveAndMatchTheDrawnLines) {
    const TextMetrics m = qt.Metrics(kInterfaceFont);
    EXPECT_GT(m.height, 0);
    EXPECT_GT(m.aveCharWidth, 0);
    EXPECT_GE(m.maxCharWidth, m.aveCharWidth);
    EXPECT_EQ(qt.Metrics(12345), m); // a number naming no font falls back to the interface font
    // The capital reaches high and the g reaches below the baseline, which tries both ends of the
    // line.
    const Ink ink = InkOf(Draw("Wg", At(10, 5)));
    EXPECT_LE(ink.box.bottom - ink.box.top, m.height);
    EXPECT_LE(ink.box.right - ink.box.left, 2 * m.maxCharWidth);
}

TEST_F(TextDrawing, InterfaceMetricsComeFromTheLettersTheInterfaceWrites) {
    const TextMetrics m = qt.Metrics(kInterfaceFont);
    const QFontMetrics font(CrispFont(QApplication::font()));
    int32_t widest = 0;
    for (const QChar c : InterfaceAlphabet()) {
        // Names the letter in any failure inside the loop.
        SCOPED_TRACE(QString(c).toStdString());
        // Every letter's ink, marks over the capitals included, lies inside its line.
        const Ink ink = InkOf(Draw(Utf8ToCp1254(QString(c).toStdString()), At(10, 20)));
        ASSERT_GT(ink.count, 0);
        // Starting at row 20 leaves room above, so a mark that sticks out of its line is seen and
        // not cut off by the bitmap's edge.
        EXPECT_GE(ink.box.top, 20);
        EXPECT_LE(ink.box.bottom, 20 + m.height);
        EXPECT_LE(font.horizontalAdvance(c), m.maxCharWidth);
        widest = std::max(widest, font.horizontalAdvance(c));
    }
    // The widest letter, not the widest glyph of the font.
    EXPECT_EQ(m.maxCharWidth, widest);
    // With an average width of 7, for example, the widest letter may be at most 13, and a readout
    // below at most 55 pixels.
    EXPECT_LT(m.maxCharWidth, 2 * m.aveCharWidth);
    // Eight average widths inside a frame hold the widest coordinate readouts.
    for (const char *readout : {"-0.00088mm", "0.000888mm", "8.888e+0mm", "-8.888e+mm", "-8888.cm"})
        EXPECT_LE(qt.TextWidth(kInterfaceFont, readout), 8 * m.aveCharWidth - 1) << readout;
    // The measure is the width centring counts.
    EXPECT_EQ(qt.TextWidth(kInterfaceFont, cp("İPTAL")),
              font.horizontalAdvance(QString::fromUtf8("İPTAL")));
}

// Picks a 30-point DejaVu Sans in the font chooser that ChooseFont opens.
void PickLargeFont() {
    test::AnswerNextModal([](QWidget *modal) {
        auto *dialog = qobject_cast<QFontDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSize(30);
        // Set before accepting, since the chooser returns the font that is current when it closes.
        dialog->setCurrentFont(f);
        dialog->accept();
    });
}

TEST_F(TextDrawing, ChosenFontDrawsWithItsOwnSizeUntilReleased) {
    PickLargeFont();
    const std::optional<FontId> font = qt.ChooseFont();
    ASSERT_TRUE(font.has_value());
    EXPECT_NE(*font, kInterfaceFont);

    const TextMetrics small = qt.Metrics(kInterfaceFont);
    const TextMetrics large = qt.Metrics(*font);
    EXPECT_GT(large.height, small.height);
    EXPECT_GT(large.aveCharWidth, small.aveCharWidth);

    // An H has no descender, so its ink height follows the size of the capitals.
    const Ink big = InkOf(Draw("H", At(10, 5), *font));
    const Ink normal = InkOf(Draw("H", At(10, 5)));
    EXPECT_GT(big.box.bottom - big.box.top, normal.box.bottom - normal.box.top);
    // Crisp in every font: only the text colour is inked.
    const Bitmap b = Draw("Orvex", At(10, 5), *font);
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            ASSERT_TRUE(b.GetPixel(x, y) == kWhite || b.GetPixel(x, y) == kInk);

    // The same font is chosen again and must still get a number of its own.
    PickLargeFont();
    const std::optional<FontId> other = qt.ChooseFont();
    ASSERT_TRUE(other.has_value());
    EXPECT_NE(*other, *font);

    qt.ReleaseFont(*font);
    EXPECT_EQ(qt.Metrics(*font), small);
    // Releasing one number leaves the other usable, though both were made from the same choice.
    EXPECT_EQ(qt.Metrics(*other), large);
}

TEST_F(TextDrawing, CancelledFontChooserMakesNoFont) {
    test::AnswerNextModal([](QWidget *modal) {
        auto *dialog = qobject_cast<QFontDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->reject();
    });
    // Cancelling gives no value, which a caller can tell apart from the interface font.
    EXPECT_FALSE(qt.ChooseFont().has_value());
}

} // namespace
} // namespace orvex
