/*
 * Walks the arena from pf to pw, notes where each record starts and with which tag, and then
 * follows the links between records to see that both ends of each relation agree. The table of
 * starts has to be complete first, because a link counts as good only if it hits a start of the
 * right tag. Checking linecurves also counts how often their setting dots are linked, and a later
 * pass over the dots reads those counts. Group membership comes last, since it follows links that
 * the earlier passes have already tested. The first fault found becomes the result, and an empty
 * string means none was found.
 */
#include "store/check.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <vector>

#include "store/arena.h"
#include "store/records.h"

namespace orvex {

namespace {

// Good for one Run only: records_ and settingLinks_ are added to and not cleared, so a second Run
// on the same object would visit records twice and count two links for each setting dot.
class Checker {
  public:
    std::string Run() {
        // A failed walk leaves tagAt_ incomplete, and good links past the break would then look
        // bad, so no link is checked after it.
        if (!Walk())
            return fault_;
        for (uint32_t r : records_) {
            switch (tagAt_[r]) {
            case kTagDot:
                CheckDot(Dot{r});
                break;
            case kTagLinecurve:
                CheckLinecurve(Linecurve{r});
                break;
            case kTagSurface:
                CheckSurface(Surface{r});
                break;
            case kTagBody:
                CheckBody(Body{r});
                break;
            case kTagGroup:
                CheckGroup(Group{r});
                break;
            case kTagPartner:
                CheckPartner(Partner{r});
                break;
            default:
                break;
            }
            if (!fault_.empty())
                return fault_;
        }
        // Needs the link counts from all linecurves, so it cannot be done while the records are
        // still being visited.
        CheckSettingDotOwners();
        if (fault_.empty())
            CheckGroupLinks();
        return fault_;
    }

  private:
    // Keeps the first message and ignores later ones. It does not stop its caller: a check that
    // would go on to read through a bad link has to return by itself.
    template <typename... Parts> void Fail(uint32_t r, const Parts &...parts) {
        if (!fault_.empty())
            return;
        std::ostringstream s;
        // The tag is read from the arena, not from tagAt_, because the walk reports records it has
        // not entered there yet. The cast makes the stream print a number and not a character.
        s << "record at " << r << " (tag " << static_cast<int>(ReadAt<uint8_t>(r)) << "): ";
        (s << ... << parts);
        fault_ = s.str();
    }

    // Gives 0 for an offset past pw and for one inside a record, so a link into the middle of a
    // record fails just like one outside the arena.
    uint8_t TagOf(uint32_t link) const { return link < tagAt_.size() ? tagAt_[link] : 0; }

    // For links that must be set: 0 fails here, whereas Link lets it pass.
    bool Is(uint32_t link, uint8_t tag) const { return link != 0 && TagOf(link) == tag; }

    // A link field: 0, or the start of a record of the given type.
    void Link(uint32_t r, const char *field, uint32_t link, uint8_t tag) {
        if (link != 0 && TagOf(link) != tag)
            Fail(r, field, " = ", link, " does not name a record of tag ", int{tag});
    }

    // Each record's size gives the place of the next, so the walk cannot resume behind a bad
    // record and ends at the first one.
    bool Walk() {
        // pw equal to pf is an empty arena and passes.
        if (pw < pf || pw >= kArenaSize) {
            // Set directly, as Fail needs a record whose tag it can read.
            fault_ = "pw lies outside the record area";
            return false;
        }
        // One entry per offset up to and including pw. With pf = 100 and a first record of 40
        // bytes, entry 100 gets its tag, 101 to 139 stay 0 and the next record starts at 140.
        tagAt_.assign(pw + 1, 0);
        uint32_t off = pf;
        while (off < pw) {
            const Record rec{off};
            const uint8_t tag = rec.Tag();
            if (FixedSize(tag) == 0) {
                Fail(off, "unknown tag in the walk before pw = ", pw);
                return false;
            }
            if (rec.Self() != off) {
                Fail(off, "self offset ", rec.Self(), " is not the record's place");
                return false;
            }
            // Tested before the size is used. The loops over a list would also take a negative
            // count for an empty list and pass it silently.
            if (rec.Count() < 0) {
                Fail(off, "negative list count ", rec.Count());
                return false;
            }
            // A record may end exactly at pw. As none may pass it, a walk that succeeds stops with
            // off equal to pw.
            if (off + rec.Size() > pw) {
                Fail(off, "record of size ", rec.Size(), " runs past pw = ", pw);
                return false;
            }
            tagAt_[off] = tag;
            records_.push_back(off);
            off += rec.Size();
        }
        return true;
    }

