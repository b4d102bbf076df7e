// The dialogs of the design: opened from the File list, drawn over the picture in both
// languages, taking typed input by their rules, and confirming or refusing; a refusal leaves the
// design, header included, byte for byte as it was.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "document/designer.h"
#include "platform/cp1254.h"
#include "shell/docdialogs.h"
#include "shell/draw.h"
#include "shell/overlay.h"
#include "state/elements.h"
#include "state/modes.h"
#include "store/arena.h"
#include "store/check.h"
#include "window_fixture.h"

namespace orvex {
namespace {

using testing::CentreOf;

// Copies pw + 1 bytes, ph[pw] included, so a test can hold the design as it was and compare it
// after the dialog has run.
std::vector<uint8_t> DesignBytes() { return {ph, ph + pw + 1}; }

// The text holds the caret character '>' whenever the field has one. inputN[0] is signed, so a
// negative count is raised to 0 before the cast; otherwise it would become an enormous length.
std::string ScaleField() {
    return {reinterpret_cast<const char *>(inputch),
            static_cast<size_t>(std::max<int8_t>(0, inputN[0]))};
}

// Stops at the first NUL, or at the end of the array when there is none, so a completely filled
// buffer is still read within its bounds.
std::string Ffn() { return std::string(ffn, std::find(std::begin(ffn), std::end(ffn), '\0')); }

// Judged by two corner pixels: cbd at the top left and cbc at the bottom right, the reverse of
// Raised. An element with neither pair of colours is neither sunken nor raised, so a false result
// here doesn't prove the other state.
bool Sunken(const Bitmap &b, int32_t element) {
    return b.GetPixel(ar[element].left, ar[element].top) == cbd &&
           b.GetPixel(ar[element].right, ar[element].bottom) == cbc;
}

bool Raised(const Bitmap &b, int32_t element) {
    return b.GetPixel(ar[element].left, ar[element].top) == cbc &&
           b.GetPixel(ar[element].right, ar[element].bottom) == cbd;
}

// Whether `text` drawn black at (dx, dy) inside the element, with the alignment, is what the
// window shows there over the fill.
bool ShowsText(const Bitmap &b, int32_t element, const std::string &text, TextAlign align,
               uint32_t fill, int32_t dx, int32_t dy) {
    // The expected picture is drawn with the platform's own DrawText on a bitmap of the same size,
    // so the fonts agree. The comparison begins one pixel inside the element to leave out its
    // edge, and covers the rest of the interior, so leftovers of an earlier, longer text fail too.
    const ElementRect &r = ar[element];
    Bitmap expected(b.Width(), b.Height(), fill);
    TextRequest request;
    request.origin = {r.left + dx, r.top + dy};
    request.clip = {r.left, r.top + dy, r.right, r.bottom};
    request.align = align;
    platform().DrawText(expected, request, text);
    return testing::SameInside(b, expected, {r.left + 1, r.top + 1, r.right, r.bottom});
}

// Drives the dialogs only through clicks and characters on the window, and reads the results from
// the shared state (odfm, ffn, inputch) and from the last picture the host received.
class DocumentDialogTest : public testing::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The start-up title, which the designer's dialogs borrow the buffer of.
        WriteStartTitle();
        // Comes last, so that the beeps, messages and file dialogs counted in a test begin at
        // zero.
        host.ClearLog();
    }
    // The list has to be open before its item can be pressed, hence the order. Nothing is asserted
    // about the outcome, because some tests use this for items that are refused.
    void OpenItem(int32_t item) {
        Click(CentreOf(kCmdFileList));
        Click(CentreOf(item));
    }
    // Sends one byte at a time, so text outside ASCII must already be in the program's code page.
    // Only '\b' gets key events as well; the others arrive as characters alone.
    void Type(const std::string &text) {
        for (const char c : text) {
            if (c == '\b') {
                // The desktop sends the key and then its character.
                window.OnKeyDown(kKeyBackspace);
                window.OnChar(8);
                window.OnKeyUp(kKeyBackspace);
            } else {
                // The cast keeps bytes above 127 positive where char is signed.
                window.OnChar(static_cast<uint8_t>(c));
            }
        }
    }
    const Bitmap &Window() const { return host.lastPicture; }
};

// ---- the printing dialog

struct ScaleCase {
    // Becomes the suffix of the test's name, so it must be unique and made of letters and digits.
    const char *name;
    // Each '\b' in it is sent as a press of Backspace.
    std::string typed;
    // The expected content with its caret, for example "2.5>".
    std::string field;
    // The total over the whole of the typed text, not per character.
    int32_t beeps;
};

