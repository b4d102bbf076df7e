#include "store/groups.h"

#include <algorithm>
#include <deque>
#include <map>
#include <numeric>
#include <unordered_map>
#include <vector>

#include "store/arena.h"
#include "store/records.h"
#include "store/selection.h"

namespace orvex {

namespace {

bool IsWhole(uint8_t tag) { return tag == kTagLinecurve || tag == kTagSurface || tag == kTagBody; }

// Writes the group link of a line, surface or body and of all its parts.
void LinkWhole(uint32_t x, uint32_t g) {
    const auto v = static_cast<int32_t>(g);
    switch (Record{x}.Tag()) {
    case kTagLinecurve:
        Linecurve{x}.SetGroup(g);
        lcsom(x, kFieldGroup, v);
        break;
    case kTagSurface:
        Surface{x}.SetGroup(g);
        sfsom(x, kFieldGroup, v);
        break;
    case kTagBody:
        Body{x}.SetGroup(g);
        bdsom(x, kFieldGroup, v);
        break;
    default:
        break;
    }
}

int32_t FindMember(uint32_t g, uint32_t x) {
    const Group group{g};
    for (int32_t i = 0; i < group.N(); ++i)
        if (group.Member(i) == x)
            return i;
    return -1;
}

// The top-level object that stands for a surface or a line in a group.
uint32_t WholeOfSurface(uint32_t s) {
    const uint32_t b = Surface{s}.Body();
    return b != 0 ? b : s;
}
uint32_t WholeOfLine(uint32_t l) {
    const Linecurve line{l};
    return line.N() == 0 ? l : WholeOfSurface(line.Surface(0));
}

// Appends the members of group `other` that `into` does not list yet to `into`, gives every
// member of `other` the link of `into` and removes `other`. One shift opens the room for all.
void MergeGroup(uint32_t into, uint32_t other) {
    Handle g, from;
    g = into;
    from = other;
    std::vector<uint32_t> add;
    for (int32_t i = 0; i < Group{from}.N(); ++i) {
        const uint32_t m = Group{from}.Member(i);
        if (m != 0 && FindMember(g, m) < 0 && std::find(add.begin(), add.end(), m) == add.end())
            add.push_back(m);
    }
    if (!add.empty()) {
        const int32_t n = Group{g}.N();
        const uint32_t e = Group{g}.EntryOffset(n);
        const auto room = static_cast<uint32_t>(4 * add.size());
        ShiftData(e, static_cast<int32_t>(room));
        // The entries are links: a member behind the room has moved with it.
        for (size_t k = 0; k < add.size(); ++k)
            Group{g}.SetEntry(n + static_cast<int32_t>(k), add[k] >= e ? add[k] + room : add[k]);
        Group{g}.SetCount(n + static_cast<int32_t>(add.size()));
    }
    // The members of `g` carry its link already; those of `from` take it now.
    for (int32_t i = 0; i < Group{from}.N(); ++i)
        LinkWhole(Group{from}.Member(i), g);
    RemoveRecord(from);
}

// Which of a set of objects, numbered 0 ... n-1, are integrated with each other.
class Bunches {
  public:
    explicit Bunches(size_t n = 0) : parent_(n) { std::iota(parent_.begin(), parent_.end(), 0); }
    // A new object, integrated with nothing yet; returns its number.
    size_t Add() {
        parent_.push_back(parent_.size());
        return parent_.size() - 1;
    }
    size_t Root(size_t i) {
        while (parent_[i] != i)
            i = parent_[i] = parent_[parent_[i]];
        return i;
    }
    void Join(size_t a, size_t b) { parent_[Root(a)] = Root(b); }

  private:
    std::vector<size_t> parent_;
};

// The objects a group can list, in arena order, and the bunches among them.
class Wholes {
  public:
    void Add(uint32_t whole) {
        index_.emplace(whole, bunches_.Add());
        list_.push_back(whole);
    }
    void Unite(uint32_t a, uint32_t b) {
        const auto ia = index_.find(a);
        const auto ib = index_.find(b);
        if (ia != index_.end() && ib != index_.end())
            bunches_.Join(ia->second, ib->second);
    }
    // The bunches of two objects or more, each in arena order, ordered by their first object.
    std::vector<std::vector<uint32_t>> Groups() {
        std::map<size_t, size_t> groupOfRoot;
        std::vector<std::vector<uint32_t>> groups;
        for (size_t i = 0; i < list_.size(); ++i) {
            const auto [at, fresh] = groupOfRoot.emplace(bunches_.Root(i), groups.size());
            if (fresh)
                groups.emplace_back();
            groups[at->second].push_back(list_[i]);
        }
        std::erase_if(groups, [](const auto &g) { return g.size() < 2; });
        return groups;
    }

