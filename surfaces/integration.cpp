#include "surfaces/integration.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "curves/integrate.h"
#include "platform/cp1254.h"
#include "platform/platform.h"
#include "state/frame.h"
#include "state/vec3.h"
#include "store/arena.h"
#include "store/delete.h"
#include "store/groups.h"
#include "store/records.h"
#include "store/selection.h"

namespace orvex {

namespace {

constexpr const char *kWrongSelection =
    "Hatalı seçim.\nYüzey kenardan birleştirme işleminde:\n 1.Seçili çizgiler yüzey kenarı "
    "olmalıdır.\n 2.Birleştirilecek kenarlar eşit sayıda çizgiden oluşmalıdır.\n "
    "3.Birleştirilecek her bir kenar en fazla 32 tane çizgiden oluşmalıdır.\n 4.Birleştirilecek "
    "kenarların ortak noktaları varsa,her biri yalnız 1 çizgiden oluşuyor olmalıdır.\n "
    "5.Birleştirilecek kenarların her biri kesintisiz olmalıdır.";

constexpr size_t kMostSideLines = 64;
constexpr size_t kMostRoadLines = 32;
// The second road's lines in `pcla`.
constexpr int kSecondRoad = 32;
// After the shift, an end of the second road this close to the first road's stays unturned.
constexpr double kNoTurn = 0.01;
// Directions closer than this are the same: no turn.
constexpr double kSameDirection = 0.001;

using Road = std::vector<uint32_t>;

int32_t WrongSelection() {
    platform().ShowMessage(cp(kWrongSelection), cp("orvex - uyarı"), MessageButtons::Ok);
    return 0;
}

uint32_t EndA(uint32_t line) { return Linecurve{line}.EndA(); }
uint32_t EndB(uint32_t line) { return Linecurve{line}.EndB(); }

bool HasEnd(uint32_t line, uint32_t dot) { return EndA(line) == dot || EndB(line) == dot; }

bool Meet(uint32_t x, uint32_t y) { return HasEnd(y, EndA(x)) || HasEnd(y, EndB(x)); }

uint32_t OtherEnd(uint32_t line, uint32_t end) {
    return EndA(line) == end ? EndB(line) : EndA(line);
}

double Distance(uint32_t a, uint32_t b) { return Norm(DotPoint(a) - DotPoint(b)); }

// Grows the road at its last line, then at its first, with lines of the pool: each time the
// first one that meets the line at that end; false when the road would get a 33rd line.
bool Grow(Road &road, std::vector<uint32_t> &pool) {
    for (const bool atEnd : {true, false}) {
        for (bool took = true; took;) {
            took = false;
            for (auto it = pool.begin(); it != pool.end(); ++it) {
                if (!Meet(*it, atEnd ? road.back() : road.front()))
                    continue;
                if (road.size() == kMostRoadLines)
                    return false;
                road.insert(atEnd ? road.end() : road.begin(), *it);
                pool.erase(it);
                took = true;
                break;
            }
        }
    }
    return true;
}

// A road of more than two lines is closed when its first and last lines meet; one of two lines
// when both ends of the first are ends of the second.
bool Closed(const Road &r) {
    if (r.size() > 2)
        return Meet(r.front(), r.back());
    return r.size() == 2 && HasEnd(r[1], EndA(r[0])) && HasEnd(r[1], EndB(r[0]));
}

// The start and end of an open road: the ends of its first and last lines that their
// neighbours do not have; of a single line its end A and end B.
uint32_t Start(const Road &r) {
    if (r.size() == 1)
        return EndA(r[0]);
    return HasEnd(r[1], EndA(r[0])) ? EndB(r[0]) : EndA(r[0]);
}

uint32_t End(const Road &r) {
    if (r.size() == 1)
        return EndB(r[0]);
    const uint32_t last = r.back();
    return HasEnd(r[r.size() - 2], EndA(last)) ? EndB(last) : EndA(last);
}

// The dots the road passes from `start`, one line after the other: n + 1 of them, the last
// the start again on a closed road. Empty when a line does not go on from the dot the one
// before it reached, or the road passes a dot twice.
std::vector<uint32_t> Passes(const Road &r, uint32_t start, bool closed) {
    std::vector<uint32_t> dots{start};
    for (const uint32_t line : r) {
        if (!HasEnd(line, dots.back()))
            return {};
        dots.push_back(OtherEnd(line, dots.back()));
    }
    if (closed && dots.back() != dots.front())
        return {};
    const size_t distinct = closed ? dots.size() - 1 : dots.size();
    for (size_t i = 0; i < distinct; ++i)
        for (size_t j = i + 1; j < distinct; ++j)
            if (dots[i] == dots[j])
                return {};
    return dots;
}

// The road's lines from `first` and `second` on: each place takes the first remaining line that
// meets the line before it.
Road Rebuild(const Road &r, uint32_t first, uint32_t second) {
    Road order{first, second};
    std::vector<uint32_t> pool;
    for (const uint32_t l : r)
        if (l != first && l != second)
            pool.push_back(l);
    for (bool took = true; took && !pool.empty();) {
        took = false;
        for (auto it = pool.begin(); it != pool.end(); ++it) {
            if (Meet(*it, order.back())) {
                order.push_back(*it);
                pool.erase(it);
                took = true;
                break;
            }
        }
    }
    order.insert(order.end(), pool.begin(), pool.end());
    return order;
}

// The first line of the road other than `except` that ends at the dot.
uint32_t LineAt(const Road &r, uint32_t dot, uint32_t except) {
    for (const uint32_t l : r)
        if (l != except && HasEnd(l, dot))
            return l;
    return 0;
}

// The two roads lined up place by place, with the dots each passes, so that the second road's
// k-th dot goes onto the first road's k-th dot; and the reference dots the move takes onto each
// other: p' onto p, then the direction from p' to q' onto the one from p to q.
struct LinedUp {
    Road road[2];
    std::vector<uint32_t> passes[2];
    uint32_t p = 0, q = 0, p1 = 0, q1 = 0;
};

// Both open (single lines among them): the second road runs the way whose ends lie nearer the
// first road's ends. Single lines that meet keep their common dots in place.
LinedUp LineUpOpen(Road r0, Road r1) {
    const uint32_t s0 = Start(r0), e0 = End(r0);
    uint32_t s1 = Start(r1), e1 = End(r1);
    const bool meet = r0.size() == 1 && Meet(r0[0], r1[0]);
    const bool reverse =
        meet ? s1 == e0 || e1 == s0
             : Distance(s1, e0) + Distance(e1, s0) < Distance(s1, s0) + Distance(e1, e0);
    if (reverse) {
        std::reverse(r1.begin(), r1.end());
        std::swap(s1, e1);
    }
    LinedUp l{{r0, r1}, {Passes(r0, s0, false), Passes(r1, s1, false)}, s0, e0, s1, e1};
    return l;
}

// The closest pair of an end of a line of `a` and an end of a line of `b`.
struct ClosestEnds {
    uint32_t lineA = 0, dotA = 0, lineB = 0, dotB = 0;
};
ClosestEnds Closest(const Road &a, const Road &b) {
    ClosestEnds c;
    double best = std::numeric_limits<double>::infinity();
    for (const uint32_t la : a)
        for (const uint32_t da : {EndA(la), EndB(la)})
            for (const uint32_t lb : b)
                for (const uint32_t db : {EndA(lb), EndB(lb)})
                    if (const double d = Distance(da, db); d < best) {
                        best = d;
                        c = {la, da, lb, db};
                    }
    return c;
}

// Both closed: they start at their closest pair of dots, each going on along the line whose far
// end lies nearer the other road's.
LinedUp LineUpClosed(const Road &r0, const Road &r1) {
    const ClosestEnds c = Closest(r0, r1);
    const uint32_t a2 = LineAt(r0, c.dotA, c.lineA), b2 = LineAt(r1, c.dotB, c.lineB);
    const uint32_t f = OtherEnd(a2, c.dotA);
    const bool swap = Distance(OtherEnd(c.lineB, c.dotB), f) < Distance(OtherEnd(b2, c.dotB), f);
    LinedUp l;
    l.road[0] = Rebuild(r0, c.lineA, a2);
    l.road[1] = swap ? Rebuild(r1, b2, c.lineB) : Rebuild(r1, c.lineB, b2);
    l.p = OtherEnd(c.lineA, c.dotA);
    l.q = c.dotA;
    l.p1 = OtherEnd(l.road[1][0], c.dotB);
    l.q1 = c.dotB;
    l.passes[0] = Passes(l.road[0], l.p, true);
    l.passes[1] = Passes(l.road[1], l.p1, true);
    return l;
}

// The first road closed, the second open: the closed road starts at its dot nearest the open
// road's start and goes on along the line whose far end lies nearer the end of the open road's
// first line.
LinedUp LineUpClosedOpen(const Road &closed, const Road &open) {
    const uint32_t s = Start(open), t = OtherEnd(open[0], s);
    uint32_t d = 0, k = 0;
    double best = std::numeric_limits<double>::infinity();
    for (const uint32_t line : closed)
        for (const uint32_t end : {EndA(line), EndB(line)})
            if (const double e = Distance(end, s); e < best) {
                best = e;
                d = end;
                k = line;
            }
    const uint32_t k2 = LineAt(closed, d, k);
    const uint32_t first = Distance(OtherEnd(k, d), t) < Distance(OtherEnd(k2, d), t) ? k : k2;
    const uint32_t second = LineAt(closed, OtherEnd(first, d), first);
    LinedUp l;
    l.road[0] = Rebuild(closed, first, second);
    l.road[1] = open;
    l.p = d;
    l.q = OtherEnd(first, d);
    l.p1 = s;
    l.q1 = t;
    l.passes[0] = Passes(l.road[0], d, true);
    l.passes[1] = Passes(open, s, false);
    return l;
}

// The object that carries the second road when it moves: its first line's group, else that
// line's first surface, or that surface's body.
uint32_t MovedObject(uint32_t line) {
    if (const uint32_t g = Linecurve{line}.Group(); g != 0)
        return g;
    const uint32_t s = Linecurve{line}.Surface(0);
    return Surface{s}.Body() != 0 ? Surface{s}.Body() : s;
}

void Shift(uint32_t object, int32_t mode, Vec3 d) {
    switch (Record{object}.Tag()) {
    case kTagSurface:
        MoveSFDT(object, mode, d.x, d.y, d.z);
        break;
    case kTagBody:
        MoveBDDT(object, mode, d.x, d.y, d.z);
        break;
    default:
        MoveGPDT(object, mode, d.x, d.y, d.z);
        break;
    }
}

void AddSurfaceLines(uint32_t surface, std::vector<uint32_t> &lines) {
    const Surface s{surface};
    for (int32_t i = 0; i < s.N(); ++i)
        if (Record{s.Margin(i)}.Tag() == kTagLinecurve)
            lines.push_back(s.Margin(i));
}

void AddMemberLines(uint32_t member, std::vector<uint32_t> &lines) {
    switch (Record{member}.Tag()) {
    case kTagLinecurve:
        lines.push_back(member);
        break;
    case kTagSurface:
        AddSurfaceLines(member, lines);
        break;
    case kTagBody:
        for (int32_t i = 0; i < Body{member}.N(); ++i)
            AddSurfaceLines(Body{member}.Surface(i), lines);
        break;
    case kTagGroup:
        for (int32_t i = 0; i < Group{member}.N(); ++i)
            AddMemberLines(Group{member}.Member(i), lines);
        break;
    default:
        break;
    }
}

// Every owned dot of every line of the object, once.
std::vector<uint32_t> DotsOf(uint32_t object) {
    std::vector<uint32_t> lines, dots;
    AddMemberLines(object, lines);
    for (const uint32_t l : lines)
        for (int i = 0; i < Linecurve::kOwnedDotLinks; ++i)
            if (const uint32_t d = Linecurve{l}.DotLink(i); d != 0)
                dots.push_back(d);
    std::sort(dots.begin(), dots.end());
    dots.erase(std::unique(dots.begin(), dots.end()), dots.end());
    return dots;
}

// Turns the object about p, where p' lies now, so that the direction from p to q' becomes the
// direction from p to q.
void Turn(uint32_t object, uint32_t pDot, uint32_t qDot, uint32_t q1Dot) {
    const Vec3 p = DotPoint(pDot), q = DotPoint(qDot), q1 = DotPoint(q1Dot);
    const Vec3 u = Unit(q1 - p);
    const Vec3 P = Unit(q - p);
    if (Norm(P - u) < kSameDirection)
        return;
    Vec3 w = Cross(u, q - q1);
    // Half a turn has no plane of its own: it turns in the plane seen, about the view's normal
    // as far as that lies across the direction.
    if (Norm(w) <= 1e-9 * Norm(q - q1)) {
        const Vec3 n{xv, yv, zv};
        w = n - u * DotProduct(n, u);
        if (Norm(w) <= 1e-9)
            w = Cross(u, std::fabs(u.x) < 0.9 ? Vec3{1, 0, 0} : Vec3{0, 1, 0});
    }
    w = Unit(w);
    const Vec3 v = Unit(Cross(w, u));
    const Vec3 R = w, Q = Cross(R, P);
    for (const uint32_t d : DotsOf(object)) {
        const Vec3 x = DotPoint(d) - p;
        SetDotPoint(d, p + DotProduct(x, u) * P + DotProduct(x, v) * Q + DotProduct(x, w) * R);
    }
}

bool InSecondRoad(uint32_t line, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (pcla[kSecondRoad + i] == line)
            return true;
    return false;
}

// The lines at b other than the second road's, and other than those that would end at a at
// both ends, leave b for a; so do the point-shaped sides at b.
void MoveOntoDot(uint32_t oldDot, uint32_t newDot, size_t n) {
    Handle b, a;
    b = oldDot;
    a = newDot;
    WalkRecords([&](uint32_t r) {
        if (Record{r}.Tag() != kTagSurface)
            return;
        for (int32_t i = 0; i < Surface{r}.N(); ++i)
            if (Surface{r}.Margin(i) == b)
                Surface{r}.SetEntry(i, a);
    });
    for (int32_t i = 0; i < Dot{b}.N();) {
        Handle line;
        line = Dot{b}.Line(i);
        if (InSecondRoad(line, n) || OtherEnd(line, b) == a) {
            ++i;
            continue;
        }
        // Its slope continuity at b was with lines that stay at b or go.
        LeaveJoint(line, b);
        RemoveListEntry(b, i);
        AddListEntry(a, line);
        if (Linecurve{line}.EndA() == b)
            Linecurve{line}.SetEndA(a);
        else
            Linecurve{line}.SetEndB(a);
        Linecurve{line}.SetArcLength(0);
    }
}

int32_t Integrate() {
    if (nso == 0)
        return WrongSelection();
    std::vector<uint32_t> pool;
    bool tooMany = false;
    WalkRecords([&](uint32_t r) {
        if (Record{r}.Tag() != kTagLinecurve || Linecurve{r}.Sel() != 1 || Linecurve{r}.N() == 0)
            return;
        tooMany = tooMany || pool.size() == kMostSideLines;
        pool.push_back(r);
    });
    if (tooMany) {
        platform().ShowMessage(cp("Çok fazla seçili kenar var!"), cp("orv - uyarı"),
                               MessageButtons::Ok);
        UnselectAll();
        return 0;
    }
    if (pool.empty())
        return WrongSelection();
    Road r0{pool.front()}, r1;
    pool.erase(pool.begin());
    if (!Grow(r0, pool))
        return WrongSelection();
    if (!pool.empty()) {
        r1.push_back(pool.front());
        pool.erase(pool.begin());
        if (!Grow(r1, pool))
            return WrongSelection();
    }
    if (r0.size() == 2 && r1.empty()) {
        r1.push_back(r0[1]);
        r0.pop_back();
    }
    if (r0.size() != r1.size() || !pool.empty())
        return WrongSelection();

    // The road kept is the closed one: an open road closes onto it, never the other way.
    if (Closed(r1) && !Closed(r0))
        std::swap(r0, r1);
    const LinedUp l = Closed(r0) && Closed(r1) ? LineUpClosed(r0, r1)
                      : Closed(r0)             ? LineUpClosedOpen(r0, r1)
                                               : LineUpOpen(r0, r1);
    const size_t n = l.road[0].size();
    if (l.passes[0].size() != n + 1 || l.passes[1].size() != n + 1)
        return WrongSelection();
    // Roads with a dot in common are single lines; a surface on both would get a margin line
    // twice.
    for (const uint32_t d : l.passes[1])
        if (n > 1 && std::find(l.passes[0].begin(), l.passes[0].end(), d) != l.passes[0].end())
            return WrongSelection();
    for (const uint32_t b : l.road[1])
        for (int32_t i = 0; i < Linecurve{b}.N(); ++i)
            for (const uint32_t a : l.road[0])
                for (int32_t j = 0; j < Linecurve{a}.N(); ++j)
                    if (Linecurve{a}.Surface(j) == Linecurve{b}.Surface(i))
                        return WrongSelection();

    // The second road's object moves onto the first road, unless both are in one group.
    const uint32_t g0 = Linecurve{l.road[0][0]}.Group(), g1 = Linecurve{l.road[1][0]}.Group();
    if (g0 == 0 || g0 != g1) {
        const uint32_t object = MovedObject(l.road[1][0]);
        Shift(object, 1, DotPoint(l.p) - DotPoint(l.p1));
        Shift(object, 2, {});
        if (Norm(DotPoint(l.q1) - DotPoint(l.q)) > kNoTurn)
            Turn(object, l.p, l.q, l.q1);
    }

    Handle from[kMostRoadLines + 1], to[kMostRoadLines + 1];
    for (Handle &h : pcla)
        h = 0;
    for (size_t i = 0; i < n; ++i) {
        pcla[i] = l.road[0][i];
        pcla[kSecondRoad + i] = l.road[1][i];
    }
    for (size_t k = 0; k <= n; ++k) {
        from[k] = l.passes[1][k];
        to[k] = l.passes[0][k];
    }
    // The second road's surfaces take the first road's lines.
    for (size_t i = 0; i < n; ++i) {
        while (Linecurve{pcla[kSecondRoad + i]}.N() > 0) {
            Handle s;
            s = Linecurve{pcla[kSecondRoad + i]}.Surface(0);
            RemoveListEntry(pcla[kSecondRoad + i], 0);
            for (int32_t j = 0; j < Surface{s}.N(); ++j)
                if (Surface{s}.Margin(j) == pcla[kSecondRoad + i])
                    Surface{s}.SetEntry(j, pcla[i]);
            AddListEntry(pcla[i], s);
        }
    }
    for (size_t k = 0; k <= n; ++k)
        if (from[k] != to[k])
            MoveOntoDot(from[k], to[k], n);
    for (size_t i = 0; i < n; ++i) {
        pdellc = pcla[kSecondRoad + i];
        DeleteLC();
    }
    for (Handle &h : pcla)
        h = 0;
    CCG();
    return 1;
}

} // namespace

int32_t SfC() {
    int32_t result = 0;
    WithRollback([&] { result = Integrate(); });
    return result;
}

} // namespace orvex
