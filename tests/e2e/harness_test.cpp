// The replay harness itself: reading scripts and refusing the lines it cannot read, the
// command line, the events a command delivers, and what it writes: the user-visible events as
// they happen, the state, the element rectangles, the picture as a BMP file and the arena;
// and the clipboard it fills from a file and writes to one.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "e2e_fixture.h"
#include "platform/cp1254.h"
#include "shell/layout.h"
#include "shell/overlay.h"
#include "shell/window.h"
#include "state/elements.h"
#include "state/frame.h"
#include "state/modes.h"
#include "state/pointer.h"
#include "store/arena.h"
#include "store/clipboard.h"

namespace orvex {
namespace {

using e2e::DecodeBmp;
using e2e::Lines;
using e2e::ReadBytes;
using e2e::Replay;
using e2e::RunLine;
using e2e::SamePixels;
using e2e::ScratchDir;
using e2e::StateValue;
using e2e::U32At;
using replay::Command;
using replay::Op;
using replay::ReadScript;
using replay::ReplayPlatform;
using replay::Session;

// ---- reading scripts ----------------------------------------------------------------------

TEST(ReadScript, SkipsBlankAndCommentLinesAndKeepsLineNumbers) {
    const replay::Script s =
        ReadScript("state\r\n  # a note\r\n\r\n\t \n\tpaint  \r\n#state\nstate");
    ASSERT_EQ(s.badLine, 0) << s.reason;
    ASSERT_EQ(s.commands.size(), 3u);
    EXPECT_EQ(s.commands[0].op, Op::State);
    EXPECT_EQ(s.commands[0].line, 1);
    EXPECT_EQ(s.commands[1].op, Op::Paint);
    EXPECT_EQ(s.commands[1].line, 5);
    EXPECT_EQ(s.commands[2].line, 7);
}

TEST(ReadScript, ReadsEveryCommandWithItsNumbersAndText) {
    // `n` has five places because `drag` takes five numbers. The places a case leaves out are
    // zero, and the whole array is compared, so the reader must also leave the numbers a command
    // does not use at zero.
    struct Case {
        const char *line;
        Op op;
        std::array<int32_t, 5> n;
        std::string text;
    };
    // Blanks are treated by kind of text. `type` drops only the one blank after the command, so
    // "type  a b " gives " a b ". Paths lose the blanks around them and keep those inside. `font`
    // takes its last word as the size, and the family before it keeps its double blank. The
    // coordinates include both ends of their range, -32768 and 32767.
    const Case cases[] = {
        {"move 10 -20", Op::Move, {10, -20}, ""},
        {"down 0 32767", Op::Down, {0, 32767}, ""},
        {"up -32768 5", Op::Up, {-32768, 5}, ""},
        {"click 7 8", Op::Click, {7, 8}, ""},
        {"drag 1 2 3 4 5", Op::Drag, {1, 2, 3, 4, 5}, ""},
        {"press 459", Op::Press, {459}, ""},
        {"key Left", Op::Key, {kKeyLeft}, ""},
        {"keydown Enter", Op::KeyDown, {kKeyEnter}, ""},
        {"keyup Backspace", Op::KeyUp, {kKeyBackspace}, ""},
        {"key Right", Op::Key, {kKeyRight}, ""},
        {"key Up", Op::Key, {kKeyUp}, ""},
        {"key Down", Op::Key, {kKeyDown}, ""},
        // Typed text is UTF-8 in the script and 1254 bytes in the events, blanks and all.
        {"type Çizgi şekli", Op::Type, {}, cp("Çizgi şekli")},
        {"type  a b ", Op::Type, {}, " a b "},
        {"char 255", Op::Char, {255}, ""},
        {"answer yes", Op::Answer, {kAnswerYes}, ""},
        {"answer no", Op::Answer, {kAnswerNo}, ""},
        {"answer cancel", Op::Answer, {kAnswerCancel}, ""},
        {"file  my designs/plan one.orvx ", Op::File, {}, "my designs/plan one.orvx"},
        {"file cancel", Op::FileCancel, {}, ""},
        {"close", Op::Close, {}, ""},
        {"font DejaVu  Sans Mono 14", Op::Font, {14}, "DejaVu  Sans Mono"},
        {"font Arial 260", Op::Font, {260}, "Arial"},
        {"font cancel", Op::FontCancel, {}, ""},
        {"resize 4096 1", Op::Resize, {4096, 1}, ""},
        {"paint", Op::Paint, {}, ""},
        {"shot out dir/picture one.bmp ", Op::Shot, {}, "out dir/picture one.bmp"},
        {"dump arena.bin", Op::Dump, {}, "arena.bin"},
        {"clip-in block.bin", Op::ClipIn, {}, "block.bin"},
        {"clip-out  out dir/block one.bin ", Op::ClipOut, {}, "out dir/block one.bin"},
        {"state", Op::State, {}, ""},
        {"rect 210", Op::Rect, {210}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const replay::Script s = ReadScript(c.line);
        // These two are ASSERTs because the lines below index `commands[0]`, which does not exist
        // when the line was refused.
        ASSERT_EQ(s.badLine, 0) << s.reason;
        ASSERT_EQ(s.commands.size(), 1u);
        EXPECT_EQ(s.commands[0].op, c.op);
        EXPECT_EQ(s.commands[0].n, c.n);
        EXPECT_EQ(s.commands[0].text, c.text);
    }
}

// A line the harness cannot read stops it before anything runs, with exit status 2 and a
// message naming the line.
TEST(ReadScript, RefusesALineItCannotReadNamingItAndRunsNothing) {
    // `reason` need only be a part of the message, so some cases give just its telling end.
    struct Case {
        const char *line;
        const char *reason;
    };
    // Command and key names are matched with their case, so "Move" and "left" are unknown. A
    // number is digits with at most a minus sign: "+4", "1.5" and "1e3" are refused. One too long
    // for any integer type is reported as out of range, not as malformed. Range cases sit just
    // past the limit, such as 460 for a last element of 459, or 10001 for 10000 steps.
    const Case cases[] = {
        {"bogus 1 2", "unknown command \"bogus\""},
        {"Move 1 2", "unknown command \"Move\""},
        {"move 10", "expected move X Y"},
        {"move 10 20 30", "expected move X Y"},
        {"move ten 20", "\"ten\" is not a whole number"},
        {"click 1.5 3", "\"1.5\" is not a whole number"},
        {"down +4 3", "\"+4\" is not a whole number"},
        {"move 10 40000", "\"40000\" is outside -32768 ... 32767"},
        {"up 99999999999999999999999 0", "is outside -32768 ... 32767"},
        {"drag 0 0 10 10", "expected drag X1 Y1 X2 Y2 STEPS"},
        {"drag 0 0 10 10 0", "\"0\" is outside 1 ... 10000"},
        {"drag 0 0 10 10 10001", "is outside 1 ... 10000"},
        {"press 460", "\"460\" is outside 0 ... 459"},
        {"press -1", "is outside 0 ... 459"},
        {"press", "expected press N"},
        {"key Escape", "unknown key \"Escape\""},
        {"keydown left", "unknown key \"left\""},
        {"keyup", "expected keyup K"},
        {"key Left Right", "expected key K"},
        {"type", "expected type TEXT"},
        {"type ", "expected type TEXT"},
        {"char 256", "\"256\" is outside 0 ... 255"},
        {"char a", "not a whole number"},
        {"answer maybe", "expected answer yes|no|cancel"},
        {"answer", "expected answer yes|no|cancel"},
        {"file", "expected file PATH or file cancel"},
        {"close now", "expected close"},
        {"font Arial", "expected font FAMILY PIXELS or font cancel"},
        {"font 12", "expected font FAMILY PIXELS or font cancel"},
        {"font Arial 0", "\"0\" is outside 1 ... 260"},
        {"font Arial big", "\"big\" is not a whole number"},
        {"resize 0 100", "\"0\" is outside 1 ... 4096"},
        {"resize 100 4097", "is outside 1 ... 4096"},
        {"resize 100", "expected resize W H"},
        {"paint now", "expected paint"},
        {"state 1", "expected state"},
        {"shot", "expected shot FILE"},
        {"dump   ", "expected dump FILE"},
        {"clip-in", "expected clip-in FILE"},
        {"clip-out  ", "expected clip-out FILE"},
        {"clip in block.bin", "unknown command \"clip\""},
        {"rect", "expected rect N"},
        {"rect 1e3", "not a whole number"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const std::string script = std::string("state\n# note\n\n") + c.line + "\nstate\n";
        const e2e::Replayed r = Replay(script);
        EXPECT_EQ(r.status, replay::kCannotRead);
        EXPECT_TRUE(r.err.starts_with("scenario.txt:4: ")) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        // The message quotes the line as it was written, trailing blanks included, since cases
        // such as "dump   " are searched for whole.
        EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// ---- the command line ---------------------------------------------------------------------

struct MainResult {
    // What one call of the program gives back: its exit status and the text of its two streams.
    int status;
    std::string out, err;
};
// The views point into the strings of `args`. It is taken by value and lives until the function
// returns, so they stay valid for the whole of `ReplayMain`.
MainResult Main(std::vector<std::string> args) {
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out;
    std::ostringstream err;
    const int status = replay::ReplayMain(views, out, err);
    return {status, out.str(), err.str()};
}

void WriteText(const std::filesystem::path &path, std::string_view text) {
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the program under test opens it. Binary mode keeps the line endings exactly as given.
    std::ofstream(path, std::ios::binary) << text;
}

TEST(ReplayMain, RunsTheScriptInAClientOfTheGivenSizeOrTheDefault) {
    ScratchDir dir;
    const std::string script = (dir / "size.txt").string();
    // Element 0 covers the whole client area, so its right and bottom edges tell the size the
    // window was given. The line holds the element's number, its left, top, right and bottom, then
    // its type and state.
    WriteText(script, "rect 0\n");
    const MainResult sized = Main({"--size", "1237x701", script});
    EXPECT_EQ(sized.status, 0) << sized.err;
    EXPECT_EQ(sized.out, "rect 0 0 0 1237 701 0 0\n");
    EXPECT_EQ(sized.err, "");
    const MainResult plain = Main({script});
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out, "rect 0 0 0 1600 1000 0 0\n");
}

TEST(ReplayMain, RefusesACommandLineItCannotReadWithStatusTwo) {
    ScratchDir dir;
    const std::string script = (dir / "s.txt").string();
    WriteText(script, "state\n");
    // An option takes the next argument as its value, so in the cases that end with `--state-dir`
    // and the script no script is left. Both numbers of a size must be there and lie in 1 ...
    // 4096, with nothing after them. An empty directory name, an unknown option, the `=` form and
    // a second script are refused too.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--size"},
        {"--size", "800x600"},
        {"--size", "800", script},
        {"--size", "800x", script},
        {"--size", "x600", script},
        {"--size", "0x600", script},
        {"--size", "800x4097", script},
        {"--size", "800x600x2", script},
        {"--size=800x600", script},
        {"--verbose", script},
        {"--state-dir", script},
        {"--state-dir", "", script},
        {"--size", "800x600", "--state-dir", script},
        {script, script},
    };
    for (const std::vector<std::string> &args : cases) {
        // The arguments are joined only to label a failure; the case without arguments shows an
        // empty label.
        std::string shown;
        for (const std::string &a : args)
            shown += a + " ";
        SCOPED_TRACE(shown);
        const MainResult r = Main(args);
        EXPECT_EQ(r.status, replay::kCannotRead);
        EXPECT_NE(r.err.find("usage: orvex-replay [--size WIDTHxHEIGHT] [--state-dir DIR] SCRIPT"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST(ReplayMain, AScriptThatCannotBeReadIsNamedWithStatusOne) {
    ScratchDir dir;
    // A directory is tried beside a missing file because some systems let a directory be opened
    // and fail only when it is read. Either way the status is `kCannotRun`; `kCannotRead` is kept
    // for a command line or script whose text is wrong.
    for (const std::string &path : {(dir / "missing.txt").string(), dir.path().string()}) {
        const MainResult r = Main({path});
        EXPECT_EQ(r.status, replay::kCannotRun) << path;
        EXPECT_NE(r.err.find("cannot read \"" + path + "\""), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST(ReplayMain, ABadLineIsNamedByTheScriptsPathAndNumber) {
    ScratchDir dir;
    const std::string script = (dir / "bad.txt").string();
    WriteText(script, "state\nmove 1\n");
    const MainResult r = Main({script});
    EXPECT_EQ(r.status, replay::kCannotRead);
    // The whole message is compared here: the path as given on the command line, the line number,
    // the reason, and the line itself.
    EXPECT_EQ(r.err, script + ":2: expected move X Y: move 1\n");
    EXPECT_EQ(r.out, "");
}

TEST(ReplayMain, AFileThatCannotBeWrittenStopsTheScriptWithStatusOne) {
    ScratchDir dir;
    const std::string script = (dir / "s.txt").string();
    // The parent directory does not exist and the harness does not make it, so the write must
    // fail.
    const std::string target = (dir / "no such dir" / "a.bmp").string();
    WriteText(script, "rect 0\nshot " + target + "\nrect 0\n");
    const MainResult r = Main({script});
    EXPECT_EQ(r.status, replay::kCannotRun);
    EXPECT_EQ(r.err, script + ":2: cannot write \"" + target + "\"\n");
    // One `rect` line and not two: the commands before the failing one have run and their output
    // stays, and nothing after it runs. A line that cannot be read differs, for it is found before
    // any output.
    EXPECT_EQ(r.out, "rect 0 0 0 1600 1000 0 0\n");
}

// ---- what the user would see or hear, as it happens ----------------------------------------

class Harness : public ::testing::Test {
  protected:
    // Plays a script that must run to its end and returns only what it added to `out`. The
    // position is noted first because the stream keeps the output of the whole test, so a test may
    // call this several times and look at each part alone.
    std::string Run(std::string_view script) {
        const std::streampos before = out.tellp();
        std::ostringstream err;
        EXPECT_EQ(session.Play(script, "t", err), 0) << err.str();
        return out.str().substr(static_cast<size_t>(before));
    }
    // The order of these two members matters: the session is handed the stream when it is built,
    // so `out` must be constructed before it and destroyed after it.
    std::ostringstream out;
    Session session{replay::kDefaultWidth, replay::kDefaultHeight, out};
};

TEST_F(Harness, MessageBoxesAreWrittenInUtf8WithOneLineAndTheAnswerOfAQuestion) {
    ReplayPlatform &host = session.host();
    EXPECT_EQ(host.ShowMessage(cp("Seçili nesne yok!"), cp("orv - uyarı"), MessageButtons::Ok),
              kAnswerOk);
    // A question nobody queued an answer for is answered Yes.
    EXPECT_EQ(host.ShowMessage("a\r\nb\rc\nd", "cap", MessageButtons::YesNo), kAnswerYes);
    // A text ends at its first zero byte, as the window shows it.
    host.ShowMessage(std::string_view("shown\0hidden", 12), "z", MessageButtons::Ok);
    // A box gives one line: caption, text, and for a question the answer. CRLF, a lone CR and a
    // lone LF each become the two characters `\n`, so a text of several lines cannot be mistaken
    // for several events.
    EXPECT_EQ(out.str(), "message orv - uyarı | Seçili nesne yok!\n"
                         "message cap | a\\nb\\nc\\nd | yes\n"
                         "message z | shown\n");
    // The platform's own log keeps them too.
    EXPECT_EQ(host.Messages().size(), 3u);
}

TEST_F(Harness, QueuedAnswersGoToTheQuestionsInOrderAndOkBoxesTakeNone) {
    // Three answers are queued for four questions. The OK box between q1 and q2 must not use up
    // the "yes", or q2 would get "no"; q4 finds the queue empty and gets the default, yes.
    Run("answer no\nanswer yes\nanswer no\n");
    ReplayPlatform &host = session.host();
    EXPECT_EQ(host.ShowMessage("q1", "c", MessageButtons::YesNo), kAnswerNo);
    EXPECT_EQ(host.ShowMessage("note", "c", MessageButtons::Ok), kAnswerOk);
    EXPECT_EQ(host.ShowMessage("q2", "c", MessageButtons::YesNo), kAnswerYes);
    EXPECT_EQ(host.ShowMessage("q3", "c", MessageButtons::YesNo), kAnswerNo);
    EXPECT_EQ(host.ShowMessage("q4", "c", MessageButtons::YesNo), kAnswerYes);
    EXPECT_EQ(out.str(), "message c | q1 | no\n"
                         "message c | note\n"
                         "message c | q2 | yes\n"
                         "message c | q3 | no\n"
                         "message c | q4 | yes\n");
}

TEST_F(Harness, FileChoosersTakeTheQueuedFilesThenCancelAndAreWritten) {
    // Files and answers wait in separate queues: the "cancel" queued last is still there for the
    // first question after three file choosers have run. The queued `file cancel` and the empty
    // queue both give no file, so an unexpected chooser is cancelled.
    Run("file a.orvx\nfile cancel\nanswer cancel\n");
    ReplayPlatform &host = session.host();
    const FileType types[] = {{"Orvex", "*.orvx"}};
    EXPECT_EQ(host.ChooseFile(FileChooserMode::Open, "t", types, ""), "a.orvx");
    EXPECT_EQ(host.ChooseFile(FileChooserMode::Save, "t", types, ""), std::nullopt);
    EXPECT_EQ(host.ChooseFile(FileChooserMode::Save, "t", types, ""), std::nullopt);
    EXPECT_EQ(host.ShowMessage("q", "c", MessageButtons::YesNoCancel), kAnswerCancel);
    EXPECT_EQ(host.ShowMessage("q", "c", MessageButtons::YesNoCancel), kAnswerYes);
    host.Quit();
    // A second request to quit writes no second line.
    host.Quit();
    EXPECT_EQ(out.str(), "file-dialog open\nfile-dialog save\nfile-dialog save\n"
                         "message c | q | cancel\nmessage c | q | yes\nquit\n");
}

TEST_F(Harness, TheFontChooserTakesTheQueuedAnswersThenTheHeadlessFont) {
    // Two answers for three calls: a font, a cancel, and then an empty queue. Unlike a file
    // chooser, the font chooser does not cancel when nothing is queued but returns the headless
    // platform's own font.
    Run("font DejaVu Sans 20\nfont cancel\n");
    ReplayPlatform &host = session.host();
    const std::optional<FontId> first = host.ChooseFont();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(host.fonts.at(*first), (FontSpec{"DejaVu Sans", 20}));
    EXPECT_FALSE(host.ChooseFont().has_value());
    const std::optional<FontId> unqueued = host.ChooseFont();
    ASSERT_TRUE(unqueued.has_value());
    EXPECT_EQ(host.fonts.at(*unqueued),
              (FontSpec{std::string(replay::kHeadlessFace), kHeadlessFontHeight}));
    EXPECT_EQ(host.Metrics(*unqueued), kHeadlessInterfaceMetrics);
    EXPECT_EQ(out.str(), "font-dialog\nfont-dialog\nfont-dialog\n");
}

TEST_F(Harness, BeepsAndTitleChangesAreWrittenWhenTheyHappen) {
    ReplayPlatform &host = session.host();
    host.Beep();
    // Setting the same title again must write nothing, which is why the expected output has a
    // single title line.
    host.SetTitle("Orvex"); // the title it already has
    host.SetTitle(cp("Adsız - Orvex"));
    host.Beep();
    EXPECT_EQ(out.str(), "beep\ntitle Adsız - Orvex\nbeep\n");
    EXPECT_EQ(host.BeepCount(), 2);
}

TEST_F(Harness, EventsAreWrittenInOrderWithTheCommandsOutput) {
    // Element 20 switches the language and with it the title of an unsaved design. The `rect`
    // between the two presses must appear between the two title lines, which shows that events and
    // command output share one stream in the order they happen. The "3 1" at the end is the
    // element's type and state.
    const std::string written = Run("press 20\nrect 20\npress 20\n");
    const ElementRect r = ar[20];
    EXPECT_EQ(written, "title Adsız - Orvex\nrect 20 " + std::to_string(r.left) + " " +
                           std::to_string(r.top) + " " + std::to_string(r.right) + " " +
                           std::to_string(r.bottom) + " 3 1\ntitle Unsaved - Orvex\n");
}

// ---- the events a command delivers ------------------------------------------------------------

TEST_F(Harness, TheWindowStartsCreatedSizedAndPaintedWithTheStartTitle) {
    // Building the session already created, sized and painted the window, yet nothing was written:
    // the start title is not reported as a change.
    EXPECT_EQ(out.str(), "");
    const ReplayPlatform &host = session.host();
    EXPECT_EQ(host.title, "Orvex");
    EXPECT_GT(host.presentCount, 0);
    EXPECT_EQ(host.lastPicture.Width(), replay::kDefaultWidth);
    EXPECT_EQ(host.lastPicture.Height(), replay::kDefaultHeight);
    EXPECT_EQ(ar[0], (PixelRect{0, 0, replay::kDefaultWidth, replay::kDefaultHeight}));
}

TEST_F(Harness, PressClicksTheIntegerCentreOfTheElement) {
    // The rectangle is copied before the press, so the expected centre comes from the layout the
    // press was aimed at.
    const ElementRect r = ar[20];
    Run("press 20\n");
    EXPECT_EQ(mx, (r.left + r.right) / 2);
    EXPECT_EQ(my, (r.top + r.bottom) / 2);
    EXPECT_EQ(lang, kTurkish);
}

// A press reaches only what a person could press there now: a button the state rules hide, a
// menu under an open dialog, or a dialog's button while it is closed stops the script at that
// line with status 2, and nothing is clicked.
TEST(ReplayPress, AnElementThatCanTakeNoPressStopsTheScriptNamingTheLine) {
    struct Case {
        const char *script;
        const char *reason;
    };
    // Each script has a good first line and fails at its second. These lines are well formed, so
    // the refusal can come only while the script runs, when the state of the window is known.
    const Case cases[] = {
        // Shifting is hidden while its submenu is closed.
        {"state\npress 127\n", "element 127 can take no press now (hidden)"},
        // With the preset list open, presses go to the list.
        {"press 65\npress 20\n", "element 20 can take no press now (dialog 65 is open)"},
        // A dialog's button while the dialog is closed.
        {"state\npress 393\n", "element 393 can take no press now (hidden)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script);
        std::ostringstream out, err;
        Session session(replay::kDefaultWidth, replay::kDefaultHeight, out);
        // Together the active command and the language show that no click got through: a click on
        // element 20 would have changed the language to Turkish.
        const int32_t before = af;
        EXPECT_EQ(session.Play(c.script, "scenario.txt", err), replay::kCannotRead);
        EXPECT_EQ(err.str(), std::string("scenario.txt:2: ") + c.reason + "\n");
        EXPECT_EQ(af, before);
        EXPECT_EQ(lang, kEnglish);
    }
}

TEST(ReplayPress, ElementsOfTheOpenDialogAndOfOpenSubmenusTakePresses) {
    std::ostringstream out, err;
    Session session(replay::kDefaultWidth, replay::kDefaultHeight, out);
    // The preset list's Front item, then Shifting once its submenu is open.
    EXPECT_EQ(session.Play("press 65\npress 69\npress 125\npress 128\n", "s", err),
              replay::kRanToEnd)
        << err.str();
    // The last two checks show that the presses arrived and did not merely go unrefused: 69 set
    // the view and 128 the command.
    EXPECT_EQ(cv, kViewFront);
    EXPECT_EQ(af, kCmdRotation);
}

// A failed self-check of the records stops the program naming the script line it ran.
TEST(ReplaySelfCheck, ABrokenRecordIsReportedWithTheScriptLine) {
    const auto breakAndPaint = [] {
        std::ostringstream out, err;
        Session session(replay::kDefaultWidth, replay::kDefaultHeight, out);
        session.Play("press 135\nclick 600 400\nclick 700 400\n", "s", err);
        // The first record, a dot, gets a group link that names no record.
        WriteAt<uint32_t>(pf + 7, 1);
        session.Play("paint\n", "s", err);
    };
    EXPECT_DEATH(breakAndPaint(), "self-check failed: script line 1: ");
}

TEST_F(Harness, DragMovesInEvenStepsEndingAtItsEnd) {
    struct Case {
        const char *line;
        int32_t prevX, prevY, x, y;
    };
    // The point before the last shows how the steps are spaced. Four steps from (100, 100) to
    // (200, 300) are 25 and 50 pixels each, so the third ends at (175, 250). Two thirds of the way
    // from (0, 10) to (10, 0) is (6.67, 3.33), rounded to the nearest pixel as (7, 3). With a
    // single step the point before the end is the start.
    const Case cases[] = {
        {"drag 100 100 200 300 4", 175, 250, 200, 300},
        {"drag 0 10 10 0 3", 7, 3, 10, 0},
        {"drag 50 60 40 90 1", 50, 60, 40, 90},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        Run(c.line);
        EXPECT_EQ(mprevx, c.prevX);
        EXPECT_EQ(mprevy, c.prevY);
        EXPECT_EQ(mx, c.x);
        EXPECT_EQ(my, c.y);
        EXPECT_EQ(session.host().pointer, (PixelPoint{c.x, c.y}));
    }
}

TEST_F(Harness, AKeyThatMovesThePointerIsFollowedByTheMoveTheDesktopReports) {
    // Each arrow key shifts the pointer by one pixel: (400, 300) goes to (400, 301) and then to
    // (401, 301). `mx` and `my` follow only if the move is delivered to the window as well.
    Run("move 400 300\nkey Down\nkey Right\n");
    EXPECT_EQ(mx, 401);
    EXPECT_EQ(my, 301);
    // Off the client area the window hears of no move.
    Run("move 0 0\nkey Left\n");
    EXPECT_EQ(session.host().pointer, (PixelPoint{-1, 0}));
    EXPECT_EQ(mx, 0);
}

// Enter and Backspace type their control characters as they go down, as the window delivers
// them: Backspace takes back a digit typed into the coordinate entry.
TEST_F(Harness, EnterAndBackspaceAlsoTypeTheirCharacters) {
    // Three digits and one Backspace leave two, and the entry's text is then the ">" sign and
    // "12".
    Run("press 135\npress 274\ntype 123\nkey Backspace\n");
    EXPECT_EQ(inputN[0], 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(inputch), 3), ">12");
    // Only the key going down types its character. If the release typed it too, the count would
    // fall from 2 to 0 instead of 1.
    Run("keydown Backspace\nkeyup Backspace\n");
    EXPECT_EQ(inputN[0], 1);
}

TEST_F(Harness, ResizeSizesTheClientAndPaints) {
    // The counts are only required to grow, so the window may paint more than once for a command.
    const int32_t presents = session.host().presentCount;
    Run("resize 1200 800\n");
    EXPECT_EQ(session.host().clientRect, (PixelRect{0, 0, 1200, 800}));
    EXPECT_EQ(ar[0], (PixelRect{0, 0, 1200, 800}));
    const int32_t resized = session.host().presentCount;
    EXPECT_GT(resized, presents);
    Run("paint\n");
    EXPECT_GT(session.host().presentCount, resized);
}

// ---- state and rect -----------------------------------------------------------------------

TEST_F(Harness, StateWritesEveryNameInOrderWithTheValuesOfANewWindow) {
    const std::vector<std::string> lines = Lines(Run("state\n"));
    // The lists are compared whole, so a name added, dropped or moved fails the test. The values
    // that depend on the layout of the drawing area are taken from the program's variables; all
    // others are fixed.
    const std::vector<std::string> expected = {
        "af=0",
        "afg=0",
        "adm=0",
        "acm=0",
        "acsm=0",
        "odfm=0",
        "lcst=0",
        "nso=0",
        "undoable=0",
        "lang=1",
        "changed=0",
        "hlpscr=0",
        "hpg=0",
        "hsc=0",
        "drag=0",
        "mx=0",
        "my=0",
        "mmpsd=10",
        "prsp=0",
        "axises=1",
        "grid=1",
        "cv=-1",
        "voxd=" + std::to_string(voxd),
        "voyd=" + std::to_string(voyd),
        "voxm=" + std::to_string(voxm),
        "voym=" + std::to_string(voym),
        "mint=" + std::to_string(mint),
        "maxt=" + std::to_string(maxt),
        "minu=" + std::to_string(minu),
        "maxu=" + std::to_string(maxu),
        "xt=1",
        "yt=0",
        "zt=0",
        "xu=0",
        "yu=1",
        "zu=0",
        "xv=0",
        "yv=0",
        "zv=1",
        "xs=0",
        "ys=0",
        "zs=0",
        "used=179",
        "title=Orvex",
        "cursor=arrow",
    };
    EXPECT_EQ(lines, expected);
    // The drawing area is laid out: its centre is where the view's centre is.
    EXPECT_GT(voxd, 0);
    EXPECT_GT(voyd, 0);
}

TEST_F(Harness, StateFollowsThePointerTheLanguageAndTheView) {
    const ElementRect area = ar[kDrawingArea];
    const int32_t x = (area.left + area.right) / 2;
    const int32_t y = (area.top + area.bottom) / 2;
    // The pointer is moved back after the press because pressing element 20 leaves it on that
    // button. Without the second move `mx`, `my` and the cursor would be those of the button, not
    // of the drawing area.
    std::string written =
        Run("move " + std::to_string(x) + " " + std::to_string(y) + "\npress 20\nmove " +
            std::to_string(x) + " " + std::to_string(y) + "\nstate\n");
    EXPECT_EQ(StateValue(written, "mx"), std::to_string(x));
    EXPECT_EQ(StateValue(written, "my"), std::to_string(y));
    EXPECT_EQ(StateValue(written, "lang"), "2");
    EXPECT_EQ(StateValue(written, "title"), "Adsız - Orvex");
    EXPECT_EQ(StateValue(written, "cursor"), "cross");
    // Real numbers are written in their shortest form that reads back the same.
    xt = 0.1;
    yt = -1.0 / 3.0;
    mmpsd = 0.2;
    written = Run("state\n");
    EXPECT_EQ(StateValue(written, "xt"), "0.1");
    // One third has no short decimal form, so the written text is read back and must give the very
    // same double. The values 0.1 and 0.2 are compared as text, which fails if needless digits are
    // written.
    EXPECT_EQ(std::stod(StateValue(written, "yt")), -1.0 / 3.0);
    EXPECT_EQ(StateValue(written, "mmpsd"), "0.2");
}

TEST_F(Harness, RectWritesTheElementsRectangleTypeAndState) {
    for (const int32_t i : {0, 1, 20, kDrawingArea, 449, 459}) {
        SCOPED_TRACE(i);
        const ElementRect r = ar[i];
        // `as` is shorter than `ar` and `at`: only the elements below `kElementStates` have a
        // state. The check keeps the test from reading past its end, and for the others the
        // command must write 0.
        const int32_t state = i < kElementStates ? as[i] : 0;
        EXPECT_EQ(Run("rect " + std::to_string(i) + "\n"),
                  "rect " + std::to_string(i) + " " + std::to_string(r.left) + " " +
                      std::to_string(r.top) + " " + std::to_string(r.right) + " " +
                      std::to_string(r.bottom) + " " + std::to_string(at[i]) + " " +
                      std::to_string(state) + "\n");
    }
    // This line is spelt out in full, so the format and one known rectangle are checked without
    // the program's own arrays.
    EXPECT_EQ(Run("rect 1\n"), "rect 1 0 0 1600 20 1 1\n");
}

// ---- shot ------------------------------------------------------------------------------------

TEST(Shot, EncodesBlueGreenRedBottomUpWithRowsPaddedToFourBytes) {
    // Rows of 1 to 5 pixels take 3, 6, 9, 12 and 15 bytes and need 1, 2, 3, 0 and 1 bytes of
    // padding, so every possible amount is met.
    for (const int32_t width : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(width);
        Bitmap b(width, 2);
        for (int32_t x = 0; x < width; ++x) {
            // The columns differ in blue in the upper row and in green in the lower, and no
            // channel is equal to another, so a mirrored row, swapped rows or swapped channels all
            // show up.
            b.SetPixel(x, 0, Rgb(10, 20, static_cast<uint32_t>(30 + x)));
            b.SetPixel(x, 1, Rgb(200, static_cast<uint32_t>(100 + x), 1));
        }
        const std::vector<uint8_t> bytes = replay::EncodeBmp(b);
        const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
        ASSERT_EQ(bytes.size(), 54 + 2 * rowBytes);
        // The first row of the file is the picture's bottom row, blue first.
        EXPECT_EQ(bytes[54], 1);
        EXPECT_EQ(bytes[55], 100);
        EXPECT_EQ(bytes[56], 200);
        EXPECT_EQ(bytes[54 + rowBytes], 30);
        EXPECT_EQ(bytes[54 + rowBytes + 1], 20);
        EXPECT_EQ(bytes[54 + rowBytes + 2], 10);
        const Bitmap back = DecodeBmp(bytes);
        EXPECT_EQ(back.Width(), width);
        EXPECT_EQ(back.Height(), 2);
        EXPECT_TRUE(SamePixels(back, b, {0, 0, width, 2}));
    }
}

TEST(Shot, WritesWhatTheWindowShowsAtTheClientSize) {
    ScratchDir dir;
    std::ostringstream out;
    // A width of 1237 gives rows of 3711 bytes, one short of a multiple of four, so this shot also
    // needs padded rows.
    Session session(1237, 701, out);
    const ElementRect area = ar[kDrawingArea];
    RunLine(session, "move " + std::to_string((area.left + area.right) / 2) + " " +
                         std::to_string((area.top + area.bottom) / 2));
    RunLine(session, "shot " + (dir / "a.bmp").string());
    const Bitmap shot = DecodeBmp(ReadBytes(dir / "a.bmp"));
    ASSERT_EQ(shot.Width(), 1237);
    ASSERT_EQ(shot.Height(), 701);
    EXPECT_TRUE(SamePixels(shot, session.host().lastPicture, {0, 0, 1237, 701}));
    // The drawing area has been drawn by the move: its ground is white.
    EXPECT_EQ(shot.GetPixel(area.left + 5, area.top + 5), Rgb(255, 255, 255));
}

TEST(Shot, AWindowResizedShowsThePictureAtTopLeftAndItsBackgroundBeyond) {
    ScratchDir dir;
    std::ostringstream out;
    // The layers keep the first size, 1000 x 700.
    Session session(1000, 700, out);
    RunLine(session, "resize 900 600");
    RunLine(session, "shot " + (dir / "small.bmp").string());
    const Bitmap small = DecodeBmp(ReadBytes(dir / "small.bmp"));
    EXPECT_EQ(small.Width(), 900);
    EXPECT_EQ(small.Height(), 600);
    EXPECT_TRUE(SamePixels(small, session.host().lastPicture, {0, 0, 900, 600}));

    RunLine(session, "resize 1700 1100");
    RunLine(session, "shot " + (dir / "big.bmp").string());
    const Bitmap big = DecodeBmp(ReadBytes(dir / "big.bmp"));
    ASSERT_EQ(big.Width(), 1700);
    ASSERT_EQ(big.Height(), 1100);
    EXPECT_TRUE(SamePixels(big, session.host().lastPicture, {0, 0, 1000, 700}));
    // A plain picture in the border colour to compare with. The two rectangles checked against it,
    // the strip to the right at full height and the strip below the first 1000 columns, together
    // cover everything outside the first size.
    const Bitmap background(1700, 1100, kHeadlessBorderColour);
    EXPECT_TRUE(SamePixels(big, background, {1000, 0, 1700, 1100}));
    EXPECT_TRUE(SamePixels(big, background, {0, 700, 1000, 1100}));
    // Inside the first size it is the picture: the drawing area's ground is not the background.
    EXPECT_FALSE(SamePixels(big, background, {0, 0, 1000, 700}));
}

// ---- dump ------------------------------------------------------------------------------------

TEST(Dump, WritesTheArenaFromItsBaseToItsEnd) {
    ScratchDir dir;
    std::ostringstream out;
    Session session(replay::kDefaultWidth, replay::kDefaultHeight, out);
    // Dumps to a file of the given name and reads it back. A failed ASSERT in `RunLine` leaves
    // only that function, so the reading still happens; a file that was not written comes back as
    // no bytes, and the size checks then fail.
    const auto Dump = [&](const std::string &file) {
        RunLine(session, "dump " + (dir / file).string());
        return ReadBytes(dir / file);
    };
    // A new drawing is its header alone: its length, then the untitled design's name.
    const std::vector<uint8_t> empty = Dump("empty.bin");
    // The size is asserted before the comparison because `memcmp` would otherwise read past the
    // end of a shorter dump.
    ASSERT_EQ(empty.size(), kHeaderSize);
    EXPECT_EQ(U32At(empty, 0), 178u);
    EXPECT_EQ(std::memcmp(empty.data(), ph, kHeaderSize), 0);
    // Records written at the end are in it, up to `pw` and no further.
    AppendRecord(1);
    AppendRecord(2);
    const std::vector<uint8_t> two = Dump("two.bin");
    ASSERT_EQ(two.size(), pw);
    EXPECT_GT(two.size(), kHeaderSize);
    EXPECT_EQ(std::memcmp(two.data(), ph, pw), 0);
    EXPECT_EQ(two[kHeaderSize], 1); // the first record's tag
}

// ---- the clipboard ---------------------------------------------------------------------------

// What the clipboard holds under the system's format, or nothing.
std::optional<std::vector<uint8_t>> Held(Session &session) {
    // No data under the format and an empty block are different results: the first is an empty
    // optional, the second an optional holding an empty vector. The tests below rely on telling
    // them apart.
    return session.host().GetClipboard(kClipboardFormat);
}

TEST(Clipboard, ClipInPutsTheFilesBytesOnTheClipboardUnderThePrivateFormat) {
    ScratchDir dir;
    std::ostringstream out;
    Session session(replay::kDefaultWidth, replay::kDefaultHeight, out);
    session.host().PutClipboard("other", std::vector<uint8_t>{9});
    // Zero bytes, a line feed, 0x1A and 0xFF are bytes that reading as text could cut short or
    // change; the block must arrive unaltered.
    const std::vector<uint8_t> bytes = {1, 0, 0xFF, '\n', 0, 0x1A, 7};
    std::ofstream(dir / "block.bin", std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    std::ofstream(dir / "empty.bin", std::ios::binary).close();

    RunLine(session, "clip-in " + (dir / "block.bin").string());
    EXPECT_EQ(Held(session), bytes);
    // Another format stays as it was; an empty file is an empty block.
    EXPECT_EQ(session.host().GetClipboard("other"), std::vector<uint8_t>{9});
    RunLine(session, "clip-in " + (dir / "empty.bin").string());
    EXPECT_EQ(Held(session), std::vector<uint8_t>{});
    EXPECT_EQ(out.str(), "");
}

TEST(Clipboard, ClipOutWritesWhatTheClipboardHoldsAndAnEmptyFileWhenItHoldsNone) {
    ScratchDir dir;
    std::ostringstream out;
    Session session(replay::kDefaultWidth, replay::kDefaultHeight, out);
    // Data under another format is not the system's.
    session.host().PutClipboard("other", std::vector<uint8_t>{9});
    // The file exists beforehand with other contents, so the command has to empty it and not just
    // leave it alone when there is nothing to write.
    std::ofstream(dir / "none.bin") << "old contents";
    RunLine(session, "clip-out " + (dir / "none.bin").string());
    // `ReadBytes` gives an empty vector for a missing file as well, so without this check a
    // deleted file would pass for an empty one.
    ASSERT_TRUE(std::filesystem::exists(dir / "none.bin"));
    EXPECT_EQ(ReadBytes(dir / "none.bin"), std::vector<uint8_t>{});

    const std::vector<uint8_t> bytes = {3, 0, 0, 0, 0xFE};
    session.host().PutClipboard(kClipboardFormat, bytes);
    RunLine(session, "clip-out " + (dir / "held.bin").string());
    EXPECT_EQ(ReadBytes(dir / "held.bin"), bytes);
    EXPECT_EQ(out.str(), "");
}

TEST(Clipboard, AFileThatCannotBeReadOrWrittenStopsTheScriptWithStatusOne) {
    ScratchDir dir;
    const std::string missing = (dir / "missing.bin").string();
    const std::string folder = dir.path().string();
    const std::string unwritable = (dir / "no such dir" / "block.bin").string();
    struct Case {
        std::string line, reason;
    };
    const Case cases[] = {
        {"clip-in " + missing, "cannot read \"" + missing + "\""},
        {"clip-in " + folder, "cannot read \"" + folder + "\""},
        {"clip-out " + unwritable, "cannot write \"" + unwritable + "\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        // Each case runs in a new window. The single `rect` line expected below shows that the
        // command before the failure ran and the one after it did not.
        const e2e::Replayed r = Replay("rect 0\n" + c.line + "\nrect 0\n");
        EXPECT_EQ(r.status, replay::kCannotRun);
        EXPECT_EQ(r.err, "scenario.txt:2: " + c.reason + "\n");
        EXPECT_EQ(r.out, "rect 0 0 0 1600 1000 0 0\n");
    }
}

TEST(Clipboard, AFailedClipInLeavesTheClipboardAsItWas) {
    ScratchDir dir;
    std::ostringstream out, err;
    Session session(replay::kDefaultWidth, replay::kDefaultHeight, out);
    session.host().PutClipboard(kClipboardFormat, std::vector<uint8_t>{5, 6});
    // `Play` is called directly because `RunLine` demands success. The old bytes must still be
    // held afterwards, so the clipboard may be replaced only once the file has been read.
    EXPECT_EQ(session.Play("clip-in " + (dir / "missing.bin").string() + "\n", "s", err),
              replay::kCannotRun);
    EXPECT_EQ(Held(session), (std::vector<uint8_t>{5, 6}));
}

} // namespace
} // namespace orvex
