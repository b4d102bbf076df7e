// Crash recovery: the design with changes not in its file is kept in the state directory after
// every recorded step, a clean end takes it away, and a run that was killed leaves it for the
// next start to offer back.

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <sstream>

#include <gmock/gmock.h>

#include "document_fixture.h"
#include "platform/files.h"
#include "store/undo.h"
#include "tools/orvex-replay/replay.h"

namespace orvex {
namespace {

namespace fs = std::filesystem;

using testing::DocumentTest;
using ::testing::ElementsAre;
using testing::FilesIn;
using ::testing::HasSubstr;
using testing::ReadBytes;
using ::testing::SizeIs;

class Recovery : public DocumentTest {
  protected:
    // The recovery design this run keeps: the one .orvx file of the state directory.
    std::vector<std::string> Designs() const {
        std::vector<std::string> designs;
        for (const std::string &name : FilesIn(state))
            if (name.ends_with(".orvx"))
                designs.push_back(name);
        return designs;
    }
    std::vector<uint8_t> KeptDesign() const {
        const std::vector<std::string> designs = Designs();
        if (designs.size() != 1)
            return {};
        const CheckedDesign c = CheckDesignFile(ReadBytes(state / designs[0]));
        return c.image;
    }
};

TEST_F(Recovery, EveryRecordedStepIsKeptAndASaveOrACleanEndTakesItAway) {
    BeginWithState();
    EXPECT_THAT(FilesIn(state), SizeIs(1)); // the run's lock alone
    EXPECT_TRUE(Designs().empty());
    EnterTwoLines();
    EXPECT_EQ(KeptDesign(), fuzzing::ArenaDesign());
    EnterTwoLines(100);
    EXPECT_EQ(KeptDesign(), fuzzing::ArenaDesign());
    // Undo is a change too.
    Press(kCmdUndo);
    EXPECT_EQ(KeptDesign(), fuzzing::ArenaDesign());
    // Saved, the design is in its file.
    SaveAs(PathOf("plan.orvx"));
    EXPECT_TRUE(Designs().empty());
    // A default view appointed is a change of the header.
    File(kFileDefaultView);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(KeptDesign(), fuzzing::ArenaDesign());
    host.QueueAnswer(kAnswerNo);
    File(kFileExit);
    EXPECT_TRUE(host.quitRequested);
    EXPECT_TRUE(FilesIn(state).empty());
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(Recovery, AStepIsKeptOnceTheHandlesOfAMoveAreGone) {
    BeginWithState();
    EnterTwoLines();
    const std::vector<uint8_t> lines = KeptDesign();
    // A step recorded while a move's handles are records of the arena waits for them to go.
    af = kCmdShifting;
    trfu();
    rfu();
    KeepRecoveryAfterEvent();
    EXPECT_EQ(KeptDesign(), lines);
    af = 0;
    KeepRecoveryAfterEvent();
    EXPECT_EQ(KeptDesign(), fuzzing::ArenaDesign());
    EXPECT_EQ(CheckInvariants(), "");
}

// What a run that was killed left: the lock free, its design there.
void LeaveARunBehind(const fs::path &state, const std::vector<uint8_t> &file) {
    fs::create_directories(state);
    testing::WriteBytes(state / "run-1-1.lock", {});
    testing::WriteBytes(state / "run-1-1.orvx", file);
}

TEST_F(Recovery, ADesignLeftByARunThatDidNotEndIsOfferedAndTakenBackOnYes) {
    fuzzing::MakeEveryRecordDesign();
    const std::vector<uint8_t> left = fuzzing::ArenaDesign();
    LeaveARunBehind(state, EncodeDesign());
    window.OnCreate(); // a new start
    window.OnSize(1600, 1050);
    window.OnPaint();
    host.QueueAnswer(kAnswerYes);
    BeginWithState();
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].buttons, MessageButtons::YesNo);
    EXPECT_THAT(host.Messages()[0].text, HasSubstr("restore the design"));
    EXPECT_EQ(fuzzing::ArenaDesign(), left);
    // A design with changes in no file, now kept by this run; the old run's files are gone.
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(hf, 0);
    EXPECT_EQ(host.title, "Unsaved - Orvex");
    EXPECT_FALSE(fs::exists(state / "run-1-1.orvx"));
    EXPECT_FALSE(fs::exists(state / "run-1-1.lock"));
    EXPECT_EQ(KeptDesign(), left);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(Recovery, NoLetsTheLeftDesignGoAndAnUnsoundOneIsRefusedAndRemoved) {
    EnterTwoLines();
    const std::vector<uint8_t> design = EncodeDesign();
    for (const bool sound : {true, false}) {
        SCOPED_TRACE(sound);
        // A new start, with an empty design.
        AbandonRecovery();
        window.OnCreate();
        window.OnSize(1600, 1050);
        window.OnPaint();
        std::vector<uint8_t> file = design;
        if (!sound)
            file.pop_back();
        LeaveARunBehind(state, file);
        host.ClearLog();
        host.QueueAnswer(sound ? kAnswerNo : kAnswerYes);
        BeginWithState();
        EXPECT_EQ(pw, pf);
        ASSERT_EQ(host.Messages().size(), sound ? 1u : 2u);
        if (!sound) {
            EXPECT_THAT(host.Messages()[1].text, HasSubstr("cut short"));
        }
        EXPECT_FALSE(fs::exists(state / "run-1-1.orvx"));
        EXPECT_FALSE(fs::exists(state / "run-1-1.lock"));
        EXPECT_EQ(CheckInvariants(), "");
    }
}

TEST_F(Recovery, TheDesignOfARunStillGoingIsNotOffered) {
    LeaveARunBehind(state, EncodeDesign());
    FileLock alive;
    ASSERT_TRUE(alive.TryLock((state / "run-1-1.lock").string()));
    BeginWithState();
    EXPECT_TRUE(host.Messages().empty());
    EXPECT_TRUE(fs::exists(state / "run-1-1.orvx"));
}

// A replay of line entry in a child process that is killed once the lines are entered, the way
// a crash ends the program: the next start offers its design back.
TEST_F(Recovery, AKilledProgramsDesignIsOfferedAtTheNextStart) {
    const fs::path expected = dir / "expected.bin";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::ostringstream out;
        replay::Session session(1600, 1050, out, state.string());
        std::ostringstream err;
        const int status = session.Play("press 135\nclick 700 500\nclick 900 600\nclick 900 300\n"
                                        "press 138\n",
                                        "killed", err);
        testing::WriteBytes(expected, fuzzing::ArenaDesign());
        if (status == 0)
            std::raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    host.QueueAnswer(kAnswerYes);
    BeginWithState();
    EXPECT_THAT(host.Messages(), SizeIs(1));
    EXPECT_EQ(fuzzing::ArenaDesign(), ReadBytes(expected));
    EXPECT_GT(pw, pf);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(CheckInvariants(), "");
}

} // namespace
} // namespace orvex
