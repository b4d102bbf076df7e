#pragma once
// Topology tests start from a new drawing on the headless platform. Lines are made the way line
// entry makes them (two end dots, the line listed in both, its setting dots); a chain of lines
// is one group, as line entry leaves it. A click picks what the picture shows at the clicked
// cell, so a test puts the record it clicks into the dynamic identity raster there.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "curves/linecurve.h"
#include "curves/sampling.h"
#include "platform/headless/headless.h"
#include "state/raster.h"
#include "store/arena.h"
#include "store/check.h"
#include "store/groups.h"
#include "store/records.h"
#include "view/frame.h"

namespace orvex::testing {

class TopologyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetPlatform(&host);
        InitArena();
        SetDrawingArea({180, 75, 1419, 1014});
        InitView();
        InitSampleSeries();
        CreateRasters(kLeastRasterColumns, kLeastRasterRows);
        pd2 = pd3 = 0;
        pl1 = pl2 = 0;
    }
    void TearDown() override { SetPlatform(nullptr); }

    // The view point (T, U) where `record` shows: each record its own cell.
    static std::pair<int32_t, int32_t> Show(uint32_t record) {
        ClearRaster(dvoo);
        ClearRaster(svoo);
        const auto cell = CellIndex(voxm + 5, voym - 5);
        dvoo[cell] = static_cast<int32_t>(record);
        return {5, 5};
    }

    static std::vector<uint32_t> Members(uint32_t group) {
        std::vector<uint32_t> members;
        for (int32_t i = 0; i < Group{group}.N(); ++i)
            members.push_back(Group{group}.Member(i));
        return members;
    }

    static std::vector<uint8_t> RecordBytes() { return {mem + pf, mem + pw}; }

    // The texts of the message boxes shown since the last look.
    std::vector<std::string> TakeMessages() {
        std::vector<std::string> texts;
        for (const HeadlessEvent &e : host.Messages())
            texts.push_back(e.text);
        host.ClearLog();
        return texts;
    }

    HeadlessPlatform host;
};

inline bool Same(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

inline uint32_t NewEndDot(Vec3 p) { return NewDot(kKindEndPoint, p.x, p.y, p.z).off; }

// A free line between two new end-points; its offset is good until the next shift.
inline uint32_t NewLine(Vec3 a, Vec3 b) {
    const uint32_t endA = NewEndDot(a);
    return NewLineBetween(endA, NewEndDot(b));
}

// A chain of lines through the points, as one group.
inline std::vector<uint32_t> NewChain(const std::vector<Vec3> &points) {
    // Each line shifts the dots before it as their lists grow.
    Handle last;
    last = NewEndDot(points[0]);
    for (size_t i = 1; i < points.size(); ++i) {
        Handle next;
        next = NewEndDot(points[i]);
        NewLineBetween(last, next);
        last = next;
    }
    CCG();
    std::vector<uint32_t> lines;
    WalkRecords([&](uint32_t off) {
        if (Record{off}.Tag() == kTagLinecurve)
            lines.push_back(off);
    });
    return lines;
}

} // namespace orvex::testing