    static bool ListHas(const Record &rec, uint32_t value) {
        for (int32_t i = 0; i < rec.Count(); ++i)
            if (rec.Entry(i) == value)
                return true;
        return false;
    }

    // The first value the record's list holds more than once, or 0.
    static uint32_t Repeated(const Record &rec) {
        if (rec.Count() < 2)
            return 0;
        std::vector<uint32_t> entries;
        for (int32_t i = 0; i < rec.Count(); ++i)
            entries.push_back(rec.Entry(i));
        // Sorting the copy brings equal values together, so comparing neighbours is enough. A list
        // of 40, 12, 40, 12 becomes 12, 12, 40, 40 and gives 12, the smallest repeated value.
        std::sort(entries.begin(), entries.end());
        const auto twice = std::adjacent_find(entries.begin(), entries.end());
        return twice == entries.end() ? 0 : *twice;
    }

    // Tests the relation from the dot's side: a line it lists must end at it. CheckLinecurve tests
    // the reverse, that a line's end dots list the line.
    void CheckDot(const Dot d) {
        Link(d.off, "group link", d.Group(), kTagGroup);
        Link(d.off, "owner link", d.Owner(), kTagLinecurve);
        const uint8_t kind = d.Kind();
        if (!IsKnownKind(kind))
            Fail(d.off, "a dot of kind ", int{kind}, ", which the system does not have");
        // A setting dot's owner is checked from the line that links it.
        if (!IsSettingKind(kind) && d.Owner() != 0)
            Fail(d.off, "a dot of kind ", int{kind}, " has an owner");
        // Only end-points keep a line list; a setting dot is tied to its line by the owner link
        // instead.
        if (kind != kKindEndPoint && d.N() != 0)
            Fail(d.off, "a dot of kind ", int{kind}, " has a line list");
        if (const uint32_t twice = Repeated(d); twice != 0)
            Fail(d.off, "lists linecurve ", twice, " twice");
        for (int32_t i = 0; i < d.N(); ++i) {
            const Linecurve l{d.Line(i)};
            // The tag is tested before EndA and EndB are read, since those fields mean nothing in
            // a record of another type.
            if (!Is(l.off, kTagLinecurve)) {
                Fail(d.off, "line list entry ", i, " is not a linecurve");
                return;
            }
            if (l.EndA() != d.off && l.EndB() != d.off)
                Fail(d.off, "lists linecurve ", l.off, " which does not end at it");
        }
    }

    void CheckLinecurve(const Linecurve l) {
        Link(l.off, "group link", l.Group(), kTagGroup);
        const uint32_t a = l.EndA();
        const uint32_t b = l.EndB();
        // Both ends must be dots before their kind and line list are read below.
        if (!Is(a, kTagDot) || !Is(b, kTagDot)) {
            Fail(l.off, "end A or end B is not a dot");
            return;
        }
        if (a == b)
            Fail(l.off, "end A and end B are the same dot");
        for (const uint32_t e : {a, b}) {
            if (Dot{e}.Kind() != kKindEndPoint)
                Fail(l.off, "end dot ", e, " is not of kind 0");
            if (!ListHas(Dot{e}, l.off))
                Fail(l.off, "end dot ", e, " does not list the line");
        }
        // The owned setting dots, by their place among the 17 dot links.
        for (int i = 1; i < Linecurve::kOwnedDotLinks; ++i) {
            if (i == 3)
                continue; // end B
            const uint32_t s = l.DotLink(i);
            // End B takes up a place but no setting kind, so the kinds lag by one after it: places
            // 1 and 2 hold kinds 1 and 2, place 4 holds kind 3 and place 16 holds kind 15.
            const int expected = i < 3 ? i : i - 1;
            // The shape is read from all fifteen, whatever the line's mode.
            if (s == 0) {
                Fail(l.off, "no setting dot of kind ", expected);
                return;
            }
            if (!Is(s, kTagDot)) {
                Fail(l.off, "setting dot link ", i, " is not a dot");
                return;
            }
            if (Dot{s}.Kind() != expected)
                Fail(l.off, "setting dot ", s, " has kind ", int{Dot{s}.Kind()}, ", not ",
                     expected);
            if (Dot{s}.Owner() != l.off)
                Fail(l.off, "setting dot ", s, " has another owner");
            // Counted for CheckSettingDotOwners, which looks for dots that no line links.
            ++settingLinks_[s];
        }
        // Each partner link goes with one end of the line, so the joint of partner A must be end A
        // and that of partner B end B.
        CheckPartnerLink(l, l.PartnerA(), a, "partner A");
        CheckPartnerLink(l, l.PartnerB(), b, "partner B");
        for (int32_t i = 0; i < l.N(); ++i) {
            const Surface s{l.Surface(i)};
            if (!Is(s.off, kTagSurface)) {
                Fail(l.off, "surface list entry ", i, " is not a surface");
                return;
            }
            if (!ListHas(s, l.off))
                Fail(l.off, "surface ", s.off, " does not have the line in its margins");
        }
        if (const uint32_t twice = Repeated(l); twice != 0)
            Fail(l.off, "lists surface ", twice, " twice");
    }

