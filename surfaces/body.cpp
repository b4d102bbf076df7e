#include "surfaces/body.h"

#include <vector>

#include "platform/cp1254.h"
#include "platform/platform.h"
#include "state/redraw.h"
#include "store/arena.h"
#include "store/groups.h"
#include "store/records.h"
#include "store/selection.h"

namespace orvex {

namespace {

void Tell(const char *text, const char *caption) {
    platform().ShowMessage(cp(text), cp(caption), MessageButtons::Ok);
}

// Takes a surface and its parts out of `group` (0 for none) without recomputing anything; a
// group left with no member goes. Returns whether the group still exists.
bool LeaveGroup(uint32_t surface, uint32_t group) {
    Surface{surface}.SetGroup(0);
    sfsom(surface, kFieldGroup, 0);
    if (group == 0)
        return false;
    Handle g;
    g = group;
    for (int32_t i = 0; i < Group{g}.N(); ++i)
        if (Group{g}.Member(i) == surface) {
            RemoveListEntry(g, i);
            break;
        }
    if (Group{g}.N() > 0)
        return true;
    RemoveRecord(g);
    return false;
}

// The body goes and its surfaces stay, in no body. The groups are made again from the shared
// end-points: the surfaces, integrated with each other, are members in their own right now,
// of the group that listed the body or of one of their own.
void EmptyBody(uint32_t body) {
    Handle b, g;
    b = body;
    g = Body{b}.Group();
    for (int32_t i = 0; i < Body{b}.N(); ++i)
        Surface{Body{b}.Surface(i)}.SetBody(0);
    if (g != 0)
        for (int32_t i = 0; i < Group{g}.N(); ++i)
            if (Group{g}.Member(i) == b) {
                RemoveListEntry(g, i);
                break;
            }
    RemoveRecord(b);
    CCG();
}

// Every margin line of every surface is a margin of another of them too.
bool Closed(int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        const Surface s{pbdsf[i]};
        for (int32_t k = 0; k < s.N(); ++k) {
            const uint32_t line = s.Margin(k);
            if (Record{line}.Tag() != kTagLinecurve)
                continue;
            bool shared = false;
            for (int32_t j = 0; j < n && !shared; ++j) {
                if (j == i)
                    continue;
                const Surface other{pbdsf[j]};
                for (int32_t m = 0; m < other.N() && !shared; ++m)
                    shared = other.Margin(m) == line;
            }
            if (!shared)
                return false;
        }
    }
    return true;
}

enum class Gathered { kSurfaces, kTooMany, kEmptied };

// The selected surfaces that can close a body go into `pbdsf`, in arena order, until a
// selected body is met: that one is emptied.
Gathered Gather(int32_t &n) {
    n = 0;
    for (uint32_t off = pf; off < pw && RecordSize(off) != 0; off = NextRecord(off)) {
        const uint8_t tag = Record{off}.Tag();
        if (tag == kTagSurface) {
            const Surface s{off};
            if (s.Sel() <= 0 || s.ColourType() == kColourTransparent || s.Body() != 0)
                continue;
            if (n == kMostBodySurfaces)
                return Gathered::kTooMany;
            pbdsf[n++] = off;
        } else if (tag == kTagBody && Body{off}.Sel() > 0) {
            EmptyBody(off);
            return Gathered::kEmptied;
        }
    }
    return Gathered::kSurfaces;
}

void ClearSlots() {
    for (Handle &h : pbdsf)
        h = 0;
}

} // namespace

uint32_t MakeBody(std::span<const uint32_t> surfaces) {
    uint32_t made = 0;
    WithRollback([&] {
        const auto n = static_cast<int32_t>(surfaces.size());
        for (int32_t i = 0; i < n && i < kMostBodySurfaces; ++i)
            pbdsf[i] = surfaces[static_cast<size_t>(i)];
        Handle body, g;
        body = NewBody().off;
        g = Surface{pbdsf[0]}.Group();
        // A surface of another group joins its bunch to this one through the body.
        bool otherGroups = false;
        for (int32_t i = 0; i < n; ++i) {
            const uint32_t own = Surface{pbdsf[i]}.Group();
            otherGroups = otherGroups || (own != 0 && own != g);
            if (!LeaveGroup(pbdsf[i], own) && own == g)
                g = 0;
        }
        for (int32_t i = 0; i < n; ++i) {
            AddListEntry(body, pbdsf[i]);
            Surface{pbdsf[i]}.SetBody(body);
        }
        if (g != 0)
            AddToG(g, body);
        if (otherGroups)
            CCG();
        // The surfaces are selected as parts of the selected body.
        bdsom(body, kFieldState, 2);
        bdsom(body, kFieldDisplay, 2);
        nso = 1;
        made = body;
    });
    ClearSlots();
    return made;
}

void BodyOp() {
    ClearSlots();
    int32_t n = 0;
    Gathered gathered = Gathered::kSurfaces;
    if (!WithRollback([&] { gathered = Gather(n); }))
        return;
    switch (gathered) {
    case Gathered::kTooMany:
        ClearSlots();
        Tell("Çok fazla seçili yüzey var!", "orvex - hata");
        return;
    case Gathered::kEmptied:
        dv2 = 1;
        Tell("Seçili yüzeylerin oluşturduğu kapalı bölge boşaltıldı.", "orvex - işlem");
        return;
    case Gathered::kSurfaces:
        break;
    }
    if (n < 2) {
        ClearSlots();
        Tell("Cisim oluşturmak için,kapalı bir bölge oluşturan en az 2 yüzey seçili olmalıdır!",
             "orvex - hata");
        return;
    }
    if (!Closed(n)) {
        ClearSlots();
        Tell("Seçili yüzeyler,kapalı bir bölge oluşturmuyor!", "orvex - hata");
        return;
    }
    std::vector<uint32_t> surfaces;
    for (int32_t i = 0; i < n; ++i)
        surfaces.push_back(pbdsf[i]);
    if (MakeBody(surfaces) != 0)
        Tell("Seçili yüzeylerin oluşturduğu kapalı bölgenin tanımladığı bir cisim oluşturuldu.",
             "orvex - işlem");
}

} // namespace orvex
