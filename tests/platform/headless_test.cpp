/*
 * Checks what HeadlessPlatform records and how it answers when no user is there. Answers for
 * questions, file choosers and the font chooser are queued in advance and taken in order; once a
 * queue is empty, a question gets No or Cancel and a chooser reports a cancel. What was asked of
 * the platform is read back from its public fields, such as events, fileDialogs and lastPicture.
 * Each test makes its own platform, so no log or queue carries over; the last test also installs
 * one as the global platform and has to take it out again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/cp1254.h"
#include "platform/headless/headless.h"

namespace orvex {
namespace {

using Kind = HeadlessEvent::Kind;

TEST(HeadlessPlatform, MessagesAndBeepsAreLoggedInOrder) {
    HeadlessPlatform p;
    p.Beep();
    EXPECT_EQ(p.ShowMessage(cp("Çizgi seçiniz"), cp("orvx - uyarı"), MessageButtons::Ok),
              kAnswerOk);
    p.Beep();
    // Nothing is queued, so this question gets the default answer No, checked below as events[3].
    p.ShowMessage("Go on?", "orvx", MessageButtons::YesNo);
    // An ASSERT, because the lines after it index the log and would read past its end if entries
    // were lacking.
    ASSERT_EQ(p.events.size(), 4u);
    EXPECT_EQ(p.events[0].kind, Kind::Beep);
    EXPECT_EQ(p.events[1].kind, Kind::Message);
    EXPECT_EQ(p.events[1].text, cp("Çizgi seçiniz"));
    EXPECT_EQ(p.events[1].caption, cp("orvx - uyarı"));
    EXPECT_EQ(p.events[1].buttons, MessageButtons::Ok);
    EXPECT_EQ(p.events[1].answer, kAnswerOk);
    EXPECT_EQ(p.events[2].kind, Kind::Beep);
    EXPECT_EQ(p.events[3].buttons, MessageButtons::YesNo);
    EXPECT_EQ(p.events[3].answer, kAnswerNo);
    EXPECT_EQ(p.BeepCount(), 2);
    // Messages leaves out the beeps but keeps the order, so events[1] and events[3] become entries
    // 0 and 1.
    const std::vector<HeadlessEvent> messages = p.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, cp("Çizgi seçiniz"));
    EXPECT_EQ(messages[1].text, "Go on?");
    p.ClearLog();
    EXPECT_TRUE(p.events.empty());
    // The beep count goes back to zero together with the log.
    EXPECT_EQ(p.BeepCount(), 0);
}

TEST(HeadlessPlatform, YesNoAnswersComeFromTheQueueThenDefaultToNo) {
    HeadlessPlatform p;
    p.QueueAnswer(kAnswerYes);
    p.QueueAnswer(kAnswerNo);
    p.QueueAnswer(kAnswerYes);
    EXPECT_EQ(p.ShowMessage("1", "", MessageButtons::YesNo), kAnswerYes);
    EXPECT_EQ(p.ShowMessage("2", "", MessageButtons::YesNo), kAnswerNo);
    EXPECT_EQ(p.ShowMessage("3", "", MessageButtons::YesNo), kAnswerYes);
    EXPECT_EQ(p.ShowMessage("4", "", MessageButtons::YesNo), kHeadlessDefaultAnswer);
    EXPECT_EQ(kHeadlessDefaultAnswer, kAnswerNo);
    // The log keeps the answer given, whether it came from the queue or from the default.
    EXPECT_EQ(p.events[0].answer, kAnswerYes);
    EXPECT_EQ(p.events[3].answer, kAnswerNo);
}

TEST(HeadlessPlatform, AnOkBoxTakesNoAnswerFromTheQueue) {
    HeadlessPlatform p;
    p.QueueAnswer(kAnswerYes);
    EXPECT_EQ(p.ShowMessage("note", "", MessageButtons::Ok), kAnswerOk);
    // The queued Yes is still there after the OK box, and the question that follows receives it.
    EXPECT_EQ(p.answers.size(), 1u);
    EXPECT_EQ(p.ShowMessage("ask", "", MessageButtons::YesNo), kAnswerYes);
}

TEST(HeadlessPlatform, AQueuedOkCountsAsNoForAQuestion) {
    HeadlessPlatform p;
    // OK is no button of a Yes/No box, so it must not pass for consent.
    p.QueueAnswer(kAnswerOk);
    EXPECT_EQ(p.ShowMessage("ask", "", MessageButtons::YesNo), kAnswerNo);
}

TEST(HeadlessPlatform, AYesNoCancelQuestionAnswersFromTheQueueThenCancels) {
    HeadlessPlatform p;
    for (const MessageAnswer a : {kAnswerYes, kAnswerNo, kAnswerCancel, kAnswerOk})
        p.QueueAnswer(a);
    // Raw code page 1254 bytes, 0xFD for the dotless i and 0xDD for the dotted capital I. Each
    // escape ends by itself, because the letter after it is no hexadecimal digit.
    const AnswerLabels labels{"Evet", "Hay\xFDr", "\xDDptal"};
    EXPECT_EQ(p.ShowMessage("1", "", MessageButtons::YesNoCancel, labels), kAnswerYes);
    EXPECT_EQ(p.ShowMessage("2", "", MessageButtons::YesNoCancel), kAnswerNo);
    EXPECT_EQ(p.ShowMessage("3", "", MessageButtons::YesNoCancel), kAnswerCancel);
    EXPECT_EQ(p.ShowMessage("4", "", MessageButtons::YesNoCancel), kAnswerCancel); // a queued OK
    // Unanswered, the question changes nothing.
    EXPECT_EQ(p.ShowMessage("5", "", MessageButtons::YesNoCancel), kAnswerCancel);
    EXPECT_EQ(p.events[0].yes, "Evet");
    EXPECT_EQ(p.events[0].no, "Hay\xFDr");
    EXPECT_EQ(p.events[0].cancel, "\xDDptal");
    EXPECT_EQ(p.events[1].buttons, MessageButtons::YesNoCancel);
    // Labels that are not passed are logged as empty strings.
    EXPECT_EQ(p.events[1].yes, "");
    // A queued Cancel is a No to a Yes/No question.
    p.QueueAnswer(kAnswerCancel);
    EXPECT_EQ(p.ShowMessage("6", "", MessageButtons::YesNo), kAnswerNo);
}

TEST(HeadlessPlatform, FileChoosersTakeTheQueuedAnswersThenCancelAndAreLogged) {
    HeadlessPlatform p;
    p.QueueFile("/tmp/a b.orvx");
    // A cancel takes its own place in the queue, so it answers the second chooser and leaves
    // "c.orvx" for the next request.
    p.QueueFileCancel();
    p.QueueFile("c.orvx");
    const FileType types[] = {{"Orvex", "*.orvx"}};
    EXPECT_EQ(p.ChooseFile(FileChooserMode::Open, "Open", types, ""), "/tmp/a b.orvx");
    EXPECT_EQ(p.ChooseFile(FileChooserMode::Save, "Save", types, "x.orvx"), std::nullopt);
    // The queue is shared with the other dialogs that ask for a file.
    EXPECT_EQ(p.TakeFileAnswer(), "c.orvx");
    EXPECT_EQ(p.ChooseFile(FileChooserMode::Save, "Again", types, ""), std::nullopt);
    // Four requests but three entries: TakeFileAnswer uses up an answer without logging a dialog.
    ASSERT_EQ(p.fileDialogs.size(), 3u);
    EXPECT_EQ(p.fileDialogs[0], (HeadlessFileDialog{"open", "Open", "", "/tmp/a b.orvx"}));
    // The entry holds the mode, the title, the suggested name and the answer, with nullopt for a
    // cancel.
    EXPECT_EQ(p.fileDialogs[1], (HeadlessFileDialog{"save", "Save", "x.orvx", std::nullopt}));
    EXPECT_EQ(p.fileDialogs[2].title, "Again");
}

TEST(HeadlessPlatform, TheStateDirectoryIsNoneUntilSetAndIsMadeOnDemand) {
    HeadlessPlatform p;
    EXPECT_EQ(p.StateDirectory(), "");
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("orvex-headless-state-" +
         std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // The seed in the name can be the same from run to run, so whatever an earlier run left there
    // is removed first; otherwise the check for a new directory could pass on old remains.
    std::filesystem::remove_all(dir);
    // Two levels that do not exist yet, so the call has to create the parent as well.
    p.stateDirectory = (dir / "deeper").string();
    EXPECT_EQ(p.StateDirectory(), (dir / "deeper").string());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "deeper"));
    std::filesystem::remove_all(dir);
}

TEST(HeadlessPlatform, TheFontChooserAnswersFromItsQueue) {
    HeadlessPlatform p;
    EXPECT_EQ(p.ChooseFont(), std::nullopt); // empty queue: cancelled
    p.QueueFontCancel();
    p.QueueFont({"Arial", 20, 700, true});
    p.QueueFont({"Courier", 16, 400, false});
    EXPECT_EQ(p.ChooseFont(), std::nullopt);
    const std::optional<FontId> first = p.ChooseFont();
    const std::optional<FontId> second = p.ChooseFont();
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, kInterfaceFont);
    EXPECT_NE(*first, *second);
    // Cancelled calls count too: two cancels and two fonts make 4, while fonts holds just the two
    // chosen.
    EXPECT_EQ(p.fontChooserCalls, 4);
    ASSERT_EQ(p.fonts.size(), 2u);
    EXPECT_EQ(p.fonts.at(*first), (FontSpec{"Arial", 20, 700, true}));
    p.ReleaseFont(*first);
    EXPECT_EQ(p.fonts.size(), 1u);
    // Releasing an id twice, or releasing the interface font, has no effect on the fonts still
    // held.
    p.ReleaseFont(*first);
    p.ReleaseFont(kInterfaceFont);
    EXPECT_EQ(p.fonts.size(), 1u);
    // A name is never given twice.
    p.QueueFont({"Arial", 20, 400, false});
    const std::optional<FontId> third = p.ChooseFont();
    ASSERT_TRUE(third);
    EXPECT_NE(*third, *first);
    EXPECT_NE(*third, *second);
}

TEST(HeadlessPlatform, TheClipboardKeepsOneBlockPerFormatName) {
    HeadlessPlatform p;
    EXPECT_EQ(p.GetClipboard("orvcfn"), std::nullopt);
    // The zero bytes inside show that the block is kept by its length and not cut like a C string.
    const std::vector<uint8_t> bytes = {1, 0, 0, 255, 7, 42};
    EXPECT_TRUE(p.PutClipboard("orvcfn", bytes));
    EXPECT_EQ(p.GetClipboard("orvcfn"), bytes);
    EXPECT_EQ(p.GetClipboard("other"), std::nullopt);

    const std::vector<uint8_t> replaced = {9, 9};
    // A second put under the same name replaces the block, here six bytes by two, and leaves other
    // names alone.
    p.PutClipboard("orvcfn", replaced);
    EXPECT_EQ(p.GetClipboard("orvcfn"), replaced);

    const std::vector<uint8_t> text = {'h', 'i'};
    p.PutClipboard("text", text);
    EXPECT_EQ(p.GetClipboard("orvcfn"), replaced);
    EXPECT_EQ(p.GetClipboard("text"), text);

    p.PutClipboard("empty", {});
    // An empty block differs from no block: the optional has a value, and that value is an empty
    // vector.
    ASSERT_TRUE(p.GetClipboard("empty"));
    EXPECT_TRUE(p.GetClipboard("empty")->empty());
}

TEST(HeadlessPlatform, ThePointerIsReadAsSet) {
    HeadlessPlatform p;
    EXPECT_EQ(p.PointerPosition(), (PixelPoint{0, 0}));
    p.SetPointerPosition({321, 123});
    EXPECT_EQ(p.PointerPosition(), (PixelPoint{321, 123}));
    EXPECT_EQ(p.pointerSets, 1);
    // Writing the field does not raise pointerSets, so the counter shows only the moves made
    // through SetPointerPosition.
    p.pointer = {5, 6}; // as a test moves the mouse
    EXPECT_EQ(p.PointerPosition(), (PixelPoint{5, 6}));
    EXPECT_EQ(p.pointerSets, 1);
}

TEST(HeadlessPlatform, CursorTitleAndQuitAreRecorded) {
    HeadlessPlatform p;
    EXPECT_EQ(p.cursor, CursorShape::Arrow);
    p.SetCursorShape(CursorShape::Cross);
    EXPECT_EQ(p.cursor, CursorShape::Cross);
    p.SetCursorShape(CursorShape::Wait);
    EXPECT_EQ(p.cursor, CursorShape::Wait);
    p.SetTitle(cp("Orvex - Adsız"));
    EXPECT_EQ(p.title, cp("Orvex - Adsız"));
    EXPECT_FALSE(p.quitRequested);
    // Quit only sets the flag; the call returns and the test goes on.
    p.Quit();
    EXPECT_TRUE(p.quitRequested);
}

TEST(HeadlessPlatform, WindowGeometryHasDefaultsATestCanChange) {
    HeadlessPlatform p;
    EXPECT_EQ(p.ClientRect(), (PixelRect{0, 0, 1600, 900}));
    EXPECT_EQ(p.WorkArea(), kHeadlessDefaultWorkArea);
    // Both rectangles are plain fields, and the getters return what they hold at that moment.
    p.clientRect = {0, 0, 1280, 1024};
    p.workArea = {0, 0, 1280, 1064};
    EXPECT_EQ(p.ClientRect(), (PixelRect{0, 0, 1280, 1024}));
    EXPECT_EQ(p.WorkArea(), (PixelRect{0, 0, 1280, 1064}));
}

TEST(HeadlessPlatform, TheBorderColourIsFixed) {
    HeadlessPlatform p;
    EXPECT_EQ(p.BorderColour(), Rgb(212, 208, 200));
    EXPECT_EQ(HeadlessPlatform().BorderColour(), p.BorderColour());
}

TEST(HeadlessPlatform, PresentKeepsACopyOfTheLastPicture) {
    HeadlessPlatform p;
    EXPECT_EQ(p.presentCount, 0);
    EXPECT_EQ(p.lastPicture.Width(), 0);
    Bitmap picture(30, 20, Rgb(1, 2, 3));
    picture.SetPixel(4, 5, Rgb(200, 100, 50));
    p.Present(picture);
    // Painting on the source after Present must not show in the kept picture, which still has the
    // old colour at (4, 5).
    picture.SetPixel(4, 5, 0);
    EXPECT_EQ(p.presentCount, 1);
    EXPECT_EQ(p.lastPicture.Width(), 30);
    EXPECT_EQ(p.lastPicture.Height(), 20);
    EXPECT_EQ(p.lastPicture.GetPixel(4, 5), Rgb(200, 100, 50));
    EXPECT_EQ(p.lastPicture.GetPixel(0, 0), Rgb(1, 2, 3));
    // The argument is a temporary that is gone after this line, so lastPicture can be read below
    // only because it is a copy. The new picture replaces the old one, size included.
    p.Present(Bitmap(3, 3, 7));
    EXPECT_EQ(p.presentCount, 2);
    EXPECT_EQ(p.lastPicture.Width(), 3);
}

TEST(HeadlessPlatform, ServesAsThePlatformOfTheCore) {
    HeadlessPlatform p;
    SetPlatform(&p);
    platform().Beep();
    platform().ShowMessage("through the seam", "orvx", MessageButtons::Ok);
    // Cleared before the ASSERT, which can leave the function early, and before p goes out of
    // scope; otherwise the global pointer would refer to a destroyed platform.
    SetPlatform(nullptr);
    ASSERT_EQ(p.events.size(), 2u);
    EXPECT_EQ(p.events[1].text, "through the seam");
}

} // namespace
} // namespace orvex
