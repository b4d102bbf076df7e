/*
 * Checks the records of a design for soundness and answers with a description of the first fault,
 * or an empty string. A walk from floc to the given end notes where each record starts and with
 * what tag. The records are then checked one by one by type, and two closing passes settle what
 * needs the whole set: who links each setting dot, and which group each object should carry. Links
 * are judged against the walk's table, so the walk must succeed first, and the closing passes
 * follow links unguarded because the per-record checks have already passed.
 */
#include "store/check.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>

#include "store/arena.h"
#include "store/records.h"

namespace orvex {

namespace {

// The records of an image, read through the layouts' field offsets; a read outside the image
// gives 0, as a read outside the arena does.
class Checker {
  public:
    // The span is only borrowed, so the image's bytes must outlive the checker. `end` is the
    // offset just past the last record, counted from the start of the image.
    Checker(std::span<const uint8_t> image, uint32_t end) : image_(image), end_(end) {}

    std::string Run() {
        // The whole walk comes before any link is judged, because a record may link to one that
        // lies further on, whose start would not yet be in tagAt_.
        if (!Walk())
            return fault_;
        for (uint32_t r : records_) {
            switch (tagAt_[r]) {
            case kTagDot:
                CheckDot(r);
                break;
            case kTagLinecurve:
                CheckLinecurve(r);
                break;
            case kTagSurface:
                CheckSurface(r);
                break;
            case kTagBody:
                CheckBody(r);
                break;
            case kTagGroup:
                CheckGroup(r);
                break;
            case kTagPartner:
                CheckPartner(r);
                break;
            // The walk admits only tags with a fixed size, so whatever has no case above is
            // checked as a writing.
            default:
                CheckText(r);
                break;
            }
            if (!fault_.empty())
                return fault_;
        }
        // Has to wait until every linecurve has been checked, as CheckLinecurve fills
        // settingLinks_ while the loop runs.
        CheckSettingDotOwners();
        // CheckGroupLinks uses list entries and links as indexes into a table, so it may run only
        // when nothing has failed so far.
        if (fault_.empty())
            CheckGroupLinks();
        return fault_;
    }

  private:
    template <typename T> T At(uint32_t off) const {
        T v{};
        // The sum is taken in 64 bits: an offset of 0xFFFFFFFF plus 4 would wrap to 3 in 32 bits
        // and pass the test. The copy by memcpy also lets a field lie at an unaligned offset.
        if (static_cast<uint64_t>(off) + sizeof(T) <= image_.size())
            std::memcpy(&v, image_.data() + off, sizeof(T));
        return v;
    }
    uint8_t Tag(uint32_t r) const { return At<uint8_t>(r); }

    // The list count of a record, of the width and signedness of its type.
    int64_t Count(uint32_t r) const {
        // The signed types can give a negative count, which Walk refuses; a writing's count is
        // unsigned, so a huge one is caught by its size instead. Once the walk has passed, the
        // other methods can loop up to this count without leaving the record.
        switch (Tag(r)) {
        case kTagDot:
            return At<int8_t>(r + Dot::kN);
        case kTagLinecurve:
            return At<int8_t>(r + Linecurve::kN);
        case kTagSurface:
            return At<int8_t>(r + Surface::kN);
        case kTagBody:
            return At<int8_t>(r + Body::kN);
        case kTagGroup:
            return At<int32_t>(r + Group::kN);
        case kTagPartner:
            return At<int32_t>(r + Partner::kN);
        case kTagText:
            return At<uint32_t>(r + Text::kN);
        default:
            return 0;
        }
    }
    uint32_t Entry(uint32_t r, int64_t i) const {
        // The list follows directly on the fixed part, four bytes an entry. Nothing compares i
        // with the count here; callers keep it in range.
        return At<uint32_t>(r + FixedSize(Tag(r)) + 4 * static_cast<uint32_t>(i));
    }
    std::vector<uint32_t> Entries(uint32_t r) const {
        std::vector<uint32_t> list;
        for (int64_t i = 0; i < Count(r); ++i)
            list.push_back(Entry(r, i));
        return list;
    }

    // Only the first fault is kept and later calls do nothing, so a check may go on after a
    // failure without overwriting the message. The callers return early where the next steps would
    // build on a link just found wrong.
    template <typename... Parts> void Fail(uint32_t r, const Parts &...parts) {
        if (!fault_.empty())
            return;
        std::ostringstream s;
        s << "record at " << r << " (tag " << static_cast<int>(Tag(r)) << "): ";
        (s << ... << parts);
        fault_ = s.str();
    }

