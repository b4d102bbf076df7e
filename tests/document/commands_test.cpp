// The window title that names the design, the default view a design opens in, the design named
// on the command line, and the design fuzzer's corpus opened through the open path.

#include <gmock/gmock.h>

#include "document_fixture.h"
#include "platform/cp1254.h"
#include "state/frame.h"
#include "view/frame.h"

namespace orvex {
namespace {

namespace fs = std::filesystem;

using testing::DocumentTest;
using ::testing::HasSubstr;

using Commands = DocumentTest;

TEST_F(Commands, TheTitleNamesTheFileOrSaysUnsavedInTheInterfaceLanguage) {
    EXPECT_EQ(host.title, "");
    Press(kCmdLanguage);
    EXPECT_EQ(host.title, cp("Adsız - Orvex"));
    Press(kCmdLanguage);
    EXPECT_EQ(host.title, "Unsaved - Orvex");
    EnterTwoLines();
    SaveAs(PathOf("Çizim.orvx"));
    EXPECT_EQ(host.title, cp("Çizim.orvx - Orvex"));
    // With a file the language leaves the title alone.
    Press(kCmdLanguage);
    EXPECT_EQ(host.title, cp("Çizim.orvx - Orvex"));
    File(kFileNew);
    EXPECT_EQ(host.title, cp("Adsız - Orvex"));
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(Commands, AppointAsDefaultViewMakesTheViewShownTheOneTheDesignOpensIn) {
    EnterTwoLines();
    SetViewPreset(kViewFront);
    ScaleFiner();
    const ViewFrame appointed = CurrentViewFrame();
    const double scale = mmpsd;
    SaveAs(PathOf("plan.orvx"));
    File(kFileDefaultView);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(ReadAt<double>(header::kScale), scale);
    File(kFileSave);
    // Another view, then the design opened again.
    SetViewPreset(kViewTop);
    ScaleCoarser();
    ScaleCoarser();
    Open(PathOf("plan.orvx"));
    EXPECT_EQ(CurrentViewFrame().u.z, appointed.u.z);
    EXPECT_EQ(CurrentViewFrame().v.y, appointed.v.y);
    EXPECT_EQ(mmpsd, scale);
    EXPECT_EQ(cv, kViewFront);
    EXPECT_EQ(CheckInvariants(), "");
}

TEST_F(Commands, TheDesignNamedOnTheCommandLineOpensAtTheStart) {
    fuzzing::MakeEveryRecordDesign();
    const std::vector<uint8_t> design = fuzzing::ArenaDesign();
    testing::WriteBytes(dir / "start.orvx", EncodeDesign());
    window.OnCreate();
    window.OnSize(1600, 1050);
    window.OnPaint();
    BeginSession(PathOf("start.orvx"));
    EXPECT_EQ(fuzzing::ArenaDesign(), design);
    EXPECT_EQ(host.title, "start.orvx - Orvex");
    EXPECT_EQ(changed, 0);
    // One that cannot be opened says so and leaves the empty design.
    window.OnCreate();
    host.ClearLog();
    BeginSession(PathOf("missing.orvx"));
    EXPECT_EQ(pw, pf);
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_THAT(host.Messages()[0].text, HasSubstr("missing.orvx"));
    EXPECT_EQ(CheckInvariants(), "");
}

TEST(DesignCorpus, EveryFileOfTheFuzzersCorpusIsRefusedSoundlyOrOpensSoundly) {
    fuzzing::OpenHarness harness;
    harness.SetUp();
    int files = 0;
    for (const fs::directory_entry &e : fs::directory_iterator(ORVEX_DESIGN_CORPUS)) {
        SCOPED_TRACE(e.path().filename().string());
        EXPECT_EQ(harness.Open(testing::ReadBytes(e.path())), "");
        ++files;
    }
    EXPECT_GT(files, 0);
    harness.TearDown();
}

} // namespace
} // namespace orvex
