// What an export refuses, and orvex-export as a program: its exit status and messages.

#include "tests/exchange/exchange_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

#include "document/designer.h"
#include "document/document.h"
#include "platform/cp1254.h"
#include "state/modes.h"
#include "store/selection.h"

namespace orvex::testing {
namespace {

// Builds tiny designs through the fixture, exports them and compares the report's message and
// written flag, the files left on disk and, where a refusal must have no side effect, a byte copy
// of the arena taken before the call. The design is shared global state, so each snapshot comes
// after the test's own edits. The last test crosses a process boundary: it saves the design to a
// file and runs the tool on it, so only that file and the arguments reach the tool.
ExportOptions InScope(ExportScope scope) {
    ExportOptions options;
    options.scope = scope;
    return options;
}

// The design is empty in all three cases, so the third shows that an export of the selection
// reports the missing selection and not the empty design.
TEST_F(ExportTest, NothingToExportIsSaidAndLeavesTheDesignAsItWas) {
    struct Case {
        const char *name;
        ExportScope scope;
        ExportFormat format;
        const char *message;
    };
    const Case cases[] = {
        {"empty design", ExportScope::All, ExportFormat::Step, "There is nothing to export."},
        {"empty design, mesh", ExportScope::All, ExportFormat::Stl, "There is nothing to export."},
        {"nothing selected", ExportScope::Selection, ExportFormat::Gltf, "No object is selected."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The copy runs from mem to mem + pw, so a record left behind would show as a longer
        // vector even if the old bytes were untouched.
        const std::vector<uint8_t> before = ArenaBytes();
        const ExportReport report = ExportDesign(File("out"), c.format, InScope(c.scope));
        EXPECT_FALSE(report.written);
        EXPECT_EQ(report.message, c.message);
        EXPECT_EQ(ArenaBytes(), before);
        EXPECT_FALSE(std::filesystem::exists(File("out")));
    }
    // A surface the window does not draw, then one that is not selected.
    Handle hidden;
    hidden = FlatSquare(kSurfaceRegular);
    Surface{hidden}.SetDisp(0);
    // Taken after SetDisp, which edits the record itself, so the comparison sees only what the
    // export does.
    const std::vector<uint8_t> hiding = ArenaBytes();
    EXPECT_EQ(ExportDesign(File("h.step"), ExportFormat::Step, {}).message,
              "There is nothing to export.");
    EXPECT_EQ(ArenaBytes(), hiding);
    // Drawn again, so the refusal below can come only from the selection.
    Surface{hidden}.SetDisp(1);
    UnselectAll();
    const std::vector<uint8_t> before = ArenaBytes();
    const ExportReport none =
        ExportDesign(File("s.stl"), ExportFormat::Stl, InScope(ExportScope::Selection));
    EXPECT_EQ(none.message, "No object is selected.");
    EXPECT_EQ(ArenaBytes(), before);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(ExportTest, ALineAloneIsNoMeshAndTheMessagesFollowTheLanguage) {
    Handle a;
    a = NewEndDot({0, 0, 0});
    Handle b;
    b = NewEndDot({10, 0, 0});
    NewLineBetween(a, b);
    EXPECT_EQ(ExportDesign(File("l.obj"), ExportFormat::Obj, {}).message,
              "A mesh holds surfaces and writings only, and there are none to export.");
    // lang is a global that outlives this block. The checks up to its reset are EXPECT, which
    // carry on after a failure, so English is restored either way.
    lang = kTurkish;
    // The expected text passes through cp, so the comparison is with the converted bytes and not
    // with the literal as typed here.
    EXPECT_EQ(ExportDesign(File("l.obj"), ExportFormat::Obj, {}).message,
              cp("Bir ağ yalnızca yüzey ve yazı taşır; dışa aktarılacak yüzey ya da yazı yok."));
    lang = kEnglish;
    // The same design succeeds here: the refusal above belongs to the mesh format, not to the
    // line.
    EXPECT_TRUE(ExportDesign(File("l.step"), ExportFormat::Step, {}).written);
}

TEST_F(ExportTest, AFileThatCannotBeWrittenIsNamed) {
    FlatSquare(kSurfaceRegular);
    for (const ExportFormat format : {ExportFormat::Step, ExportFormat::Iges, ExportFormat::Stl,
                                      ExportFormat::Obj, ExportFormat::Gltf}) {
        // SetUp creates only the test's own directory, so missing/folder does not exist. The
        // suffix .x names no format; the format argument decides.
        const ExportReport report = ExportDesign(File("missing/folder/out.x"), format, {});
        EXPECT_FALSE(report.written);
        // Only the last part of the path appears in the message.
        EXPECT_EQ(report.message, "The file could not be written: out.x");
    }
}

TEST_F(ExportTest, ASurfaceShrunkToAPointIsNothingToWriteInAnyFormat) {
    // Size 0 puts all four corners on (5, 5, 5). The surface is still in the design, hence a
    // message different from that for an empty one.
    FlatSquare(kSurfaceRegular, {5, 5, 5}, 0);
    const std::vector<uint8_t> before = ArenaBytes();
    for (const ExportFormat format : {ExportFormat::Step, ExportFormat::Iges, ExportFormat::Stl,
                                      ExportFormat::Obj, ExportFormat::Gltf}) {
        const ExportReport report = ExportDesign(File("point.x"), format, {});
        EXPECT_FALSE(report.written);
        EXPECT_EQ(report.message,
                  "The surfaces to export have shrunk to points: there is nothing to write.");
        EXPECT_FALSE(std::filesystem::exists(File("point.x")));
    }
    EXPECT_EQ(ArenaBytes(), before);
    // Beside a sound surface it is left out.
    FlatSquare(kSurfaceRegular, {0, 0, 0}, 10);
    EXPECT_TRUE(ExportDesign(File("one.step"), ExportFormat::Step, {}).written);
    EXPECT_TRUE(ExportDesign(File("one.glb"), ExportFormat::Gltf, {}).written);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(ExportTest, ProgressCountsEachObjectTheFormatCarriesOnce) {
    FlatSquare(kSurfaceRegular, {0, 0, 0}, 10);
    FlatSquare(kSurfaceRegular, {50, 0, 0}, 10);
    Handle a, b;
    a = NewEndDot({0, 50, 0});
    b = NewEndDot({10, 50, 0});
    NewLineBetween(a, b);
    // STEP carries both squares and the line, so 3; STL carries the squares alone, so 2. The end
    // dots are not counted in either.
    for (const auto &[format, total] : {std::pair{ExportFormat::Step, 3}, {ExportFormat::Stl, 2}}) {
        std::vector<std::pair<int32_t, int32_t>> told;
        ExportOptions options;
        options.progress = [&told](int32_t done, int32_t of) { told.push_back({done, of}); };
        ASSERT_TRUE(ExportDesign(File("p.x"), format, options).written);
        std::vector<std::pair<int32_t, int32_t>> want;
        for (int32_t i = 1; i <= total; ++i)
            want.push_back({i, total});
        // Comparing whole vectors also fixes the order and rules out repeats: STL must report
        // exactly (1, 2), (2, 2).
        EXPECT_EQ(told, want);
    }
}

TEST(ExportFormatTest, TheSuffixNamesTheFormat) {
    EXPECT_EQ(ExportFormatOfName("a/b.STEP"), ExportFormat::Step);
    EXPECT_EQ(ExportFormatOfName("b.stp"), ExportFormat::Step);
    EXPECT_EQ(ExportFormatOfName("b.iges"), ExportFormat::Iges);
    EXPECT_EQ(ExportFormatOfName("b.igs"), ExportFormat::Iges);
    EXPECT_EQ(ExportFormatOfName("b.stl"), ExportFormat::Stl);
    EXPECT_EQ(ExportFormatOfName("b.Obj"), ExportFormat::Obj);
    EXPECT_EQ(ExportFormatOfName("b.glb"), ExportFormat::Gltf);
    EXPECT_EQ(ExportFormatOfName("b.orvx"), std::nullopt);
    // The dot belongs to the directory, so the file has no suffix.
    EXPECT_EQ(ExportFormatOfName("dir.stl/file"), std::nullopt);
    EXPECT_EQ(ExportFormatOfName("gltf"), std::nullopt);
}

// Runs orvex-export; its exit status and what it wrote to both streams.
struct ToolRun {
    int status = -1;
    std::string output;
};
ToolRun RunExport(const std::string &arguments) {
    // popen reads standard output only; the redirection brings error messages into the same pipe.
    const std::string command = std::string(ORVEX_EXPORT_TOOL) + " " + arguments + " 2>&1";
    ToolRun run;
    FILE *pipe = popen(command.c_str(), "r");
    char buffer[512];
    // A line longer than 511 characters arrives in pieces, which the appending joins again.
    while (pipe != nullptr && fgets(buffer, sizeof buffer, pipe) != nullptr)
        run.output += buffer;
    const int status = pipe != nullptr ? pclose(pipe) : -1;
    // If popen or pclose fails, status is -1, whose low seven bits are all set, so WIFEXITED is
    // false and -1 is kept. Real exit statuses run from 0 to 255 and cannot be mistaken for it.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST_F(ExportTest, OrvexExportConvertsADesignAndFailsClearly) {
    BoxBody();
    ASSERT_TRUE(WriteDesignFile(File("box.orvx")));
    ToolRun ok = RunExport(File("box.orvx") + " " + File("box.step"));
    EXPECT_EQ(ok.status, 0) << ok.output;
    EXPECT_NE(ok.output.find("6 surfaces"), std::string::npos) << ok.output;
    EXPECT_NE(ok.output.find("largest deviation"), std::string::npos) << ok.output;
    EXPECT_TRUE(std::filesystem::exists(File("box.step")));
    ok = RunExport(File("box.orvx") + " " + File("box.stl") + " --tolerance 0.2");
    EXPECT_EQ(ok.status, 0) << ok.output;

    // Nothing was selected when the box was saved.
    UnselectAll();
    // Overwrites box.orvx. The selection travels in the saved file, which is how --selection can
    // find it empty in another process.
    ASSERT_TRUE(WriteDesignFile(File("box.orvx")));
    const ToolRun none = RunExport(File("box.orvx") + " " + File("sel.obj") + " --selection");
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.output.find("No object is selected."), std::string::npos) << none.output;

    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the tool opens it.
    std::ofstream(File("bad.orvx")) << "not a design";
    const ToolRun bad = RunExport(File("bad.orvx") + " " + File("bad.stl"));
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.output.find("bad.orvx"), std::string::npos) << bad.output;
    EXPECT_FALSE(std::filesystem::exists(File("bad.stl")));

    // A design with a password is not exported without it.
    ASSERT_TRUE(StoreDesigner("Deniz", PasswordChoice::Set, {'1', '2', '3', '4'}));
    // The password is now part of the design in memory, while box.orvx, saved earlier, still opens
    // without one for the runs below.
    ASSERT_TRUE(WriteDesignFile(File("locked.orvx")));
    const ToolRun locked = RunExport(File("locked.orvx") + " " + File("locked.stl"));
    EXPECT_EQ(locked.status, 1);
    EXPECT_NE(locked.output.find("password"), std::string::npos) << locked.output;
    EXPECT_FALSE(std::filesystem::exists(File("locked.stl")));

    EXPECT_EQ(RunExport(File("missing.orvx") + " " + File("m.stl")).status, 1);
    // Status 2 marks a command line that cannot be carried out: an unknown suffix, no output name,
    // a negative tolerance. Status 1 marks a design that could not be read or exported. The input
    // is sound in these three runs, so the arguments alone cause the 2.
    EXPECT_EQ(RunExport(File("box.orvx") + " " + File("box.dxf")).status, 2);
    EXPECT_EQ(RunExport(File("box.orvx")).status, 2);
    EXPECT_EQ(RunExport(File("box.orvx") + " " + File("b.stl") + " --tolerance -1").status, 2);
}

} // namespace
} // namespace orvex::testing