class ScaleTypingTest : public DocumentDialogTest,
                        public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleTypingTest, TheScaleFieldTakesDigitsAndOnePoint) {
    OpenItem(kFilePrint);
    ASSERT_EQ(odfm, kPrintFrame);
    // The field opens with the scale of the last print, 1 at first, without the caret: the
    // first key typed starts a new scale.
    ASSERT_EQ(ScaleField(), "1");
    Type(GetParam().typed);
    EXPECT_EQ(ScaleField(), GetParam().field);
    // The count includes the caret: "2.5>" gives 4.
    EXPECT_EQ(inputN[0], static_cast<int8_t>(GetParam().field.size()));
    EXPECT_EQ(host.BeepCount(), GetParam().beeps);
    EXPECT_TRUE(
        ShowsText(Window(), kPrintScaleField, GetParam().field, TextAlign::Left, 0xFFFFFF, 1, 1));
    EXPECT_EQ(CheckInvariants(), "");
}

// The field holds nine characters besides the caret. After a backspace, "1234567890" loses its
// oldest digit and leaves "234567890>" without a beep. In "..5" the second point is refused with
// one beep, giving ".5>". For "x-" both characters beep, yet the old "1" is gone and only the
// caret remains.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScaleTypingTest,
    ::testing::Values(ScaleCase{"Decimal", "\b2.5", "2.5>", 0},
                      ScaleCase{"TenthDropsTheFirst", "234567890", "234567890>", 0},
                      ScaleCase{"NinePlusOneMore", "\b1234567890", "234567890>", 0},
                      ScaleCase{"FirstKeyStartsANewScale", "25", "25>", 0},
                      ScaleCase{"SecondPointBeeps", "..5", ".5>", 1},
                      ScaleCase{"OtherCharactersBeep", "x-", ">", 2},
                      ScaleCase{"BackspaceOnEmptyDoesNothing", "\b\b\b", ">", 0}),
    [](const auto &c) { return std::string(c.param.name); });

TEST_F(DocumentDialogTest, AScaleFieldWithoutItsCaretStartsAgainFromTheCaret) {
    OpenItem(kFilePrint);
    // What another dialog left in the first field.
    inputch[0] = '7';
    inputch[1] = '7';
    // Set after opening, since opening fills the field itself. The content is now "77" with no
    // caret, so typing 5 must give "5>" and not "775>".
    inputN[0] = 2;
    Type("5");
    EXPECT_EQ(ScaleField(), "5>");
}

TEST_F(DocumentDialogTest, ThePrintingDialogIsDrawnInBothLanguagesWithTheScopeChosen) {
    for (const uint8_t language : {kEnglish, kTurkish}) {
        // Set before the dialog is opened, so that the opening press already draws it in this
        // language.
        lang = language;
        OpenItem(kFilePrint);
        ASSERT_EQ(odfm, kPrintFrame);
        const Bitmap &w = Window();
        EXPECT_EQ(w.GetPixel(ar[kPrintFrame].left + 3, ar[kPrintFrame].top + 3), hbrbor);
        EXPECT_TRUE(Raised(w, kPrintFrame));
        EXPECT_TRUE(ShowsText(
            w, kPrintTitle, cp(language == kEnglish ? "Printing features" : "Yazdırma özellikleri"),
            TextAlign::Left, hbrbor, 0, 1));
        EXPECT_TRUE(
            ShowsText(w, kPrintScaleLabel, cp("Ölçek: 1/"), TextAlign::Right, hbrbor, 0, 0));
        // The selection is the scope at first; a press on "Tümü" makes it all objects.
        EXPECT_TRUE(Sunken(w, kPrintSelection));
        EXPECT_TRUE(Raised(w, kPrintAll));
        Click(CentreOf(kPrintAll));
        EXPECT_EQ(all, 1);
        EXPECT_EQ(odfm, kPrintFrame);
        EXPECT_TRUE(Sunken(Window(), kPrintAll));
        EXPECT_TRUE(Raised(Window(), kPrintSelection));
        // Besides testing the way back, this leaves the selection as the scope, which the round
        // for the next language expects to find on opening.
        Click(CentreOf(kPrintSelection));
        EXPECT_EQ(all, 0);
        Click(CentreOf(kPrintCancel));
        EXPECT_EQ(odfm, 0);
    }
}

