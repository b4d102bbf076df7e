/*
 * Each creator appends a zeroed record, wraps its offset in a typed view and writes the non-zero
 * defaults through that view. A view holds no field data, so a caller must keep the offset in a
 * handle before anything shifts the arena.
 */
#include "store/records.h"

#include <string>

namespace orvex {

void FailStaleView(const char *type, uint32_t off, uint32_t made) {
    FailSelfCheck(std::string("a ") + type + " view of offset " + std::to_string(off) +
                  " was used after the arena shifted (made at shift " + std::to_string(made) +
                  ", now " + std::to_string(shiftCount) + ")");
}

Dot NewDot(uint8_t kind, double x, double y, double z) {
    const Dot d{AppendRecord(kTagDot)};
    // Offset 0 means there is no record; going on, SetKind would write to byte 16 of the arena
    // itself.
    if (d.off == 0)
        return d;
    d.SetKind(kind);
    d.SetX(x);
    d.SetY(y);
    d.SetZ(z);
    return d;
}

Linecurve NewLinecurve() {
    const Linecurve l{AppendRecord(kTagLinecurve)};
    if (l.off == 0)
        return l;
    l.SetDisp(2);
    l.SetGreenParam(-4.0);
    for (int i = 0; i < Linecurve::kSideGreenCount; ++i)
        l.SetSideGreen(i, -4.0);
    l.SetColourRed(34);
    l.SetColourBlue(34);
    l.SetColourGreen(34);
    l.SetInView(1);
    return l;
}

Surface NewSurface() {
    const Surface s{AppendRecord(kTagSurface)};
    if (s.off == 0)
        return s;
    s.SetSel(1);
    s.SetDisp(2);
    s.SetColourRed(204);
    s.SetColourGreen(204);
    s.SetColourBlue(204);
    // This is kColourOpaque, so Gather does not pass over a new surface as transparent.
    s.SetColourType(1);
    s.SetType(1);
    s.SetInView(1);
    return s;
}

Body NewBody() {
    const Body b{AppendRecord(kTagBody)};
    if (b.off == 0)
        return b;
    // MakeBody relies on this, since bdsom marks the surfaces and their parts but not the body.
    b.SetSel(1);
    b.SetDisp(2);
    b.SetInView(1);
    return b;
}

Group NewGroup() { return Group{AppendRecord(kTagGroup)}; }

Partner NewPartner() { return Partner{AppendRecord(kTagPartner)}; }

Text NewText() {
    const Text t{AppendRecord(kTagText)};
    if (t.off == 0)
        return t;
    t.SetShown(1);
    t.SetSel(1);
    return t;
}

} // namespace orvex
