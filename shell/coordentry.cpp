/*
 * Lets the user type an end-point of a polyline as three coordinates in a chosen unit. Opening
 * clears the fields; typing edits the chosen one as text, and the texts become numbers only when
 * the point is confirmed and handed to PressPL. The text lives in inputch, with the marker in
 * front of the chosen field and the position of its last character in inputN. CoordinateFieldText
 * strips the marker and SetFieldText puts it back, so edits go through that pair. Confirming and
 * cancelling both close the dialog and return the depth of click to the drawing plane.
 */
#include "shell/coordentry.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "curves/polyline.h"
#include "platform/cp1254.h"
#include "platform/platform.h"
#include "shell/draw.h"
#include "shell/layout.h"
#include "shell/operate.h"
#include "shell/overlay.h"
#include "state/elements.h"
#include "state/modes.h"
#include "state/redraw.h"
#include "store/arena.h"
#include "store/pick.h"
#include "view/layers.h"

namespace orvex {

// Index into the unit tables: 0 mm, 1 cm, 2 m.
uint8_t inputunit = 0;

namespace {

constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kBlack = Rgb(0, 0, 0);

// By `inputunit`, and by field.
constexpr int32_t kUnitButtons[] = {kUnitMm, kUnitCm, kUnitM};
constexpr int32_t kFields[kInputFields] = {kCoordinateFieldX, kCoordinateFieldY, kCoordinateFieldZ};

constexpr uint8_t kMarker = '>';
constexpr uint8_t kBackspace = 8;
// One place is kept for the marker, so a full text still fits when its field is chosen.
constexpr size_t kMostCharacters = kInputFieldSize - 1;

// Millimetres in each unit, in the order of kUnitNames and kUnitButtons.
constexpr double kUnitLength[] = {1, 10, 1000};
constexpr std::string_view kUnitNames[] = {"mm", "cm", "m"};
constexpr std::string_view kAxisNames[] = {"x", "y", "z"};

uint8_t *Field(int32_t r) { return inputch + kInputFieldSize * r; }

// Writes the characters of field r back, with the marker if it is the chosen one.
void SetFieldText(int32_t r, std::string_view text) {
    // The field is cleared before the copy, so the text must not be a view into that same field;
    // callers pass separate strings.
    uint8_t *f = Field(r);
    std::fill(f, f + kInputFieldSize, uint8_t{0});
    const bool chosen = r == inputrect;
    const size_t from = chosen ? 1 : 0;
    if (chosen)
        f[0] = kMarker;
    std::copy(text.begin(), text.end(), f + from);
    // The position of the last character: the marker itself when a chosen field is empty.
    inputN[r] = static_cast<int8_t>(from + text.size()) - 1;
}

// SetFieldText places the marker by inputrect, so the choice changes between reading the two texts
// and writing them back. The old field then loses its marker and the new one gains it.
void ChooseField(int32_t r) {
    const std::string old = CoordinateFieldText(inputrect);
    const std::string fresh = CoordinateFieldText(r);
    const int32_t before = inputrect;
    inputrect = static_cast<int8_t>(r);
    SetFieldText(before, old);
    SetFieldText(r, fresh);
}

void DrawText(Bitmap &window, const ElementRect &clip, PixelPoint origin, TextAlign align,
              const std::string &text, TextFit fit = TextFit::Label) {
    TextRequest request;
    request.colour = kBlack;
    request.origin = origin;
    request.clip = clip;
    request.align = align;
    DrawFitted(window, request, text, fit);
}

// A button of the dialog: framed raised, or sunken while its option is chosen; its text
// centred, `drop` pixels below its top.
void DrawButton(Bitmap &window, int32_t element, bool chosen, const std::string &text,
                int32_t drop) {
    DrawIR(window, element, chosen ? kSunken : kRaised);
    const ElementRect &r = ar[element];
    DrawText(window, r, {r.left, r.top + drop}, TextAlign::Centre, text);
}

std::string InLanguage(std::string_view english, std::string_view turkish) {
    return cp(lang == kTurkish ? turkish : english);
}

// The typed point goes to the line being entered; then the depth of click is the drawing plane
// again, so the next click is a pointer's.
void Confirm() {
    if (ppl != 0)
        ShowPL(false);
    PressPL(0, 0, TypedCoordinates());
    odfm = 0;
    OperateI(kClickDrawingPlane);
    dv1 = dv2 = 1;
}

// Leaves without adding a point; the typed text is dropped at the next opening.
void Cancel() {
    odfm = 0;
    OperateI(kClickDrawingPlane);
}

// The number a field holds: its longest leading decimal, or 0.
double FieldValue(int32_t r) {
    // Parsing stops at the first character that does not fit and does not depend on the locale, so
    // the decimal sign is a point. "12." gives 12 and ".5" gives 0.5, while an empty field, a lone
    // "-" or a lone "." gives 0.
    const std::string text = CoordinateFieldText(r);
    double v = 0;
    const std::from_chars_result parsed =
        std::from_chars(text.data(), text.data() + text.size(), v);
    return parsed.ec == std::errc{} ? v : 0;
}

} // namespace

void OpenCoordinateEntry() {
    inputunit = 0;
    // Chosen before the fields are emptied, so that the marker is written into the x field.
    inputrect = 0;
    for (int32_t r = 0; r < kInputFields; ++r)
        SetFieldText(r, {});
    odfm = kCoordinateEntry;
}

// Works from the stored marker, not from inputrect. A chosen "12" is stored as ">12" with last
// position 2, so characters 1 and 2 are returned; an empty field has last position 0 when chosen
// and -1 otherwise, and both give an empty string.
std::string CoordinateFieldText(int32_t r) {
    if (r < 0 || r >= kInputFields)
        return {};
    const uint8_t *f = Field(r);
    const size_t from = f[0] == kMarker ? 1 : 0;
    const auto last = static_cast<int32_t>(inputN[r]);
    // The clamp keeps the end inside the field whatever inputN holds.
    const size_t end = std::clamp<int32_t>(last + 1, 0, kInputFieldSize);
    return end > from ? std::string(f + from, f + end) : std::string{};
}

// The result is in millimetres: 2.5 typed with cm chosen gives 25. The unit is applied only here,
// so changing it leaves the typed digits alone and changes the length they stand for.
Vec3 TypedCoordinates() {
    const double unit = kUnitLength[std::min<size_t>(inputunit, 2)];
    return {FieldValue(0) * unit, FieldValue(1) * unit, FieldValue(2) * unit};
}

void DrawCoordinateEntry(Bitmap &window) {
    window.FillRect(ar[kCoordinateEntry], hbrbor);
    DrawIR(window, kCoordinateEntry, kRaised);
    const ElementRect &prompt = ar[kCoordinatePrompt];
    DrawText(window, prompt, {prompt.left, prompt.top}, TextAlign::Centre,
             InLanguage("Enter the polyline end-point coordinates.",
                        "Ardışıl çizgi noktası koordinatlarını giriniz."));
    for (int32_t i = 0; i < 3; ++i)
        DrawButton(window, kUnitButtons[i], i == inputunit, std::string(kUnitNames[i]), 0);
    for (int32_t r = 0; r < kInputFields; ++r) {
        const int32_t f = kFields[r];
        const ElementRect &box = ar[f];
        window.FillRect(box, kWhite);
        DrawIR(window, f, kSunken);
        const uint8_t *chars = Field(r);
        // Counts the marker as well, so it is drawn in front of the chosen field's text.
        const size_t shown = std::clamp<int32_t>(inputN[r] + 1, 0, kInputFieldSize);
        DrawText(window, box, {box.left + 2, box.top + 1}, TextAlign::Left,
                 std::string(chars, chars + shown), TextFit::Number);
        // The axis name stands outside the box, 4 pixels to its right, with room for one character
        // of the greatest width.
        DrawText(
            window,
            {box.right + 4, box.top + 2, box.right + 4 + textmetric.maxCharWidth, box.bottom + 2},
            {box.right + 4, box.top + 2}, TextAlign::Left, std::string(kAxisNames[r]));
    }
    DrawButton(window, kCoordinateOk, false, InLanguage("OKEY", "TAMAM"), 1);
    DrawButton(window, kCoordinateCancel, false, InLanguage("CANCEL", "İPTAL"), 1);
}

// Units and fields keep the dialog open, and pressing the field already chosen does nothing; a
// press that hits no control beeps.
void PressCoordinateEntry(int32_t x, int32_t y) {
    for (int32_t i = 0; i < 3; ++i) {
        if (Inside(kUnitButtons[i], x, y)) {
            inputunit = static_cast<uint8_t>(i);
            return;
        }
    }
    for (int32_t r = 0; r < kInputFields; ++r) {
        if (Inside(kFields[r], x, y)) {
            if (r != inputrect)
                ChooseField(r);
            return;
        }
    }
    if (Inside(kCoordinateOk, x, y)) {
        Confirm();
        return;
    }
    if (Inside(kCoordinateCancel, x, y)) {
        Cancel();
        return;
    }
    platform().Beep();
}

void TypeCoordinateEntry(uint8_t character) {
    std::string text = CoordinateFieldText(inputrect);
    // A full field drops its first character after the sign, so the last ten typed stay.
    const auto append = [&text](char c) {
        // With ten places, "-123456789" followed by 0 becomes "-234567890": the sign stays and the
        // oldest digit goes.
        if (text.size() >= kMostCharacters)
            text.erase(text[0] == '-' ? 1 : 0, 1);
        text.push_back(c);
    };
    if (character >= '0' && character <= '9') {
        append(static_cast<char>(character));
    } else if (character == '.') {
        // A second point is refused, since FieldValue would stop reading there.
        if (text.find('.') != std::string::npos) {
            platform().Beep();
            return;
        }
        append('.');
    } else if (character == '-') {
        // The sign changes each time, so a lone "-" goes as well.
        if (!text.empty() && text[0] == '-') {
            text.erase(0, 1);
        } else {
            // The sign goes to the front wherever typing stands: "12" becomes "-12", and a second
            // "-" restores "12". In a full field the last character makes room for it.
            text.insert(text.begin(), '-');
            if (text.size() > kMostCharacters)
                text.pop_back();
        }
    } else if (character == kBackspace) {
        if (!text.empty())
            text.pop_back();
    } else {
        platform().Beep();
        return;
    }
    SetFieldText(inputrect, text);
    ShowODFM();
}

void StepCoordinateField(int32_t key) {
    // Any key but Down steps back. Going back is done as two steps forward, so the remainder stays
    // positive: from x, (0 + 2) % 3 = 2 is z.
    const int32_t step = key == kKeyDown ? 1 : kInputFields - 1;
    const ElementRect &next = ar[kFields[(inputrect + step) % kInputFields]];
    PCODFM(next.left + 1, next.top + 1);
    ShowODFM();
}

} // namespace orvex
