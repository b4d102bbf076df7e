#pragma once
// Every curve test starts from a new drawing (arena, Top view at 10 mm per pixel, empty sample
// series) on the headless platform. Lines are made the way line entry makes them: two end
// dots, the line listed in both, then its setting dots by CompleteLC.

#include <gtest/gtest.h>

#include <cstdint>

#include "curves/linecurve.h"
#include "curves/sampling.h"
#include "platform/headless/headless.h"
#include "store/arena.h"
#include "store/check.h"
#include "store/records.h"
#include "view/frame.h"

namespace orvex::testing {

class CurveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetPlatform(&host);
        InitArena();
        SetDrawingArea({180, 75, 1419, 1014});
        InitView();
        InitSampleSeries();
    }
    void TearDown() override { SetPlatform(nullptr); }

    HeadlessPlatform host;
    Bitmap unused; // DrawLC's sampling and measuring modes draw nothing
};

inline uint32_t NewEndDot(Vec3 p) { return NewDot(kKindEndPoint, p.x, p.y, p.z).off; }

inline uint32_t NewLine(Vec3 a, Vec3 b) {
    const uint32_t endA = NewEndDot(a);
    return NewLineBetween(endA, NewEndDot(b));
}

// Shapes a line as curve setting leaves it: its section ends moved, its dots derived again,
// then its state.
inline void ShapeLine(uint32_t line, Vec3 s1, Vec3 s2, int8_t mode) {
    const Linecurve l{line};
    SetDotPoint(l.SectionA(), s1);
    SetDotPoint(l.SectionB(), s2);
    CompleteLC(line, 2);
    l.SetMode(mode);
}

// Two points within `tolerance` of each other, with both shown when they are not.
inline ::testing::AssertionResult Near(Vec3 a, Vec3 b, double tolerance) {
    if (Norm(a - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ", " << a.z << ") lies " << Norm(a - b) << " from ("
           << b.x << ", " << b.y << ", " << b.z << ")";
}

// The point of series n, sample i, in view coordinates.
inline Vec3 SamplePoint(int n, int i) { return {tsera[n][i], usera[n][i], vsera[n][i]}; }
inline Vec3 SampleSlope(int n, int i) { return {dtdrsera[n][i], dudrsera[n][i], dvdrsera[n][i]}; }

// Starts filling series n from `start` with the given spacing.
inline void StartSeries(int n, uint32_t start, double spacing) {
    seraN = n;
    seracount = 0;
    seralast[n] = 0;
    seraL[n][0] = 0;
    serastepL[n] = spacing;
    pdtsera = start;
}

} // namespace orvex::testing