    // Gives 0 for an offset beyond the records and for one that falls inside a record, since only
    // the first byte of a record has an entry in tagAt_. A link into the middle of a record
    // therefore never passes as a link to it.
    uint8_t TagOf(uint32_t link) const { return link < tagAt_.size() ? tagAt_[link] : 0; }

    // For links that must be present: unlike Link, it refuses 0.
    bool Is(uint32_t link, uint8_t tag) const { return link != 0 && TagOf(link) == tag; }

    // A link field: 0, or the start of a record of the given type.
    void Link(uint32_t r, const char *field, uint32_t link, uint8_t tag) {
        if (link != 0 && TagOf(link) != tag)
            Fail(r, field, " = ", link, " does not name a record of tag ", int{tag});
    }

    bool Walk() {
        // An end equal to floc is allowed and means no records, which passes as sound. The end
        // must also lie below the image's size, so an image needs at least one byte behind its
        // last record. The test bounds the size of the table allocated next.
        if (end_ < floc || end_ >= image_.size() || end_ >= kArenaSize) {
            fault_ = "the end of the records lies outside the record area";
            return false;
        }
        tagAt_.assign(end_ + 1, 0);
        uint32_t off = floc;
        while (off < end_) {
            const uint8_t tag = Tag(off);
            // Refusing a tag of no size also guarantees progress, as each accepted record moves
            // the offset on by at least its fixed part.
            if (FixedSize(tag) == 0) {
                Fail(off, "unknown tag in the walk before the end at ", end_);
                return false;
            }
            if (At<uint32_t>(off + Record::kSelf) != off) {
                Fail(off, "self offset ", At<uint32_t>(off + Record::kSelf),
                     " is not the record's place");
                return false;
            }
            const int64_t n = Count(off);
            // Must come before the size is worked out: cast to unsigned, a count of -1 would
            // become an enormous number.
            if (n < 0) {
                Fail(off, "negative list count ", n);
                return false;
            }
            // A record with a fixed part of 100 bytes and 3 entries takes 112, so from offset 1000
            // the next one is looked for at 1112. In 64 bits even the largest 32-bit count cannot
            // wrap and slip under the end.
            const uint64_t size = FixedSize(tag) + 4 * static_cast<uint64_t>(n);
            if (off + size > end_) {
                Fail(off, "record of size ", size, " runs past the end at ", end_);
                return false;
            }
            tagAt_[off] = tag;
            records_.push_back(off);
            off += static_cast<uint32_t>(size);
        }
        return true;
    }

    // A linear search, used to test that a link in one direction is answered by a list entry in
    // the other.
    bool ListHas(uint32_t r, uint32_t value) const {
        for (int64_t i = 0; i < Count(r); ++i)
            if (Entry(r, i) == value)
                return true;
        return false;
    }

    // The first value the record's list holds more than once, or 0.
    uint32_t Repeated(uint32_t r) const {
        // Sorting a copy brings equal values side by side and leaves the record as it is: 40, 12,
        // 40 becomes 12, 40, 40 and gives 40. With several repeated values the smallest is
        // reported, not the first in list order.
        std::vector<uint32_t> entries = Entries(r);
        std::sort(entries.begin(), entries.end());
        const auto twice = std::adjacent_find(entries.begin(), entries.end());
        return twice == entries.end() ? 0 : *twice;
    }

    // ---- the fields of one record ----------------------------------------------------------

    void Finite(uint32_t r, const char *field, uint32_t at) {
        if (!std::isfinite(At<double>(r + at)))
            Fail(r, field, " is not a finite number");
    }

    void NotNegative(uint32_t r, const char *field, uint32_t at) {
        // Needed besides the comparison below, because NaN < 0 is false and NaN would otherwise
        // pass.
        Finite(r, field, at);
        if (At<double>(r + at) < 0)
            Fail(r, field, " is negative");
    }

