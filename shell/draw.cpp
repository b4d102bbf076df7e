/*
 * Paints the menus around the drawing area into the two layer bitmaps hbm1 and hbm2, then has the
 * window updated. Three shared arrays drive it: ar holds an element's rectangle, at its type and
 * as its state, while constant tables here lead from an element to its icon resource or its text
 * in two languages. A refresh paints faces first and labels second, since a panel's fill would
 * wipe out text already on it. Label texts are converted to the 1254 code page before they are
 * measured, fitted and drawn. ColorsBrushes has to run before any painting, as the interface
 * colours are zero until then.
 */
#include "shell/draw.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/cp1254.h"
#include "platform/platform.h"
#include "resources/resources.h"
#include "shell/layout.h"
#include "shell/readouts.h"
#include "shell/status.h"
#include "shell/window.h"
#include "state/elements.h"
#include "state/frame.h"
#include "state/modes.h"
#include "view/layers.h"

namespace orvex {

uint32_t cb = 0, cbd = 0, cbc = 0;
uint32_t hbrbor = 0, hbrdisp = 0;
// DrawIcon overwrites this buffer with each icon, so a text kept here does not survive the next
// refresh.
uint8_t hch[kTextBufferSize];

namespace {

constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kBlack = Rgb(0, 0, 0);
constexpr uint32_t kFrameGrey = Rgb(170, 170, 170);

// Texts in these sit lower than their element's top.
constexpr int32_t kPresetTextDrop = 5;
constexpr int32_t kScaleTextDrop = 5;
constexpr int32_t kDropItemTextDrop = 1;
constexpr int32_t kHelpButtonTextDrop = 2;

// Icons by element: each element of a range takes the next resource.
struct IconRange {
    // Both ends belong to the range, and `resource` is the one of `first`. A range holds only
    // while its elements and its resources are numbered in the same order without gaps.
    int16_t first, last, resource;
};
// An element listed here shows no text even if it has one, because DrawLabel asks for an icon
// first. Two elements may share a resource, as the angle and elevation labels do with 384.
constexpr IconRange kIcons[] = {
    // Main Menu
    {kCmdSave, kCmdSave, 388},
    {kCmdUndo, kCmdUndo, 389},
    {kCmdRedo, kCmdRedo, 390},
    // View Menu
    {kViewMenuIcon, kViewMenuIcon, 374},
    {kCmdMoveDrawingPlane, kCmdThreePointPlane, 343},
    {kCmdAxes, kCmdAxes, 351},
    {kCmdGrid, kCmdGrid, 352},
    {kCmdParallel, kCmdParallel, 353},
    {kCmdPerspective, kCmdPerspective, 354},
    {kCmdScaleCoarser, kCmdScaleCoarser, 386},
    {kCmdScaleFiner, kCmdScaleFiner, 387},
    // Drawing Menu; the Surface submenu's selection selects as Multi-Selection does and shares
    // its icon.
    {kDrawingMenuIcon, kDrawingMenuIcon, 373},
    {kCmdMonoSelection, kCmdDelete, 300},
    {kCmdMoveObject, kCmdMoveObject, 307},
    {kCmdShifting, kCmdShifting, 308},
    {kCmdRotation, kCmdRotation, 309},
    {kCmdLines, kCmdLines, 310},
    {kCmdLine, kCmdLinePartition, 311},
    {kCmdFormSurface, kCmdFormSurface, 318},
    {kCmdSlidingSurface, kCmdSlidingSurface, 319},
    {kCmdRoundingSurface, kCmdRoundingSurface, 320},
    {kCmdSurfacePartition, kCmdSurfacePartition, 324},
    {kCmdBody, kCmdBody, 326},
    {kCmdSurfaceMenu, kCmdSurfaceMenu, 317},
    {kCmdSurfaceSelection, kCmdSurfaceSelection, 301},
    {kCmdChangeSurfaceType, kCmdChangeSurfaceType, 322},
    {kCmdMovePointShapedSide, kCmdMovePointShapedSide, 323},
    {kCmdTerminateSweep, kCmdTerminateSweep, 321},
    {kCmdPointIntegration, kCmdPointIntegration, 327},
    {kCmdIntegrateSurface, kCmdIntegrateSurface, 325},
    {kCmdRegularShapes, kCmdRegularShapes, 328},
    {kCmdFinalizeShape, kCmdCylindrical, 329},
    {kCmdSymmetry, kCmdSymmetry, 337},
    {kCmdSurfaceNormal, kCmdSurfaceNormal, 338},
    {kCmdCurveTangent, kCmdCurveTangent, 339},
    {kCmdTangentPlane, kCmdTangentPlane, 340},
    {kCmdWriting, kCmdWriting, 341},
    {kCmdColor, kCmdColor, 342},
    // Colour dialog
    {kColourOpaqueButton, kColourOpaqueButton, 381},
    {kColourVividButton, kColourVividButton, 382},
    {kColourTransparentButton, kColourTransparentButton, 383},
    // Coordinate Menu
    {kCoordinateMenuIcon, kCoordinateMenuIcon, 375},
    {kPlaneIcon, kPlaneIcon, 370},
    {kObjectIcon, kObjectIcon, 371},
    {kXyPlaneIcon, kXyPlaneIcon, 372},
    {kWayDrawingPlane, kWayObjectNormal, 355},
    {kMotionWayIcon, kMotionWayIcon, 368},
    {kClickDrawingPlane, kClickKeyboard, 361},
    {kDepthOfClickIcon, kDepthOfClickIcon, 369},
    {kAngleLabel, kAngleLabel, 384},
    {kElevationLabel, kElevationLabel, 384},
    {kCmdShapesInXyPlane, kCmdShapesInXyPlane, 367},
    {kCmdShapesInDrawingPlane, kCmdShapesInDrawingPlane, 366},
    {kTopLeftIcon, kTopLeftIcon, 376},
    {kTopRightIcon, kTopRightIcon, 377},
    {kBottomLeftIcon, kBottomLeftIcon, 378},
    {kBottomRightIcon, kBottomRightIcon, 379},
    {kCentreIcon, kCentreIcon, 380},
    {kCmdFullTurn, kCmdFullTurn, 385},
};

// The first range holding the element decides. An element two after kCmdMoveDrawingPlane and still
// in its range gets 343 + 2 = 345. Zero means "no icon", so no resource in the table may have the
// number 0.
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
// A '\r' is the preferred line break; FitText may break the words elsewhere when the lines do not
// fit. The preset field and the scale label have no entry, as LabelText takes their texts from the
// two tables below.
constexpr Label kLabels[] = {
    {kCmdFileList, "File", "Dosya"},
    {kFileNew, "New", "Yeni"},
    {kFileOpen, "Open", "Aç"},
    {kFileSave, "Save", "Kaydet"},
    {kFileSaveAs, "Save as", "Farklı\rkaydet"},
    {kFileSaveBitmap, "Save\ras bitmap", "Biteşlem\rkaydet"},
    {kFilePrint, "Print", "Yazdır"},
    {kFilePrintCoordinates, "Print list of\rcoordinates", "Koordinat\rlistesi yazdır"},
    {kFileExit, "Exit", "Çıkış"},
    {kFileDefaultView, "Appoint as\rdefault view", "Açılış\rgörünümü yap"},
    {kFileDesigner, "Designer\rand password", "Tasarımcı\rve şifre"},
    // The language button names the language the user can switch to.
    {kCmdLanguage, "Türkçe --->", "English --->"},
    {kCmdHelp, "Help", "Kılavuz"},
    {kCmdAbout, "About", "Künye"},
    {kInformationLabel, "i :", "i :"},
    {kPresetItemTop, "top", "üst"},
    {kPresetItemBottom, "bottom", "alt"},
    {kPresetItemFront, "front", "ön"},
    {kPresetItemBack, "back", "arka"},
    {kPresetItemRight, "right", "sağ"},
    {kPresetItemLeft, "left", "sol"},
    {kPresetItemMinusMinusPlus, "[-1,-1,1]", "[-1,-1,1]"},
    {kPresetItemPlusMinusPlus, "[1,-1,1]", "[1,-1,1]"},
    {kAdfLabel, "adf", "adf"},
    {kLengthLabel, "L", "L"},
    {kWidthLabel, "W", "W"},
    {kHeightLabel, "H", "H"},
    {kSideCountLabel, "n", "n"},
    {kShLabel, "sH", "sH"},
    {kSecondLengthLabel, "L2", "L2"},
    {kDLabel, "D", "D"},
    {kCornerTitle, "Select corners", "Köşeleri seçiniz"},
    {kCornerOk, "OKEY", "TAMAM"},
    {kCornerCancel, "CANCEL", "İPTAL"},
    // The help page's buttons read the same in both languages.
    {kHelpExit, "ÇIKIŞ", "ÇIKIŞ"},
    {kHelpTopicList, "KONU LİSTESİ", "KONU LİSTESİ"},
};

// The preset names, by -cv.
constexpr std::string_view kPresetNames[][2] = {
    {"Random", "Rasgele"},    {"Top", "Üst"},   {"Bottom", "Alt"}, {"Front", "Ön"},
    {"Back", "Arka"},         {"Right", "Sağ"}, {"Left", "Sol"},   {"[-1,-1,1]", "[-1,-1,1]"},
    {"[1,-1,1]", "[1,-1,1]"},
};

// The finest scale has no text: the label stays empty there.
struct ScaleText {
    // Compared with mmpsd by ==. That works for the values listed because a double holds each of
    // them exactly; a scale such as 0.1 would match only if mmpsd held the very same rounded
    // value.
    double mmPerPixel;
    std::string_view english, turkish;
};
constexpr ScaleText kScaleTexts[] = {
    {0.5, "1 pixel = 0.5 mm", "1 piksel = 0.5 mm"}, {1, "1 pixel = 1 mm", "1 piksel = 1 mm"},
    {2, "1 pixel = 2 mm", "1 piksel = 2 mm"},       {5, "1 pixel = 5 mm", "1 piksel = 5 mm"},
    {10, "1 pixel = 1 cm", "1 piksel = 1 cm"},      {20, "1 pixel = 2 cm", "1 piksel = 2 cm"},
    {50, "1 pixel = 5 cm", "1 piksel = 5 cm"},      {100, "1 pixel = 10 cm", "1 piksel = 10 cm"},
};

// After cp a character is one byte, which the cutting in Shortened and Leading relies on. Any
// language value other than kTurkish gives English.
std::string InLanguage(std::string_view english, std::string_view turkish, uint8_t language) {
    return cp(language == kTurkish ? turkish : english);
}

// Pixels added to the top of the element's rectangle. DrawFitted may take some of them back when
// the last line would otherwise pass the bottom.
int32_t TextDrop(int32_t element) {
    if (element == kCmdPresetList)
        return kPresetTextDrop;
    if (element == kScaleLabel)
        return kScaleTextDrop;
    if (element >= kPresetItemTop && element <= kPresetItemPlusMinusPlus)
        return kDropItemTextDrop;
    if (element == kHelpExit || element == kHelpTopicList)
        return kHelpButtonTextDrop;
    return 0;
}

// The small arrow that marks the preset field as a list.
void DrawPresetArrow(Bitmap &context) {
    // The arrow points down in three steps, 5, 3 and 1 pixels wide and two rows high each. With R
    // = 100 it covers columns 92 to 96, to the right of column 91, where DrawLabel ends the room
    // for the name.
    const int32_t R = ar[kCmdPresetList].right;
    const int32_t B = ar[kCmdPresetList].bottom;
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
    // FillRect stops short of the right column and the bottom row, which is why FillAndFrame adds
    // 1 to both. For a framed element DrawIR draws on those edges afterwards.
    context.FillRect(ar[element], colour);
}

// Both end points are drawn, and both layers get the line, so that the two stay alike outside the
// drawing area.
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
    // All five widths are set anew each time, so the button that was open before shrinks back once
    // afg names another group. The faces are drawn from ar, so this has to come before them.
    for (const int32_t group :
         {kCmdMoveObject, kCmdLines, kCmdSurfaceMenu, kCmdRegularShapes, kCmdColor})
        ar[group].right = ar[group].left + lb + (group == afg ? 6 : 0);
}

// The dark and light lines in the gaps around the menus.
void DrawSeparators() {
    const ElementRect &mainMenu = ar[kMainMenuPanel];
    const ElementRect &drawing = ar[kDrawingMenuPanel];
    const ElementRect &coordinate = ar[kCoordinateMenuPanel];
    const int32_t from = drawing.left - 1;
    const int32_t to = coordinate.right;
    // Dark at the top and left, light at the bottom and right: the same shading as kSunken, so the
    // area between the lines looks set into the window.
    HorizontalLine(mainMenu.bottom, from, to, cbd);
    HorizontalLine(drawing.bottom + 1, from, to, cbc);
    VerticalLine(drawing.left - 1, mainMenu.bottom, ca.bottom, cbd);
    VerticalLine(coordinate.right + 1, mainMenu.bottom, ca.bottom, cbc);
    for (Bitmap *b : {&hbm1, &hbm2}) {
        // These two single pixels come after the lines so that no line paints over them.
        b->SetPixel(ca.left, ca.bottom - 1, cb);
        b->SetPixel(ca.right, mainMenu.bottom - 1, cbc);
    }
}

// The type chooses the treatment, the state the frame; labels get no face. A hidden button or
// field is skipped, not erased: its old picture goes when the panel under it is filled again. As
// RefreshInterface goes through the elements by rising number, a panel needs a lower number than
// whatever lies on it.
void DrawElementFace(Bitmap &context, int32_t i) {
    switch (at[i]) {
    case kElemPanel:
        FillElement(context, i, hbrbor);
        if (i != kMainMenuPanel)
            DrawIR(context, i, kRaised);
        break;
    case kElemButton:
        if (as[i] == kHidden)
            break;
        // These two buttons are filled before they are framed; for the others only the frame is
        // drawn and the ground inside it stays.
        if (i == kCmdScaleCoarser || i == kCmdScaleFiner)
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

// ---- texts fitted to their places

int32_t Width(std::string_view line) { return platform().TextWidth(kInterfaceFont, line); }

// "\r", "\n" and the pair "\r\n" each count as one break. The result has at least one line: an
// empty text gives one empty line, and a break at the very end adds an empty line after it.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    lines.emplace_back(text.substr(start));
    return lines;
}

// Line ends separate words just as blanks do, and a run of blanks leaves no empty word. A text of
// blanks alone gives an empty list.
std::vector<std::string> Words(const std::vector<std::string> &lines) {
    std::vector<std::string> words;
    for (const std::string &line : lines) {
        size_t i = 0;
        while ((i = line.find_first_not_of(' ', i)) != std::string::npos) {
            // For the last word find returns npos; the minimum turns that into the line's length,
            // so the next search starts at the end and stops the loop.
            const size_t end = std::min(line.find(' ', i), line.size());
            words.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return words;
}

std::string Joined(const std::vector<std::string> &lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += '\r';
        text += lines[i];
    }
    return text;
}

// True for an empty list too, so in FitText a blank text that is too wide ends as an empty one.
bool AllFit(const std::vector<std::string> &lines, int32_t width) {
    return std::ranges::all_of(lines, [width](const std::string &l) { return Width(l) <= width; });
}

// The words laid onto as few lines as they go on, each as full as it can be; a word wider
// than the place has a line of its own.
std::vector<std::string> Rebroken(const std::vector<std::string> &words, int32_t width) {
    // The width is measured on the joined line rather than summed from its words, so the blank
    // between them is counted. The first word always opens a line, whatever its width.
    std::vector<std::string> lines;
    for (const std::string &word : words) {
        if (!lines.empty() && Width(lines.back() + ' ' + word) <= width)
            lines.back() += ' ' + word;
        else
            lines.push_back(word);
    }
    return lines;
}

constexpr char kEllipsis = '\x85'; // "…" in the code page

// A line made to fit by whole words: as many as fit with "…" after them, or the first word's
// leading letters with a full stop.
std::string Shortened(const std::string &line, int32_t width) {
    // "Select corners" becomes "Select…" if that fits. If not, the first word loses letters from
    // its end: "Selec.", "Sele." and so on down to "S.".
    if (Width(line) <= width)
        return line;
    const std::vector<std::string> words = Words({line});
    std::string kept;
    for (const std::string &word : words) {
        const std::string longer = kept.empty() ? word : kept + ' ' + word;
        // The ellipsis is measured along with the words, so adding it after the loop cannot make
        // the line too wide again.
        if (Width(longer + kEllipsis) > width)
            break;
        kept = longer;
    }
    if (!kept.empty())
        return kept + kEllipsis;
    const std::string first = words.empty() ? line : words.front();
    // Starts with the word less its last letter, since the full stop needs room as well, and ends
    // at one letter with the stop.
    for (size_t n = first.size(); n > 1; --n) {
        const std::string abbreviated = first.substr(0, n - 1) + '.';
        if (Width(abbreviated) <= width)
            return abbreviated;
    }
    // The last resort is the first letter alone, returned without measuring, so the result can
    // still be wider than the place. An empty line stays empty.
    return first.substr(0, 1);
}

// The leading characters of a number that fit.
std::string Leading(std::string_view text, int32_t width) {
    // At least one character is kept even if it is too wide, so a number does not vanish
    // altogether.
    size_t n = text.size();
    while (n > 1 && Width(text.substr(0, n)) > width)
        --n;
    return std::string(text.substr(0, n));
}

} // namespace

void ColorsBrushes() {
    // The mask keeps the three colour bytes and drops the top byte.
    cb = platform().BorderColour() & 0x00FFFFFFu;
    const auto dark = [](uint32_t c) { return c / 2; };
    // 1785 is 7 * 255, so the shade lies seven eighths of the way to white and cannot exceed 255.
    // A component of 180 gives 1965 / 8 = 245 here and 90 in the dark shade; 0 gives 223.
    const auto light = [](uint32_t c) { return (c + 1785) / 8; };
    cbd = Rgb(dark(RedOf(cb)), dark(GreenOf(cb)), dark(BlueOf(cb)));
    cbc = Rgb(light(RedOf(cb)), light(GreenOf(cb)), light(BlueOf(cb)));
    hbrbor = cb;
    hbrdisp = kWhite;
}

// `a` colours the top and left edges, `b` the bottom and right ones; swapping light and dark turns
// raised into sunken. An unknown style draws nothing.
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
    // The top edge stops before the right corner and the right edge starts one row below it; the
    // bottom left corner is left out in the same way. In the two-colour styles these two pixels
    // keep what was there.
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

void FillAndFrame(Bitmap &context, int32_t element, uint32_t fill, uint8_t style) {
    // Filling comes first, as the fill reaches the same edge pixels the frame is then drawn on.
    const ElementRect &r = ar[element];
    context.FillRect({r.left, r.top, r.right + 1, r.bottom + 1}, fill);
    DrawIR(context, element, style);
}

std::string LabelText(int32_t element, uint8_t language) {
    if (element == kCmdPresetList) {
        // Keeps the index -cv within the nine names: 0 gives "Random", -1 "Top" and -8 "[1,-1,1]".
        // Any other value gives an empty text.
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

// Labels go through three attempts, each changing the text more than the last: as given, broken
// anew between words, and shortened line by line. A number is only ever cut at its end, and only
// then is fromLeft set.
FittedText FitText(std::string_view text, int32_t width, int32_t rows, TextFit fit) {
    if (fit == TextFit::Number) {
        if (Width(text) <= width)
            return {std::string(text), false};
        return {Leading(text, width), true};
    }
    const std::vector<std::string> lines = SplitLines(text);
    // A place lower than one text line still counts as having room for one.
    const auto room = static_cast<size_t>(std::max<int32_t>(rows, 1));
    if (AllFit(lines, width) && lines.size() <= room)
        return {std::string(text), false};
    // More lines where there is room for them, broken between words.
    const std::vector<std::string> rebroken = Rebroken(Words(lines), width);
    // The new breaks may use as many lines as the text had, even if that is more than the room.
    // "Save\ras bitmap" with room for one line becomes "Save as bitmap" if that fits the width,
    // and otherwise may stay on two lines, which DrawFitted then raises.
    if (AllFit(rebroken, width) && rebroken.size() <= std::max(room, lines.size()))
        return {Joined(rebroken), false};
    // Shortening works on the original lines, so their number stays the same even when it exceeds
    // the room.
    std::vector<std::string> shortened;
    for (const std::string &line : lines)
        shortened.push_back(Shortened(line, width));
    return {Joined(shortened), false};
}

// Breaks already in the text count as blanks here, and nothing is shortened, so a line made of one
// long word may be wider than `width`.
std::vector<std::string> BrokenBetweenWords(std::string_view text, int32_t width) {
    return Rebroken(Words(SplitLines(text)), width);
}

void DrawFitted(Bitmap &context, TextRequest request, std::string_view text, TextFit fit) {
    // At least 1, because the number of rows is found by dividing by it.
    const int32_t h = std::max(textmetric.height, 1);
    const PixelRect &clip = request.clip;
    const bool centred = request.align == TextAlign::Centre;
    // Centred text has the whole clip to itself; other text has only what lies between its
    // starting point and the clip's right edge.
    const int32_t width = clip.right - (centred ? clip.left : request.origin.x);
    const int32_t rows = std::max(1, (clip.bottom - clip.top) / h);
    const FittedText fitted = FitText(text, width, rows, fit);
    // A cut number that was to be centred starts at the clip's left edge; one with a starting
    // point of its own keeps it.
    if (fitted.fromLeft) {
        request.align = TextAlign::Left;
        if (centred)
            request.origin.x = clip.left;
    }
    const auto lines = static_cast<int32_t>(SplitLines(fitted.text).size());
    if (request.origin.y + lines * h > clip.bottom)
        request.origin.y = std::max(clip.top, clip.bottom - lines * h);
    platform().DrawText(context, request, fitted.text);
}

// Measures the lines as the labels break them, in both languages, so the width does not depend on
// the one now in use. Gives 0 if no element in the range has a label. The preset names and scale
// texts are not in kLabels and need the two functions below.
int32_t WidestLabelLine(int32_t first, int32_t last) {
    int32_t widest = 0;
    for (const Label &l : kLabels)
        if (l.element >= first && l.element <= last)
            for (const std::string_view text : {l.english, l.turkish})
                for (const std::string &line : SplitLines(cp(text)))
                    widest = std::max(widest, Width(line));
    return widest;
}

int32_t WidestPresetName() {
    int32_t widest = 0;
    for (const auto &names : kPresetNames)
        for (const std::string_view name : names)
            widest = std::max(widest, Width(cp(name)));
    return widest;
}

int32_t WidestScaleText() {
    int32_t widest = 0;
    for (const ScaleText &t : kScaleTexts)
        for (const std::string_view text : {t.english, t.turkish})
            widest = std::max(widest, Width(cp(text)));
    return widest;
}

// No value means that the pixel underneath is kept, which is not the same as '6', which paints
// white.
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

IconPixels ReadIcon(std::span<const uint8_t> text) {
    // Starting with one row means an empty text gives height 1 and width 0. A line feed at the
    // very end adds an empty row to the height.
    std::vector<std::vector<uint8_t>> rows(1);
    for (const uint8_t ch : text) {
        if (ch == '\n')
            rows.emplace_back();
        else if (ch != '\r')
            rows.back().push_back(ch);
    }
    IconPixels icon;
    for (const auto &row : rows)
        icon.width = std::max(icon.width, static_cast<int32_t>(row.size()));
    icon.height = static_cast<int32_t>(rows.size());
    // New pixels start without a colour, which pads the short rows. "12\n345" gives width 3 and
    // height 2; the third pixel of the first row stays empty, and '5' goes to index 1 * 3 + 2 = 5.
    icon.pixels.resize(static_cast<size_t>(icon.width) * rows.size());
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            icon.pixels[y * static_cast<size_t>(icon.width) + x] = IconColour(rows[y][x]);
    return icon;
}

void DrawIcon(Bitmap &context, int32_t left, int32_t top, std::span<const uint8_t> text) {
    // A text longer than the buffer is cut; the walk reads far less of it anyway.
    const size_t n = std::min(text.size(), kTextBufferSize - 1);
    std::copy_n(text.begin(), n, hch);
    hch[n] = 0;
    // Counting from 1 keeps the icon off the element's top and left frame lines. At left 10 and
    // top 20, "12\n3" sets (11, 21), (12, 21) and (11, 22).
    int32_t c = 1;
    int32_t r = 1;
    // The limit counts line feeds and colourless characters too, not just the pixels drawn.
    for (int32_t k = 0; k < kIconCharacterLimit && hch[k] != 0; ++k) {
        if (const std::optional<uint32_t> colour = IconColour(hch[k]))
            context.SetPixel(left + c, top + r, *colour);
        ++c;
        // The line feed has moved c on as well, so c is set back only after that step.
        if (hch[k] == '\n') {
            ++r;
            c = 1;
        }
    }
}

// An element number outside the rectangle table is ignored.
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
        TextRequest request;
        request.colour = kBlack;
        request.origin = {r.left, r.top + TextDrop(element)};
        request.clip = {r.left, r.top, r.right, r.bottom};
        request.align = TextAlign::Centre;
        // The preset's name keeps clear of the arrow: centred left of it when centred in the
        // whole field it would reach it.
        if (element == kCmdPresetList &&
            r.left + (r.right - r.left + Width(text)) / 2 > r.right - kPresetArrowRoom)
            request.clip = {r.left + 1, r.top, r.right - kPresetArrowRoom, r.bottom};
        // In a preset field from 0 to 100, a name 90 wide would end at 95 when centred, past 91,
        // so it is fitted between 1 and 91 instead.
        DrawFitted(context, request, text, TextFit::Label);
    }
    // Drawn even when the preset has no name to show.
    if (element == kCmdPresetList)
        DrawPresetArrow(context);
}

void WriteSideCount(Bitmap &context) {
    const ElementRect &r = ar[kSideCountField];
    // Fills only the inside, so the frame drawn by DrawElementFace stays. Clearing first keeps an
    // earlier count from showing through.
    context.FillRect({r.left + 1, r.top + 1, r.right, r.bottom}, kWhite);
    TextRequest request;
    request.colour = kBlack;
    request.origin = {r.left + 2, r.top};
    request.clip = r;
    // Appended rather than concatenated: GCC 12 at -O3 takes ">" + string for an overlapping
    // copy and stops the build.
    std::string text(1, '>');
    text += std::to_string(ngon);
    DrawFitted(context, request, text, TextFit::Number);
}

void RefreshInterface() {
    SetSubmenuButtonWidths();
    DrawSeparators();
    for (Bitmap *b : {&hbm1, &hbm2}) {
        // Starts at 1, so element 0 is not drawn, and passes over the drawing area, whose fill
        // would wipe out the drawing.
        for (int32_t i = 1; i < kElementStates; ++i)
            if (i != kDrawingArea)
                DrawElementFace(*b, i);
        // A second pass after all the faces, so that no later fill covers a label. Panels and
        // fields are left out.
        for (int32_t i = 1; i < kElementStates; ++i)
            if ((at[i] == kElemLabel || at[i] == kElemButton) && as[i] != kHidden)
                DrawLabel(i, *b);
        // Outside the loop, so that the preset's name and arrow appear whatever type the element
        // has.
        DrawLabel(kCmdPresetList, *b);
        // The field was filled in the first pass, so the count has to be written again after it.
        if (af == kCmdPolygon)
            WriteSideCount(*b);
        DrawStatus(*b);
    }
    // The view readouts share their place with other groups and show only for the view
    // functions.
    if (af >= kCmdMoveDrawingPlane && af <= kCmdThreePointPlane)
        WriteVPD();
    // Comes last, so that the window gets the layers with faces, labels and status complete.
    CopyToWindow();
}

} // namespace orvex
