// Saving and opening designs: the file is the container around the design as it lies in the
// arena, a design comes back byte for byte, a file that is not sound is refused naming the file
// and leaves the design as it was, and a save that fails keeps the old file.

#include <sys/resource.h>
#include <zlib.h>

#include <csignal>
#include <cstring>
#include <functional>

#include <gmock/gmock.h>

#include "document_fixture.h"
#include "platform/cp1254.h"
#include "state/frame.h"
#include "store/records.h"

namespace orvex {
namespace {

namespace fs = std::filesystem;

using testing::DocumentTest;
using testing::FilesIn;
using ::testing::HasSubstr;
using testing::ReadBytes;
using testing::WriteBytes;

// The offsets passed in may be unaligned, so the four bytes are copied out with memcpy. They are
// read in the machine's own byte order and without a bounds check, so at + 4 must not pass the end
// of b.
uint32_t U32(const std::vector<uint8_t> &b, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
void PutU32(std::vector<uint8_t> &b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

// The checksum made right again after a change of the design's bytes.
void Reseal(std::vector<uint8_t> &file) {
    // The checksum covers only what follows the container. A case that changes the container's
    // fields at 8 or 12 needs no reseal, but one that changes the header or records does, or the
    // refusal could be about the checksum and not the fault under test.
    PutU32(file, 16,
           static_cast<uint32_t>(crc32(0L, file.data() + kContainerSize,
                                       static_cast<uInt>(file.size() - kContainerSize))));
}

using DesignFile = DocumentTest;

TEST_F(DesignFile, SaveThenOpenGivesBackTheDesignOfEveryRecordTypeByteForByte) {
    MakeEveryRecord();
    ASSERT_EQ(CheckInvariants(), "");
    // Without a record of each type the byte comparison below would pass while saying nothing of
    // the type left out.
    for (uint8_t tag = kTagDot; tag <= kTagText; ++tag)
        ASSERT_FALSE(RecordsOf(tag).empty()) << "no record of tag " << int{tag};
    const std::vector<uint8_t> design = fuzzing::ArenaDesign();
    const ViewFrame view = CurrentViewFrame();

    SaveAs(PathOf("every record"));
    EXPECT_TRUE(host.Messages().empty()) << LastMessage();
    // The suffix is added to a name chosen without it.
    EXPECT_EQ(designPath, PathOf("every record.orvx"));
    EXPECT_EQ(host.title, "every record.orvx - Orvex");
    EXPECT_EQ(changed, 0);

    // The save has just set changed to 0, so no answer is queued for a question about unsaved
    // work. Emptying the design first means that what is compared after Open can only have come
    // from the file.
    File(kFileNew);
    EXPECT_EQ(pw, pf);
    EXPECT_EQ(host.title, "Unsaved - Orvex");
    EXPECT_EQ(hf, 0);

    Open(PathOf("every record.orvx"));
    EXPECT_TRUE(host.Messages().empty()) << LastMessage();
    EXPECT_EQ(fuzzing::ArenaDesign(), design);
    // The design opens in the view saved with it, with nothing to undo.
    EXPECT_EQ(CurrentViewFrame().t.y, view.t.y);
    EXPECT_EQ(CurrentViewFrame().origin.x, view.origin.x);
    EXPECT_EQ(mmpsd, 5);
    EXPECT_EQ(cv, kViewRandom);
    EXPECT_EQ(undoable, 0);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(host.title, "every record.orvx - Orvex");
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(DesignFile, TheFileIsTheHeaderAndTheRecordsInAContainerWithTheirChecksum) {
    MakeEveryRecord();
    const std::vector<uint8_t> file = EncodeDesign();
    // The design runs from mem up to pw, so pw serves as its length here, in the field at 12 and
    // in the checksum.
    ASSERT_EQ(file.size(), kContainerSize + pw);
    EXPECT_TRUE(std::equal(std::begin(kDesignMagic), std::end(kDesignMagic), file.begin()));
    EXPECT_EQ(U32(file, 8), kDesignFormat);
    EXPECT_EQ(U32(file, 12), pw);
    EXPECT_EQ(U32(file, 16), crc32(0L, mem, pw));
    // The bytes match the arena exactly: links between records are offsets, so nothing is
    // rewritten on the way to the file.
    EXPECT_EQ(std::memcmp(file.data() + kContainerSize, mem, pw), 0);
    // An empty design is its header alone.
    host.QueueAnswer(kAnswerNo);
    File(kFileNew);
    EXPECT_EQ(EncodeDesign().size(), kContainerSize + kHeaderSize);
    EXPECT_EQ(CheckInvariants(), "");
}

// A file broken one way, and what the message says of it.
struct Broken {
    // Shown by SCOPED_TRACE when a case fails.
    const char *what;
    // Changes a fresh copy of the sound file in place, so no case sees the damage of the one
    // before.
    std::function<void(std::vector<uint8_t> &)> breakIt;
    // A part of the refusal's text, enough to tell which check refused the file.
    const char *says;
};

// Offsets in the saved design of every record type: its records from their place in the file.
uint32_t FirstOf(const std::vector<uint8_t> &file, uint8_t tag) {
    // Records lie end to end from pf, so the walk steps from one to the next by size until it
    // reaches the design's length, read from the container at 12.
    uint32_t off = pf;
    while (off < U32(file, 12)) {
        const uint8_t t = file[kContainerSize + off];
        if (t == tag)
            return off;
        off += RecordSize(off); // the arena holds the same design while the cases are made
    }
    // Offset 0 lies in the header, where no record can be, so it can stand for a type that was not
    // found.
    return 0;
}

TEST_F(DesignFile, AFileThatIsNotSoundIsRefusedNamingItAndTheDesignStaysAsItWas) {
    MakeEveryRecord();
    const std::vector<uint8_t> sound = EncodeDesign();
    // These offsets must be taken before the New further down, because FirstOf gets its record
    // sizes from the arena and not from the file.
    const uint32_t line = FirstOf(sound, kTagLinecurve);
    const uint32_t dot = FirstOf(sound, kTagDot);
    const uint32_t text = FirstOf(sound, kTagText);
    const uint32_t surface = FirstOf(sound, kTagSurface);
    ASSERT_TRUE(line != 0 && dot != 0 && text != 0 && surface != 0);
    // Turns an offset in the design into a position in the file, which has the container in front.
    // Values stored as links stay design offsets and do not go through it.
    const auto At = [](uint32_t off) { return kContainerSize + off; };
    // The lambdas capture the offsets by reference and run in the loop below, while these locals
    // are still alive. The flipped bit is left without a Reseal on purpose, since the checksum is
    // what must catch it.
    const Broken cases[] = {
        {"an empty file", [](auto &f) { f.clear(); }, "not an Orvex design"},
        {"another kind of file", [](auto &f) { f[1] = 'P'; }, "not an Orvex design"},
        {"cut inside the container", [](auto &f) { f.resize(12); }, "cut short"},
        {"cut inside the records", [](auto &f) { f.resize(f.size() - 1); }, "cut short"},
        {"bytes after the design", [](auto &f) { f.push_back(0); }, "goes on past the end"},
        {"a later format", [](auto &f) { PutU32(f, 8, 2); }, "format 2"},
        {"a design said to be larger than the arena",
         [](auto &f) { PutU32(f, 12, kShiftLimit + 1); }, "larger than the memory for designs"},
        {"a file larger than any design", [](auto &f) { f.resize(kLargestDesignFile + 1); },
         "larger than the memory for designs"},
        {"a flipped bit", [&](auto &f) { f[At(line) + 30] ^= 0x10; }, "checksum does not match"},
        {"a header that does not start as one",
         [](auto &f) {
             f[kContainerSize] = 7;
             Reseal(f);
         },
         "header is not sound"},
        {"a saved view that is not a view",
         [](auto &f) {
             // Byte 7 is the top byte of a little-endian double. With 0x7F there the exponent
             // field is at least 0x7F0, which gives 2^1009 or more, or a value that is not finite.
             f[kContainerSize + header::kViewFrame + 7] = 0x7F; // xt becomes huge
             Reseal(f);
         },
         "header is not sound"},
        {"a saved scale the system does not have",
         [](auto &f) {
             // 3 is finite and positive, so a check for a plausible number alone would let it
             // through.
             const double odd = 3;
             std::memcpy(f.data() + kContainerSize + header::kScale, &odd, 8);
             Reseal(f);
         },
         "header is not sound"},
        {"a link to offset 0",
         [&](auto &f) {
             PutU32(f, At(line + Linecurve::kEndA), 0);
             Reseal(f);
         },
         "records are not sound: record at"},
        {"a list entry outside the records",
         [&](auto &f) {
             PutU32(f, At(surface + Surface::kMargins), 799999);
             Reseal(f);
         },
         "records are not sound: record at"},
        {"a link into the middle of a record",
         [&](auto &f) {
             // dot + 1 is within the records but no record starts there, so a range check on links
             // is not enough to refuse it.
             PutU32(f, At(line + Linecurve::kEndB), dot + 1);
             Reseal(f);
         },
         "records are not sound: record at"},
        {"a self offset off its place",
         [&](auto &f) {
             PutU32(f, At(dot + Record::kSelf), dot + 4);
             Reseal(f);
         },
         "is not the record's place"},
        {"a list count running past the end",
         [&](auto &f) {
             // The largest signed 32-bit value is still positive, so it has to be caught by the
             // space left and not by a test for negative counts.
             PutU32(f, At(text + Text::kN), 0x7FFFFFFF);
             Reseal(f);
         },
         "runs past the end"},
        {"a negative list count",
         [&](auto &f) {
             // As a signed byte 0x80 is -128.
             f[At(dot + Dot::kN)] = 0x80;
             Reseal(f);
         },
         "negative list count"},
        {"a coordinate that is no number",
         [&](auto &f) {
             const double nan = std::nan("");
             std::memcpy(f.data() + At(dot + Dot::kX), &nan, 8);
             Reseal(f);
         },
         "x is not a finite number"},
        {"a byte that is no record",
         [&](auto &f) {
             // A record's first byte is its tag, the one FirstOf reads.
             f[At(text)] = 9;
             Reseal(f);
         },
         "unknown tag"},
    };

    // The design in the window when each is opened: another one, with a file of its own.
    host.QueueAnswer(kAnswerNo);
    // The answer queued above lets the unsaved records go. From here on the arena no longer
    // matches the sound file.
    File(kFileNew);
    EnterTwoLines();
    host.ClearLog();
    // Saving sets changed to 0, so each Open below goes ahead without a question and the refusal
    // is the single message.
    SaveAs(PathOf("kept.orvx"));
    ASSERT_TRUE(host.Messages().empty()) << LastMessage();
    // The whole arena is kept, not just the part up to pw, so that a refused file leaving bytes
    // past the end of the design is noticed too.
    const std::vector<uint8_t> kept(mem, mem + kArenaSize);
    const uint32_t keptPw = pw;
    for (const Broken &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> file = sound;
        c.breakIt(file);
        WriteBytes(dir / "broken.orvx", file);
        host.ClearLog();
        Open(PathOf("broken.orvx"));
        ASSERT_EQ(host.Messages().size(), 1u);
        const HeadlessEvent m = host.Messages()[0];
        EXPECT_THAT(m.text,
                    HasSubstr("The design \"" + PathOf("broken.orvx") + "\" cannot be opened: "));
        EXPECT_THAT(m.text, HasSubstr(c.says));
        EXPECT_EQ(m.caption, "Orvex - error");
        EXPECT_EQ(pw, keptPw);
        EXPECT_EQ(std::memcmp(mem, kept.data(), kArenaSize), 0) << "the design changed";
        EXPECT_EQ(designPath, PathOf("kept.orvx"));
        EXPECT_EQ(host.title, "kept.orvx - Orvex");
        EXPECT_EQ(CheckInvariants(), "");
    }
}

TEST_F(DesignFile, AFileThatCannotBeReadIsRefusedInTheInterfaceLanguage) {
    EnterTwoLines();
    const std::vector<uint8_t> before(mem, mem + pw);
    Press(kCmdLanguage);
    // A named pipe is no file to read either, and opening it does not wait for a writer.
    ASSERT_EQ(mkfifo(PathOf("pipe.orvx").c_str(), 0600), 0);
    for (const std::string &path : {PathOf("missing.orvx"), dir.string(), PathOf("pipe.orvx")}) {
        SCOPED_TRACE(path);
        host.ClearLog();
        host.QueueAnswer(kAnswerNo); // the unsaved lines are let go
        Open(path);
        // The first message is the question about the unsaved lines, the second the refusal. A
        // refused open leaves the lines unsaved, so the question returns for each path and needs
        // its own answer.
        ASSERT_EQ(host.Messages().size(), 2u);
        EXPECT_THAT(host.Messages()[1].text,
                    HasSubstr("\"" + path + cp("\" tasarımı açılamadı: dosya okunamıyor")));
        EXPECT_EQ(host.Messages()[1].caption, cp("Orvex - hata"));
        EXPECT_EQ(std::vector<uint8_t>(mem, mem + pw), before);
    }
    EXPECT_EQ(CheckInvariants(), "");
}

// A file may be written only up to a size, as a full disk allows.
class FileSizeLimit {
  public:
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails with an error instead, as on a full disk. Only the soft limit is
    // lowered, so it can be raised again later. It holds for the whole process, so keep the
    // object's scope small.
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &before_);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back first, so that no write can meet it once the signal has its default
    // action again.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, SIG_DFL);
    }
    // A copy would restore the limit a second time, perhaps while another object still needs it.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

  private:
    rlimit before_{};
};

TEST_F(DesignFile, ASaveThatRunsOutOfRoomKeepsTheOldFileAndSaysSo) {
    EnterTwoLines();
    SaveAs(PathOf("plan.orvx"));
    ASSERT_TRUE(host.Messages().empty()) << LastMessage();
    const std::vector<uint8_t> old = ReadBytes(dir / "plan.orvx");
    MakeEveryRecord();
    ASSERT_EQ(changed, 1);
    {
        // The old file would fit within this limit, but the design of every record type must be
        // larger than it for the save to fail partway.
        const FileSizeLimit full(old.size() + 100);
        File(kFileSave);
    }
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_THAT(LastMessage(), HasSubstr("could not be saved to \"" + PathOf("plan.orvx") + "\""));
    EXPECT_THAT(LastMessage(), HasSubstr("left as it was"));
    EXPECT_EQ(ReadBytes(dir / "plan.orvx"), old);
    // Nothing is left beside it, and the design still has its changes.
    EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"plan.orvx"});
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(DesignFile, ASaveIntoADirectoryThatCannotBeWrittenKeepsTheOldFile) {
    // Permission bits do not hold the superuser back, so the save would succeed and the test would
    // fail.
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into any directory";
    EnterTwoLines();
    SaveAs(PathOf("plan.orvx"));
    const std::vector<uint8_t> old = ReadBytes(dir / "plan.orvx");
    // Two more lines, 100 pixels lower, make the design differ from the file, so an overwritten
    // file would show.
    EnterTwoLines(100);
    // Without write permission no entry can be created or renamed in the directory, though
    // plan.orvx itself stays writable. The save must therefore fail at putting a new file beside
    // the old one.
    fs::permissions(dir, fs::perms::owner_write, fs::perm_options::remove);
    File(kFileSave);
    fs::permissions(dir, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_THAT(LastMessage(), HasSubstr("could not be saved"));
    EXPECT_EQ(ReadBytes(dir / "plan.orvx"), old);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(DesignFile, SaveWithoutAFileAsksForOneAndSaveAsAlwaysDoes) {
    EnterTwoLines();
    host.QueueFileCancel();
    File(kFileSave);
    ASSERT_EQ(host.fileDialogs.size(), 1u);
    EXPECT_EQ(host.fileDialogs[0].kind, "save");
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(hf, 0);
    // The save button is Save.
    host.QueueFile(PathOf("a.orvx"));
    Press(kCmdSave);
    EXPECT_EQ(designPath, PathOf("a.orvx"));
    EXPECT_EQ(changed, 0);
    EnterTwoLines(100);
    Press(kCmdSave); // to its file, without asking
    // Still two: the cancelled dialog and the one that chose a.orvx.
    EXPECT_EQ(host.fileDialogs.size(), 2u);
    EXPECT_EQ(changed, 0);
    host.QueueFile(PathOf("b.orvx"));
    File(kFileSaveAs);
    ASSERT_EQ(host.fileDialogs.size(), 3u);
    EXPECT_EQ(host.fileDialogs[2].suggested, PathOf("a.orvx"));
    EXPECT_EQ(host.title, "b.orvx - Orvex");
    // The design did not change between the two saves, so equal bytes show that the file's name is
    // not part of what is written.
    EXPECT_EQ(ReadBytes(dir / "a.orvx"), ReadBytes(dir / "b.orvx"));
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(DesignFile, SavingWhileALineIsEnteredEndsTheChainAndSavesTheDesignAlone) {
    EnterTwoLines();
    // A new chain with its rubber band following the pointer.
    const ElementRect &area = ar[kDrawingArea];
    // EnterTwoLines draws at the middle height of the area, so this click near the top falls clear
    // of its lines.
    const int32_t x = (area.left + area.right) / 2, y = area.top + 100;
    // No line button is pressed first: line entry stays on after the chain is finished, so this
    // click begins a new one.
    window.OnLeftDown(x, y);
    window.OnLeftUp(x, y);
    window.OnPointerMove(x + 80, y + 40);
    // Without an open chain the checks after the save would prove nothing.
    ASSERT_NE(ppl, 0u);
    SaveAs(PathOf("chain.orvx"));
    EXPECT_EQ(ppl, 0u);
    EXPECT_EQ(af, 0);
    // The design after the chain has ended equals the file, so the chain was ended before the
    // bytes were written and not after.
    EXPECT_EQ(EncodeDesign(), ReadBytes(dir / "chain.orvx"));
    EXPECT_EQ(CheckInvariants(), "");
}

} // namespace
} // namespace orvex