    // A green parameter: curve setting keeps it in [-6, 0], where the blend stays between the
    // two guide lines; far outside, the blend's speed grows with its square and no walk along
    // the curve ends in reasonable time.
    void GreenParameter(uint32_t r, const char *field, uint32_t at) {
        // NaN is neither below -6 nor above 0, so the range test alone would let it through.
        Finite(r, field, at);
        const double g = At<double>(r + at);
        if (g < -6 || g > 0)
            Fail(r, field, " is outside -6 ... 0");
    }

    template <typename T> void InRange(uint32_t r, const char *field, uint32_t at, T low, T high) {
        const T v = At<T>(r + at);
        // The widening to int64_t makes the message show a number; an int8_t or uint8_t written to
        // the stream directly would come out as a character.
        if (v < low || v > high)
            Fail(r, field, " = ", int64_t{v}, " is outside ", int64_t{low}, " ... ", int64_t{high});
    }

    // The selection state and the display byte, which the objects share.
    void SelectionAndDisplay(uint32_t r, uint32_t sel, uint32_t disp) {
        InRange<int8_t>(r, "selection state", sel, -1, 2);
        InRange<int8_t>(r, "display byte", disp, -1, 2);
    }

    void Colour(uint32_t r, uint32_t red, uint32_t green, uint32_t blue) {
        InRange<int32_t>(r, "red", red, 0, 255);
        InRange<int32_t>(r, "green", green, 0, 255);
        InRange<int32_t>(r, "blue", blue, 0, 255);
    }

    // ---- each type ---------------------------------------------------------------------------

    void CheckDot(uint32_t d) {
        SelectionAndDisplay(d, Dot::kSel, Dot::kDisp);
        Finite(d, "x", Dot::kX);
        Finite(d, "y", Dot::kY);
        Finite(d, "z", Dot::kZ);
        Link(d, "group link", At<uint32_t>(d + Dot::kGroup), kTagGroup);
        const uint32_t owner = At<uint32_t>(d + Dot::kOwner);
        Link(d, "owner link", owner, kTagLinecurve);
        const auto kind = At<uint8_t>(d + Dot::kKind);
        if (!IsKnownKind(kind))
            Fail(d, "a dot of kind ", int{kind}, ", which the system does not have");
        // A setting dot's owner is checked from the line that links it.
        if (!IsSettingKind(kind) && owner != 0)
            Fail(d, "a dot of kind ", int{kind}, " has an owner");
        // Only end-points keep a list of the lines that meet at them, so any other kind must have
        // a count of 0.
        if (kind != kKindEndPoint && Count(d) != 0)
            Fail(d, "a dot of kind ", int{kind}, " has a line list");
        if (const uint32_t twice = Repeated(d); twice != 0)
            Fail(d, "lists linecurve ", twice, " twice");
        for (int64_t i = 0; i < Count(d); ++i) {
            const uint32_t l = Entry(d, i);
            if (!Is(l, kTagLinecurve)) {
                Fail(d, "line list entry ", i, " is not a linecurve");
                return;
            }
            // One half of a two-way rule: a listed line must have this dot as an end, and
            // CheckLinecurve demands that a line's end dots list it. Together they keep dot lists
            // and line ends in step.
            if (At<uint32_t>(l + Linecurve::kEndA) != d && At<uint32_t>(l + Linecurve::kEndB) != d)
                Fail(d, "lists linecurve ", l, " which does not end at it");
        }
    }

    void CheckLinecurveFields(uint32_t l) {
        SelectionAndDisplay(l, Linecurve::kSel, Linecurve::kDisp);
        InRange<int8_t>(l, "mode", Linecurve::kMode, kModeStraight,
                        kModeSurfaceOverEllipticPending);
        GreenParameter(l, "green parameter", Linecurve::kGreenParam);
        NotNegative(l, "arc length", Linecurve::kArcLength);
        // Each side has its own state, green parameter and sample count, held in three parallel
        // arrays that share the index k.
        for (int k = 0; k < Linecurve::kSideStateCount; ++k) {
            InRange<int8_t>(l, "side state", Linecurve::kSideState + Stride<int8_t>(k), 0, 2);
            GreenParameter(l, "side green parameter", Linecurve::kSideGreen + Stride<double>(k));
            NotNegative(l, "side sample count", Linecurve::kSideSamples + Stride<double>(k));
        }
        Colour(l, Linecurve::kColourRed, Linecurve::kColourGreen, Linecurve::kColourBlue);
    }

