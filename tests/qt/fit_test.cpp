// The interface laid out with the Qt interface font holds its texts: every label of both
// languages, the widest value of every readout and the texts of the dialogs fit their elements
// whole, without the shortening that texts too wide for their place get, and the dialogs'
// parts lie inside their frames. Qt's offscreen window system draws with the fonts the machine
// has, the interface font as the desktop would choose it.

#include <QApplication>
#include <QFont>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "helpers.h"
#include "platform/cp1254.h"
#include "platform/qt/qt_platform.h"
#include "shell/draw.h"
#include "shell/layout.h"
#include "shell/numfmt.h"
#include "shell/readouts.h"
#include "shell/status.h"
#include "state/elements.h"
#include "state/frame.h"
#include "state/modes.h"
#include "store/arena.h"
#include "store/check.h"
#include "view/frame.h"

namespace orvex {
namespace {

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines(1);
    for (const char c : text) {
        if (c == '\r')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

// The interface font: the desktop's own at the size the program keeps it to, and others of
// the sizes and shapes a desktop may choose, so that the measure is not one font's accident.
struct FontCase {
    const char *family; // nullptr: the desktop's
    int pixels;
};
constexpr int kProgramLargestPixels = 12; // as the program limits the desktop's font

class QtLayout : public ::testing::TestWithParam<FontCase> {
  protected:
    void SetUp() override {
        desktopFont = QApplication::font();
        QFont font = desktopFont;
        if (GetParam().family != nullptr)
            font.setFamily(QString::fromUtf8(GetParam().family));
        font.setPixelSize(GetParam().pixels);
        QApplication::setFont(font);
        qt = std::make_unique<QtPlatform>(sink);
        SetPlatform(qt.get());
        InitArena();
        InitView();
        metrics = qt->Metrics(kInterfaceFont);
        // A 1920 x 1080 desktop less its panel.
        ca = {0, 0, 1920, 1050};
        textmetric = metrics;
        DetermineI();
    }
    void TearDown() override {
        lang = kEnglish;
        InitView();
        SetPlatform(nullptr);
        qt.reset();
        QApplication::setFont(desktopFont);
    }

    int32_t W(std::string_view line) { return qt->TextWidth(kInterfaceFont, line); }

    // Whether `text` fits whole between the frame of element e, leaving `right` more columns
    // free at its right; the text as drawn must be the text. Lines that would reach below an
    // element from their drop are raised, so only their count matters.
    void ExpectFits(int32_t e, const std::string &text, int32_t right = 0) {
        SCOPED_TRACE(::testing::Message()
                     << "element " << e << " \"" << Cp1254ToUtf8(text) << "\"");
        const ElementRect &r = ar[e];
        const int32_t width = r.right - r.left - 2 - right;
        const std::vector<std::string> lines = Lines(text);
        for (const std::string &line : lines)
            EXPECT_LE(W(line), width) << Cp1254ToUtf8(line);
        const auto rows = static_cast<int32_t>(lines.size());
        EXPECT_LE(rows * metrics.height, r.bottom - r.top);
        EXPECT_EQ(FitText(text, width, (r.bottom - r.top) / metrics.height, TextFit::Label).text,
                  text);
    }
    // A number inside a field's frame, centred there.
    void ExpectNumberFits(int32_t field, const std::string &text) {
        const ElementRect &r = ar[field];
        EXPECT_LE(W(text), r.right - r.left - 1)
            << "field " << field << " \"" << text << "\" " << metrics.aveCharWidth;
        EXPECT_FALSE(FitText(text, r.right - r.left - 1, 1, TextFit::Number).fromLeft);
    }
    void ExpectInside(int32_t part, int32_t frame) {
        const ElementRect &p = ar[part];
        const ElementRect &f = ar[frame];
        EXPECT_TRUE(p.left > f.left && p.right < f.right && p.top > f.top && p.bottom < f.bottom)
            << "element " << part << " (" << p.left << ", " << p.top << ", " << p.right << ", "
            << p.bottom << ") is not inside " << frame << " (" << f.left << ", " << f.top << ", "
            << f.right << ", " << f.bottom << ")";
    }

    QFont desktopFont;
    test::RecordingSink sink;
    std::unique_ptr<QtPlatform> qt;
    TextMetrics metrics;
};

TEST_P(QtLayout, FontFitsTheRowsAndIsMeasuredByItsLetters) {
    EXPECT_LE(metrics.height, sb);
    EXPECT_GT(metrics.aveCharWidth, 0);
    EXPECT_LT(metrics.maxCharWidth, 2 * metrics.aveCharWidth);
}

TEST_P(QtLayout, EveryLabelOfBothLanguagesFitsItsElementWhole) {
    int32_t labels = 0;
    for (const uint8_t language : {kEnglish, kTurkish}) {
        lang = language;
        for (int32_t e = 1; e < kElementRects; ++e) {
            if (e == kCmdPresetList || e == kScaleLabel)
                continue;
            const std::string text = LabelText(e, language);
            if (text.empty())
                continue;
            ExpectFits(e, text);
            ++labels;
        }
        for (int32_t preset = kViewRandom; preset >= kViewPlusMinusPlus; --preset) {
            cv = preset;
            ExpectFits(kCmdPresetList, LabelText(kCmdPresetList, language), kPresetArrowRoom);
        }
        for (const double scale : kScales) {
            mmpsd = scale;
            ExpectFits(kScaleLabel, LabelText(kScaleLabel, language));
        }
    }
    EXPECT_GE(labels, 2 * 30);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_P(QtLayout, EveryReadoutsWidestValueFitsItsField) {
    // The widest texts of the pointer readouts: four significant digits in fixed form, with a
    // sign or with more leading zeros, the exponent forms cut to eight characters, at every
    // scale and so in every unit.
    const double values[] = {-8888.8,    -0.00088888, 0.00088888, -8.8888e12, 8.8888e12,
                             8.8888e-12, -1500,       8888.8,     -88.888};
    for (const double scale : kScales)
        for (const double v : values)
            for (const int32_t field : {kPlaneX, kPlaneY, kPlaneZ, kObjectX, kObjectY, kObjectZ,
                                        kXyPlaneX, kXyPlaneY, kXyPlaneZ})
                ExpectNumberFits(field, CoordinateText(v * scale, scale));
    // The view readouts: the corners of the drawing area at the coarsest scale lie within a
    // whole part of five digits of the origin; smaller values are cut to five characters.
    for (const double v : {-88888.8, -8888.88, -0.888888, 88888.8})
        for (int32_t field = kTopLeftX; field <= kCentreZ; ++field)
            if (at[field] == kElemField)
                ExpectNumberFits(field, LongNumberText(v));
    ExpectNumberFits(kAngleField, "-359");
    ExpectNumberFits(kSideCountField, ">9");
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_P(QtLayout, StatusLinesFitTheInformationField) {
    const ElementRect &r = ar[kInformationField];
    for (const uint8_t language : {kEnglish, kTurkish}) {
        for (int32_t e = 0; e < kElementRects; ++e) {
            const std::string text = ElementStatus(e, language);
            if (!text.empty()) {
                EXPECT_LE(W(text), r.right - r.left - 2) << Cp1254ToUtf8(text);
            }
        }
        for (int32_t f = 0; f < kElementStates; ++f) {
            af = f;
            EXPECT_LE(W(FunctionHint(language)), r.right - r.left - 2)
                << Cp1254ToUtf8(FunctionHint(language));
        }
        af = 0;
    }
    EXPECT_LE(metrics.height, r.bottom - r.top);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_P(QtLayout, DialogTextsFitTheirElementsAndThePartsLieInsideTheFrames) {
    struct DialogText {
        int32_t element;
        const char *english, *turkish;
    };
    // As the coordinate entry and the colour dialog draw them.
    const DialogText texts[] = {
        {kCoordinatePrompt, "Enter the polyline end-point coordinates.",
         "Ardışıl çizgi noktası koordinatlarını giriniz."},
        {kUnitMm, "mm", "mm"},
        {kUnitCm, "cm", "cm"},
        {kUnitM, "m", "m"},
        {kCoordinateOk, "OKEY", "TAMAM"},
        {kCoordinateCancel, "CANCEL", "İPTAL"},
        {kColourTitle, "Seçili nesne rengi", "Seçili nesne rengi"},
        {kColourOk, "TAMAM", "TAMAM"},
        {kColourCancel, "İPTAL", "İPTAL"},
    };
    for (const DialogText &t : texts) {
        ExpectFits(t.element, cp(t.english));
        ExpectFits(t.element, cp(t.turkish));
    }
    // Eleven typed characters, the marker of the chosen field among them, and a colour value.
    for (const int32_t field : {kCoordinateFieldX, kCoordinateFieldY, kCoordinateFieldZ})
        EXPECT_LE(W(">-1234.5678"), ar[field].right - ar[field].left - 3);
    EXPECT_LE(W(">255"), ar[kColourBlueField].right - ar[kColourBlueField].left - 2);

    for (int32_t part = kCoordinatePrompt; part <= kCoordinateCancel; ++part)
        ExpectInside(part, kCoordinateEntry);
    for (int32_t part = kColourSwatch; part <= kColourCancel; ++part)
        ExpectInside(part, kColourFrame);
    // The title is drawn from its element's left; its place reaches further than its text.
    EXPECT_LT(ar[kColourTitle].left + W(cp("Seçili nesne rengi")), ar[kColourFrame].right);
    for (int32_t part = kCornerTitle; part <= kCornerCancel; ++part)
        ExpectInside(part, kCornerDialogFrame);
    EXPECT_EQ(CheckInvariants(), "");
}

INSTANTIATE_TEST_SUITE_P(Fonts, QtLayout,
                         ::testing::Values(FontCase{nullptr, kProgramLargestPixels},
                                           FontCase{"DejaVu Sans", 10}, FontCase{"DejaVu Sans", 11},
                                           FontCase{"DejaVu Serif", 12}),
                         [](const ::testing::TestParamInfo<FontCase> &param) {
                             std::string name =
                                 param.param.family == nullptr ? "Desktop" : param.param.family;
                             std::erase(name, ' ');
                             return name + std::to_string(param.param.pixels) + "px";
                         });

} // namespace
} // namespace orvex
