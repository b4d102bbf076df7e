#pragma once
// Formation tests start from a new window's state on the headless platform. Lines are made
// between end dots held in handles (every list addition shifts the records behind it) and
// selected the way a click on a line selects it on its own.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "curves/linecurve.h"
#include "platform/cp1254.h"
#include "platform/headless/headless.h"
#include "shell/state.h"
#include "state/elements.h"
#include "state/modes.h"
#include "store/arena.h"
#include "store/check.h"
#include "store/records.h"
#include "store/selection.h"
#include "surfaces/formation.h"

namespace orvex::testing {

class FormationTest : public ::testing::Test {
  protected:
    static constexpr int kMost = 40;

    void SetUp() override {
        SetPlatform(&host);
        InitState();
        odfm = 0;
    }
    void TearDown() override { SetPlatform(nullptr); }

    void MakeDot(int i, Vec3 p) {
        ASSERT_TRUE(WithRollback([&] { d[i] = NewDot(kKindEndPoint, p.x, p.y, p.z).off; }));
        ASSERT_EQ(CheckInvariants(), "");
    }
    void MakeLine(int i, int from, int to) {
        ASSERT_TRUE(WithRollback([&] { l[i] = NewLineBetween(d[from], d[to]); }));
        ASSERT_NE(uint32_t{l[i]}, 0u);
        ASSERT_EQ(CheckInvariants(), "");
    }
    // Dots 0 .. n on a zigzag and lines i from dot i to dot i + 1.
    void MakeChain(int n) {
        for (int i = 0; i <= n; ++i)
            MakeDot(i, {10.0 * i, (i % 2) * 10.0, 0});
        for (int i = 0; i < n; ++i)
            MakeLine(i, i, i + 1);
    }
    // Dots 0 .. n-1 round a circle and lines i from dot i to dot i + 1 (cyclically).
    void MakeCircuit(int n) {
        for (int i = 0; i < n; ++i)
            MakeDot(i, {100 * std::cos(6.283185 * i / n), 100 * std::sin(6.283185 * i / n), 0});
        for (int i = 0; i < n; ++i)
            MakeLine(i, i, (i + 1) % n);
    }
    void Select(int i) {
        Linecurve{l[i]}.SetSel(1);
        lcsom(l[i], kFieldState, 2);
        nso = 1;
    }
    void SelectLines(int first, int n) {
        for (int i = first; i < first + n; ++i)
            Select(i);
    }

    Formation Form(uint8_t mode = 0, uint8_t kind = 1) {
        Formation r = Formation::kRefused;
        EXPECT_TRUE(WithRollback([&] { r = CreateS(mode, kind); }));
        EXPECT_EQ(CheckInvariants(), "");
        return r;
    }

    static std::vector<uint32_t> Margin(uint32_t s) {
        std::vector<uint32_t> m;
        for (int32_t i = 0; i < Surface{s}.N(); ++i)
            m.push_back(Surface{s}.Margin(i));
        return m;
    }
    static std::vector<int> Flags(uint32_t s) {
        return {Surface{s}.SideOfLines(0), Surface{s}.SideOfLines(1), Surface{s}.SideOfLines(2),
                Surface{s}.SideOfLines(3)};
    }
    static std::vector<int> Counts(uint32_t s) {
        return {Surface{s}.SideCount(0), Surface{s}.SideCount(1), Surface{s}.SideCount(2),
                Surface{s}.SideCount(3)};
    }
    // The only line that is not one of the first `count` lines made.
    uint32_t NewLineOtherThan(const Handle *made, int count) const {
        for (const uint32_t off : RecordsOf(kTagLinecurve)) {
            bool old = false;
            for (int i = 0; i < count; ++i)
                old = old || made[i] == off;
            if (!old)
                return off;
        }
        return 0;
    }
    static std::vector<uint8_t> RecordBytes() { return {mem + pf, mem + pw}; }

    std::vector<std::string> TakeMessages() {
        std::vector<std::string> texts;
        for (const HeadlessEvent &e : host.Messages())
            texts.push_back(e.text);
        host.ClearLog();
        return texts;
    }

    HeadlessPlatform host;
    Handle d[kMost + 1];
    Handle l[kMost];
};

inline const std::string kFewLines = cp("Yüzey oluşturmak için,en az 2 çizgi seçili olmalıdır!");
inline const std::string kTooMany = cp("Çok fazla seçili nesne var.");
inline const std::string kUnfit = cp("Seçili nesneler yüzey oluşturmak için uygun değil! Daha "
                                     "fazla bilgi için,yardım konularına bakınız.");

} // namespace orvex::testing