    void CheckLinecurve(uint32_t l) {
        CheckLinecurveFields(l);
        Link(l, "group link", At<uint32_t>(l + Linecurve::kGroup), kTagGroup);
        const uint32_t a = At<uint32_t>(l + Linecurve::kEndA);
        const uint32_t b = At<uint32_t>(l + Linecurve::kEndB);
        // The return keeps the steps below from reading dot fields out of a record of another
        // type.
        if (!Is(a, kTagDot) || !Is(b, kTagDot)) {
            Fail(l, "end A or end B is not a dot");
            return;
        }
        // Equal ends are refused, so for a sound line an end dot is either end A or end B, never
        // both; CheckPartner picks the partner field by that.
        if (a == b)
            Fail(l, "end A and end B are the same dot");
        for (const uint32_t e : {a, b}) {
            if (At<uint8_t>(e + Dot::kKind) != kKindEndPoint)
                Fail(l, "end dot ", e, " is not of kind 0");
            if (!ListHas(e, l))
                Fail(l, "end dot ", e, " does not list the line");
        }
        // The owned setting dots, by their place among the 17 dot links.
        for (int i = 1; i < Linecurve::kOwnedDotLinks; ++i) {
            // The links start with end A at place 0, and end B sits at place 3 among the setting
            // dots, so neither is treated as one.
            if (i == 3)
                continue; // end B
            const uint32_t s = At<uint32_t>(l + Linecurve::kEndA + Stride<uint32_t>(i));
            // Places after end B are one ahead of the kind they hold: places 1 and 2 hold kinds 1
            // and 2, place 4 holds kind 3, and place 16 holds kind 15.
            const int expected = i < 3 ? i : i - 1;
            // The shape is read from all fifteen, whatever the line's mode.
            if (s == 0) {
                Fail(l, "no setting dot of kind ", expected);
                return;
            }
            if (!Is(s, kTagDot)) {
                Fail(l, "setting dot link ", i, " is not a dot");
                return;
            }
            const auto kind = At<uint8_t>(s + Dot::kKind);
            if (kind != expected)
                Fail(l, "setting dot ", s, " has kind ", int{kind}, ", not ", expected);
            if (At<uint32_t>(s + Dot::kOwner) != l)
                Fail(l, "setting dot ", s, " has another owner");
            // Counted across all lines, for CheckSettingDotOwners to compare once every linecurve
            // has been seen.
            ++settingLinks_[s];
        }
        CheckPartnerLink(l, At<uint32_t>(l + Linecurve::kPartnerA), a, "partner A");
        CheckPartnerLink(l, At<uint32_t>(l + Linecurve::kPartnerB), b, "partner B");
        for (int64_t i = 0; i < Count(l); ++i) {
            const uint32_t s = Entry(l, i);
            if (!Is(s, kTagSurface)) {
                Fail(l, "surface list entry ", i, " is not a surface");
                return;
            }
            // The surface side of this rule is in CheckSurface, which demands that each margin
            // line lists the surface back.
            if (!ListHas(s, l))
                Fail(l, "surface ", s, " does not have the line in its margins");
        }
        if (const uint32_t twice = Repeated(l); twice != 0)
            Fail(l, "lists surface ", twice, " twice");
    }

    // A link of 0 means the line has no partner at that end. Otherwise the record must belong to
    // the joint at that very end and list the line; CheckPartner tests the same tie from the
    // partner's side.
    void CheckPartnerLink(uint32_t l, uint32_t p, uint32_t end, const char *field) {
        if (p == 0)
            return;
        if (!Is(p, kTagPartner)) {
            Fail(l, field, " is not a partner record");
            return;
        }
        if (At<uint32_t>(p + Partner::kJoint) != end)
            Fail(l, field, " names a joint other than that end");
        if (!ListHas(p, l))
            Fail(l, field, " does not list the line");
    }