TEST_F(DocumentDialogTest, APrintWithoutAScaleOrAnythingToPrintIsRefusedAndTheDialogStays) {
    const std::vector<uint8_t> before = DesignBytes();
    OpenItem(kFilePrint);
    // The backspace clears the opening "1" and leaves the caret; the point then gives ".>", a
    // scale without a digit.
    Type("\b.");
    Click(CentreOf(kPrintOk));
    EXPECT_EQ(odfm, kPrintFrame);
    // Nothing is selected at this moment either, yet only the scale is reported: it is checked
    // before the scope.
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_NE(host.Messages()[0].text.find("1/N"), std::string::npos);
    // The backspace removes the point left by the refusal, so the field reads "2>" and the next
    // press gets past the scale check.
    Type("\b2");
    Click(CentreOf(kPrintOk));
    // Nothing is selected.
    EXPECT_EQ(odfm, kPrintFrame);
    // The log isn't cleared in between, so this count includes the message about the scale.
    ASSERT_EQ(host.Messages().size(), 2u);
    EXPECT_EQ(host.Messages()[1].text, cp("Seçili nesne yok!"));
    EXPECT_TRUE(host.fileDialogs.empty());
    EXPECT_EQ(DesignBytes(), before);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(DocumentDialogTest, APressBesideADialogClosesItAsItsCancelDoes) {
    for (const int32_t item : {kFilePrint, kFileSaveBitmap, kFileDesigner}) {
        OpenItem(item);
        ASSERT_NE(odfm, 0);
        // A point five pixels in from the bottom right corner of the drawing area, which must lie
        // outside all three dialogs for this test to mean anything.
        Click({ar[kDrawingArea].right - 5, ar[kDrawingArea].bottom - 5});
        EXPECT_EQ(odfm, 0) << item;
    }
    EXPECT_TRUE(host.fileDialogs.empty());
}

// ---- the bitmap dialog

TEST_F(DocumentDialogTest, TheBitmapDialogSavesTheDrawingAreaAsBmpOrPng) {
    // The process number in the name keeps test runs going on at the same time out of each other's
    // directory; anything left under that name is removed first.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("orvex-bitmap-test-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::vector<uint8_t> before = DesignBytes();
    OpenItem(kFileSaveBitmap);
    ASSERT_EQ(odfm, kBitmapFrame);
    EXPECT_TRUE(
        ShowsText(Window(), kBitmapTitle, cp(".bmp olarak kaydet"), TextAlign::Left, hbrbor, 0, 0));
    EXPECT_TRUE(Sunken(Window(), kBitmapSelection));
    // The selection holds nothing: refused, the dialog stays.
    Click(CentreOf(kBitmapSave));
    EXPECT_EQ(odfm, kBitmapFrame);
    EXPECT_EQ(host.Messages().size(), 1u);
    Click(CentreOf(kBitmapAll));
    EXPECT_TRUE(Sunken(Window(), kBitmapAll));
    for (const char *name : {"area.bmp", "area.png"}) {
        // In the first round the dialog is still open after the refusal. The save closes it, so
        // the second round opens it again, and relies on the choice of all objects having outlived
        // the closing.
        if (odfm == 0)
            OpenItem(kFileSaveBitmap);
        // The answer must be waiting before the press, because the file is asked for during it.
        host.QueueFile((dir / name).string());
        Click(CentreOf(kBitmapSave));
        EXPECT_EQ(odfm, 0);
    }
    ASSERT_EQ(host.fileDialogs.size(), 2u);
    EXPECT_EQ(host.fileDialogs[0].kind, "save");
    std::ifstream bmp(dir / "area.bmp", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(bmp)), {});
    // A BMP file begins with a 14-byte file header and a 40-byte info header, 54 bytes before any
    // pixels.
    ASSERT_GT(bytes.size(), 54u);
    EXPECT_EQ(bytes[0], 'B');
    // The width is stored little-endian from byte 18. Its two low bytes are enough for a window's
    // width; the 1 added below is there because the element's right edge belongs to it.
    const int32_t width = bytes[18] | (bytes[19] << 8);
    EXPECT_EQ(width, ar[kDrawingArea].right - ar[kDrawingArea].left + 1);
    std::ifstream png(dir / "area.png", std::ios::binary);
    std::vector<uint8_t> pngBytes((std::istreambuf_iterator<char>(png)), {});
    ASSERT_GT(pngBytes.size(), 8u);
    // The PNG signature is eight bytes long, and its second to fourth bytes spell the name.
    EXPECT_EQ(std::string(pngBytes.begin() + 1, pngBytes.begin() + 4), "PNG");
    // Still the one message from the refusal: neither successful save adds another.
    EXPECT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(DesignBytes(), before);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(CheckInvariants(), "");
}

// ---- the designer's dialog

