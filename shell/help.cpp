#include "shell/help.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "platform/platform.h"
#include "resources/resources.h"
#include "shell/layout.h"
#include "shell/window.h"
#include "state/elements.h"
#include "state/modes.h"
#include "state/redraw.h"
#include "view/layers.h"

namespace orvex {

int32_t hpg = 0;
int32_t hsc = 0;
uint8_t hpt[kTextBufferSize];

namespace {

constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kBlack = Rgb(0, 0, 0);

// The text stands this far right of the drawing area's left, clear of the buttons.
constexpr int32_t kTextOffset = 200;
// Room kept free at the text area's right edge.
constexpr int32_t kRightRoom = 4;
// A topic page's first line lies this far below the drawing area's top.
constexpr int32_t kPageTop = 10;

const ElementRect &Area() { return ar[kDrawingArea]; }

int32_t LineHeight() { return std::max(textmetric.height, 1); }

int32_t Width(std::string_view text) { return platform().TextWidth(kInterfaceFont, text); }

std::string_view PageText() {
    const auto *chars = reinterpret_cast<const char *>(hpt);
    return {chars, static_cast<size_t>(std::find(hpt, hpt + kTextBufferSize, 0) - hpt)};
}

// The lines of the text: each ends at a carriage return (with the line feed after it) or a
// line feed; a text that ends with a line end has no empty line after it.
std::vector<std::string_view> TextLines(std::string_view text) {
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
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// The mark a list item starts with, its leading spaces included: "- " or a number and ". ";
// any other line's leading spaces. Its following parts line up behind it.
size_t MarkLength(std::string_view line) {
    size_t n = line.find_first_not_of(' ');
    if (n == std::string_view::npos)
        return line.size();
    if (line.substr(n, 2) == "- ")
        return n + 2;
    size_t digits = n;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9')
        ++digits;
    if (digits > n && line.substr(digits, 2) == ". ")
        return digits + 2;
    return n;
}

// The drawn lines of one line of the text.
void BreakLine(std::string_view line, int32_t width, std::vector<HelpLine> &out) {
    if (Width(line) <= width) {
        out.push_back({std::string(line), 0});
        return;
    }
    const size_t mark = MarkLength(line);
    const std::string_view head = line.substr(0, mark);
    const int32_t indent = Width(head);
    const std::vector<std::string> parts = BrokenBetweenWords(line.substr(mark), width - indent);
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k == 0)
            out.push_back({std::string(head) + parts[k], 0});
        else
            out.push_back({parts[k], indent});
    }
}

// The deepest a page can be scrolled: its last line at the top, and never beyond the limit.
int32_t DeepestScroll() {
    const auto lines = static_cast<int32_t>(HelpLines().size());
    return std::clamp(lines - 1, 0, kMostHelpScroll);
}

// The small black triangle of a scroll button, drawn pixel by pixel: widest at the bottom for
// the button that scrolls up, at the top for the one that scrolls down.
void DrawScrollArrow(int32_t button, bool up) {
    const int32_t L = ar[button].left;
    const int32_t T = ar[button].top;
    const auto row = [&](int32_t dy, int32_t from, int32_t to) {
        const int32_t y = T + (up ? dy : 15 - dy);
        for (int32_t x = L + from; x <= L + to; ++x)
            hbm2.SetPixel(x, y, kBlack);
    };
    for (const int32_t dy : {9, 10})
        row(dy, 5, 9);
    for (const int32_t dy : {7, 8})
        row(dy, 6, 8);
    for (const int32_t dy : {5, 6})
        row(dy, 7, 7);
}

void DrawScrollButton(int32_t button, bool up) {
    const ElementRect &r = ar[button];
    hbm2.FillRect({r.left, r.top + 1, r.right, r.bottom}, kWhite);
    DrawScrollArrow(button, up);
    DrawIR(hbm2, button, kRaised);
}

void DrawHelpButton(int32_t button) {
    DrawLabel(button, hbm2);
    DrawIR(hbm2, button, kRaised);
}

} // namespace