    // The line's half of the relation; CheckPartner goes from the partner record back to its
    // lines. A link of 0 means the line has no partner at that end.
    void CheckPartnerLink(const Linecurve l, uint32_t p, uint32_t end, const char *field) {
        if (p == 0)
            return;
        if (!Is(p, kTagPartner)) {
            Fail(l.off, field, " is not a partner record");
            return;
        }
        if (Partner{p}.Joint() != end)
            Fail(l.off, field, " names a joint other than that end");
        if (!ListHas(Partner{p}, l.off))
            Fail(l.off, field, " does not list the line");
    }

    // The sides round the surface, each a run of margin lines that list the surface back or
    // the one end-point of a point-shaped side.
    void CheckSurface(const Surface s) {
        Link(s.off, "group link", s.Group(), kTagGroup);
        Link(s.off, "body link", s.Body(), kTagBody);
        if (s.Body() != 0 && !ListHas(Body{s.Body()}, s.off))
            Fail(s.off, "its body does not list it");
        // The side counts cut the margin list into consecutive runs, so they must add up to its
        // length. Counts of 2, 1, 1, 1 with n = 5 give entries 0 and 1 to the first side and one
        // entry to each of the others.
        int total = 0;
        for (int k = 0; k < 4; ++k)
            total += s.SideCount(k);
        if (total != s.N())
            Fail(s.off, "side entry counts add up to ", total, ", not n = ", int{s.N()});
        // Runs on from side to side and is not reset, because it indexes the whole margin list.
        int entry = 0;
        // After a wrong total the loop does not start, as the entries could not be assigned to
        // sides.
        for (int k = 0; k < 4 && fault_.empty(); ++k) {
            const uint8_t lines = s.SideOfLines(k);
            if (lines > 1)
                Fail(s.off, "side ", k, " has the flag ", int{lines}, ", neither 0 nor 1");
            else if (lines == 1 && s.SideCount(k) == 0)
                Fail(s.off, "side ", k, " is made of lines but has none");
            else if (lines == 0 && s.SideCount(k) > 1)
                Fail(s.off, "a point-shaped side has more than one entry");
            for (int j = 0; j < s.SideCount(k) && entry < s.N(); ++j, ++entry) {
                const uint32_t m = s.Margin(entry);
                if (lines != 0) {
                    // The tag comes first in this chain, so a surface list is searched only in a
                    // real linecurve.
                    if (!Is(m, kTagLinecurve))
                        Fail(s.off, "margin entry ", entry, " of a side of lines is no line");
                    else if (!ListHas(Linecurve{m}, s.off))
                        Fail(s.off, "margin line ", m, " does not list the surface");
                } else if (!Is(m, kTagDot)) {
                    Fail(s.off, "entry ", entry, " of a point-shaped side is no dot");
                } else if (Dot{m}.Kind() != kKindEndPoint) {
                    Fail(s.off, "the dot ", m, " of a point-shaped side is not of kind 0");
                }
            }
        }
        if (const uint32_t twice = Repeated(s); twice != 0)
            Fail(s.off, "margin list holds ", twice, " twice");
    }

