#include "store/delete.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "state/writing.h"
#include "store/arena.h"
#include "store/groups.h"
#include "store/records.h"

namespace orvex {

namespace {

void RemoveFirstEntry(uint32_t rec, uint32_t value) {
    const Record r{rec};
    for (int32_t i = 0; i < r.Count(); ++i) {
        if (r.Entry(i) == value) {
            RemoveListEntry(rec, i);
            return;
        }
    }
}

// Removes records that nothing links to any more. A line is made with its setting dots right
// behind it, so each stretch of them lying together goes in one shift; the stretches go from
// the top down, which leaves the places of those below as they were.
void RemoveRecords(std::vector<uint32_t> records) {
    std::sort(records.begin(), records.end());
    records.erase(std::unique(records.begin(), records.end()), records.end());
    std::vector<std::pair<uint32_t, uint32_t>> stretches;
    for (const uint32_t r : records) {
        const uint32_t end = NextRecord(r);
        if (!stretches.empty() && stretches.back().second == r)
            stretches.back().second = end;
        else
            stretches.emplace_back(r, end);
    }
    for (auto it = stretches.rbegin(); it != stretches.rend(); ++it)
        ShiftData(it->second, -static_cast<int32_t>(it->second - it->first));
}

// Takes the line `pdellc` out of the joint at one of its ends (the joint goes when its side
// of it is left empty) and off the end dot (the dot goes when no line is left on it). The end
// and partner links of the line are 0 afterwards.
void CutEnd(bool atA) {
    const Linecurve line{pdellc};
    Handle partner;
    partner = atA ? line.PartnerA() : line.PartnerB();
    if (partner != 0 && Record{partner}.Tag() == kTagPartner) {
        RemoveFirstEntry(partner, pdellc);
        if (Partner{partner}.N() == 0) {
            Handle twin;
            twin = Partner{partner}.Twin();
            if (twin != partner && Record{twin}.Tag() == kTagPartner) {
                const Partner t{twin};
                for (int32_t i = 0; i < t.N(); ++i) {
                    const Linecurve other{t.Line(i)};
                    if (other.PartnerA() == twin)
                        other.SetPartnerA(0);
                    if (other.PartnerB() == twin)
                        other.SetPartnerB(0);
                }
                RemoveRecord(twin);
            }
            RemoveRecord(partner);
        }
    }
    if (atA)
        Linecurve{pdellc}.SetPartnerA(0);
    else
        Linecurve{pdellc}.SetPartnerB(0);

    Handle end;
    end = atA ? Linecurve{pdellc}.EndA() : Linecurve{pdellc}.EndB();
    if (atA)
        Linecurve{pdellc}.SetEndA(0);
    else
        Linecurve{pdellc}.SetEndB(0);
    if (end == 0)
        return;
    RemoveFirstEntry(end, pdellc);
    if (Dot{end}.N() == 0)
        RemoveRecord(end);
}

// Each removal returns whether the groups must be recomputed: a group it left still has two
// members or more, or margin lines became free.
bool RemoveLine() {
    if (pdellc == 0 || Record{pdellc}.Tag() != kTagLinecurve || Linecurve{pdellc}.N() > 0)
        return false;
    CutEnd(true);
    CutEnd(false);
    bool regroup = false;
    if (const uint32_t g = Linecurve{pdellc}.Group(); g != 0)
        regroup = TakeOutOfGroup(g, pdellc);
    // The line and its own setting dots; nothing else links to them any more.
    std::vector<uint32_t> own{pdellc};
    for (int i = 0; i < Linecurve::kOwnedDotLinks; ++i) {
        const uint32_t d = Linecurve{pdellc}.DotLink(i);
        if (d != 0 && Record{d}.Tag() == kTagDot && Dot{d}.Owner() == pdellc)
            own.push_back(d);
    }
    pdellc = 0;
    RemoveRecords(own);
    return regroup;
}

bool RemoveSurface() {
    if (pdelsf == 0 || Record{pdelsf}.Tag() != kTagSurface || Surface{pdelsf}.Body() != 0)
        return false;
    bool regroup = false;
    if (const uint32_t g = Surface{pdelsf}.Group(); g != 0)
        regroup = TakeOutOfGroup(g, pdelsf);
    for (int32_t i = 0; i < Surface{pdelsf}.N(); ++i) {
        const uint32_t m = Surface{pdelsf}.Margin(i);
        if (Record{m}.Tag() != kTagLinecurve)
            continue;
        // The entry goes from the line's own list: the line keeps its place.
        RemoveFirstEntry(m, pdelsf);
        Linecurve{m}.SetSel(0);
        // A free line again: it is grouped with what it touches.
        if (Linecurve{m}.N() == 0)
            regroup = true;
    }
    RemoveRecord(pdelsf);
    pdelsf = 0;
    return regroup;
}

// A selected writing. While it is the writing being entered, its handle dots go too and no
// writing is entered any more, so that nothing is written into the record that follows it.
void RemoveText(uint32_t text) {
    if (pt1 == text)
        pt1 = 0;
    const bool entered = ptt == text;
    if (entered)
        ptt = 0;
    RemoveRecord(text);
    if (!entered)
        return;
    for (Handle *h : {&ptd1, &ptd2}) {
        if (*h != 0 && Record{*h}.Tag() == kTagDot)
            RemoveRecord(*h);
        *h = 0u;
    }
}

} // namespace

void DeleteLC() {
    WithRollback([] {
        if (RemoveLine())
            CCG();
    });
}

void DeleteSF() {
    WithRollback([] {
        if (RemoveSurface())
            CCG();
    });
}

namespace {

// The removals of one walk of DeleteSelected, gathered and then made in one go: a design with
// thousands of selected lines would otherwise be shifted once per line and end-point.
class Removals {
  public:
    void Record(uint32_t r) { cuts_.push_back({r, NextRecord(r), 0}); }