  private:
    std::unordered_map<uint32_t, size_t> index_;
    std::vector<uint32_t> list_;
    Bunches bunches_;
};

// A corner of a surface: a margin line, the next line round the margin list and the dot where
// they meet.
struct Corner {
    uint32_t line = 0;
    uint32_t next = 0;
    uint32_t dot = 0;
};

std::vector<Corner> CornersOf(uint32_t surface) {
    std::vector<Corner> corners;
    const Surface s{surface};
    const int32_t n = s.N();
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t l = s.Margin(i);
        if (Record{l}.Tag() != kTagLinecurve)
            continue;
        // The next line entry, wrapping round. A point-shaped side passed on the way is the
        // corner itself: two lines of a two-sided surface share both their ends, and only the
        // side between them tells which end is this corner.
        uint32_t next = l;
        uint32_t via = 0;
        for (int32_t step = 1; step < n; ++step) {
            const uint32_t e = s.Margin((i + step) % n);
            if (Record{e}.Tag() == kTagLinecurve) {
                next = e;
                break;
            }
            if (via == 0)
                via = e;
        }
        const Linecurve a{l};
        const Linecurve b{next};
        uint32_t dot = via;
        if (dot == 0)
            dot = a.EndA() == b.EndA() || a.EndA() == b.EndB() ? a.EndA() : a.EndB();
        corners.push_back({l, next, dot});
    }
    return corners;
}

// Everything integrated with `whole` at one of its corners: the lines there besides the two
// that make the corner, free ones themselves, margins by their surfaces or bodies.
void UniteAtCorners(Wholes &wholes, uint32_t whole, uint32_t surface) {
    for (const Corner &c : CornersOf(surface)) {
        const Dot p{c.dot};
        if (c.dot == 0 || p.N() <= 2)
            continue;
        for (int32_t j = 0; j < p.N(); ++j) {
            const Linecurve other{p.Line(j)};
            if (other.off == c.line || other.off == c.next)
                continue;
            if (other.N() == 0)
                wholes.Unite(whole, other.off);
            for (int32_t k = 0; k < other.N(); ++k)
                wholes.Unite(whole, WholeOfSurface(other.Surface(k)));
        }
    }
}

// The lines a member is made of: itself, or the margin lines of its surfaces.
template <typename Visit> void ForEachLineOf(uint32_t whole, Visit &&visit) {
    const auto marginsOf = [&](uint32_t surface) {
        const Surface s{surface};
        for (int32_t i = 0; i < s.N(); ++i)
            if (Record{s.Margin(i)}.Tag() == kTagLinecurve)
                visit(s.Margin(i));
    };
    switch (Record{whole}.Tag()) {
    case kTagLinecurve:
        visit(whole);
        break;
    case kTagSurface:
        marginsOf(whole);
        break;
    case kTagBody:
        for (int32_t i = 0; i < Body{whole}.N(); ++i)
            marginsOf(Body{whole}.Surface(i));
        break;
    default:
        break;
    }
}

// Removes a group that has fewer than two members; its last member belongs to no group then.
// Returns whether the group stays.
bool KeepOrDissolve(uint32_t g) {
    const Group group{g};
    if (group.N() >= 2) {
        gpsom(g, kFieldGroup, static_cast<int32_t>(g));
        return true;
    }
    if (group.N() == 1)
        LinkWhole(group.Member(0), 0);
    RemoveRecord(g);
    return false;
}

} // namespace

void AddToG(uint32_t group, uint32_t object) {
    if (group == 0 || object == 0 || group == object || Record{group}.Tag() != kTagGroup)
        return;
    const uint8_t tag = Record{object}.Tag();
    if (tag != kTagGroup && !IsWhole(tag))
        return;
    WithRollback([&] {
        if (tag == kTagGroup) {
            MergeGroup(group, object);
            return;
        }
        LinkWhole(object, group);
        if (FindMember(group, object) < 0)
            AddListEntry(group, object);
    });
}

bool TakeOutOfGroup(uint32_t group, uint32_t object) {
    bool stays = false;
    WithRollback([&] {
        LinkWhole(object, 0);
        if (group == 0 || Record{group}.Tag() != kTagGroup)
            return;
        Handle g;
        g = group;
        if (const int32_t i = FindMember(g, object); i >= 0)
            RemoveListEntry(g, i);
        stays = KeepOrDissolve(g);
    });
    return stays;
}

int32_t DeriveFromG(uint32_t group, uint32_t object) {
    int32_t stays = 0;
    WithRollback([&] {
        if (TakeOutOfGroup(group, object)) {
            CCG();
            stays = 1;
        }
    });
    return stays;
}