    // Here each listed surface must link back, while CheckSurface tests that a surface's body
    // lists it. As a surface has a single body link, two bodies listing the same one cannot both
    // pass.
    void CheckBody(const Body b) {
        Link(b.off, "group link", b.Group(), kTagGroup);
        if (b.N() == 0)
            Fail(b.off, "a body of no surfaces");
        for (int32_t i = 0; i < b.N(); ++i) {
            const Surface s{b.Surface(i)};
            if (!Is(s.off, kTagSurface))
                Fail(b.off, "surface list entry ", i, " is not a surface");
            else if (s.Body() != b.off)
                Fail(b.off, "surface ", s.off, " has another body link");
        }
        if (const uint32_t twice = Repeated(b); twice != 0)
            Fail(b.off, "lists surface ", twice, " twice");
    }

    // Members are the outermost objects only. Margin lines and surfaces of a body get their group
    // through what contains them, which is how CheckGroupLinks reaches them.
    void CheckGroup(const Group g) {
        if (g.N() < 2)
            Fail(g.off, "a group of fewer than two members");
        for (int32_t i = 0; i < g.N(); ++i) {
            const uint32_t m = g.Member(i);
            const uint8_t tag = TagOf(m);
            if (m == 0 || (tag != kTagLinecurve && tag != kTagSurface && tag != kTagBody)) {
                Fail(g.off, "member ", i, " is not a linecurve, surface or body");
                return;
            }
            if (tag == kTagLinecurve && Linecurve{m}.N() != 0)
                Fail(g.off, "member ", m, " is a margin line");
            if (tag == kTagSurface && Surface{m}.Body() != 0)
                Fail(g.off, "member ", m, " is a surface in a body");
        }
        if (const uint32_t twice = Repeated(g); twice != 0)
            Fail(g.off, "lists member ", twice, " twice");
    }

    // Partner records come in pairs that name each other and share one joint, each with its own
    // list of lines ending there.
    void CheckPartner(const Partner p) {
        const uint32_t twin = p.Twin();
        if (!Is(twin, kTagPartner)) {
            Fail(p.off, "twin is not a partner record");
            return;
        }
        // Needs its own test, because a record that is its own twin would pass both comparisons
        // below.
        if (twin == p.off)
            Fail(p.off, "is its own twin");
        if (Partner{twin}.Twin() != p.off)
            Fail(p.off, "its twin does not name it");
        if (Partner{twin}.Joint() != p.Joint())
            Fail(p.off, "its twin names another joint");
        if (!Is(p.Joint(), kTagDot)) {
            Fail(p.off, "joint is not a dot");
            return;
        }
        // A side left without lines takes the joint with it.
        if (p.N() == 0)
            Fail(p.off, "a side of a joint with no line");
        if (const uint32_t twice = Repeated(p); twice != 0)
            Fail(p.off, "lists line ", twice, " twice");
        for (int32_t i = 0; i < p.N(); ++i) {
            const Linecurve l{p.Line(i)};
            if (!Is(l.off, kTagLinecurve)) {
                Fail(p.off, "line list entry ", i, " is not a linecurve");
                return;
            }
            // The end that touches the joint decides which partner link must name this record. End
            // A would win if both did, but CheckLinecurve rejects a line whose ends are the same
            // dot.
            const bool atA = l.EndA() == p.Joint();
            const bool atB = l.EndB() == p.Joint();
            if (!atA && !atB)
                Fail(p.off, "line ", l.off, " does not end at the joint");
            else if ((atA ? l.PartnerA() : l.PartnerB()) != p.off)
                Fail(p.off, "line ", l.off, " does not name this record at the joint");
        }
    }

    // Finds setting dots left without a line. More than one link cannot get this far: a second
    // line fails the owner test in CheckLinecurve, and a second place in the same line fails the
    // kind test.
    void CheckSettingDotOwners() {
        for (uint32_t r : records_) {
            if (tagAt_[r] != kTagDot)
                continue;
            if (!IsSettingKind(Dot{r}.Kind()))
                continue;
            // A dot that was never linked has no entry in the map, which counts as 0.
            const int links = settingLinks_.count(r) ? settingLinks_.at(r) : 0;
            if (links != 1) {
                Fail(r, "setting dot linked from ", links, " linecurves");
                return;
            }
        }
    }

