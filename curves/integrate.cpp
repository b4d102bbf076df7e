#include "curves/integrate.h"

#include <cmath>

#include "curves/linecurve.h"
#include "platform/cp1254.h"
#include "platform/platform.h"
#include "state/frame.h"
#include "state/raster.h"
#include "state/redraw.h"
#include "store/arena.h"
#include "store/groups.h"
#include "store/records.h"
#include "store/selection.h"

namespace orvex {

namespace {

constexpr uint8_t kMoveMark = 100;

bool Is(uint32_t off, uint8_t tag) { return off >= pf && off < pw && Record{off}.Tag() == tag; }

void Tell(const char *text, const char *caption) {
    platform().ShowMessage(cp(text), cp(caption), MessageButtons::Ok);
}

int32_t IndexIn(uint32_t rec, uint32_t value) {
    const Record r{rec};
    for (int32_t i = 0; i < r.Count(); ++i)
        if (r.Entry(i) == value)
            return i;
    return -1;
}

void RemoveValue(uint32_t rec, uint32_t value) {
    if (const int32_t i = IndexIn(rec, value); i >= 0)
        RemoveListEntry(rec, i);
}

// The record under the cell: the dynamic layer's, or the static layer's when that is empty.
uint32_t PickedAt(int32_t T, int32_t U) {
    const size_t cell = CellIndex(voxm + T, voym - U);
    if (cell == kNoCell)
        return 0;
    const auto d = static_cast<uint32_t>(dvoo[cell]);
    if (d >= floc && d < pw)
        return d;
    const auto s = static_cast<uint32_t>(svoo[cell]);
    return s >= floc && s < pw ? s : 0;
}

// The line's partner link at the joint dot, or 0. A link that names no sound record of that
// joint (its joint dot gone) counts as none and is never followed.
uint32_t PartnerAt(uint32_t line, uint32_t joint) {
    const Linecurve l{line};
    const uint32_t p = l.EndA() == joint ? l.PartnerA() : l.EndB() == joint ? l.PartnerB() : 0;
    if (!Is(p, kTagPartner) || Partner{p}.Joint() != joint || !Is(Partner{p}.Twin(), kTagPartner))
        return 0;
    return p;
}

void SetPartnerAt(uint32_t line, uint32_t joint, uint32_t partner) {
    const Linecurve l{line};
    if (l.EndA() == joint)
        l.SetPartnerA(partner);
    else if (l.EndB() == joint)
        l.SetPartnerB(partner);
}

uint32_t SectionAt(uint32_t line, uint32_t joint) {
    const Linecurve l{line};
    return l.EndA() == joint ? l.SectionA() : l.SectionB();
}

// Removes a joint pair: the lines left in it lose their partner links at the joint.
void RemoveJoint(uint32_t partner) {
    Handle p, twin;
    p = partner;
    twin = Partner{partner}.Twin();
    const uint32_t joint = Partner{partner}.Joint();
    for (const uint32_t side : {static_cast<uint32_t>(p), static_cast<uint32_t>(twin)})
        for (int32_t i = 0; i < Partner{side}.N(); ++i)
            SetPartnerAt(Partner{side}.Line(i), joint, 0);
    RemoveRecord(twin);
    RemoveRecord(p);
}

} // namespace

void LeaveJoint(uint32_t line, uint32_t joint) {
    Handle p, twin;
    p = PartnerAt(line, joint);
    SetPartnerAt(line, joint, 0);
    if (p == 0)
        return;
    twin = Partner{p}.Twin();
    RemoveValue(p, line);
    RemoveValue(twin, line);
    if (Partner{p}.N() == 0 || Partner{twin}.N() == 0)
        RemoveJoint(p);
}

namespace {

// The whole an end-point belongs to: its group, or its first line, that line's surface, or that
// surface's body.
uint32_t WholeOf(uint32_t dot) {
    const Dot d{dot};
    if (d.Group() != 0)
        return d.Group();
    if (d.N() <= 0)
        return 0;
    const uint32_t line = d.Line(0);
    if (Linecurve{line}.N() == 0)
        return line;
    const uint32_t surface = Linecurve{line}.Surface(0);
    return Surface{surface}.Body() != 0 ? Surface{surface}.Body() : surface;
}

void MoveWhole(uint32_t whole, int32_t mode, double dx, double dy, double dz) {
    switch (Record{whole}.Tag()) {
    case kTagLinecurve:
        MoveLCDT(whole, mode, dx, dy, dz);
        break;
    case kTagSurface:
        MoveSFDT(whole, mode, dx, dy, dz);
        break;
    case kTagBody:
        MoveBDDT(whole, mode, dx, dy, dz);
        break;
    case kTagGroup:
        MoveGPDT(whole, mode, dx, dy, dz);
        break;
    default:
        break;
    }
}

bool ShareALine(uint32_t a, uint32_t b) {
    for (int32_t i = 0; i < Dot{a}.N(); ++i)
        if (IndexIn(b, Dot{a}.Line(i)) >= 0)
            return true;
    return false;
}

void Integrate() {
    const float dx = static_cast<float>(Dot{pd2}.X() - Dot{pd3}.X());
    const float dy = static_cast<float>(Dot{pd2}.Y() - Dot{pd3}.Y());
    const float dz = static_cast<float>(Dot{pd2}.Z() - Dot{pd3}.Z());
    Handle wholeA, wholeB;
    wholeA = WholeOf(pd2);
    wholeB = WholeOf(pd3);
    const uint32_t groupA = Dot{pd2}.Group();
    const uint32_t groupB = Dot{pd3}.Group();
    // Two points of one whole that is in no group are integrated already: moving the whole
    // would carry the first point along too.
    if ((groupB == 0 || groupB != groupA) && wholeA != wholeB && wholeB != 0) {
        MoveWhole(wholeB, 1, dx, dy, dz);
        MoveWhole(wholeB, 2, dx, dy, dz);
        if (wholeA != 0) {
            if (groupA == 0 && groupB == 0) {
                Handle group;
                group = NewGroup().off;
                AddToG(group, wholeA);
                AddToG(group, wholeB);
            } else if (groupA == 0) {
                AddToG(wholeB, wholeA);
            } else {
                AddToG(wholeA, wholeB);
            }
        } else {
            // A point on no line joins the whole of the lines it takes over.
            Dot{pd2}.SetGroup(Dot{pd3}.Group());
        }
    } else {
        Dot{pd3}.SetX(Dot{pd2}.X());
        Dot{pd3}.SetY(Dot{pd2}.Y());
        Dot{pd3}.SetZ(Dot{pd2}.Z());
    }
    while (Dot{pd3}.N() > 0) {
        Handle line;
        line = Dot{pd3}.Line(0);
        Linecurve{line}.SetArcLength(0);
        RemoveListEntry(pd3, 0);
        AddListEntry(pd2, line);
        if (Linecurve{line}.EndA() == pd3)
            Linecurve{line}.SetEndA(pd2);
        else
            Linecurve{line}.SetEndB(pd2);
    }
    // Joints and point-shaped sides at the old dot now stand at the one that stays.
    WalkRecords([&](uint32_t r) {
        if (Record{r}.Tag() == kTagPartner && Partner{r}.Joint() == pd3)
            Partner{r}.SetJoint(pd2);
        if (Record{r}.Tag() == kTagSurface)
            for (int32_t i = 0; i < Surface{r}.N(); ++i)
                if (Surface{r}.Margin(i) == pd3)
                    Surface{r}.SetEntry(i, pd2);
    });
    RemoveRecord(pd3);
    pd3 = 0;
}

int32_t Separate(uint32_t picked) {
    Handle line;
    line = picked;
    const Linecurve l{line};
    if (l.EndA() != pd2 && l.EndB() != pd2) {
        // A line that does not end at the first point has nothing to be separated from.
        platform().Beep();
        pd2 = 0;
        return 0;
    }
    if (Dot{pd2}.N() < 2) {
        Tell("Bir çizgi uçnoktasından ayrılamaz!", "orv-hata");
        pd2 = 0;
        return 1;
    }
    if (l.N() != 0) {
        Tell("Bir yüzey veya bir cisim,bir noktadan ayrılamaz.Bunun tek yolu,yüzeyi veya "
             "cisimi silip,ayrıca yeniden oluşturmaktır!",
             "orv- hata");
        pd2 = 0;
        return 1;
    }
    // Its joint at the old point no longer holds: the line leaves it.
    LeaveJoint(line, pd2);
    RemoveValue(pd2, line);
    pd3 = AppendRecord(kTagDot);
    const Dot d{pd3};
    d.SetGroup(Linecurve{line}.Group());
    d.SetKind(kKindEndPoint);
    d.SetX(Dot{pd2}.X());
    d.SetY(Dot{pd2}.Y());
    d.SetZ(Dot{pd2}.Z());
    AppendEntryToLast(pd3, line);
    if (Linecurve{line}.EndA() == pd2)
        Linecurve{line}.SetEndA(pd3);
    else
        Linecurve{line}.SetEndB(pd3);
    if (Linecurve{line}.Group() != 0)
        ControlG(Linecurve{line}.Group());
    PrepareC(1);
    Tell("Ayrılma gerçekleştirildi.", "orv");
    pd2 = 0;
    return 1;
}

// Puts the section end next to the joint of every other line of the pair on the straight line
// through the joint and `keep`'s section end: on that side for the lines of `same`, on the
// opposite side for its twin's, each at its own distance from the joint. Single precision, as
// the joint's own figures are kept.
void AlignPair(uint32_t same, uint32_t jointDot, uint32_t kept) {
    Handle joint, keep;
    joint = jointDot;
    keep = kept;
    const Dot j{joint}, k{SectionAt(keep, joint)};
    const float jx = static_cast<float>(j.X()), jy = static_cast<float>(j.Y()),
                jz = static_cast<float>(j.Z());
    const float ux = static_cast<float>(k.X()) - jx, uy = static_cast<float>(k.Y()) - jy,
                uz = static_cast<float>(k.Z()) - jz;
    const float length = std::sqrt(ux * ux + uy * uy + uz * uz);
    // A section end on the joint gives no direction to keep.
    if (!(length > 0))
        return;
    Handle mine, twin;
    mine = same;
    twin = Partner{same}.Twin();
    for (const Handle *side : {&mine, &twin}) {
        const float sign = side == &mine ? 1.0f : -1.0f;
        for (int32_t i = 0; i < Partner{*side}.N(); ++i) {
            const uint32_t l = Partner{*side}.Line(i);
            if (l == keep || !Is(l, kTagLinecurve))
                continue;
            const Dot e{SectionAt(l, joint)};
            const float ex = static_cast<float>(e.X()) - jx;
            const float ey = static_cast<float>(e.Y()) - jy;
            const float ez = static_cast<float>(e.Z()) - jz;
            const float r = std::sqrt(ex * ex + ey * ey + ez * ez) * sign / length;
            e.SetX(static_cast<double>(jx + ux * r));
            e.SetY(static_cast<double>(jy + uy * r));
            e.SetZ(static_cast<double>(jz + uz * r));
            CompleteLC(l, 2);
        }
    }
}

// The pair of records of `line`'s side at the joint: found, or made with the line alone on
// its side.
void SideOf(uint32_t line, uint32_t joint, Handle &mine, Handle &twin) {
    mine = PartnerAt(line, joint);
    if (mine != 0) {
        twin = Partner{mine}.Twin();
        return;
    }
    Handle l, j;
    l = line;
    j = joint;
    mine = NewPartner().off;
    Partner{mine}.SetJoint(j);
    AppendEntryToLast(mine, l);
    SetPartnerAt(l, j, mine);
    twin = NewPartner().off;
    Partner{twin}.SetJoint(j);
    Partner{twin}.SetTwin(mine);
    Partner{mine}.SetTwin(twin);
}

bool ShownInStaticLayer(uint32_t line) { return Linecurve{line}.Disp() == 1; }

// Inserts `value` as entry `index` of the record's list.
void InsertEntry(uint32_t rec, int32_t index, uint32_t value) {
    Handle r;
    r = rec;
    AddListEntry(r, value);
    const Record list{r};
    // The appended entry holds the value as the shift left it.
    const uint32_t moved = list.Entry(list.Count() - 1);
    for (int32_t i = list.Count() - 1; i > index; --i)
        list.SetEntry(i, list.Entry(i - 1));
    list.SetEntry(index, moved);
}

// The end-point two lines have in common: end A of the first if it is an end of the second,
// else its end B.
uint32_t CommonEnd(uint32_t a, uint32_t b) {
    const Linecurve la{a}, lb{b};
    return la.EndA() == lb.EndA() || la.EndA() == lb.EndB() ? la.EndA() : la.EndB();
}

} // namespace

void PrepareC(int32_t show) { AAEP(show == 1 ? int8_t{2} : int8_t{0}); }

void MoveLCDT(uint32_t line, int32_t mode, double dx, double dy, double dz) {
    const Linecurve l{line};
    // End A, the section ends, end B, the green point, the surface-curve points, the side
    // green points.
    constexpr int kOrder[] = {0, 1, 2, 3, 12, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16};
    for (const int i : kOrder) {
        const Dot d{l.DotLink(i)};
        if (!Is(d.off, kTagDot))
            continue;
        if (mode == 1 && d.Kind() < kMoveMark) {
            d.SetX(d.X() + dx);
            d.SetY(d.Y() + dy);
            d.SetZ(d.Z() + dz);
            d.SetKind(static_cast<uint8_t>(d.Kind() + kMoveMark));
        } else if (mode == 2 && d.Kind() >= kMoveMark) {
            d.SetKind(static_cast<uint8_t>(d.Kind() - kMoveMark));
        }
    }
}

void MoveSFDT(uint32_t surface, int32_t mode, double dx, double dy, double dz) {
    const Surface s{surface};
    for (int32_t i = 0; i < s.N(); ++i)
        if (Is(s.Margin(i), kTagLinecurve))
            MoveLCDT(s.Margin(i), mode, dx, dy, dz);
}

void MoveBDDT(uint32_t body, int32_t mode, double dx, double dy, double dz) {
    const Body b{body};
    for (int32_t i = 0; i < b.N(); ++i)
        MoveSFDT(b.Surface(i), mode, dx, dy, dz);
}

void MoveGPDT(uint32_t group, int32_t mode, double dx, double dy, double dz) {
    const Group g{group};
    for (int32_t i = 0; i < g.N(); ++i) {
        const uint32_t m = g.Member(i);
        if (Record{m}.Tag() != kTagGroup)
            MoveWhole(m, mode, dx, dy, dz);
    }
}

int32_t PCPC(int32_t T, int32_t U) {
    const uint32_t picked = PickedAt(T, U);
    const uint8_t tag = picked != 0 ? Record{picked}.Tag() : uint8_t{0};
    if (tag != kTagDot && tag != kTagLinecurve) {
        if (pd2 != 0) {
            pd2 = 0;
            dv2 = 1;
        }
        return 0;
    }
    if (pd2 == 0 || !Is(pd2, kTagDot)) {
        pd2 = 0;
        if (tag == kTagDot && Dot{picked}.Kind() == kKindEndPoint) {
            pd2 = picked;
            dv2 = 1;
        }
        return 0;
    }
    if (tag == kTagLinecurve)
        return Separate(picked);
    if (picked == pd2 || Dot{picked}.Kind() != kKindEndPoint)
        return 0;
    if (ShareALine(pd2, picked)) {
        Tell("Aynı çizginin uçnoktaları kenetlenemez!", "orv - hata");
        pd2 = 0;
        return 1;
    }
    pd3 = picked;
    Integrate();
    pd2 = 0;
    return 1;
}

namespace {

// Moves every line of partner `from` to partner `to` at the joint, then removes `from`.
void MergePartner(Handle &from, Handle &to, const Handle &joint) {
    while (Partner{from}.N() > 0) {
        Handle line;
        line = Partner{from}.Line(0);
        RemoveListEntry(from, 0);
        AddListEntry(to, line);
        SetPartnerAt(line, joint, to);
    }
    RemoveRecord(from);
    from = 0;
}

} // namespace

void UnitePG() {
    // The joint dot may lie behind the lists that change: it moves with them.
    Handle joint;
    joint = Partner{pp1}.Joint();
    MergePartner(pp4, pp1, joint);
    MergePartner(pp3, pp2, joint);
}

void KeepJointSlope(uint32_t line, uint32_t joint) {
    if (const uint32_t p = PartnerAt(line, joint); p != 0)
        AlignPair(p, joint, line);
}

void PCpartner(int32_t T, int32_t U) {
    const size_t cell = CellIndex(voxm + T, voym - U);
    if (cell == kNoCell)
        return;
    auto valid = [](int32_t v) {
        return v >= static_cast<int32_t>(floc) && static_cast<uint32_t>(v) < pw;
    };
    const int32_t s = svoo[cell], d = dvoo[cell];
    uint32_t picked = 0;
    if (valid(s) && valid(d))
        picked = static_cast<uint32_t>(svov[cell] <= dvov[cell] ? d : s);
    else if (valid(s) || valid(d))
        picked = static_cast<uint32_t>(valid(d) ? d : s);
    if (picked == 0) {
        UnselectAll();
        pl1 = pl2 = 0;
        dv2 = 1;
        return;
    }
    switch (Record{picked}.Tag()) {
    case kTagSurface:
        if (Surface{picked}.Sel() != 1)
            SelectS(picked, 2);
        return;
    case kTagBody:
        if (Body{picked}.Sel() != 1)
            SelectB(picked, 1);
        return;
    case kTagLinecurve:
        break;
    default:
        return;
    }
    if (pl1 == 0 || pl2 != 0 || !Is(pl1, kTagLinecurve)) {
        pl1 = picked;
        pl2 = 0;
        dv2 = 1;
        return;
    }
    if (picked == pl1) {
        // One line has no joint with itself.
        platform().Beep();
        pl1 = pl2 = 0;
        return;
    }
    const Linecurve a{pl1}, b{picked};
    Handle joint;
    if (a.EndA() == b.EndA() || a.EndA() == b.EndB())
        joint = a.EndA();
    if (a.EndB() == b.EndA() || a.EndB() == b.EndB())
        joint = a.EndB();
    pl2 = picked;
    if (joint == 0) {
        Tell("Tıklanan çizgilerin ortak noktaları yok!", "orvx - uyarı");
        pl1 = pl2 = 0;
        dv2 = 1;
        return;
    }
    pd1 = joint;
    const bool inStatic = ShownInStaticLayer(pl1) || ShownInStaticLayer(pl2);
    const uint32_t first = PartnerAt(pl1, pd1), second = PartnerAt(pl2, pd1);
    if (first != 0 && second != 0 && Partner{first}.Twin() == second) {
        // Continuous already: the second line leaves the joint.
        LeaveJoint(pl2, pd1);
        pl1 = pl2 = 0;
    } else if (first != 0 && first == second) {
        platform().Beep();
        pl1 = pl2 = 0;
    } else {
        SideOf(pl1, pd1, pp1, pp2);
        SideOf(pl2, pd1, pp3, pp4);
        UnitePG();
        AlignPair(pp1, pd1, pl1);
    }
    if (inStatic)
        dv1 = 1;
    dv2 = 1;
}

void ChangePE(uint32_t surface) {
    Handle s;
    s = surface;
    int side = -1;
    for (int k = 0; k < 4; ++k)
        if (Surface{s}.SideOfLines(k) == 0)
            side = k;
    if (side < 0)
        return;
    const int32_t c0 = Surface{s}.SideCount(0), c1 = Surface{s}.SideCount(1),
                  c2 = Surface{s}.SideCount(2), c3 = Surface{s}.SideCount(3);
    const int32_t n = Surface{s}.N();
    struct Step {
        int32_t removed, first, second, inserted;
        int32_t counts[4];
        uint8_t flags[4];
    };
    const Step steps[4] = {
        {0, c0 + c1 - 1, c0 + c1, c1, {c1, 1, c2, c3}, {1, 0, 1, 1}},
        {c0, c0 + c1 + c2 - 1, c0 + c1 + c2, c0 + c2, {c0, c2, 1, c3}, {1, 1, 0, 1}},
        {c0 + c1, n - 1, 0, n - 1, {c0, c1, c3, 1}, {1, 1, 1, 0}},
        {c0 + c1 + c2, c0 - 1, c0, c0, {c0, 1, c1, c2}, {1, 0, 1, 1}},
    };
    const Step &st = steps[side];
    for (const int32_t i : {st.removed, st.first, st.second})
        if (i < 0 || i >= n)
            return;
    const uint32_t first = Surface{s}.Margin(st.first), second = Surface{s}.Margin(st.second);
    if (!Is(first, kTagLinecurve) || !Is(second, kTagLinecurve))
        return;
    Handle corner;
    corner = CommonEnd(first, second);
    RemoveListEntry(s, st.removed);
    InsertEntry(s, st.inserted, corner);
    for (int k = 0; k < 4; ++k) {
        Surface{s}.SetSideCount(k, static_cast<uint8_t>(st.counts[k]));
        Surface{s}.SetSideOfLines(k, st.flags[k]);
    }
}

} // namespace orvex
