#pragma once
// Drawing the interface: its colours, the one-pixel frames that make an element look raised
// or sunken, the labels in both languages, the icons kept as digit text, and the refresh that
// redraws every menu into both layers after a command.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap.h"
#include "platform/platform.h"

namespace orvex {

// The interface colour (the desktop's active-border colour), its dark and light shades, and
// the fill colours of the panel brush and of the display brush.
extern uint32_t cb, cbd, cbc;
extern uint32_t hbrbor, hbrdisp;

// Frame styles of DrawIR.
enum FrameStyle : uint8_t {
    kRaised = 1,
    kSunken = 2,
    kGreyFrame = 3,
    kBlackFrame = 4,
};

// Makes the interface colours from the desktop's border colour; once, at window creation.
void ColorsBrushes();

// The one-pixel frame of element `element`'s rectangle, taken as inclusive on all four sides.
void DrawIR(Bitmap &context, int32_t element, uint8_t style);
// The element's rectangle filled and then framed: its frame lies on its right and bottom edge too.
void FillAndFrame(Bitmap &context, int32_t element, uint32_t fill, uint8_t style);

// The element's label in the current language, or its icon; nothing for an element that has
// neither.
void DrawLabel(int32_t element, Bitmap &context);

// The text label of an element in a language (1254 text); empty when it has none. The preset
// field and the scale label read the view.
std::string LabelText(int32_t element, uint8_t language);

// How a text wider than its place is drawn.
enum class TextFit : uint8_t {
    // A label: broken between words onto the lines there is room for, else each line too wide
    // shortened by whole words ("…"); a lone word too wide for its line is abbreviated (".").
    Label,
    // A number: its leading characters that fit, from the place's left, so that its sign and
    // first digits show.
    Number,
};

// Draws `text` as `request` says, fitted to the request's clip: a text that fits is drawn as
// it is, else as `fit` says. Lines that would reach below the clip are raised, not above its
// top, so that the last one ends at its bottom.
void DrawFitted(Bitmap &context, TextRequest request, std::string_view text, TextFit fit);

// The lines `text` is drawn as in a place `width` pixels wide with room for `rows` lines
// (DrawFitted), and whether they are drawn from the place's left rather than as asked.
struct FittedText {
    std::string text;
    bool fromLeft = false;
};
FittedText FitText(std::string_view text, int32_t width, int32_t rows, TextFit fit);

// The words of `text` laid onto as few lines `width` pixels wide as they go on, each as full as
// it can be; a word wider than that has a line of its own. No line for a text without words.
std::vector<std::string> BrokenBetweenWords(std::string_view text, int32_t width);

// The columns the preset field's arrow takes from the field's right edge, a gap included.
inline constexpr int32_t kPresetArrowRoom = 9;

// The widest line, in the interface font, of the labels of elements first ... last in either
// language; of the preset names; of the scale texts.
int32_t WidestLabelLine(int32_t first, int32_t last);
int32_t WidestPresetName();
int32_t WidestScaleText();

// The buffer an icon or a help page is read into; always ended with a zero byte.
inline constexpr size_t kTextBufferSize = 10000;
extern uint8_t hch[kTextBufferSize];

// At most this many characters of an icon are drawn.
inline constexpr int32_t kIconCharacterLimit = 1000;

// The colour of an icon character, or nothing for one that draws no pixel.
std::optional<uint32_t> IconColour(uint8_t character);

// A whole icon text as pixels, row by row: each its colour, or nothing where it is transparent
// ("0" and the characters without a colour). Rows end at a line feed (a carriage return is
// skipped); the icon is as wide as its longest row.
struct IconPixels {
    int32_t width = 0, height = 0;
    std::vector<std::optional<uint32_t>> pixels;
    std::optional<uint32_t> At(int32_t x, int32_t y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};
IconPixels ReadIcon(std::span<const uint8_t> text);

// Draws an icon given as digit text: the first character at (left + 1, top + 1), one column
// per character, a line feed starting the next row.
void DrawIcon(Bitmap &context, int32_t left, int32_t top, std::span<const uint8_t> text);

// Redraws every menu into both layers and copies the dynamic layer to the window; the drawing
// area and the overlay dialogs are left as they are.
void RefreshInterface();

// Writes the polygon's side count (">" and its digit) into the side-count field after clearing it.
void WriteSideCount(Bitmap &context);

} // namespace orvex