    // Every object carries the group it is a member of (directly or through its surface or
    // body), and 0 when it is in none; so does every dot of its lines.
    void CheckGroupLinks() {
        // The group each record should carry, by offset, worked out from the groups' member lists.
        // Records not reached stay at 0, so a leftover group link on an ungrouped object shows up
        // in the comparison below.
        std::vector<uint32_t> expected(tagAt_.size(), 0);
        auto mark = [&](uint32_t obj, uint32_t g) {
            // Marking again with the same group is fine: a line between two surfaces of one body
            // is reached from both.
            if (expected[obj] != 0 && expected[obj] != g)
                Fail(obj, "belongs to two groups");
            expected[obj] = g;
        };
        auto markLine = [&](uint32_t l, uint32_t g) {
            mark(l, g);
            for (int i = 0; i < Linecurve::kOwnedDotLinks; ++i)
                if (const uint32_t d = Linecurve{l}.DotLink(i); d != 0)
                    expected[d] = g;
        };
        // Marks the margin lines but not the surface itself, which the callers mark first. Corner
        // dots of point-shaped sides are skipped.
        auto markSurface = [&](uint32_t s, uint32_t g) {
            for (int32_t i = 0; i < Surface{s}.N(); ++i)
                if (const uint32_t m = Surface{s}.Margin(i); TagOf(m) == kTagLinecurve)
                    markLine(m, g);
        };
        for (uint32_t r : records_) {
            if (tagAt_[r] != kTagGroup)
                continue;
            const Group g{r};
            for (int32_t i = 0; i < g.N(); ++i) {
                const uint32_t m = g.Member(i);
                switch (TagOf(m)) {
                case kTagLinecurve:
                    markLine(m, r);
                    break;
                case kTagSurface:
                    mark(m, r);
                    markSurface(m, r);
                    break;
                // Membership spreads from the body to its surfaces, from those to their margin
                // lines, and on to the lines' dots.
                case kTagBody:
                    mark(m, r);
                    for (int32_t k = 0; k < Body{m}.N(); ++k) {
                        mark(Body{m}.Surface(k), r);
                        markSurface(Body{m}.Surface(k), r);
                    }
                    break;
                default:
                    break;
                }
            }
        }
        for (uint32_t r : records_) {
            // Also catches a conflict found while marking, before any stored link is compared.
            if (!fault_.empty())
                return;
            switch (tagAt_[r]) {
            case kTagDot:
                // A dot of no line (a marker, a handle, a plain point) is in no group.
                if (Dot{r}.Group() != expected[r])
                    Fail(r, "group link ", Dot{r}.Group(), ", expected ", expected[r]);
                break;
            case kTagLinecurve:
                if (Linecurve{r}.Group() != expected[r])
                    Fail(r, "group link ", Linecurve{r}.Group(), ", expected ", expected[r]);
                // Starts at 0 and so covers both end dots as well as the setting dots.
                for (int i = 0; i < Linecurve::kOwnedDotLinks; ++i) {
                    const uint32_t d = Linecurve{r}.DotLink(i);
                    if (d != 0 && Dot{d}.Group() != expected[r])
                        Fail(r, "dot ", d, " carries group ", Dot{d}.Group(), ", expected ",
                             expected[r]);
                }
                break;
            case kTagSurface:
                // A surface in a body carries the body's group.
                if (Surface{r}.Group() != expected[r])
                    Fail(r, "group link ", Surface{r}.Group(), ", expected ", expected[r]);
                break;
            case kTagBody:
                if (Body{r}.Group() != expected[r])
                    Fail(r, "group link ", Body{r}.Group(), ", expected ", expected[r]);
                break;
            default:
                break;
            }
        }
    }

    // Indexed by arena offset: the tag where a record starts, 0 elsewhere.
    std::vector<uint8_t> tagAt_;
    // Start offsets in ascending order, as the walk met them.
    std::vector<uint32_t> records_;
    // For each linked setting dot, by offset, how many linecurve links name it.
    std::map<uint32_t, int> settingLinks_;
    // Empty as long as no fault is found; the passes also test it to decide whether to go on.
    std::string fault_;
};

} // namespace

// A new Checker for each call, so nothing carries over from an earlier state of the arena.
std::string CheckInvariants() { return Checker{}.Run(); }

// Goes through WalkRecords and makes none of the checks above; the result is empty when no record
// has the tag.
std::vector<uint32_t> RecordsOf(uint8_t tag) {
    std::vector<uint32_t> found;
    WalkRecords([&](uint32_t r) {
        if (Record{r}.Tag() == tag)
            found.push_back(r);
    });
    return found;
}

} // namespace orvex
