/*
 * A click picks a line from the two raster layers, and inside one rollback that line is replaced
 * by two lines meeting at a new end-point. The old curve is sampled first, since position and
 * tangents at the split come from the shared sample arrays. Both halves are built before the old
 * line hands over its surfaces, partner records and group, and only then is it deleted. Appending
 * or removing entries can shift the arena, so offsets needed across such calls are held in Handles
 * and records are looked up again.
 */
#include "curves/partition.h"

#include <cmath>
#include <cstdint>

#include "curves/linecurve.h"
#include "curves/sampling.h"
#include "platform/platform.h"
#include "state/frame.h"
#include "state/raster.h"
#include "state/vec3.h"
#include "store/arena.h"
#include "store/groups.h"
#include "store/records.h"

namespace orvex {

namespace {

// Clicks farther than this from every sample name no point of the line.
constexpr double kFarthestClick = 1000;

// Unit world tangent at sample n. A zero derivative is returned as it is, which avoids dividing by
// zero and makes ShapeHalf put that section end on the end-point itself.
Vec3 WorldDirection(int n) {
    const Vec3 d = ViewToWorldDirection({dtdrsera[0][n], dudrsera[0][n], dvdrsera[0][n]});
    const double len = Norm(d);
    return len > 0 ? d * (1 / len) : d;
}

// The inner sample nearest the click in the view plane; -1 when none is near enough. The
// first and last samples are the ends themselves and are never a split point.
int NearestInnerSample(int32_t T, int32_t U) {
    // Pixels become millimetres to match the samples. Depth is ignored, a tie keeps the earlier
    // sample, and a distance of exactly 1000 does not count.
    const double t = T * mmpsd, u = U * mmpsd;
    int best = -1;
    double bestDistance = kFarthestClick;
    for (int n = 1; n < seralast[0]; ++n) {
        const double d = std::hypot(t - tsera[0][n], u - usera[0][n]);
        if (d < bestDistance) {
            bestDistance = d;
            best = n;
        }
    }
    return best;
}

uint32_t NewHalf(uint32_t old, uint32_t endA, uint32_t endB) {
    const Linecurve o{old};
    const Linecurve l = NewLinecurve();
    l.SetSel(o.Sel());
    l.SetDisp(o.Disp());
    // A straight line gives straight halves; every other state, elliptic ones included, becomes
    // kModeCurve.
    l.SetMode(o.Mode() == kModeStraight ? kModeStraight : kModeCurve);
    l.SetColourRed(o.ColourRed());
    l.SetColourBlue(o.ColourBlue());
    l.SetColourGreen(o.ColourGreen());
    l.SetInView(o.InView());
    l.SetEndA(endA);
    l.SetEndB(endB);
    Handle line, first, second;
    line = l.off;
    first = endA;
    second = endB;
    AddListEntry(first, line);
    AddListEntry(second, line);
    CompleteLC(line, 1);
    return line;
}

// `enter` points along the direction of travel, so P2 lies backwards from B. Each section end sits
// half a chord from its end: with ends 60 mm apart, 30 mm along the tangent.
void ShapeHalf(uint32_t line, Vec3 leave, Vec3 enter) {
    const Linecurve l{line};
    const Vec3 a = DotPoint(l.EndA()), b = DotPoint(l.EndB());
    const double h = Norm(b - a) / 2;
    SetDotPoint(l.SectionA(), a + leave * h);
    SetDotPoint(l.SectionB(), b - enter * h);
    CompleteLC(line, 2);
}

void RemoveFirstEntry(uint32_t rec, uint32_t value) {
    const Record r{rec};
    for (int32_t i = 0; i < r.Count(); ++i) {
        if (r.Entry(i) == value) {
            RemoveListEntry(rec, i);
            return;
        }
    }
}

// A margin entry can be a dot as well as a line, so equality is tested before the tag.
bool Touches(uint32_t entry, uint32_t dot) {
    if (entry == dot)
        return true;
    if (Record{entry}.Tag() != kTagLinecurve)
        return false;
    const Linecurve l{entry};
    return l.EndA() == dot || l.EndB() == dot;
}

// Puts L1 in the old line's place in the surface's margins and L2 beside it, on the side that
// keeps the margin a connected chain.
void TakeOverMargin(uint32_t surface, uint32_t old, uint32_t l1, uint32_t l2, uint32_t endA,
                    uint32_t endB) {
    const Surface s{surface};
    int32_t j = 0;
    while (j < s.N() && s.Margin(j) != old)
        ++j;
    if (j == s.N())
        return;
    s.SetEntry(j, l1);
    // L1 holds the old end A, so L2 follows it if the previous margin touches A; for the first
    // margin, the next one must touch B. Otherwise the old line ran against the chain and L2 goes
    // in front.
    const bool after =
        j == 0 ? s.N() > 1 && Touches(s.Margin(1), endB) : Touches(s.Margin(j - 1), endA);
    Handle sf, first, second;
    sf = surface;
    first = l1;
    second = l2;
    AddListEntry(first, sf);
    AddListEntry(sf, second);
    const Surface grown{sf};
    // The append left L2 last, so later entries move up by one. With margins p, old, q and j = 1,
    // the result is p, L1, L2, q, or p, L2, L1, q when `after` is false.
    const int32_t at = after ? j + 1 : j;
    for (int32_t i = grown.N() - 1; i > at; --i)
        grown.SetEntry(i, grown.Entry(i - 1));
    grown.SetEntry(at, second);
    if (!after)
        grown.SetEntry(j + 1, first);
    // The side holding margin j gains one line: with counts 2, 1, 1 and j = 2 the running sum
    // first exceeds j at the second side, which becomes 2.
    int32_t cumulative = 0;
    for (int side = 0; side < Surface::kSideCountCount; ++side) {
        cumulative += grown.SideCount(side);
        if (cumulative > j) {
            grown.SetSideCount(side, static_cast<uint8_t>(grown.SideCount(side) + 1));
            break;
        }
    }
    // Done last because this append may shift the surface that `grown` points to.
    AddListEntry(second, sf);
}

void TakeOverPartner(uint32_t partner, uint32_t old, uint32_t line) {
    if (partner == 0 || Record{partner}.Tag() != kTagPartner)
        return;
    const Partner p{partner};
    for (int32_t i = 0; i < p.N(); ++i) {
        if (p.Line(i) == old) {
            p.SetEntry(i, line);
            return;
        }
    }
}

// The old line's own setting dots (section ends, surface-curve points, green points), in the
// order of its dot links.
constexpr int kSettingLinks[] = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

} // namespace

// Needs a surrounding WithRollback, as a refused append midway is undone only there.
bool SeparateLC(uint32_t line, int32_t T, int32_t U) {
    Handle old, a, b;
    old = line;
    a = Linecurve{old}.EndA();
    b = Linecurve{old}.EndB();
    // A refused split leaves the line as it was, its arc length as stored too.
    const double stored = Linecurve{old}.ArcLength();
    MeasureLC(old);
    const double length = Linecurve{old}.ArcLength();
    int k = -1;
    if (length > 0) {
        // Sampling runs from end A in steps of a two-hundredth of the arc length; sample 0 then
        // gives the tangent leaving A and the last one the tangent entering B.
        seraN = 0;
        seracount = 0;
        serastepL[0] = length / 200;
        pdtsera = a;
        SampleLC(old);
        k = NearestInnerSample(T, U);
    }
    if (k < 0) {
        Linecurve{old}.SetArcLength(stored);
        return false;
    }
    const int last = seralast[0];
    const Vec3 leaveA = WorldDirection(0), atM = WorldDirection(k), enterB = WorldDirection(last);
    const Vec3 w = ViewToWorld({tsera[0][k], usera[0][k], vsera[0][k]});

    Handle m, l1, l2;
    const Dot dot = NewDot(kKindEndPoint, w.x, w.y, w.z);
    dot.SetDisp(-1);
    m = dot.off;
    l1 = NewHalf(old, a, m);
    l2 = NewHalf(old, m, b);
    ShapeHalf(l1, leaveA, atM);
    ShapeHalf(l2, atM, enterB);

    RemoveFirstEntry(a, old);
    RemoveFirstEntry(b, old);
    // Each pass drops the first surface from the old line's list, so the loop ends once every
    // surface has taken both halves.
    while (Linecurve{old}.N() > 0) {
        Handle surface;
        surface = Linecurve{old}.Surface(0);
        RemoveListEntry(old, 0);
        TakeOverMargin(surface, old, l1, l2, a, b);
    }
    TakeOverPartner(Linecurve{old}.PartnerA(), old, l1);
    TakeOverPartner(Linecurve{old}.PartnerB(), old, l2);
    Linecurve{l1}.SetPartnerA(Linecurve{old}.PartnerA());
    Linecurve{l2}.SetPartnerB(Linecurve{old}.PartnerB());
    if (const uint32_t g = Linecurve{old}.Group(); g != 0)
        TakeOutOfGroup(g, old);

    // Places 0 and 3 are the end-points, which the halves still use, so they are not in the list.
    // A dot owned by another record is kept too.
    for (const int i : kSettingLinks) {
        const uint32_t d = Linecurve{old}.DotLink(i);
        if (d == 0 || Record{d}.Tag() != kTagDot || Dot{d}.Owner() != old)
            continue;
        Linecurve{old}.SetDotLink(i, 0);
        RemoveRecord(d);
    }
    RemoveRecord(old);
    pseplc[0] = l1;
    pseplc[1] = l2;
    CCG();
    return true;
}

int32_t PCSLC(int32_t T, int32_t U) {
    const PixelPoint cell =
        RasterCell({static_cast<double>(T), static_cast<double>(U)}, PixelRounding::Floor);
    const size_t i = CellIndex(cell.x, cell.y);
    // The range test comes before the tag is read, so a cell id outside the live arena is never
    // dereferenced.
    const auto lineAt = [](int32_t id) {
        const uint32_t off = static_cast<uint32_t>(id);
        return id > 0 && off >= floc && off < pw && Record{off}.Tag() == kTagLinecurve;
    };
    uint32_t line = 0;
    if (i != kNoCell) {
        const bool inStatic = lineAt(svoo[i]), inDynamic = lineAt(dvoo[i]);
        // With a line in both layers the greater v wins, and the dynamic layer takes a tie.
        if (inDynamic && (!inStatic || dvov[i] >= svov[i]))
            line = static_cast<uint32_t>(dvoo[i]);
        else if (inStatic)
            line = static_cast<uint32_t>(svoo[i]);
    }
    // The rollback's own result tells only of refused growth; `split` carries the case where no
    // sample was near enough, which beeps.
    bool split = false;
    // A refused growth has shown its message and put everything back: no beep after it.
    if (line != 0 && !WithRollback([&] { split = SeparateLC(line, T, U); }))
        return 0;
    if (!split) {
        platform().Beep();
        return 0;
    }
    return 1;
}

} // namespace orvex