TEST_F(DocumentDialogTest, TheDesignerNameTakesThirtyOneCharactersAndBackspaceStopsAtEmpty) {
    OpenItem(kFileDesigner);
    ASSERT_EQ(odfm, kDesignerFrame);
    EXPECT_EQ(inputrect, 1);
    Type(std::string(35, 'n'));
    // Four of the 35 characters are dropped at the end, unlike the scale field, which drops its
    // oldest. The caret isn't part of ffn; it is only added when the field is drawn.
    EXPECT_EQ(Ffn(), std::string(31, 'n'));
    // Characters beyond 32 ... 122 are not taken.
    Type("{\x7f");
    // '{' is 123, the first code above the accepted range, and 0x7f is 127.
    EXPECT_EQ(Ffn().size(), 31u);
    // More backspaces than characters, so the last nine meet an empty name and must do nothing.
    Type(std::string(40, '\b'));
    EXPECT_EQ(Ffn(), "");
    // This field ignores what it can't take in silence, where the scale field beeps.
    EXPECT_EQ(host.BeepCount(), 0);
    Type("Ada");
    EXPECT_TRUE(ShowsText(Window(), kDesignerNameField, "Ada>", TextAlign::Left, 0xFFFFFF, 3, 1));
    Click(CentreOf(kDesignerOk));
    EXPECT_EQ(odfm, 0);
    EXPECT_EQ(DesignerName(), "Ada");
    EXPECT_EQ(changed, 1);
    // The title text the dialog borrowed comes back.
    EXPECT_EQ(Ffn(), "Orvex");
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(DocumentDialogTest, CancelAndAnIncompletePasswordLeaveTheDesignAsItWas) {
    const std::vector<uint8_t> before = DesignBytes();
    OpenItem(kFileDesigner);
    Type("Someone");
    Click(CentreOf(kDesignerCancel));
    EXPECT_EQ(odfm, 0);
    EXPECT_EQ(DesignBytes(), before);
    EXPECT_EQ(changed, 0);

    OpenItem(kFileDesigner);
    Type("Someone");
    Click(CentreOf(kPasswordOn));
    // Switching the password on also moves the input from the name (1) to the first password field
    // (2).
    EXPECT_EQ(inputrect, 2);
    Type("ab");
    Click(CentreOf(kDesignerOk));
    EXPECT_EQ(odfm, kDesignerFrame);
    ASSERT_EQ(host.Messages().size(), 1u);
    // The name was acceptable by itself, but with two of the four password characters missing it
    // must not be stored either: it is all or nothing.
    EXPECT_EQ(DesignBytes(), before);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(DocumentDialogTest, ThePasswordIsTypedIntoItsFourFieldsAndShownMasked) {
    for (const uint8_t language : {kEnglish, kTurkish}) {
        lang = language;
        OpenItem(kFileDesigner);
        const bool english = language == kEnglish;
        EXPECT_TRUE(ShowsText(Window(), kDesignerNameLabel,
                              cp(english ? "Designer :" : "Tasarımcı :"), TextAlign::Left, hbrbor,
                              0, 1));
        EXPECT_TRUE(ShowsText(Window(), kDesignerOk, cp(english ? "OKEY" : "TAMAM"),
                              TextAlign::Centre, hbrbor, 0, 4));
        // No password yet: "Don't use" is down, its fields cannot be chosen.
        EXPECT_TRUE(Sunken(Window(), kPasswordOff));
        Click(CentreOf(kPasswordCharacter2));
        EXPECT_EQ(host.BeepCount(), 1);
        // The second language also expects exactly one beep, so the first round's must not be
        // carried over.
        host.ClearLog();
        Click(CentreOf(kPasswordOn));
        EXPECT_TRUE(Sunken(Window(), kPasswordOn));
        // Each character moves the input on to the next field, so four fill them all; the caret
        // then stays in the fourth.
        Type("wxyz");
        EXPECT_TRUE(
            ShowsText(Window(), kPasswordCharacter1, "*", TextAlign::Centre, 0xFFFFFF, 0, 1));
        EXPECT_TRUE(
            ShowsText(Window(), kPasswordCharacter4, "*>", TextAlign::Centre, 0xFFFFFF, 0, 1));
        // A chosen field's character is typed again.
        Click(CentreOf(kPasswordCharacter2));
        // Replaces only the second character: "wxyz" becomes "wYyz".
        Type("Y");
        Click(CentreOf(kDesignerOk));
        ASSERT_EQ(odfm, 0);
        EXPECT_TRUE(PasswordMatches("wYyz"));
        // The header must not contain the password as plain text. The length is given explicitly,
        // as the header may contain zero bytes that would end a C string early.
        EXPECT_EQ(std::string_view(reinterpret_cast<const char *>(ph), kHeaderSize).find("wYyz"),
                  std::string_view::npos);
        // Open again: the password is there, masked; "Don't use" takes it away.
        OpenItem(kFileDesigner);
        EXPECT_TRUE(Sunken(Window(), kPasswordOn));
        EXPECT_TRUE(
            ShowsText(Window(), kPasswordCharacter3, "*", TextAlign::Centre, 0xFFFFFF, 0, 1));
        Click(CentreOf(kPasswordOff));
        // Removing the password is part of the test, and also gives the next language the same
        // start, a design without one.
        Click(CentreOf(kDesignerOk));
        EXPECT_FALSE(PasswordInUse());
    }
    EXPECT_EQ(CheckInvariants(), "");
}

// ---- the password prompt

class LockedDesignTest : public DocumentDialogTest {
  protected:
    // The order matters: the password has to be stored before the design can be locked for it, and
    // the prompt opened before ShowODFM draws it. The bytes are taken last, so they already
    // include the stored designer and password.
    void SetUp() override {
        DocumentDialogTest::SetUp();
        ASSERT_TRUE(StoreDesigner("Ada", PasswordChoice::Set, {'p', 'a', 's', 's'}));
        LockIfPassworded();
        OpenPasswordPrompt();
        ShowODFM();
        before = DesignBytes();
    }
    std::vector<uint8_t> before;
};

TEST_F(LockedDesignTest, ThePromptTakesFourCharactersAndBeepsAtAFifth) {
    EXPECT_TRUE(
        ShowsText(Window(), kPasswordPromptLabel, "Password:", TextAlign::Left, hbrbor, 0, 3));
    Type("abcd");
    EXPECT_EQ(host.BeepCount(), 0);
    Type("e");
    EXPECT_EQ(host.BeepCount(), 1);
    // The fifth character is refused and the first four stay. ffn holds the characters as typed;
    // only the drawing masks them.
    EXPECT_EQ(Ffn(), "abcd");
    EXPECT_TRUE(
        ShowsText(Window(), kPasswordPromptField, "****>", TextAlign::Left, 0xFFFFFF, 2, 1));
    Type("\b\b");
    EXPECT_EQ(Ffn(), "ab");
    EXPECT_EQ(DesignBytes(), before);
}

TEST_F(LockedDesignTest, AWrongPasswordKeepsTheLockAndTheRightOneLiftsIt) {
    Type("pasx");
    Click(CentreOf(kPasswordPromptOk));
    EXPECT_EQ(odfm, kPasswordPromptFrame);
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_TRUE(DesignLocked());
    // A refusal empties the field, so the next attempt can be typed without backspaces.
    EXPECT_EQ(Ffn(), "");
    Type("pass");
    Click(CentreOf(kPasswordPromptOk));
    EXPECT_EQ(odfm, 0);
    EXPECT_FALSE(DesignLocked());
    EXPECT_EQ(Ffn(), "Orvex");
    // Giving the password lifts the lock without touching the design's bytes, so the lock isn't
    // kept among them.
    EXPECT_EQ(DesignBytes(), before);
    // Now the designer's dialog opens, its password known.
    OpenItem(kFileDesigner);
    EXPECT_EQ(odfm, kDesignerFrame);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(LockedDesignTest, WithoutThePasswordTheDesignerDialogStaysClosed) {
    // Closing the prompt this way gives no password, so the design stays locked while the rest of
    // the window can be used again.
    Click({ar[kDrawingArea].right - 5, ar[kDrawingArea].bottom - 5});
    EXPECT_EQ(odfm, 0);
    EXPECT_TRUE(DesignLocked());
    OpenItem(kFileDesigner);
    EXPECT_EQ(odfm, 0);
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(DesignBytes(), before);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(LockedDesignTest, ALockedDesignIsNotSavedAndNoFileIsAskedFor) {
    Click({ar[kDrawingArea].right - 5, ar[kDrawingArea].bottom - 5});
    for (const int32_t item : {kFileSave, kFileSaveAs}) {
        // With a name waiting, a save that wrongly went ahead would have somewhere to write, and
        // the checks below would see both the file dialog and the file.
        host.QueueFile((std::filesystem::temp_directory_path() / "orvex-locked.orvx").string());
        OpenItem(item);
    }
    EXPECT_TRUE(host.fileDialogs.empty());
    // One refusal for each of the two items.
    ASSERT_EQ(host.Messages().size(), 2u);
    EXPECT_EQ(host.Messages()[0].text, "This design cannot be saved until its password is given.");
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::temp_directory_path() / "orvex-locked.orvx"));
    EXPECT_EQ(DesignBytes(), before);
    EXPECT_EQ(CheckInvariants(), "");
}

} // namespace
} // namespace orvex
