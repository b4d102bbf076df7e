// The question before a design with unsaved changes is given up: New, Open, Exit and closing
// the window ask whether to save first; Yes saves (and a save that does not happen cancels),
// No goes on without saving, Cancel changes nothing.

#include <gmock/gmock.h>

#include "document_fixture.h"
#include "platform/cp1254.h"

namespace orvex {
namespace {

namespace fs = std::filesystem;

using testing::DocumentTest;
using testing::ReadBytes;

// The ways a design is given up.
enum class Way : uint8_t { New, Open, Exit, CloseBox };

class Question : public DocumentTest {
  protected:
    void GiveUp(Way way, const std::string &other) {
        switch (way) {
        case Way::New:
            File(kFileNew);
            break;
        case Way::Open:
            host.QueueFile(other);
            File(kFileOpen);
            break;
        case Way::Exit:
            File(kFileExit);
            break;
        case Way::CloseBox:
            if (window.OnCloseRequest())
                window.OnDestroy();
            break;
        }
    }
    bool GaveUp(Way way, const std::string &other) const {
        switch (way) {
        case Way::New:
            return pw == pf;
        case Way::Open:
            return designPath == other;
        default:
            return host.quitRequested;
        }
    }
    // A new window, as at a new start of the program.
    void Restart() {
        host.quitRequested = false;
        host.fileAnswers.clear(); // a file queued for a chooser a cancel kept shut
        window.OnCreate();
        window.OnSize(1600, 1050);
        window.OnPaint();
    }
};

TEST_F(Question, EachAnswerToTheQuestionDoesWhatItSaysForEveryWayOfGivingUpTheDesign) {
    // Another design to open, saved beforehand.
    EnterTwoLines(-150);
    SaveAs(PathOf("other.orvx"));
    const std::string other = PathOf("other.orvx");
    for (const Way way : {Way::New, Way::Open, Way::Exit, Way::CloseBox}) {
        for (const MessageAnswer answer : {kAnswerCancel, kAnswerNo, kAnswerYes}) {
            SCOPED_TRACE(::testing::Message()
                         << "way " << static_cast<int>(way) << ", answer " << answer);
            // A design with a file and a change not in it.
            Restart();
            EnterTwoLines();
            SaveAs(PathOf("plan.orvx"));
            EnterTwoLines(120);
            ASSERT_EQ(changed, 1);
            const std::vector<uint8_t> onDisk = ReadBytes(dir / "plan.orvx");
            const std::vector<uint8_t> design = EncodeDesign();
            const std::vector<uint8_t> arena(mem, mem + kArenaSize);
            host.ClearLog();
            host.QueueAnswer(answer);
            GiveUp(way, other);

            ASSERT_FALSE(host.Messages().empty());
            const HeadlessEvent q = host.Messages()[0];
            EXPECT_EQ(q.buttons, MessageButtons::YesNoCancel);
            EXPECT_EQ(q.text, "The design \"plan.orvx\" has unsaved changes. Do you want to save "
                              "them first?");
            EXPECT_EQ(q.caption, "Orvex");
            EXPECT_EQ(q.yes, "Yes");
            EXPECT_EQ(q.cancel, "Cancel");
            switch (answer) {
            case kAnswerCancel:
                EXPECT_FALSE(GaveUp(way, other));
                EXPECT_EQ(std::memcmp(mem, arena.data(), kArenaSize), 0) << "the design changed";
                EXPECT_EQ(changed, 1);
                EXPECT_EQ(ReadBytes(dir / "plan.orvx"), onDisk);
                break;
            case kAnswerNo:
                EXPECT_TRUE(GaveUp(way, other));
                EXPECT_EQ(ReadBytes(dir / "plan.orvx"), onDisk);
                break;
            default:
                EXPECT_TRUE(GaveUp(way, other));
                EXPECT_EQ(ReadBytes(dir / "plan.orvx"), design) << "saved first";
                break;
            }
            EXPECT_EQ(CheckInvariants(), "");
        }
    }
}

TEST_F(Question, YesWhoseSaveDoesNotHappenCancelsAndNoQuestionComesWithoutChanges) {
    EnterTwoLines();
    const std::vector<uint8_t> arena(mem, mem + kArenaSize);
    // Yes with no file: the file chooser is cancelled, and so is New.
    host.QueueAnswer(kAnswerYes);
    host.QueueFileCancel();
    File(kFileNew);
    EXPECT_EQ(host.fileDialogs.size(), 1u);
    EXPECT_EQ(std::memcmp(mem, arena.data(), kArenaSize), 0);
    EXPECT_EQ(host.Messages()[0].text,
              "The design has unsaved changes. Do you want to save them first?");
    // Yes whose save fails: the program goes on.
    host.ClearLog();
    host.QueueAnswer(kAnswerYes);
    host.QueueFile((dir / "no such directory" / "plan.orvx").string());
    EXPECT_FALSE(window.OnCloseRequest());
    EXPECT_EQ(host.Messages().size(), 2u);
    EXPECT_THAT(host.Messages()[1].text, ::testing::HasSubstr("could not be saved"));
    EXPECT_FALSE(host.quitRequested);
    // Saved, the design is given up without a question.
    host.QueueFile(PathOf("plan.orvx"));
    Press(kCmdSave);
    host.ClearLog();
    File(kFileExit);
    EXPECT_TRUE(host.Messages().empty());
    EXPECT_TRUE(host.quitRequested);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(Question, AChainBeingEnteredCountsAsAChangeAndTheQuestionSpeaksTurkish) {
    Press(kCmdLanguage);
    Press(kCmdLines);
    const ElementRect &area = ar[kDrawingArea];
    window.OnLeftDown(area.left + 100, area.top + 100);
    window.OnLeftUp(area.left + 100, area.top + 100);
    ASSERT_NE(ppl, 0u);
    EXPECT_FALSE(window.OnCloseRequest()); // unanswered: cancelled
    const HeadlessEvent q = host.Messages().back();
    EXPECT_EQ(q.text, cp("Tasarımda kaydedilmemiş değişiklikler var. Önce kaydedilsin mi?"));
    EXPECT_EQ(q.yes, cp("Evet"));
    EXPECT_EQ(q.no, cp("Hayır"));
    EXPECT_EQ(q.cancel, cp("İptal"));
    EXPECT_NE(ppl, 0u);
    EXPECT_EQ(CheckInvariants(), "");
}

} // namespace
} // namespace orvex