    // The sides round the surface, each a run of margin lines that list the surface back or
    // the one end-point of a point-shaped side (a side of no entries is point-shaped too).
    void CheckSurface(uint32_t s) {
        SelectionAndDisplay(s, Surface::kSel, Surface::kDisp);
        Colour(s, Surface::kColourRed, Surface::kColourGreen, Surface::kColourBlue);
        InRange<uint8_t>(s, "colour type", Surface::kColourType, kColourOpaque, kColourTransparent);
        Link(s, "group link", At<uint32_t>(s + Surface::kGroup), kTagGroup);
        const uint32_t body = At<uint32_t>(s + Surface::kBody);
        Link(s, "body link", body, kTagBody);
        // A surface may lie in no body. If it names one, the body must list it, and CheckBody
        // demands the reverse, so neither half of the tie can stand alone.
        if (Is(body, kTagBody) && !ListHas(body, s))
            Fail(s, "its body does not list it");
        int total = 0;
        for (int k = 0; k < Surface::kSideCountCount; ++k)
            total += At<uint8_t>(s + Surface::kSideCount + Stride<uint8_t>(k));
        // The side counts cut the one margin list into runs, so they must add up to its length
        // exactly; otherwise entries would be left over or a side would reach past the list.
        if (total != Count(s))
            Fail(s, "side entry counts add up to ", total, ", not n = ", Count(s));
        // Runs on from side to side and is not reset. With counts 2, 1 and 3, the sides take
        // entries 0 to 1, entry 2, and entries 3 to 5.
        int64_t entry = 0;
        for (int k = 0; k < Surface::kSideOfLinesCount && fault_.empty(); ++k) {
            const auto lines = At<uint8_t>(s + Surface::kSideOfLines + Stride<uint8_t>(k));
            const auto count = At<uint8_t>(s + Surface::kSideCount + Stride<uint8_t>(k));
            if (lines > 1)
                Fail(s, "side ", k, " has the flag ", int{lines}, ", neither 0 nor 1");
            else if (lines == 1 && count == 0)
                Fail(s, "side ", k, " is made of lines but has none");
            else if (lines == 0 && count > 1)
                Fail(s, "a point-shaped side has more than one entry");
            // The second condition stops at the end of the list even when the counts add up to
            // more than n, a fault already recorded above.
            for (int j = 0; j < count && entry < Count(s); ++j, ++entry) {
                const uint32_t m = Entry(s, entry);
                if (lines != 0) {
                    if (!Is(m, kTagLinecurve))
                        Fail(s, "margin entry ", entry, " of a side of lines is no line");
                    else if (!ListHas(m, s))
                        Fail(s, "margin line ", m, " does not list the surface");
                } else if (!Is(m, kTagDot)) {
                    Fail(s, "entry ", entry, " of a point-shaped side is no dot");
                } else if (At<uint8_t>(m + Dot::kKind) != kKindEndPoint) {
                    Fail(s, "the dot ", m, " of a point-shaped side is not of kind 0");
                }
            }
        }
        if (const uint32_t twice = Repeated(s); twice != 0)
            Fail(s, "margin list holds ", twice, " twice");
    }

    void CheckBody(uint32_t b) {
        SelectionAndDisplay(b, Body::kSel, Body::kDisp);
        Link(b, "group link", At<uint32_t>(b + Body::kGroup), kTagGroup);
        // A body must hold at least one surface, so one that loses its last surface cannot stay
        // behind as an empty record.
        if (Count(b) == 0)
            Fail(b, "a body of no surfaces");
        for (int64_t i = 0; i < Count(b); ++i) {
            const uint32_t s = Entry(b, i);
            if (!Is(s, kTagSurface))
                Fail(b, "surface list entry ", i, " is not a surface");
            else if (At<uint32_t>(s + Surface::kBody) != b)
                Fail(b, "surface ", s, " has another body link");
        }
        if (const uint32_t twice = Repeated(b); twice != 0)
            Fail(b, "lists surface ", twice, " twice");
    }

    void CheckGroup(uint32_t g) {
        if (Count(g) < 2)
            Fail(g, "a group of fewer than two members");
        for (int64_t i = 0; i < Count(g); ++i) {
            const uint32_t m = Entry(g, i);
            const uint8_t tag = TagOf(m);
            if (m == 0 || (tag != kTagLinecurve && tag != kTagSurface && tag != kTagBody)) {
                Fail(g, "member ", i, " is not a linecurve, surface or body");
                return;
            }
            // A line that borders a surface gets its group through that surface, so it may not be
            // a direct member as well. The next test applies the same rule to a surface that lies
            // in a body.
            if (tag == kTagLinecurve && Count(m) != 0)
                Fail(g, "member ", m, " is a margin line");
            if (tag == kTagSurface && At<uint32_t>(m + Surface::kBody) != 0)
                Fail(g, "member ", m, " is a surface in a body");
        }
        if (const uint32_t twice = Repeated(g); twice != 0)
            Fail(g, "lists member ", twice, " twice");
    }