void CCG() {
    WithRollback([] {
        // Walk 0: no group is left and no link names one. Groups made by an earlier
        // recomputation lie together at the end, and a run of them goes in one shift.
        p1c = pf;
        while (p1c < pw) {
            const uint32_t r = p1c;
            const uint32_t size = RecordSize(r);
            if (size == 0)
                break;
            switch (Record{r}.Tag()) {
            case kTagGroup: {
                uint32_t end = r + size;
                while (end < pw && Record{end}.Tag() == kTagGroup && RecordSize(end) != 0)
                    end = NextRecord(end);
                ShiftData(end, -static_cast<int32_t>(end - r));
                continue; // the next record now lies at r
            }
            case kTagDot:
                Dot{r}.SetGroup(0);
                break;
            case kTagLinecurve:
                Linecurve{r}.SetGroup(0);
                break;
            case kTagSurface:
                Surface{r}.SetGroup(0);
                break;
            case kTagBody:
                Body{r}.SetGroup(0);
                break;
            default:
                break;
            }
            p1c = r + size;
        }
        // The bunches, from the places where objects meet: the corners of the surfaces of
        // bodies and of surfaces in no body, and the ends of free lines. Nothing moves until
        // the groups are appended.
        Wholes wholes;
        WalkRecords([&](uint32_t r) {
            const uint8_t tag = Record{r}.Tag();
            if (tag == kTagBody || (tag == kTagSurface && Surface{r}.Body() == 0) ||
                (tag == kTagLinecurve && Linecurve{r}.N() == 0))
                wholes.Add(r);
        });
        WalkRecords([&](uint32_t r) {
            switch (Record{r}.Tag()) {
            case kTagBody:
                for (int32_t i = 0; i < Body{r}.N(); ++i)
                    UniteAtCorners(wholes, r, Body{r}.Surface(i));
                break;
            case kTagSurface:
                if (Surface{r}.Body() == 0)
                    UniteAtCorners(wholes, r, r);
                break;
            case kTagLinecurve: {
                const Linecurve l{r};
                if (l.N() != 0)
                    break;
                for (const uint32_t end : {l.EndA(), l.EndB()}) {
                    const Dot d{end};
                    for (int32_t j = 0; end != 0 && j < d.N(); ++j)
                        if (d.Line(j) != r)
                            wholes.Unite(r, WholeOfLine(d.Line(j)));
                }
                break;
            }
            default:
                break;
            }
        });
        // Each new group is the last record while its members are written.
        for (const std::vector<uint32_t> &members : wholes.Groups()) {
            const uint32_t g = NewGroup().off;
            for (const uint32_t m : members)
                AppendEntryToLast(g, m);
            for (const uint32_t m : members)
                LinkWhole(m, g);
        }
    });
}

int32_t ControlG(uint32_t group) {
    if (group == 0 || Record{group}.Tag() != kTagGroup)
        return 0;
    int32_t left = 0;
    WithRollback([&] {
        Handle g;
        g = group;
        // The bunches among the members: two members are integrated where lines of both end
        // at one dot.
        const int32_t n = Group{g}.N();
        Bunches bunches(static_cast<size_t>(n));
        std::map<uint32_t, size_t> memberAtDot;
        for (int32_t i = 0; i < n; ++i) {
            const auto member = static_cast<size_t>(i);
            ForEachLineOf(Group{g}.Member(i), [&](uint32_t line) {
                for (const uint32_t end : {Linecurve{line}.EndA(), Linecurve{line}.EndB()}) {
                    const auto [at, fresh] = memberAtDot.emplace(end, member);
                    if (!fresh)
                        bunches.Join(member, at->second);
                }
            });
        }
        // The bunch of the first member stays in the group; every other bunch gets its own.
        std::map<size_t, size_t> bunchOfRoot;
        std::vector<std::vector<uint32_t>> found;
        for (int32_t i = 0; i < n; ++i) {
            const auto [at, fresh] =
                bunchOfRoot.emplace(bunches.Root(static_cast<size_t>(i)), found.size());
            if (fresh)
                found.emplace_back();
            found[at->second].push_back(Group{g}.Member(i));
        }
        if (found.size() <= 1) {
            left = KeepOrDissolve(g) ? 1 : 0;
            return;
        }
        // Held, so that they keep naming their records while lists shrink and grow.
        std::deque<Handle> moving;
        for (size_t b = 1; b < found.size(); ++b)
            for (const uint32_t m : found[b]) {
                moving.emplace_back();
                moving.back() = m;
            }
        std::deque<Handle> made;
        size_t next = 0;
        for (size_t b = 1; b < found.size(); ++b) {
            made.emplace_back();
            made.back() = NewGroup().off;
            for (size_t k = 0; k < found[b].size(); ++k, ++next) {
                if (const int32_t i = FindMember(g, moving[next]); i >= 0)
                    RemoveListEntry(g, i);
                // The member may lie behind the entry that went: its handle says where.
                AddToG(made.back(), moving[next]);
            }
        }
        for (Handle &h : made)
            left += KeepOrDissolve(h) ? 1 : 0;
        left += KeepOrDissolve(g) ? 1 : 0;
    });
    return left;
}

} // namespace orvex
