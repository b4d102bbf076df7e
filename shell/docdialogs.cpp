/*
 * Runs the dialogs for printing, saving a picture, the designer's name with the password, and the
 * password prompt, and prints the list of coordinates without a dialog. `odfm` holds the frame of
 * the open dialog; the draw, press, type and key entry points switch on it and return false when
 * there is nothing here for them to handle. Typed text lives in shared buffers: the scale in
 * `inputch` with its count in `inputN[0]`, names and prompt passwords in `ffn`, which is borrowed
 * on opening and given back by Close. Printing and picture saving check the input first, close the
 * dialog and then do the slow work. The designer's dialog closes only after its data has been
 * stored.
 */
#include "shell/docdialogs.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>

#include "document/designer.h"
#include "document/document.h"
#include "document/imagefile.h"
#include "document/picture.h"
#include "document/printing.h"
#include "platform/cp1254.h"
#include "platform/platform.h"
#include "shell/draw.h"
#include "shell/layout.h"
#include "shell/overlay.h"
#include "shell/window.h"
#include "state/elements.h"
#include "state/modes.h"
#include "state/redraw.h"
#include "store/selection.h"

namespace orvex {

// 1 takes the whole drawing, any other value the selection. The printing and the bitmap dialog
// share it and Close leaves it alone, so a choice made in one is also shown in the other.
uint8_t all = 0;

namespace {

constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kBlack = Rgb(0, 0, 0);
// In the scale field this byte is stored behind the digits, where it cannot be mistaken for input
// because only digits and a point are accepted there. A name may itself contain ">", so the name's
// marker is added only to the drawn copy, never to `ffn`.
constexpr uint8_t kCaret = '>';
constexpr uint8_t kMask = '*';
constexpr uint8_t kBackspace = 8;
// What the designer's name field and the password characters take.
constexpr uint8_t kLeastTyped = 32;
// The range 32 to 122 runs from the space to "z". Backspace (8) and letters with codes above 127
// fall outside it.
constexpr uint8_t kMostTyped = 122;

std::string InLanguage(std::string_view english, std::string_view turkish) {
    return cp(lang == kTurkish ? turkish : english);
}

void Warn(const std::string &text) {
    platform().ShowMessage(text, cp("orvex - uyarı"), MessageButtons::Ok);
}

// The name the design goes by on paper and in the print queue: its file's, or the title's word
// for a design without one.
std::string PrintedName() {
    const std::string name = DesignName();
    return name.empty() ? InLanguage("Unsaved", "Adsız") : name;
}

// Where the file chooser starts for a picture: beside the design's file, with its name.
std::string PictureBesideDesign() {
    // Without a file there is no place to suggest, and the chooser gets an empty path.
    if (hf == 0)
        return {};
    std::string path = designPath;
    // A dot counts as the start of an extension only if no "/" follows it: "/a/plan.x" becomes
    // "/a/plan.bmp", while "/a.b/plan" keeps its folder and becomes "/a.b/plan.bmp".
    if (const size_t dot = path.rfind('.');
        dot != std::string::npos && path.find('/', dot) == std::string::npos)
        path.erase(dot);
    return path + ".bmp";
}

// Drawing pages and pictures takes its time; the wait cursor shows it until the next move of
// the pointer sets the cursor again.
void ShowWaiting() { platform().SetCursorShape(CursorShape::Wait); }

void Fail(const std::string &text) {
    platform().ShowMessage(text, cp("orvex - hata"), MessageButtons::Ok);
}

bool Typable(uint8_t c) { return c >= kLeastTyped && c <= kMostTyped; }

// ---- drawing

void Write(Bitmap &window, int32_t element, std::string_view text, TextAlign align, int32_t dx = 0,
           int32_t dy = 0) {
    // `dx` moves only the origin, `dy` the origin and the top of the clip. The right and bottom
    // edges stay those of the element, so shifted text gains no room outside it.
    const ElementRect &r = ar[element];
    TextRequest request;
    request.colour = kBlack;
    request.origin = {r.left + dx, r.top + dy};
    request.clip = {r.left, r.top + dy, r.right, r.bottom};
    request.align = align;
    platform().DrawText(window, request, text);
}

void Button(Bitmap &window, int32_t element, bool down, std::string_view text, int32_t drop) {
    DrawIR(window, element, down ? kSunken : kRaised);
    Write(window, element, text, TextAlign::Centre, 0, drop);
}

// ---- closing

// `ffn` is scratch text of the designer's dialogs while they are open; what it held before
// comes back when they close, so no typed name or password stays in it.
std::array<char, kTitleBufferSize> ffnBefore{};

// Call this once per opening: a second call before GiveFfnBack would replace the saved text with
// what the dialog has typed. The zero fill matters too, because NameLength and PromptLength find
// the end of the text by its first zero byte.
void TakeFfn() {
    std::copy(std::begin(ffn), std::end(ffn), ffnBefore.begin());
    std::fill(std::begin(ffn), std::end(ffn), '\0');
}

void GiveFfnBack() {
    std::copy(ffnBefore.begin(), ffnBefore.end(), std::begin(ffn));
    std::fill(ffnBefore.begin(), ffnBefore.end(), '\0');
}

// The test must come before `odfm` is cleared. The printing and bitmap dialogs never borrowed
// `ffn`, so giving it back for them would overwrite it with the zeros left in `ffnBefore`.
void Close() {
    if (odfm == kDesignerFrame || odfm == kPasswordPromptFrame)
        GiveFfnBack();
    odfm = 0;
    inputrect = 0;
    blt = 1;
}

// ---- the printing dialog

// The scale typed for the last print, shown when the dialog opens again; 1/1 at first.
constexpr std::string_view kFirstScale = "1";
// Only a confirmed print changes this, so a scale typed and then cancelled is forgotten.
std::string printScale{kFirstScale};
// WriteScale does not check lengths: nine characters and the caret make ten bytes, which have to
// fit in `kInputFieldSize`.
constexpr size_t kMostScaleCharacters = 9;

uint8_t *ScaleField() { return inputch; }

// The caret in the last counted byte is the only sign that typing has begun; there is no separate
// flag. The range check keeps the index inside the field for a count of 0 or one that is too
// large.
bool ScaleHasCaret() {
    return inputN[0] >= 1 && inputN[0] <= kInputFieldSize && ScaleField()[inputN[0] - 1] == kCaret;
}

// The digits in the field: those before the caret while typing, or the whole of what the
// dialog opened with.
std::string ScaleDigits() {
    // With "125>" the count is 4 and the caret is dropped, giving "125"; with "125" as the dialog
    // opened it, the count is 3 and all three characters are returned.
    const int32_t held = std::clamp<int32_t>(inputN[0], 0, kInputFieldSize);
    const size_t count = static_cast<size_t>(ScaleHasCaret() ? held - 1 : held);
    return {reinterpret_cast<const char *>(ScaleField()), count};
}

// The field holds the digits and, while typing, the caret after them; `inputN` counts both.
void WriteScale(std::string_view digits, bool caret) {
    // Clearing the whole field first keeps the tail of a longer scale from staying behind a
    // shorter one.
    std::fill_n(ScaleField(), kInputFieldSize, uint8_t{0});
    std::copy(digits.begin(), digits.end(), ScaleField());
    if (caret)
        ScaleField()[digits.size()] = kCaret;
    inputN[0] = static_cast<int8_t>(digits.size() + (caret ? 1 : 0));
}

// The last scale is shown without the caret, so that it prints again as it stands and the
// first key typed starts a new one.
void OpenPrinting() {
    WriteScale(printScale, false);
    odfm = kPrintFrame;
}

void DrawPrinting(Bitmap &window) {
    FillAndFrame(window, kPrintFrame, hbrbor, kRaised);
    Write(window, kPrintTitle, InLanguage("Printing features", "Yazdırma özellikleri"),
          TextAlign::Left, 0, 1);
    Button(window, kPrintAll, all == 1, cp("Tümü"), 0);
    Button(window, kPrintSelection, all != 1, cp("Seçim"), 0);
    Write(window, kPrintScaleLabel, cp("Ölçek: 1/"), TextAlign::Right);
    FillAndFrame(window, kPrintScaleField, kWhite, kSunken);
    // The count includes the caret, so the marker is drawn along with the digits without a step of
    // its own.
    const size_t shown = std::clamp<int32_t>(inputN[0], 0, kInputFieldSize);
    Write(window, kPrintScaleField,
          std::string_view(reinterpret_cast<const char *>(ScaleField()), shown), TextAlign::Left, 1,
          1);
    Button(window, kPrintOk, false, cp("YAZDIR"), 0);
    Button(window, kPrintCancel, false, cp("İPTAL"), 0);
}

// The whole text has to be a number: "2.5" and "12." are accepted, while an empty field, "." and
// "0" give nullopt. `from_chars` ignores the locale, so the decimal mark is the point in both
// languages.
std::optional<double> TypedScale() {
    const std::string digits = ScaleDigits();
    double scale = 0;
    const std::from_chars_result r =
        std::from_chars(digits.data(), digits.data() + digits.size(), scale);
    if (r.ec != std::errc{} || r.ptr != digits.data() + digits.size() || !(scale > 0))
        return std::nullopt;
    return scale;
}

PictureScope Scope() { return all == 1 ? PictureScope::All : PictureScope::Selection; }

bool ScopeReady() {
    if (ScopeHasObjects(Scope()))
        return true;
    Warn(all == 1 ? InLanguage("There is nothing to print.", "Yazdırılacak bir şey yok.")
                  : cp("Seçili nesne yok!"));
    return false;
}

// Both checks return before anything is changed, so after a warning the dialog is still open with
// the typed scale, and `printScale` keeps its former value.
void ConfirmPrinting() {
    const std::optional<double> scale = TypedScale();
    if (!scale) {
        Warn(InLanguage("Type the N of the scale 1/N: a number above 0.",
                        "1/N ölçeğinin N'sini, 0'dan büyük bir sayı olarak giriniz."));
        return;
    }
    if (!ScopeReady())
        return;
    printScale = ScaleDigits();
    Close();
    ScalePrint pages(Scope(), *scale);
    ShowWaiting();
    platform().Print(PrintedName(), pages);
}

// A press that hits none of the controls closes the dialog just as Cancel does. The typed scale is
// lost then, but the choice in `all` stays.
void PressPrinting(int32_t x, int32_t y) {
    if (Inside(kPrintAll, x, y))
        all = 1;
    else if (Inside(kPrintSelection, x, y))
        all = 0;
    else if (Inside(kPrintScaleField, x, y))
        return;
    else if (Inside(kPrintOk, x, y))
        ConfirmPrinting();
    else
        Close();
}

void TypePrinting(uint8_t c) {
    // The first key after opening empties the field, whatever key it is: with "50" shown, "2"
    // gives "2>", and Backspace gives just the caret.
    if (!ScaleHasCaret())
        WriteScale({}, true);
    std::string digits = ScaleDigits();
    if (((c >= '0' && c <= '9') || c == '.') &&
        !(c == '.' && digits.find('.') != std::string::npos)) {
        // A full field drops its first character to make room: "123456789" followed by "0" becomes
        // "234567890".
        if (digits.size() >= kMostScaleCharacters)
            digits.erase(0, 1);
        digits.push_back(static_cast<char>(c));
    } else if (c == kBackspace) {
        // Backspace for the scale arrives here as character 8, since KeyDocumentDialog does not
        // handle it for this dialog. On an empty field it does nothing and does not beep.
        if (!digits.empty())
            digits.pop_back();
    } else {
        platform().Beep();
    }
    // Shown again also after a beep: the key may have started the field afresh.
    WriteScale(digits, true);
    ShowODFM();
}

// ---- the bitmap dialog

void DrawBitmapDialog(Bitmap &window) {
    FillAndFrame(window, kBitmapFrame, hbrbor, kRaised);
    Write(window, kBitmapTitle, cp(".bmp olarak kaydet"), TextAlign::Left);
    Button(window, kBitmapAll, all == 1, cp("tümü"), 1);
    Button(window, kBitmapSelection, all != 1, cp("seçililer"), 1);
    Button(window, kBitmapSave, false, cp("KAYDET"), 1);
    Button(window, kBitmapCancel, false, cp("İPTAL"), 1);
}

// Only an empty selection is refused here, with the dialog left open; the whole drawing is not
// tested for objects.
void SaveBitmap() {
    if (all != 1 && !ScopeHasObjects(PictureScope::Selection)) {
        Warn(cp("Seçili nesne yok!"));
        return;
    }
    const PictureScope scope = Scope();
    Close();
    static constexpr FileType kTypes[] = {{"BMP", "*.bmp"}, {"PNG", "*.png"}};
    const std::optional<std::string> path = platform().ChooseFile(
        FileChooserMode::Save, InLanguage("Save as bitmap", "Biteşlem kaydet"), kTypes,
        PictureBesideDesign());
    // The dialog is already closed at this point, so giving up the file chooser ends the command.
    if (!path)
        return;
    ShowWaiting();
    // The format follows from the name of the chosen file, not from the type picked in the
    // chooser.
    const std::optional<std::vector<uint8_t>> bytes =
        EncodeImage(DrawingAreaPicture(scope), ImageTypeOfName(*path));
    if (!bytes || !WriteWholeFile(*path, *bytes))
        Fail(InLanguage("The picture could not be written to the file.",
                        "Resim dosyaya yazılamadı."));
}

void PressBitmapDialog(int32_t x, int32_t y) {
    if (Inside(kBitmapAll, x, y))
        all = 1;
    else if (Inside(kBitmapSelection, x, y))
        all = 0;
    else if (Inside(kBitmapSave, x, y))
        SaveBitmap();
    else
        Close();
}

// ---- the list of coordinates

void PrintCoordinateList() {
    // This command ignores `all`: it lists the selection if there is one, otherwise the whole
    // drawing.
    const PictureScope scope = nso > 0 ? PictureScope::Selection : PictureScope::All;
    std::vector<Vec3> points = ListedPoints(scope);
    if (points.empty()) {
        Warn(InLanguage("There are no points to list.", "Listelenecek nokta yok."));
        return;
    }
    CoordinateListPrint pages({PrintedName(), DesignerName(), TodaysDate()}, std::move(points));
    platform().Print(PrintedName(), pages);
}

// ---- the designer's dialog

constexpr int32_t kPasswordFields[kPasswordLength] = {kPasswordCharacter1, kPasswordCharacter2,
                                                      kPasswordCharacter3, kPasswordCharacter4};
// A password character not typed, and one that is stored but not known in this session.
constexpr int16_t kUnset = -1;
// Both marks are negative, so they cannot equal a password byte, and `v >= 0` is enough to tell
// that a character is known.
constexpr int16_t kStored = -2;
// The name field shows at most this many characters, the last ones, so the end being typed is
// always in sight.
constexpr size_t kMostNameShown = 21;
// `inputrect` of the designer's dialog: 1 the name, 2 ... 5 the password characters.
constexpr int8_t kNameChosen = 1;
constexpr int8_t kFirstCharacterChosen = 2;

// The password half of the dialog's state; the name being typed is in `ffn`. `edited` covers both
// and is what lets OK set `changed`.
struct DesignerEdit {
    bool use = false;
    std::array<int16_t, kPasswordLength> characters{kUnset, kUnset, kUnset, kUnset};
    bool edited = false;
};
DesignerEdit edit;

// The search stops at `kDesignerNameMost`, so a name of full length needs no zero byte after it.
size_t NameLength() {
    return static_cast<size_t>(
        std::find(std::begin(ffn), std::begin(ffn) + kDesignerNameMost, '\0') - std::begin(ffn));
}

void ForgetEdit() { edit = {}; }

void OpenDesigner() {
    // The refusal comes before TakeFfn, so a locked design leaves both `ffn` and `odfm` as they
    // were.
    if (DesignLocked()) {
        Warn(InLanguage("The designer's dialog opens once the design's password is given.",
                        "Tasarımcı penceresi, tasarımın şifresi girildikten sonra açılır."));
        return;
    }
    TakeFfn();
    const std::string name = DesignerName();
    // A longer name is cut to the limit. No terminator is written, because TakeFfn has just filled
    // the rest with zeros.
    std::copy_n(name.begin(), std::min(name.size(), kDesignerNameMost), std::begin(ffn));
    ForgetEdit();
    edit.use = PasswordInUse();
    if (edit.use) {
        const std::optional<Password> known = KnownPassword();
        // A password known in this session is loaded as its real characters, otherwise all four
        // become `kStored`. Both look the same on screen, as masks.
        for (size_t i = 0; i < kPasswordLength; ++i)
            edit.characters[i] = known ? (*known)[i] : kStored;
    }
    inputrect = kNameChosen;
    odfm = kDesignerFrame;
}

void DrawDesigner(Bitmap &window) {
    FillAndFrame(window, kDesignerFrame, hbrbor, kRaised);
    Write(window, kDesignerNameLabel, InLanguage("Designer :", "Tasarımcı :"), TextAlign::Left, 0,
          1);
    FillAndFrame(window, kDesignerNameField, kWhite, kSunken);
    const size_t length = NameLength();
    // For a name of 30 characters the copy starts at index 9 and shows the last 21; the caret
    // comes on top of these.
    std::string shown(ffn + (length > kMostNameShown ? length - kMostNameShown : 0), ffn + length);
    if (inputrect == kNameChosen)
        shown.push_back(static_cast<char>(kCaret));
    Write(window, kDesignerNameField, shown, TextAlign::Left, 3, 1);
    Write(window, kPasswordLabel, InLanguage("Password :", "Şifre :"), TextAlign::Left, 0, 1);
    Button(window, kPasswordOff, !edit.use, InLanguage("Don't use", "Kullanma"), 1);
    Button(window, kPasswordOn, edit.use, InLanguage("Use", "Kullan"), 1);
    for (size_t i = 0; i < kPasswordLength; ++i) {
        const int32_t field = kPasswordFields[i];
        FillAndFrame(window, field, kWhite, kSunken);
        if (!edit.use)
            continue;
        // A mask with the caret behind it means that the next key replaces this character; it does
        // not add one.
        std::string text;
        if (edit.characters[i] != kUnset)
            text.push_back(static_cast<char>(kMask));
        if (inputrect == kFirstCharacterChosen + static_cast<int8_t>(i))
            text.push_back(static_cast<char>(kCaret));
        Write(window, field, text, TextAlign::Centre, 0, 1);
    }
    Button(window, kDesignerOk, false, InLanguage("OKEY", "TAMAM"), 4);
    Button(window, kDesignerCancel, false, InLanguage("CANCEL", "İPTAL"), 4);
}

void ConfirmDesigner() {
    PasswordChoice choice = PasswordChoice::None;
    Password password{};
    if (edit.use) {
        const auto &c = edit.characters;
        // Four known characters set the password and four untouched stored ones keep it. A
        // mixture, such as two typed over a stored password, cannot be completed, because the
        // other two are unknown, so the user is asked for all four.
        if (std::all_of(c.begin(), c.end(), [](int16_t v) { return v >= 0; })) {
            choice = PasswordChoice::Set;
            for (size_t i = 0; i < kPasswordLength; ++i)
                password[i] = static_cast<uint8_t>(c[i]);
        } else if (std::all_of(c.begin(), c.end(), [](int16_t v) { return v == kStored; })) {
            choice = PasswordChoice::Keep;
        } else {
            Warn(InLanguage("The password has 4 characters: type each of them.",
                            "Şifre 4 karakterdir: her birini giriniz."));
            return;
        }
    }
    const std::string name(ffn, NameLength());
    const bool stored = StoreDesigner(name, choice, password);
    // The local copy of the password is wiped before the result is looked at, so it is cleared on
    // failure as well.
    std::fill(password.begin(), password.end(), uint8_t{0});
    // On failure the dialog and its edits stay, so OK can be pressed again.
    if (!stored) {
        Fail(InLanguage("The password could not be stored.", "Şifre kaydedilemedi."));
        return;
    }
    if (edit.edited)
        changed = 1;
    ForgetEdit();
    Close();
}

void PressDesigner(int32_t x, int32_t y) {
    if (Inside(kDesignerNameField, x, y)) {
        inputrect = kNameChosen;
        return;
    }
    if (Inside(kPasswordOff, x, y)) {
        // Pressing the option that already holds is no edit. The characters are kept when the
        // password is switched off, so switching it on again brings them back.
        edit.edited = edit.edited || edit.use;
        edit.use = false;
        // The characters are not drawn while the password is off, so the caret must leave them.
        // With `inputrect` 0, typed keys are ignored until a field is chosen.
        if (inputrect >= kFirstCharacterChosen)
            inputrect = 0;
        return;
    }
    if (Inside(kPasswordOn, x, y)) {
        edit.edited = edit.edited || !edit.use;
        edit.use = true;
        if (inputrect < kFirstCharacterChosen)
            inputrect = kFirstCharacterChosen;
        return;
    }
    for (size_t i = 0; i < kPasswordLength; ++i) {
        if (!Inside(kPasswordFields[i], x, y))
            continue;
        // The characters of a password not in use cannot be typed.
        if (!edit.use)
            platform().Beep();
        else
            inputrect = static_cast<int8_t>(kFirstCharacterChosen + static_cast<int8_t>(i));
        return;
    }
    if (Inside(kDesignerOk, x, y)) {
        ConfirmDesigner();
        return;
    }
    // Cancel and any place without a control end here, and the edits are dropped.
    ForgetEdit();
    Close();
}

void TypeDesigner(uint8_t c) {
    if (!Typable(c))
        return;
    if (inputrect == kNameChosen) {
        const size_t length = NameLength();
        if (length >= kDesignerNameMost)
            return;
        // The bytes after the name are all zero, so overwriting the first of them lengthens the
        // name and leaves its end marked.
        ffn[length] = static_cast<char>(c);
    } else if (inputrect >= kFirstCharacterChosen &&
               inputrect < kFirstCharacterChosen + static_cast<int8_t>(kPasswordLength) &&
               edit.use) {
        // The new character replaces whatever was there, a stored mark included. After the fourth
        // the caret stays, so further keys replace the fourth again.
        edit.characters[static_cast<size_t>(inputrect - kFirstCharacterChosen)] = c;
        // The caret goes on to the next character, so the four are typed in a row.
        if (inputrect < kFirstCharacterChosen + static_cast<int8_t>(kPasswordLength) - 1)
            ++inputrect;
    } else {
        return;
    }
    edit.edited = true;
    ShowODFM();
}

// ---- the password prompt

size_t PromptLength() {
    // At most `kPasswordLength`, even when no zero byte follows the last character.
    return static_cast<size_t>(std::find(std::begin(ffn), std::begin(ffn) + kPasswordLength, '\0') -
                               std::begin(ffn));
}

void DrawPrompt(Bitmap &window) {
    FillAndFrame(window, kPasswordPromptFrame, hbrbor, kRaised);
    Write(window, kPasswordPromptLabel, InLanguage("Password:", "Şifre:"), TextAlign::Left, 0, 3);
    FillAndFrame(window, kPasswordPromptField, kWhite, kSunken);
    std::string shown(PromptLength(), static_cast<char>(kMask));
    shown.push_back(static_cast<char>(kCaret));
    Write(window, kPasswordPromptField, shown, TextAlign::Left, 2, 1);
    Button(window, kPasswordPromptOk, false, InLanguage("OKEY", "TAMAM"), 3);
}

void ClearPrompt() { std::fill_n(std::begin(ffn), kPasswordLength, '\0'); }

void PressPrompt(int32_t x, int32_t y) {
    if (Inside(kPasswordPromptField, x, y))
        return;
    // Any press outside the field and OK closes the prompt without trying the password.
    if (!Inside(kPasswordPromptOk, x, y)) {
        Close();
        return;
    }
    if (UnlockDesign(std::string_view(ffn, PromptLength()))) {
        Close();
        return;
    }
    // The wrong text is removed and the prompt stays open, so the next try starts with an empty
    // field.
    ClearPrompt();
    Warn(InLanguage("The password is wrong.", "Şifre yanlış."));
}

void TypePrompt(uint8_t c) {
    if (!Typable(c))
        return;
    const size_t length = PromptLength();
    // A character beyond the fourth beeps, while one outside the typable range is ignored
    // silently.
    if (length >= kPasswordLength) {
        platform().Beep();
        return;
    }
    ffn[length] = static_cast<char>(c);
    ShowODFM();
}

} // namespace

// Run this with neither the designer's dialog nor the prompt open: it clears the saved `ffn` text
// without giving it back, and a later Close would then copy zeros into `ffn`.
void InitDocumentDialogs() {
    all = 0;
    printScale = std::string(kFirstScale);
    ForgetEdit();
    std::fill(ffnBefore.begin(), ffnBefore.end(), '\0');
    ForgetDesignLock();
}

// True means that the item belongs here, not that a dialog opened: a locked design or an empty
// list of points ends in a warning and still returns true. Opening only sets state;
// DrawDocumentDialog makes the picture.
bool RunDocumentItem(int32_t item) {
    switch (item) {
    case kFileSaveBitmap:
        odfm = kBitmapFrame;
        return true;
    case kFilePrint:
        OpenPrinting();
        return true;
    case kFilePrintCoordinates:
        PrintCoordinateList();
        return true;
    case kFileDesigner:
        OpenDesigner();
        return true;
    default:
        return false;
    }
}

// `inputrect` is not set, because the prompt has a single field that takes every key. As TakeFfn
// requires, `ffn` must not be borrowed already.
void OpenPasswordPrompt() {
    TakeFfn();
    odfm = kPasswordPromptFrame;
}

bool DrawDocumentDialog(Bitmap &window) {
    switch (odfm) {
    case kPrintFrame:
        DrawPrinting(window);
        return true;
    case kBitmapFrame:
        DrawBitmapDialog(window);
        return true;
    case kDesignerFrame:
        DrawDesigner(window);
        return true;
    case kPasswordPromptFrame:
        DrawPrompt(window);
        return true;
    default:
        return false;
    }
}

// The result tells whether a dialog was open when the press came. The press may have closed it, so
// `odfm` can be 0 after a true return.
bool PressDocumentDialog(int32_t x, int32_t y) {
    switch (odfm) {
    case kPrintFrame:
        PressPrinting(x, y);
        return true;
    case kBitmapFrame:
        PressBitmapDialog(x, y);
        return true;
    case kDesignerFrame:
        PressDesigner(x, y);
        return true;
    case kPasswordPromptFrame:
        PressPrompt(x, y);
        return true;
    default:
        return false;
    }
}

bool TypeDocumentDialog(uint8_t character) {
    switch (odfm) {
    case kPrintFrame:
        TypePrinting(character);
        return true;
    case kDesignerFrame:
        TypeDesigner(character);
        return true;
    case kPasswordPromptFrame:
        TypePrompt(character);
        return true;
    // The bitmap dialog has no text field, yet it reports characters as handled, so they do not go
    // on to the caller.
    case kBitmapFrame:
        return true;
    default:
        return false;
    }
}

// Backspace is the only key handled, and only for the name and the prompt. It counts as handled
// even if the text is already empty.
bool KeyDocumentDialog(int32_t key) {
    if (key != kKeyBackspace)
        return false;
    if (odfm == kDesignerFrame && inputrect == kNameChosen) {
        if (const size_t length = NameLength(); length > 0) {
            ffn[length - 1] = '\0';
            edit.edited = true;
            ShowODFM();
        }
        return true;
    }
    if (odfm == kPasswordPromptFrame) {
        if (const size_t length = PromptLength(); length > 0) {
            ffn[length - 1] = '\0';
            ShowODFM();
        }
        return true;
    }
    // Backspace on a password character of the designer's dialog ends here unhandled; such a
    // character is changed by typing over it.
    return false;
}

// The range runs from the dialog's frame to its last button, both included, so an element added to
// a dialog has to be numbered between these two. When the result is false, `first` and `last` are
// left untouched.
bool DocumentDialogElements(int32_t &first, int32_t &last) {
    switch (odfm) {
    case kPrintFrame:
        first = kPrintFrame;
        last = kPrintCancel;
        return true;
    case kBitmapFrame:
        first = kBitmapFrame;
        last = kBitmapCancel;
        return true;
    case kDesignerFrame:
        first = kDesignerFrame;
        last = kDesignerCancel;
        return true;
    case kPasswordPromptFrame:
        first = kPasswordPromptFrame;
        last = kPasswordPromptOk;
        return true;
    default:
        return false;
    }
}

} // namespace orvex