    // Entry `value` of the list of record `r`, once; returns how many entries r keeps.
    int32_t Entry(uint32_t r, uint32_t value) {
        const orvex::Record rec{r};
        const auto it = left_.try_emplace(r, rec.Count()).first;
        for (int32_t i = 0; i < rec.Count(); ++i) {
            const uint32_t at = rec.EntryOffset(i);
            if (rec.Entry(i) == value && taken_.insert(at).second) {
                cuts_.push_back({at, at + 4, r});
                --it->second;
                break;
            }
        }
        return it->second;
    }

    bool Empty() const { return cuts_.empty(); }
    void Close() { CloseStretches(std::move(cuts_)); }

  private:
    std::vector<Stretch> cuts_;
    std::unordered_map<uint32_t, int32_t> left_; // the entries a record keeps
    std::unordered_set<uint32_t> taken_;         // the entries already going
};

// The selected surfaces that are in no body; returns whether the groups must be recomputed.
bool RemoveSelectedSurfaces() {
    Removals gone;
    bool regroup = false;
    WalkRecords([&](uint32_t r) {
        const Surface s{r};
        if (s.Tag() != kTagSurface || s.Sel() <= 0 || s.Body() != 0)
            return;
        regroup |= s.Group() != 0;
        for (int32_t i = 0; i < s.N(); ++i) {
            const uint32_t m = Surface{r}.Margin(i);
            if (Record{m}.Tag() != kTagLinecurve)
                continue;
            // The line keeps its place, free again unless another surface still has it.
            Linecurve{m}.SetSel(0);
            if (gone.Entry(m, r) == 0)
                regroup = true;
        }
        gone.Record(r);
    });
    gone.Close();
    return regroup;
}

// A line's side of the slope-continuity joint at one of its ends: the joint goes when its side
// is left empty.
void RemovePartnerSide(Removals &gone, uint32_t line, uint32_t partner) {
    if (partner == 0 || Record{partner}.Tag() != kTagPartner || gone.Entry(partner, line) > 0)
        return;
    const uint32_t twin = Partner{partner}.Twin();
    if (twin != partner && Record{twin}.Tag() == kTagPartner) {
        const Partner t{twin};
        for (int32_t i = 0; i < t.N(); ++i) {
            const Linecurve other{t.Line(i)};
            if (other.PartnerA() == twin)
                other.SetPartnerA(0);
            if (other.PartnerB() == twin)
                other.SetPartnerB(0);
        }
        gone.Record(twin);
    }
    gone.Record(partner);
}

// The selected free lines with their setting dots, their sides of joints and the end-points no
// other line keeps; returns whether the groups must be recomputed.
bool RemoveSelectedLines() {
    Removals gone;
    bool regroup = false;
    WalkRecords([&](uint32_t r) {
        const Linecurve l{r};
        if (l.Tag() != kTagLinecurve || l.Sel() <= 0 || l.N() != 0)
            return;
        regroup |= l.Group() != 0;
        RemovePartnerSide(gone, r, Linecurve{r}.PartnerA());
        RemovePartnerSide(gone, r, Linecurve{r}.PartnerB());
        for (const uint32_t end : {Linecurve{r}.EndA(), Linecurve{r}.EndB()})
            if (end != 0 && gone.Entry(end, r) == 0)
                gone.Record(end);
        for (int i = 0; i < Linecurve::kOwnedDotLinks; ++i) {
            const uint32_t d = Linecurve{r}.DotLink(i);
            if (d != 0 && Record{d}.Tag() == kTagDot && Dot{d}.Owner() == r)
                gone.Record(d);
        }
        gone.Record(r);
    });
    gone.Close();
    return regroup;
}

} // namespace

void DeleteSelected() {
    WithRollback([] {
        // The surfaces first: their margins, freed with state 0, survive the lines' walk.
        bool regroup = RemoveSelectedSurfaces();
        regroup |= RemoveSelectedLines();
        Handle at;
        at = pf;
        while (at < pw && RecordSize(at) != 0) {
            if (Record{at}.Tag() == kTagText && Text{at}.Sel() > 0) {
                RemoveText(at);
                continue; // the next record now lies here
            }
            at = NextRecord(at);
        }
        // A group a removal left keeps its members only when it is made anew.
        if (regroup)
            CCG();
    });
    // A writing deleted while it was entered takes its font along.
    if (ptt == 0 && hfont != kInterfaceFont) {
        platform().ReleaseFont(hfont);
        hfont = kInterfaceFont;
    }
}

} // namespace orvex
