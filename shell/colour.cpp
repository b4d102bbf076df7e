/*
 * Edits one colour for the selected lines, writings and surfaces in a dialog, and writes it into
 * the design only on OK. Opening reads the selection into ocr, ocg, ocb and oct and into the text
 * fields of inputch; presses and typed characters then change both, so channels and fields keep
 * agreeing. The records stay untouched until Apply runs, which is why Cancel only has to close.
 * The field buffers are shared with the coordinate entry, which puts its marker in front and keeps
 * a last position in inputN, whereas here the caret follows the digits and inputN is a length.
 */
#include "shell/colour.h"

#include <algorithm>
#include <string>

#include "platform/cp1254.h"
#include "platform/platform.h"
#include "shell/draw.h"
#include "shell/layout.h"
#include "shell/overlay.h"
#include "state/elements.h"
#include "state/modes.h"
#include "state/redraw.h"
#include "store/arena.h"
#include "store/records.h"
#include "store/undo.h"
#include "view/layers.h"

namespace orvex {

// The values outlive the dialog: a reading that meets no selected surface sets the three channels
// but leaves oct as it last was.
int32_t ocr = 0;
int32_t ocg = 0;
int32_t ocb = 0;
int32_t oct = 1;

namespace {

constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kBlack = Rgb(0, 0, 0);

// The type buttons, by `oct` - 1.
constexpr int32_t kTypeButtons[] = {kColourOpaqueButton, kColourVividButton,
                                    kColourTransparentButton};
constexpr int32_t kTypes = 3;
constexpr int32_t kBrightest = 255;
constexpr char kCaret = '>';
// Three digits are enough for 255; the limit also keeps std::stoi in ReadFields far from overflow.
constexpr size_t kMostDigits = 3;

// The three rows, top down: blue, green, red. Each is a "+" button, the value field and a "-"
// button; row r is field r of the typed input.
struct Row {
    int32_t plus, field, minus;
    uint32_t fill, text;
};
// The order must match Channel, which maps row 0 to blue, row 1 to green and any other row to red.
constexpr Row kRows[kInputFields] = {
    {kColourBluePlus, kColourBlueField, kColourBlueMinus, Rgb(0, 0, 255), kWhite},
    {kColourGreenPlus, kColourGreenField, kColourGreenMinus, Rgb(0, 255, 0), kBlack},
    {kColourRedPlus, kColourRedField, kColourRedMinus, Rgb(255, 0, 0), kWhite},
};

int32_t &Channel(int32_t row) {
    switch (row) {
    case 0:
        return ocb;
    case 1:
        return ocg;
    default:
        return ocr;
    }
}

// Colours of records made elsewhere (another program's clipboard data among them) may lie
// outside the channel range; the dialog's fields hold three digits.
int32_t InRange(int64_t channel) {
    // The 64-bit parameter keeps a large unsigned channel positive: 4294967295 becomes 255 instead
    // of passing for -1 and becoming 0.
    return static_cast<int32_t>(std::clamp<int64_t>(channel, 0, kBrightest));
}

// ---- the typed fields

uint8_t *FieldText(int32_t row) { return inputch + kInputFieldSize * row; }

// The digits of a field, without the caret.
std::string Digits(int32_t row) {
    std::string digits;
    for (int32_t i = 0; i < inputN[row]; ++i)
        if (const uint8_t c = FieldText(row)[i]; c != kCaret)
            digits.push_back(static_cast<char>(c));
    return digits;
}

// A field holds its digits, followed by the caret when it is the chosen one.
void WriteField(int32_t row, const std::string &digits) {
    std::string text = digits;
    if (row == inputrect)
        text.push_back(kCaret);
    // Clearing the whole field first leaves no old digits behind a shorter text.
    std::fill_n(FieldText(row), kInputFieldSize, uint8_t{0});
    std::copy(text.begin(), text.end(), FieldText(row));
    // The length counts the caret: "25" in the chosen field is stored as "25>" with length 3,
    // elsewhere with length 2.
    inputN[row] = static_cast<int8_t>(text.size());
}

// Needed after each change of a channel that was not typed. ReadFields reads all rows back, so a
// stale field would return its old number to the channel at the next typed digit.
void WriteValue(int32_t row) { WriteField(row, std::to_string(Channel(row))); }

// The typed fields become the channels; a value beyond the brightest is cut back to it, in the
// field too.
void ReadFields() {
    for (int32_t row = 0; row < kInputFields; ++row) {
        const std::string digits = Digits(row);
        // An empty field counts as 0 but is left empty, so the user can go on typing; leading
        // zeros stay as typed too.
        const int32_t value = digits.empty() ? 0 : std::stoi(digits);
        Channel(row) = std::min(value, kBrightest);
        if (value > kBrightest)
            WriteValue(row);
    }
}

// The choice has to move before the two fields are rewritten, because WriteField gives the caret
// to whichever row inputrect names: the first write then removes it and the second adds it.
void ChooseField(int32_t row) {
    const int32_t old = inputrect;
    inputrect = static_cast<int8_t>(row);
    WriteField(old, Digits(old));
    WriteField(row, Digits(row));
}

// ---- drawing

void DrawTextIn(Bitmap &window, int32_t element, std::string_view text, uint32_t colour,
                TextAlign align, TextFit fit = TextFit::Label) {
    const ElementRect &r = ar[element];
    TextRequest request;
    request.colour = colour;
    request.origin = {r.left, r.top};
    request.clip = {r.left, r.top, r.right, r.bottom};
    request.align = align;
    DrawFitted(window, request, text, fit);
}

std::string FieldShown(int32_t row) {
    return {reinterpret_cast<const char *>(FieldText(row)), static_cast<size_t>(inputN[row])};
}

// ---- the presses

void Close() {
    odfm = 0;
    blt = 1;
}

// The colours are written before rfu records the step, measured from the snapshot taken when the
// dialog opened; trfu then takes a new snapshot of the recoloured design.
void Apply() {
    WithRollback([] { ColorOp(kColourApply); });
    rfu();
    trfu();
    Close();
}

// Returns whether the press hit one of the rows, so that the caller can try the other controls.
bool PressRow(int32_t x, int32_t y) {
    for (int32_t row = 0; row < kInputFields; ++row) {
        const Row &r = kRows[row];
        if (Inside(r.plus, x, y) || Inside(r.minus, x, y)) {
            // At the ends of the range a press changes nothing: 255 + 1 is cut back to 255, and 0
            // - 1 to 0. The chosen field stays chosen, even when the button belongs to another
            // row.
            Channel(row) =
                std::clamp(Channel(row) + (Inside(r.plus, x, y) ? 1 : -1), 0, kBrightest);
            WriteValue(row);
            return true;
        }
        if (Inside(r.field, x, y)) {
            ChooseField(row);
            return true;
        }
    }
    return false;
}

bool PressType(int32_t x, int32_t y) {
    for (int32_t k = 0; k < kTypes; ++k) {
        if (Inside(kTypeButtons[k], x, y)) {
            // The types count from 1 while the buttons count from 0.
            oct = k + 1;
            return true;
        }
    }
    return false;
}

} // namespace

// Both modes walk all the records and pass over those whose Sel() is not above 0. Reading changes
// only the dialog's values and fields, applying only the records.
uint8_t ColorOp(int32_t mode) {
    if (mode == kColourApply) {
        WalkRecords([](uint32_t r) {
            switch (Record{r}.Tag()) {
            case kTagLinecurve:
                if (const Linecurve line{r}; line.Sel() > 0) {
                    line.SetColourRed(ocr);
                    line.SetColourGreen(ocg);
                    line.SetColourBlue(ocb);
                }
                break;
            case kTagText:
                if (const Text text{r}; text.Sel() > 0) {
                    text.SetColourRed(ocr);
                    text.SetColourGreen(ocg);
                    text.SetColourBlue(ocb);
                }
                break;
            case kTagSurface:
                if (const Surface surface{r}; surface.Sel() > 0) {
                    surface.SetColourRed(static_cast<uint32_t>(ocr));
                    surface.SetColourGreen(static_cast<uint32_t>(ocg));
                    surface.SetColourBlue(static_cast<uint32_t>(ocb));
                    // Only surfaces carry a type, so oct has no effect on selected lines and
                    // writings.
                    surface.SetColourType(static_cast<uint8_t>(oct));
                }
                break;
            default:
                break;
            }
        });
        return 1;
    }

    bool taken = false;
    bool surfaceMet = false;
    WalkRecords([&](uint32_t r) {
        // The callback cannot stop the walk, so once a surface has decided the colour the
        // remaining records are passed over here.
        if (surfaceMet)
            return;
        switch (Record{r}.Tag()) {
        case kTagLinecurve:
            if (const Linecurve line{r}; line.Sel() > 0) {
                ocr = InRange(line.ColourRed());
                ocg = InRange(line.ColourGreen());
                ocb = InRange(line.ColourBlue());
                taken = true;
            }
            break;
        case kTagText:
            if (const Text text{r}; text.Sel() > 0) {
                ocr = InRange(text.ColourRed());
                ocg = InRange(text.ColourGreen());
                ocb = InRange(text.ColourBlue());
                taken = true;
            }
            break;
        case kTagSurface:
            // The first selected surface decides, type and all.
            if (const Surface surface{r}; surface.Sel() > 0) {
                ocr = InRange(surface.ColourRed());
                ocg = InRange(surface.ColourGreen());
                ocb = InRange(surface.ColourBlue());
                oct = surface.ColourType();
                taken = surfaceMet = true;
            }
            break;
        default:
            break;
        }
    });
    // Nothing was taken, so the values and fields are still those of the last reading.
    if (!taken)
        return 0;
    // Set before the fields are written, so that the caret lands in the blue field and nowhere
    // else.
    inputrect = 0;
    for (int32_t row = 0; row < kInputFields; ++row)
        WriteValue(row);
    return 1;
}

void OpenColourDialog() {
    if (ColorOp(kColourRead) == 0) {
        platform().ShowMessage(cp("Seçili nesne yok!"), cp("orv - uyarı"), MessageButtons::Ok);
        return;
    }
    // The snapshot is taken before any colour can be applied, so undo leads back to the colours
    // the objects had when the dialog opened.
    trfu();
    odfm = kCmdColor;
}

void DrawColourDialog(Bitmap &window) {
    FillAndFrame(window, kColourFrame, hbrbor, kRaised);
    DrawTextIn(window, kColourTitle, cp("Seçili nesne rengi"), kBlack, TextAlign::Left);
    for (int32_t row = 0; row < kInputFields; ++row) {
        const Row &r = kRows[row];
        FillAndFrame(window, r.plus, r.fill, kRaised);
        DrawTextIn(window, r.plus, "+", r.text, TextAlign::Centre);
        FillAndFrame(window, r.field, kWhite, kSunken);
        // The text includes the caret, which is how the user sees the chosen field.
        DrawTextIn(window, r.field, FieldShown(row), kBlack, TextAlign::Centre, TextFit::Number);
        FillAndFrame(window, r.minus, r.fill, kRaised);
        DrawTextIn(window, r.minus, "-", r.text, TextAlign::Centre);
    }
    // Painted from the channels themselves, so the swatch follows each button press and typed
    // digit before anything is applied.
    FillAndFrame(
        window, kColourSwatch,
        Rgb(static_cast<uint32_t>(ocr), static_cast<uint32_t>(ocg), static_cast<uint32_t>(ocb)),
        kSunken);
    for (int32_t k = 0; k < kTypes; ++k) {
        const int32_t button = kTypeButtons[k];
        DrawLabel(button, window);
        DrawIR(window, button, oct == k + 1 ? kSunken : kRaised);
    }
    DrawIR(window, kColourOk, kRaised);
    DrawTextIn(window, kColourOk, cp("TAMAM"), kBlack, TextAlign::Centre);
    DrawIR(window, kColourCancel, kRaised);
    DrawTextIn(window, kColourCancel, cp("İPTAL"), kBlack, TextAlign::Centre);
}

// The rows and types are tried first and leave the dialog open; OK and Cancel close it, and a
// press anywhere else beeps.
void PressColourDialog(int32_t x, int32_t y) {
    if (PressRow(x, y) || PressType(x, y))
        return;
    if (Inside(kColourOk, x, y)) {
        Apply();
        return;
    }
    if (Inside(kColourCancel, x, y)) {
        Close();
        return;
    }
    platform().Beep();
}

// Edits the chosen field as text without its caret, then writes it back and derives the channels
// from the fields. With "25" in the field, typing 9 gives 259, which ReadFields cuts to 255 in
// both places.
void TypeColourDialog(uint8_t character) {
    const int32_t row = inputrect;
    std::string digits = Digits(row);
    if (character >= '0' && character <= '9') {
        digits.push_back(static_cast<char>(character));
        // A fourth digit pushes out the oldest: "120" followed by 5 becomes "205".
        if (digits.size() > kMostDigits)
            digits.erase(0, 1);
    } else if (character == kKeyBackspace) {
        if (digits.empty())
            return;
        digits.pop_back();
    } else {
        platform().Beep();
        return;
    }
    WriteField(row, digits);
    ReadFields();
    ShowODFM();
}

void StepColourField(int32_t step) {
    // Adding kInputFields keeps the remainder from going negative: with three rows, -1 from row 0
    // gives (0 - 1 + 3) % 3 = 2, the last row.
    const int32_t row = (inputrect + step + kInputFields) % kInputFields;
    const ElementRect &field = ar[kRows[row].field];
    // The field is chosen through a press one pixel inside its corner, not by setting inputrect
    // here, so the caret moves along with the choice.
    PCODFM(field.left + 1, field.top + 1);
    ShowODFM();
}

} // namespace orvex