    // The two sides of a joint are a pair of records that name each other and the same dot, and
    // each lists the lines on its side. All of this is tested from both records, as each one
    // passes through here.
    void CheckPartner(uint32_t p) {
        const uint32_t twin = At<uint32_t>(p + Partner::kTwin);
        const uint32_t joint = At<uint32_t>(p + Partner::kJoint);
        if (!Is(twin, kTagPartner)) {
            Fail(p, "twin is not a partner record");
            return;
        }
        if (twin == p)
            Fail(p, "is its own twin");
        if (At<uint32_t>(twin + Partner::kTwin) != p)
            Fail(p, "its twin does not name it");
        if (At<uint32_t>(twin + Partner::kJoint) != joint)
            Fail(p, "its twin names another joint");
        if (!Is(joint, kTagDot)) {
            Fail(p, "joint is not a dot");
            return;
        }
        // A side left without lines takes the joint with it.
        if (Count(p) == 0)
            Fail(p, "a side of a joint with no line");
        if (const uint32_t twice = Repeated(p); twice != 0)
            Fail(p, "lists line ", twice, " twice");
        for (int64_t i = 0; i < Count(p); ++i) {
            const uint32_t l = Entry(p, i);
            if (!Is(l, kTagLinecurve)) {
                Fail(p, "line list entry ", i, " is not a linecurve");
                return;
            }
            const bool atA = At<uint32_t>(l + Linecurve::kEndA) == joint;
            const bool atB = At<uint32_t>(l + Linecurve::kEndB) == joint;
            // The end at which the line meets the joint decides which of its partner fields must
            // name this record: partner A if end A is the joint, partner B if end B is.
            if (!atA && !atB)
                Fail(p, "line ", l, " does not end at the joint");
            else if (At<uint32_t>(l + (atA ? Linecurve::kPartnerA : Linecurve::kPartnerB)) != p)
                Fail(p, "line ", l, " does not name this record at the joint");
        }
    }

    // A writing links nothing: its list holds the positions of its pixels.
    void CheckText(uint32_t t) {
        InRange<int8_t>(t, "selection state", Text::kSel, -1, 2);
        for (int k = 0; k < Text::kCornerCount; ++k) {
            Finite(t, "corner", Text::kCorner + Stride<double>(k));
            Finite(t, "row direction", Text::kRowDir + Stride<double>(k));
            Finite(t, "column direction", Text::kColDir + Stride<double>(k));
        }
        NotNegative(t, "pixel size", Text::kPixelSize);
        Colour(t, Text::kColourRed, Text::kColourGreen, Text::kColourBlue);
    }

    void CheckSettingDotOwners() {
        for (uint32_t r : records_) {
            if (tagAt_[r] != kTagDot || !IsSettingKind(At<uint8_t>(r + Dot::kKind)))
                continue;
            const auto found = settingLinks_.find(r);
            const int links = found == settingLinks_.end() ? 0 : found->second;
            // Two links to one dot have already failed in CheckLinecurve: two lines cannot both be
            // its owner, and two places in one line ask for different kinds. What this pass adds
            // is the setting dot that no line links at all.
            if (links != 1) {
                Fail(r, "setting dot linked from ", links, " linecurves");
                return;
            }
        }
    }

    uint32_t GroupOf(uint32_t r) const {
        // Called only for the four types that carry a group link, so the default case stands for
        // bodies.
        switch (tagAt_[r]) {
        case kTagDot:
            return At<uint32_t>(r + Dot::kGroup);
        case kTagLinecurve:
            return At<uint32_t>(r + Linecurve::kGroup);
        case kTagSurface:
            return At<uint32_t>(r + Surface::kGroup);
        default:
            return At<uint32_t>(r + Body::kGroup);
        }
    }

