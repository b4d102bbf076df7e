#include "shell/draw.h"

#include <algorithm>
#include <string_view>

#include "platform/cp1254.h"
#include "platform/platform.h"
#include "resources/resources.h"
#include "shell/layout.h"
#include "shell/readouts.h"
#include "shell/window.h"
#include "state/elements.h"
#include "state/frame.h"
#include "state/modes.h"
#include "view/layers.h"

namespace orvex {

uint32_t cb = 0, cbd = 0, cbc = 0;
uint32_t hbrbor = 0, hbrdisp = 0;
uint8_t hch[kTextBufferSize];

namespace {

constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kBlack = Rgb(0, 0, 0);
constexpr uint32_t kFrameGrey = Rgb(170, 170, 170);

constexpr int32_t kPresetField = 65;
constexpr int32_t kScaleLabel = 102;
constexpr int32_t kSideCountField = 312;
// Texts in these sit lower than their element's top.
constexpr int32_t kPresetTextDrop = 5;
constexpr int32_t kScaleTextDrop = 5;
constexpr int32_t kDropItemTextDrop = 1;

// Icons by element: each element of a range takes the next resource.
struct IconRange {
    int16_t first, last, resource;
};
constexpr IconRange kIcons[] = {
    // Main Menu
    {35, 35, 388},
    {36, 36, 389},
    {37, 37, 390},
    // View Menu
    {51, 51, 374},
    {55, 62, 343},
    {85, 85, 351},
    {86, 86, 352},
    {90, 90, 353},
    {91, 91, 354},
    {101, 101, 386},
    {103, 103, 387},
    // Drawing Menu; 149 selects as 116 does and shares its icon.
    {111, 111, 373},
    {115, 121, 300},
    {125, 125, 307},
    {127, 127, 308},
    {128, 128, 309},
    {135, 135, 310},
    {137, 142, 311},
    {143, 143, 318},
    {144, 144, 319},
    {145, 145, 320},
    {146, 146, 324},
    {147, 147, 326},
    {148, 148, 317},
    {149, 149, 301},
    {150, 150, 322},
    {151, 151, 323},
    {152, 152, 321},
    {155, 155, 327},
    {156, 156, 325},
    {160, 160, 328},
    {162, 169, 329},
    {172, 172, 337},
    {174, 174, 338},
    {175, 175, 339},
    {176, 176, 340},
    {180, 180, 341},
    {190, 190, 342},
    // Colour dialog
    {202, 202, 381},
    {203, 203, 382},
    {204, 204, 383},
    // Coordinate Menu
    {221, 221, 375},
    {229, 229, 370},
    {239, 239, 371},
    {249, 249, 372},
    {255, 260, 355},
    {261, 261, 368},
    {270, 274, 361},
    {276, 276, 369},
    {296, 296, 384},
    {301, 301, 384},
    {325, 325, 367},
    {326, 326, 366},
    {341, 341, 376},
    {346, 346, 377},
    {351, 351, 378},
    {356, 356, 379},
    {361, 361, 380},
    {430, 430, 385},
};

int32_t IconOf(int32_t element) {
    for (const IconRange &r : kIcons)
        if (element >= r.first && element <= r.last)
            return r.resource + (element - r.first);
    return 0;
}

// Texts as UTF-8; the system sees them as 1254.
struct Label {
    int16_t element;
    std::string_view english, turkish;
};
constexpr Label kLabels[] = {
    {5, "File", "Dosya"},
    {7, "New", "Yeni"},
    {8, "Open", "Aç"},
    {9, "Save", "Kaydet"},
    {10, "Save as", "Farklı\rkaydet"},
    {11, "Save\ras bitmap", "Biteşlem\rkaydet"},
    {12, "Print", "Yazdır"},
    {13, "Print list of\rcoordinates", "Koordinat\rlistesi yazdır"},
    {14, "Exit", "Çıkış"},
    {15, "Appoint as\rdefault view", "Açılış\rgörünümü yap"},
    {16, "Designer\rand password", "Tasarımcı\rve şifre"},
    // The language button names the language the user can switch to.
    {20, "Türkçe --->", "English --->"},
    {25, "Help", "Kılavuz"},
    {30, "About", "Künye"},
    {40, "i :", "i :"},
    {67, "top", "üst"},
    {68, "bottom", "alt"},
    {69, "front", "ön"},
    {70, "back", "arka"},
    {71, "right", "sağ"},
    {72, "left", "sol"},
    {73, "[-1,-1,1]", "[-1,-1,1]"},
    {74, "[1,-1,1]", "[1,-1,1]"},
    {266, "adf", "adf"},
    {281, "L", "L"},
    {286, "W", "W"},
    {291, "H", "H"},
    {311, "n", "n"},
    {316, "sH", "sH"},
    {321, "L2", "L2"},
    {331, "D", "D"},
    {381, "Select corners", "Köşeleri seçiniz"},
    {382, "OKEY", "TAMAM"},
    {383, "CANCEL", "İPTAL"},
};

// The preset names, by -cv.
constexpr std::string_view kPresetNames[][2] = {
    {"Random", "Rasgele"},    {"Top", "Üst"},   {"Bottom", "Alt"}, {"Front", "Ön"},
    {"Back", "Arka"},         {"Right", "Sağ"}, {"Left", "Sol"},   {"[-1,-1,1]", "[-1,-1,1]"},
    {"[1,-1,1]", "[1,-1,1]"},
};

// The finest scale has no text: the label stays empty there.
struct ScaleText {
    double mmPerPixel;
    std::string_view english, turkish;
};
constexpr ScaleText kScaleTexts[] = {
    {0.5, "1 pixel = 0.5 mm", "1 piksel = 0.5 mm"}, {1, "1 pixel = 1 mm", "1 piksel = 1 mm"},
    {2, "1 pixel = 2 mm", "1 piksel = 2 mm"},       {5, "1 pixel = 5 mm", "1 piksel = 5 mm"},
    {10, "1 pixel = 1 cm", "1 piksel = 1 cm"},      {20, "1 pixel = 2 cm", "1 piksel = 2 cm"},
    {50, "1 pixel = 5 cm", "1 piksel = 5 cm"},      {100, "1 pixel = 10 cm", "1 piksel = 10 cm"},
};

std::string InLanguage(std::string_view english, std::string_view turkish, uint8_t language) {
    return cp(language == kTurkish ? turkish : english);
}

int32_t TextDrop(int32_t element) {
    if (element == kPresetField)
        return kPresetTextDrop;
    if (element == kScaleLabel)
        return kScaleTextDrop;
    if (element >= 67 && element <= 74)
        return kDropItemTextDrop;
    return 0;
}

// The small arrow that marks the preset field as a list.
void DrawPresetArrow(Bitmap &context) {
    const int32_t R = ar[kPresetField].right;
    const int32_t B = ar[kPresetField].bottom;
    for (int32_t x = R - 8; x <= R - 4; ++x) {
        context.SetPixel(x, B - 9, kBlack);
        context.SetPixel(x, B - 8, kBlack);
    }
    for (int32_t x = R - 7; x <= R - 5; ++x) {
        context.SetPixel(x, B - 7, kBlack);
        context.SetPixel(x, B - 6, kBlack);
    }
    context.SetPixel(R - 6, B - 5, kBlack);
    context.SetPixel(R - 6, B - 4, kBlack);
}

void FillElement(Bitmap &context, int32_t element, uint32_t colour) {
    context.FillRect(ar[element], colour);
}

void HorizontalLine(int32_t y, int32_t fromX, int32_t toX, uint32_t colour) {
    for (Bitmap *b : {&hbm1, &hbm2})
        for (int32_t x = fromX; x <= toX; ++x)
            b->SetPixel(x, y, colour);
}

void VerticalLine(int32_t x, int32_t fromY, int32_t toY, uint32_t colour) {
    for (Bitmap *b : {&hbm1, &hbm2})
        for (int32_t y = fromY; y <= toY; ++y)
            b->SetPixel(x, y, colour);
}

// The open submenu's button reaches toward its column.
void SetSubmenuButtonWidths() {
    for (const int32_t group : {125, 135, 148, 160, 190})
        ar[group].right = ar[group].left + lb + (group == afg ? 6 : 0);
}

// The dark and light lines in the gaps around the menus.
void DrawSeparators() {
    const int32_t from = ar[110].left - 1;
    const int32_t to = ar[220].right;
    HorizontalLine(ar[1].bottom, from, to, cbd);
    HorizontalLine(ar[110].bottom + 1, from, to, cbc);
    VerticalLine(ar[110].left - 1, ar[1].bottom, ca.bottom, cbd);
    VerticalLine(ar[220].right + 1, ar[1].bottom, ca.bottom, cbc);
    for (Bitmap *b : {&hbm1, &hbm2}) {
        b->SetPixel(ca.left, ca.bottom - 1, cb);
        b->SetPixel(ca.right, ar[1].bottom - 1, cbc);
    }
}

void DrawElementFace(Bitmap &context, int32_t i) {
    switch (at[i]) {
    case kElemPanel:
        FillElement(context, i, hbrbor);
        if (i != 1)
            DrawIR(context, i, kRaised);
        break;
    case kElemButton:
        if (as[i] == kHidden)
            break;
        if (i == 101 || i == 103)
            FillElement(context, i, hbrbor);
        DrawIR(context, i, as[i] == kPressed ? kSunken : kRaised);
        break;
    case kElemField:
        if (as[i] == kHidden)
            break;
        FillElement(context, i, hbrdisp);
        DrawIR(context, i, kSunken);
        break;
    default:
        break;
    }
}

} // namespace

void ColorsBrushes() {
    cb = platform().BorderColour() & 0x00FFFFFFu;
    const auto dark = [](uint32_t c) { return c / 2; };
    const auto light = [](uint32_t c) { return (c + 1785) / 8; };
    cbd = Rgb(dark(RedOf(cb)), dark(GreenOf(cb)), dark(BlueOf(cb)));
    cbc = Rgb(light(RedOf(cb)), light(GreenOf(cb)), light(BlueOf(cb)));
    hbrbor = cb;
    hbrdisp = kWhite;
}

void DrawIR(Bitmap &context, int32_t element, uint8_t style) {
    uint32_t a = 0;
    uint32_t b = 0;
    switch (style) {
    case kRaised:
        a = cbc, b = cbd;
        break;
    case kSunken:
        a = cbd, b = cbc;
        break;
    case kGreyFrame:
        a = b = kFrameGrey;
        break;
    case kBlackFrame:
        a = b = kBlack;
        break;
    default:
        return;
    }
    const ElementRect r = ar[element];
    for (int32_t x = r.left; x <= r.right; ++x) {
        if (x != r.right)
            context.SetPixel(x, r.top, a);
        if (x != r.left)
            context.SetPixel(x, r.bottom, b);
        if (x == r.left)
            for (int32_t y = r.top; y <= r.bottom - 1; ++y)
                context.SetPixel(r.left, y, a);
        if (x == r.right)
            for (int32_t y = r.top + 1; y <= r.bottom; ++y)
                context.SetPixel(r.right, y, b);
    }
    // The one-colour styles close the two corners the edges leave open.
    if (style == kGreyFrame || style == kBlackFrame) {
        context.SetPixel(r.right, r.top, a);
        context.SetPixel(r.left, r.bottom, a);
    }
}

std::string LabelText(int32_t element, uint8_t language) {
    if (element == kPresetField) {
        if (cv > 0 || cv < -8)
            return {};
        const auto &names = kPresetNames[-cv];
        return InLanguage(names[0], names[1], language);
    }
    if (element == kScaleLabel) {
        for (const ScaleText &s : kScaleTexts)
            if (s.mmPerPixel == mmpsd)
                return InLanguage(s.english, s.turkish, language);
        return {};
    }
    for (const Label &l : kLabels)
        if (l.element == element)
            return InLanguage(l.english, l.turkish, language);
    return {};
}

std::optional<uint32_t> IconColour(uint8_t character) {
    switch (character) {
    case '1':
        return Rgb(0, 0, 0);
    case '2':
        return Rgb(0, 0, 255);
    case '3':
        return Rgb(255, 0, 0);
    case '4':
        return Rgb(0, 255, 0);
    case '5':
        return Rgb(255, 255, 0);
    case '6':
        return Rgb(255, 255, 255);
    case '7':
        return Rgb(119, 119, 119);
    case '8':
        return Rgb(204, 204, 204);
    default:
        return std::nullopt;
    }
}

void DrawIcon(Bitmap &context, int32_t left, int32_t top, std::span<const uint8_t> text) {
    // A text longer than the buffer is cut; the walk reads far less of it anyway.
    const size_t n = std::min(text.size(), kTextBufferSize - 1);
    std::copy_n(text.begin(), n, hch);
    hch[n] = 0;
    int32_t c = 1;
    int32_t r = 1;
    for (int32_t k = 0; k < kIconCharacterLimit && hch[k] != 0; ++k) {
        if (const std::optional<uint32_t> colour = IconColour(hch[k]))
            context.SetPixel(left + c, top + r, *colour);
        ++c;
        if (hch[k] == '\n') {
            ++r;
            c = 1;
        }
    }
}

void DrawLabel(int32_t element, Bitmap &context) {
    if (element < 0 || element >= kElementRects)
        return;
    const ElementRect &r = ar[element];
    if (const int32_t icon = IconOf(element); icon != 0) {
        // A missing icon draws nothing; the element keeps its frame.
        DrawIcon(context, r.left, r.top, FindResource(icon));
        return;
    }
    const std::string text = LabelText(element, lang);
    if (!text.empty()) {
        const int32_t top = r.top + TextDrop(element);
        TextRequest request;
        request.colour = kBlack;
        request.origin = {r.left, top};
        request.clip = {r.left, top, r.right, r.bottom};
        request.align = TextAlign::Centre;
        platform().DrawText(context, request, text);
    }
    if (element == kPresetField)
        DrawPresetArrow(context);
}

void WriteSideCount(Bitmap &context) {
    const ElementRect &r = ar[kSideCountField];
    context.FillRect({r.left + 1, r.top + 1, r.right, r.bottom}, kWhite);
    TextRequest request;
    request.colour = kBlack;
    request.origin = {r.left + 2, r.top};
    request.clip = r;
    // Appended rather than concatenated: GCC 12 at -O3 takes ">" + string for an overlapping
    // copy and stops the build.
    std::string text(1, '>');
    text += std::to_string(ngon);
    platform().DrawText(context, request, text);
}

void RefreshInterface() {
    SetSubmenuButtonWidths();
    DrawSeparators();
    for (Bitmap *b : {&hbm1, &hbm2}) {
        for (int32_t i = 1; i < kElementStates; ++i)
            if (i != kDrawingArea)
                DrawElementFace(*b, i);
        for (int32_t i = 1; i < kElementStates; ++i)
            if ((at[i] == kElemLabel || at[i] == kElemButton) && as[i] != kHidden)
                DrawLabel(i, *b);
        DrawLabel(kPresetField, *b);
        if (af == kCmdPolygon)
            WriteSideCount(*b);
    }
    // The view readouts share their place with other groups and show only for the view
    // functions.
    if (af >= kCmdMoveDrawingPlane && af <= kCmdThreePointPlane)
        WriteVPD();
    CopyToWindow();
}

} // namespace orvex
