#include "store/move.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/platform.h"
#include "state/elements.h"
#include "state/frame.h"
#include "state/modes.h"
#include "state/vec3.h"
#include "store/arena.h"
#include "store/records.h"
#include "store/selection.h"

namespace orvex {

double TP = 1, UP = 0, VP = 0;
double TQ = 0, UQ = 1, VQ = 0;
double TR = 0, UR = 0, VR = 1;
double TS = 0, US = 0, VS = 0;
double PS = 0, QS = 0, RS = 0;
uint32_t ftb = 0, ltb = 0;
uint32_t pmh[4] = {};
uint32_t mftb = 0, mltb = 0;
double rotationAngle = 0;

namespace {

// Handle dots stand this many pixels from the centre of rotation.
constexpr double kHandlePixels = 40;
constexpr double kPi = 3.141592;

// The tables use `last` = `first` for an empty table, else `last` is the last byte.
uint32_t TableCount(uint32_t first, uint32_t last, uint32_t size) {
    return last == first ? 0 : (last - first + 1) / size;
}
uint32_t EntryCount() { return TableCount(mftb, mltb, kMovingEntrySize); }
uint32_t LineCount() { return TableCount(ftb, ltb, DeformedLineEntry::kSize); }
// The frame points follow the offsets of all entries.
FramePointEntry FramePoint(uint32_t i) {
    return FramePointEntry{mftb + MovingObjectEntry::kSize * EntryCount() +
                           FramePointEntry::kSize * i};
}

// Appends to a table; false when it would run past the arena.
bool AppendToTable(uint32_t first, uint32_t &last, uint32_t size) {
    const uint32_t at = last == first ? first : last + 1;
    if (static_cast<uint64_t>(at) + size > kArenaSize)
        return false;
    last = at + size - 1;
    return true;
}

bool AddEntry(uint32_t record) {
    if (!AppendToTable(mftb, mltb, MovingObjectEntry::kSize))
        return false;
    MovingObjectEntry{mltb + 1 - MovingObjectEntry::kSize}.SetObject(record);
    return true;
}

Vec3 TextCorner(const Text &t) { return {t.Corner(0), t.Corner(1), t.Corner(2)}; }
Vec3 TextRow(const Text &t) { return {t.RowDir(0), t.RowDir(1), t.RowDir(2)}; }
Vec3 TextCol(const Text &t) { return {t.ColDir(0), t.ColDir(1), t.ColDir(2)}; }
void SetTextCorner(const Text &t, Vec3 p) {
    t.SetCorner(0, p.x);
    t.SetCorner(1, p.y);
    t.SetCorner(2, p.z);
}

Vec3 FrameP() { return {TP, UP, VP}; }
Vec3 FrameQ() { return {TQ, UQ, VQ}; }
Vec3 FrameR() { return {TR, UR, VR}; }
Vec3 FrameS() { return {TS, US, VS}; }

void SetFrame(Vec3 p, Vec3 q, Vec3 r) {
    TP = p.x, UP = p.y, VP = p.z;
    TQ = q.x, UQ = q.y, VQ = q.z;
    TR = r.x, UR = r.y, VR = r.z;
    const Vec3 s = FrameS();
    PS = -DotProduct(s, p);
    QS = -DotProduct(s, q);
    RS = -DotProduct(s, r);
}

// The unrotated frame about the centre s.
void ResetFrame(Vec3 s) {
    TS = s.x, US = s.y, VS = s.z;
    SetFrame({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
}

void PlaceAxisHandles() {
    const Vec3 k = DotPoint(pmh[0]);
    const double r = kHandlePixels * mmpsd;
    SetDotPoint(pmh[1], k + Vec3{0, r, 0});
    SetDotPoint(pmh[2], k + Vec3{0, 0, r});
    SetDotPoint(pmh[3], k + Vec3{r, 0, 0});
}

void StoreFrameCoordinates(uint32_t i, Vec3 w) {
    const FramePointEntry entry = FramePoint(i);
    entry.SetA(DotProduct(w, FrameP()) + PS);
    entry.SetB(DotProduct(w, FrameQ()) + QS);
    entry.SetC(DotProduct(w, FrameR()) + RS);
}
Vec3 FromFrame(uint32_t i) {
    const FramePointEntry entry = FramePoint(i);
    return FrameS() + entry.A() * FrameP() + entry.B() * FrameQ() + entry.C() * FrameR();
}

// Calls dot(offset, its entry's number) for every table dot and text(offset, its first entry's
// number) for every writing.
template <typename OnDot, typename OnText> void ForEachEntry(OnDot &&dot, OnText &&text) {
    const uint32_t n = EntryCount();
    // Read once: every write to the arena's bytes could change it for all the compiler knows.
    const uint32_t first = mftb;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t rec = MovingObjectEntry{first + MovingObjectEntry::kSize * i}.Object();
        const uint8_t tag = Record{rec}.Tag();
        if (tag == kTagDot) {
            dot(rec, i);
        } else if (tag == kTagText && i + 2 < n) {
            text(rec, i);
            i += 2;
        }
    }
}

// The lines with only one end moving bend: they are curves now and must be measured again.
void BendDeformedLines() {
    const uint32_t n = LineCount();
    for (uint32_t i = 0; i < n; ++i) {
        const Linecurve l{DeformedLineEntry{ftb + DeformedLineEntry::kSize * i}.Line()};
        l.SetArcLength(0);
        if (l.Mode() == kModeStraight)
            l.SetMode(kModeCurve);
    }
}

// The handles are the last records: removing them from the top down leaves the others where
// they are.
void EndMove() {
    WithRollback([] {
        for (int i = 3; i >= 0; --i)
            if (pmh[i] != 0 && Record{pmh[i]}.Tag() == kTagDot)
                RemoveRecord(pmh[i]);
    });
    pmh[0] = pmh[1] = pmh[2] = pmh[3] = 0;
    mftb = mltb = ftb = ltb = 0;
}

// What moves, the lines that bend with it, and the surfaces that deform with it.
bool FillTables() {
    mftb = mltb = pw;
    bool fits = true;
    WalkRecords([&](uint32_t off) {
        const uint8_t tag = Record{off}.Tag();
        if (tag == kTagDot && Dot{off}.Sel() > 0) {
            fits = fits && AddEntry(off);
        } else if (tag == kTagText && Text{off}.Sel() > 0) {
            fits = fits && AddEntry(off) && AddEntry(0) && AddEntry(0);
        }
    });
    // The frame points of the entries follow their offsets.
    const uint32_t entries = TableCount(mftb, mltb, MovingObjectEntry::kSize);
    fits = fits && (entries == 0 || AppendToTable(mftb, mltb, FramePointEntry::kSize * entries));
    ftb = ltb = mltb + 1;
    WalkRecords([&](uint32_t off) {
        const Dot d{off};
        if (d.Tag() != kTagDot || d.Sel() <= 0 || d.Kind() != kKindEndPoint)
            return;
        for (int32_t i = 0; i < d.N(); ++i) {
            const Linecurve l{d.Line(i)};
            if (l.Sel() >= 1 || l.Mode() >= 100)
                continue;
            l.SetMode(static_cast<int8_t>(l.Mode() + 100));
            fits = fits && AppendToTable(ftb, ltb, DeformedLineEntry::kSize);
            if (fits)
                DeformedLineEntry{ltb + 1 - DeformedLineEntry::kSize}.SetLine(l.off);
        }
    });
    WalkRecords([](uint32_t off) {
        const Linecurve l{off};
        if (l.Tag() == kTagLinecurve && l.Mode() >= 100)
            l.SetMode(static_cast<int8_t>(l.Mode() - 100));
    });
    // The surfaces of the moving lines are drawn with them, once the move is sure to start.
    if (fits)
        WalkRecords([](uint32_t off) {
            const Linecurve l{off};
            if (l.Tag() == kTagLinecurve && l.Sel() > 0)
                for (int32_t i = 0; i < l.N(); ++i)
                    Surface{l.Surface(i)}.SetDisp(2);
        });
    return fits;
}

// The running mean of the moving end-points and the writings' three points.
Vec3 SelectionCentre() {
    Vec3 mean{};
    double k = 0;
    const auto add = [&](Vec3 p) {
        mean = (k * mean + p) / (k + 1);
        k += 1;
    };
    ForEachEntry(
        [&](uint32_t dot, uint32_t) {
            if (Dot{dot}.Kind() == kKindEndPoint)
                add(DotPoint(dot));
        },
        [&](uint32_t text, uint32_t) {
            const Text t{text};
            add(TextCorner(t));
            add(TextCorner(t) + TextRow(t));
            add(TextCorner(t) + TextCol(t));
        });
    return mean;
}

void StoreAllFrameCoordinates() {
    ForEachEntry([](uint32_t dot, uint32_t i) { StoreFrameCoordinates(i, DotPoint(dot)); },
                 [](uint32_t text, uint32_t i) {
                     const Text t{text};
                     StoreFrameCoordinates(i, TextCorner(t));
                     StoreFrameCoordinates(i + 1, TextCorner(t) + TextRow(t));
                     StoreFrameCoordinates(i + 2, TextCorner(t) + TextCol(t));
                 });
}

void Start(int32_t mode) {
    const bool made = WithRollback([mode] {
        pmh[0] = pmh[1] = pmh[2] = pmh[3] = 0;
        const int handles = mode == kMoveRotate ? 4 : 1;
        for (int i = 0; i < handles; ++i) {
            const Dot d = NewDot(static_cast<uint8_t>(kKindMoveHandle + i), 0, 0, 0);
            d.SetDisp(2);
            pmh[i] = d.off;
        }
    });
    if (!made) {
        pmh[0] = pmh[1] = pmh[2] = pmh[3] = 0;
        return;
    }
    if (!FillTables()) {
        // The selection's table does not fit in the free part of the arena.
        EndMove();
        platform().Beep();
        return;
    }
    const Vec3 centre = SelectionCentre();
    SetDotPoint(pmh[0], centre);
    if (mode == kMoveRotate)
        ResetFrame(centre);
}

// The depth at which the pointer's line has the given coordinate on one world axis (0 x, 1 y,
// 2 z); none when the line runs parallel to that axis' planes.
std::optional<double> DepthAt(int axis, double value, double t, double u) {
    const double o[] = {xs, ys, zs};
    const double ct[] = {xt, yt, zt};
    const double cu[] = {xu, yu, zu};
    const double cv[] = {xv, yv, zv};
    if (cv[axis] == 0)
        return std::nullopt;
    return (value - t * ct[axis] - u * cu[axis] - o[axis]) / cv[axis];
}

double Coordinate(Vec3 p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// Where the motion way takes point p under the pointer; none when the pointer's line never
// meets the way.
std::optional<Vec3> AlongWay(Vec3 p, double t, double u) {
    if (adm < kWayX || adm > kWayZ)
        return ViewToWorld({t, u, WorldToView(p).z});
    const int moving = adm - kWayX;
    // The depth comes from the first of the other two axes the pointer's line crosses.
    std::optional<double> v;
    for (int axis = 0; axis < 3 && !v; ++axis)
        if (axis != moving)
            v = DepthAt(axis, Coordinate(p, axis), t, u);
    if (!v)
        return std::nullopt;
    const Vec3 c = ViewToWorld({t, u, *v});
    return Vec3{moving == 0 ? c.x : p.x, moving == 1 ? c.y : p.y, moving == 2 ? c.z : p.z};
}

MoveStep Refuse() {
    platform().Beep();
    return MoveStep::Ended;
}

// Moves the handle along the way; the step it made, none when it could not move.
std::optional<Vec3> MoveHandle(uint32_t h, double t, double u) {
    const Vec3 p = DotPoint(h);
    const std::optional<Vec3> n = AlongWay(p, t, u);
    if (!n)
        return std::nullopt;
    SetDotPoint(h, *n);
    return *n - p;
}

MoveStep Shift(uint32_t h, double t, double u) {
    const std::optional<Vec3> step = MoveHandle(h, t, u);
    if (!step)
        return Refuse();
    const Vec3 d = *step;
    ForEachEntry(
        [d](uint32_t dot, uint32_t) { ShiftDotPoint(dot, d); },
        [d](uint32_t text, uint32_t) { SetTextCorner(Text{text}, TextCorner(Text{text}) + d); });
    BendDeformedLines();
    return MoveStep::Moved;
}

double Degrees(double cosine) { return std::acos(std::clamp(cosine, -1.0, 1.0)) * 180 / kPi; }

MoveStep Rotate(uint32_t h, double t, double u) {
    const uint8_t kind = Dot{h}.Kind();
    const int axis = kind - kKindRotateX;
    const Vec3 p = DotPoint(h), k = DotPoint(pmh[0]);
    const std::optional<double> v = DepthAt(axis, Coordinate(p, axis), t, u);
    if (!v)
        return Refuse();
    Vec3 n = ViewToWorld({t, u, *v});
    // The handle stays in its plane of turning.
    n = {axis == 0 ? p.x : n.x, axis == 1 ? p.y : n.y, axis == 2 ? p.z : n.z};
    const Vec3 r = n - k;
    const double a = axis == 0 ? r.y : r.x, b = axis == 2 ? r.y : r.z;
    const double c = std::sqrt(a * a + b * b);
    if (c == 0)
        return Refuse();
    if (axis == 0) {
        const Vec3 q{0, a / c, b / c};
        SetFrame(FrameP(), q, Cross(FrameP(), q));
        rotationAngle = Degrees(q.y);
    } else if (axis == 1) {
        const Vec3 rr{a / c, 0, b / c};
        SetFrame(Cross(FrameQ(), rr), FrameQ(), rr);
        rotationAngle = Degrees(rr.z);
    } else {
        const Vec3 pp{a / c, b / c, 0};
        SetFrame(pp, Cross(FrameR(), pp), FrameR());
        rotationAngle = Degrees(pp.x);
    }
    SetDotPoint(h, n);
    ForEachEntry([](uint32_t dot, uint32_t i) { SetDotPoint(dot, FromFrame(i)); },
                 [](uint32_t text, uint32_t i) {
                     const Text tx{text};
                     const Vec3 corner = FromFrame(i);
                     const Vec3 row = FromFrame(i + 1) - corner;
                     const Vec3 col = FromFrame(i + 2) - corner;
                     SetTextCorner(tx, corner);
                     for (int j = 0; j < 3; ++j) {
                         tx.SetRowDir(j, Coordinate(row, j));
                         tx.SetColDir(j, Coordinate(col, j));
                     }
                 });
    BendDeformedLines();
    return MoveStep::Rotated;
}

} // namespace

void PrepareOM(int32_t mode) {
    if (nso == 0 && mode < kMoveEnd)
        return;
    if (mftb == 0 && mode == kMoveEnd)
        return;
    if (mode == kMoveEnd) {
        EndMove();
        return;
    }
    // A function of the other kind is ended first: its handles are not these.
    if (mftb != 0 && (mode == kMoveShift) != (pmh[1] == 0))
        EndMove();
    const bool started = mftb == 0;
    if (started) {
        Start(mode);
        if (mftb == 0)
            return;
    }
    if (mode == kMoveRotate) {
        ResetFrame(DotPoint(pmh[0]));
        PlaceAxisHandles();
        StoreAllFrameCoordinates();
    }
}

MoveStep MoveO(uint32_t h, double t, double u) {
    if (mftb == 0 || h == 0 || std::find(pmh, pmh + 4, h) == pmh + 4)
        return MoveStep::Ended;
    if (pmh[1] == 0)
        return Shift(h, t, u);
    if (h != pmh[0])
        return Rotate(h, t, u);
    // The centre moves alone; the frame and the points' frame coordinates follow it, so that
    // a rotation after it turns about the new centre.
    if (!MoveHandle(h, t, u))
        return Refuse();
    ResetFrame(DotPoint(h));
    PlaceAxisHandles();
    StoreAllFrameCoordinates();
    return MoveStep::Moved;
}

} // namespace orvex