int32_t HelpTextLeft() { return Area().left + kTextOffset; }

int32_t HelpTextWidth() { return ar[kHelpText].right - HelpTextLeft() - kRightRoom; }

int32_t HelpFirstLineTop() {
    if (hpg != 0)
        return Area().top + kPageTop;
    return Area().top + (Area().bottom - Area().top - kHelpTopics * LineHeight()) / 2;
}

PixelPoint TopicPoint(int32_t page) {
    const ElementRect &text = ar[kHelpText];
    return {(text.left + text.right) / 2,
            HelpFirstLineTop() + (page - 1) * LineHeight() + LineHeight() / 2};
}

std::vector<HelpLine> HelpLines() {
    std::vector<HelpLine> lines;
    const int32_t width = HelpTextWidth();
    for (const std::string_view line : TextLines(PageText()))
        BreakLine(line, width, lines);
    return lines;
}

void LoadHP(int32_t page) {
    hpg = page;
    hsc = 0;
    std::fill(std::begin(hpt), std::end(hpt), uint8_t{0});
    const int32_t base = lang == kTurkish ? kTurkishHelpBase : kEnglishHelpBase;
    const std::span<const uint8_t> text = FindResource(base + page);
    std::copy_n(text.begin(), std::min(text.size(), kTextBufferSize - 1), hpt);
}

void DrawHP() {
    const ElementRect &d = Area();
    hbm2.FillRect({d.left + 1, d.top + 1, d.right, d.bottom}, hbrbor);
    const ElementRect &text = ar[kHelpText];
    hbm2.FillRect({text.left, text.top + 1, text.right, text.bottom}, kWhite);
    DrawScrollButton(kHelpScrollUp, true);
    DrawScrollButton(kHelpScrollDown, false);
    DrawHelpButton(kHelpExit);
    if (hpg != 0)
        DrawHelpButton(kHelpTopicList);

    const std::vector<HelpLine> lines = HelpLines();
    const int32_t h = LineHeight();
    int32_t y = HelpFirstLineTop();
    for (auto i = static_cast<size_t>(std::max(hsc, 0)); i < lines.size(); ++i) {
        TextRequest request;
        request.colour = kBlack;
        request.origin = {HelpTextLeft() + lines[i].indent, y};
        request.clip = text;
        platform().DrawText(hbm2, request, lines[i].text);
        y += h;
        if (y + h > d.bottom)
            break;
    }
    CopyToWindow();
}

void PCHP(int32_t x, int32_t y) {
    const ElementRect &d = Area();
    if (x < d.left || x > d.right || y < d.top || Inside(kHelpExit, x, y)) {
        hlpscr = 0;
        return;
    }
    if (hpg == 0) {
        const ElementRect &text = ar[kHelpText];
        if (x <= text.left || x >= text.right)
            return;
        const int32_t top = HelpFirstLineTop();
        const int32_t h = LineHeight();
        for (int32_t k = 0; k < kHelpTopics; ++k)
            if (y >= top + k * h && y <= top + (k + 1) * h) {
                LoadHP(k + 1);
                DrawHP();
                return;
            }
        return;
    }
    if (Inside(kHelpScrollUp, x, y)) {
        hsc = std::max(hsc - 1, 0);
        DrawHP();
    } else if (Inside(kHelpScrollDown, x, y)) {
        hsc = std::min(hsc + 1, DeepestScroll());
        DrawHP();
    } else if (Inside(kHelpTopicList, x, y)) {
        LoadHP(0);
        DrawHP();
    }
}

void OpenHelp(int32_t code) {
    af = code;
    hlpscr = 1;
    LoadHP(0);
    DrawHP();
    // The drawing stays under the page until help is left.
    dv1 = dv2 = 0;
}

void LeaveHelp() {
    hlpscr = 0;
    // Help is left for the Lines submenu with the Line function, whatever submenu was open.
    afg = 0;
}

} // namespace orvex