    // Every object carries the group it is a member of (directly or through its surface or
    // body), and 0 when it is in none; so does every dot of its lines.
    void CheckGroupLinks() {
        // Indexed by record offset, like tagAt_. It is filled from the groups' member lists alone,
        // then compared with the link each object actually carries; whatever no group reaches
        // keeps 0.
        std::vector<uint32_t> expected(tagAt_.size(), 0);
        auto mark = [&](uint32_t obj, uint32_t g) {
            // Marking twice with the same group is normal: a line between two surfaces of one body
            // is reached from both. Only a different group is a fault.
            if (expected[obj] != 0 && expected[obj] != g)
                Fail(obj, "belongs to two groups");
            expected[obj] = g;
        };
        auto markLine = [&](uint32_t l, uint32_t g) {
            mark(l, g);
            for (int i = 0; i < Linecurve::kOwnedDotLinks; ++i)
                if (const uint32_t d = At<uint32_t>(l + Linecurve::kEndA + Stride<uint32_t>(i));
                    d != 0)
                    expected[d] = g;
        };
        auto markSurface = [&](uint32_t s, uint32_t g) {
            // The dot of a point-shaped side is passed over; a dot gets its expected group only
            // through a line that links it.
            for (int64_t i = 0; i < Count(s); ++i)
                if (const uint32_t m = Entry(s, i); TagOf(m) == kTagLinecurve)
                    markLine(m, g);
        };
        for (uint32_t r : records_) {
            if (tagAt_[r] != kTagGroup)
                continue;
            for (int64_t i = 0; i < Count(r); ++i) {
                const uint32_t m = Entry(r, i);
                switch (TagOf(m)) {
                case kTagLinecurve:
                    markLine(m, r);
                    break;
                case kTagSurface:
                    mark(m, r);
                    markSurface(m, r);
                    break;
                case kTagBody:
                    mark(m, r);
                    // A group that holds a body reaches four levels down: the body, its surfaces,
                    // their margin lines and the dots of those lines.
                    for (int64_t k = 0; k < Count(m); ++k) {
                        mark(Entry(m, k), r);
                        markSurface(Entry(m, k), r);
                    }
                    break;
                default:
                    break;
                }
            }
        }
        for (uint32_t r : records_) {
            if (!fault_.empty())
                return;
            const uint8_t tag = tagAt_[r];
            // A dot of no line (a marker, a handle, a plain point) is in no group, and a surface
            // in a body carries the body's group.
            if (tag != kTagDot && tag != kTagLinecurve && tag != kTagSurface && tag != kTagBody)
                continue;
            if (GroupOf(r) != expected[r])
                Fail(r, "group link ", GroupOf(r), ", expected ", expected[r]);
            if (tag != kTagLinecurve)
                continue;
            for (int i = 0; i < Linecurve::kOwnedDotLinks; ++i) {
                const uint32_t d = At<uint32_t>(r + Linecurve::kEndA + Stride<uint32_t>(i));
                // A dot has a single group link, so lines of two groups, or one grouped line and
                // one ungrouped, cannot share an end dot and pass. The test applies to ungrouped
                // lines too, whose dots must carry 0.
                if (d != 0 && At<uint32_t>(d + Dot::kGroup) != expected[r])
                    Fail(r, "dot ", d, " carries group ", At<uint32_t>(d + Dot::kGroup),
                         ", expected ", expected[r]);
            }
        }
    }

    std::span<const uint8_t> image_;
    uint32_t end_;
    // For each offset up to the end, the tag of the record that starts there, or 0 where none
    // does. Filled by Walk and read by every link test.
    std::vector<uint8_t> tagAt_;
    // Record offsets in the order walked, so ascending; it fixes which fault is found first.
    std::vector<uint32_t> records_;
    // How many linecurve links name each setting dot; a dot missing from the map has none.
    std::map<uint32_t, int> settingLinks_;
    // Empty as long as nothing has failed, which the passes also use as their signal to go on or
    // stop.
    std::string fault_;
};

} // namespace

std::string CheckRecords(std::span<const uint8_t> image, uint32_t end) {
    // Each call builds a fresh checker, so no tables or faults carry over from one image to the
    // next.
    return Checker(image, end).Run();
}

// Passes the arena in place, without a copy, with pw as the end of its records.
std::string CheckInvariants() { return CheckRecords({mem, kArenaSize}, pw); }

std::vector<uint32_t> RecordsOf(uint8_t tag) {
    std::vector<uint32_t> found;
    // Walks the arena with WalkRecords and runs none of the checks above. The answer is a list of
    // offsets taken at the time of the call, empty when no record has the tag.
    WalkRecords([&](uint32_t r) {
        if (Record{r}.Tag() == tag)
            found.push_back(r);
    });
    return found;
}

} // namespace orvex
