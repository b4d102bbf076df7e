#include "store/arena.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cp1254.h"
#include "platform/platform.h"
#include "state/checks.h"
#include "store/records.h"

namespace orvex {

uint8_t mem[kArenaSize];
uint8_t memold[kArenaSize];
uint8_t memtemp[kArenaSize];
uint8_t *const pheap = mem;
uint8_t *const pold = memold;
uint8_t *const ptemp = memtemp;
uint8_t *const ph = mem;
uint32_t pw = pf;
uint32_t shiftCount = 0;

namespace {

// Every handle slot, in the order the slots were made. A function-local static, so handles
// of any file may register whatever the order of static construction.
std::vector<Handle *> &Slots() {
    static std::vector<Handle *> slots;
    return slots;
}

} // namespace

Handle::Handle() { Slots().push_back(this); }

Handle p1, p2, p3, p4, p6, p7, p1c;
Handle pi1, pi2, pi3, pi4, pi6, pi7;
Handle pd1, pd2, pd3, pd4, pd5, pd6, pd7, pd8, pd9;
Handle pl1, pl2, pl3, pl4, pl6, pl7, pl8;
Handle ps1, ps2, ps3, ps4, ps6, ps7;
Handle pb1, pb2, pb3, pb6;
Handle pg1, pg2, pg3, pg6, pg7;
Handle pp1, pp2, pp3, pp4;
Handle pt1;
Handle ppl, ppg, ppartner;
Handle pseplc[2], pse[2], pss[1], psd;
Handle pcorner[4];
Handle pcla[64];
Handle pcsdt[132];
Handle pcslc[416];
Handle pbdsf[64];
Handle pdellc, pdelsf;
Handle ptt, ptd1, ptd2;
Handle way[64];
int32_t nway[2] = {0, 0};

// Moves every handle slot that names something by the rule of a shift.
struct HandleMover {
    template <typename Move> static void MoveAll(const Move &move) {
        for (Handle *h : Slots())
            if (h->off_ != 0)
                h->off_ = move(h->off_);
    }
};

// The values of every handle slot, to put back when an operation is abandoned.
class HandleSnapshot {
  public:
    void Take() {
        values_.clear();
        for (const Handle *h : Slots())
            values_.push_back(h->off_);
    }
    void Restore() const {
        const auto &slots = Slots();
        for (size_t i = 0; i < slots.size() && i < values_.size(); ++i)
            slots[i]->off_ = values_[i];
    }
    bool Matches() const {
        const auto &slots = Slots();
        for (size_t i = 0; i < slots.size() && i < values_.size(); ++i)
            if (slots[i]->off_ != values_[i])
                return false;
        return true;
    }

  private:
    std::vector<uint32_t> values_;
};

// The handles an operation under WithRollback changed, each with the value it had: one by one
// until the operation's first shift, which keeps all of them at once (a shift moves every
// handle) and ends the one-by-one keeping.
struct HandleJournal {
    struct Kept {
        Handle *handle;
        uint32_t value;
    };
    static inline std::vector<Kept> kept;
    static inline HandleSnapshot all;
    static inline bool allKept = false;
    static inline bool open = false;

    static void Begin() {
        kept.clear();
        allKept = false;
        open = true;
        Handle::handlesKept = true;
    }
    static void End() {
        open = false;
        Handle::handlesKept = false;
    }
    static void KeepAll() {
        if (!Handle::handlesKept)
            return;
        all.Take();
        allKept = true;
        Handle::handlesKept = false;
    }
    // A handle that ends while an operation runs has nothing to be put back.
    static void Forget(const Handle *h) {
        if (!open)
            return;
        for (Kept &k : kept)
            if (k.handle == h)
                k.handle = nullptr;
    }
    // The values from the start of the operation: those kept one by one are older than the
    // ones kept all at once, so they go back last.
    static void Restore() {
        if (allKept)
            all.Restore();
        for (auto it = kept.rbegin(); it != kept.rend(); ++it)
            if (it->handle != nullptr)
                it->handle->off_ = it->value;
    }
};

Handle::~Handle() {
    auto &slots = Slots();
    const auto it = std::find(slots.begin(), slots.end(), this);
    if (it != slots.end())
        slots.erase(it);
    HandleJournal::Forget(this);
}

void Handle::KeepForRollback() { HandleJournal::kept.push_back({this, off_}); }

uint32_t rollbackSaved = kArenaSize;
uint32_t rollbackRunBegin = 0, rollbackRunEnd = 0;

namespace {

// The stretches of the arena saved all at once for the operation that runs, each where it
// lies in the arena: together they make [0, rollbackSaved).
uint8_t memrollback[kArenaSize];

// What the operation under WithRollback overwrote, in the order it did: each entry the bytes
// it saved followed by their place (offset and length), or only the place of a stretch saved
// in memrollback. The last entry is the open run [rollbackRunBegin, rollbackRunEnd): a write
// that begins inside it or at most kReach bytes beyond its end lengthens it over the gap, and
// saves ahead as many bytes again as the run holds (at most kMostAhead), so that writes walking
// along the records find their bytes saved. The journal holds at most as much as the arena: an
// operation that would need more (writing over the same bytes again and again) has the arena
// saved whole instead.
class ByteJournal {
  public:
    void Begin() {
        used_ = 0;
        CloseRun();
        rollbackSaved = 0;
    }
    void End() {
        rollbackSaved = kArenaSize;
        CloseRun();
    }

    void Save(uint32_t off, uint32_t len) {
        if (off < rollbackSaved) {
            len = off + len - rollbackSaved;
            off = rollbackSaved;
        }
        const uint32_t need = off + len;
        // The entry begins at `from` and its bytes are copied from `at`: here, or from the end
        // of the open run when this lengthens it.
        size_t used = used_;
        uint32_t from = off;
        uint32_t at = off;
        uint32_t ahead = 0;
        if (rollbackRunEnd != 0 && off >= rollbackRunBegin && off <= rollbackRunEnd + kReach &&
            need > rollbackRunEnd) {
            used -= kPlaceBytes;
            from = rollbackRunBegin;
            at = rollbackRunEnd;
            ahead = std::min(rollbackRunEnd - rollbackRunBegin, kMostAhead);
        }
        if (used + (need - at) + kPlaceBytes > kArenaSize) {
            SaveBelow(kArenaSize);
            return;
        }
        const uint64_t room = kArenaSize - kPlaceBytes - used;
        const auto end = static_cast<uint32_t>(
            std::min<uint64_t>({static_cast<uint64_t>(need) + ahead, kArenaSize, at + room}));
        const uint32_t n = end - at;
        uint8_t *to = bytes_ + used;
        // A field's few bytes are copied as a fixed short run, which costs less than a copy of
        // any length; the bytes beyond the field are overwritten by what follows, or unused.
        if (n <= kShort && at + kShort <= kArenaSize)
            std::memcpy(to, mem + at, kShort);
        else
            std::memcpy(to, mem + at, n);
        const uint32_t place[2] = {from, end - from};
        std::memcpy(to + n, place, kPlaceBytes);
        used_ = used + n + kPlaceBytes;
        rollbackRunBegin = from;
        rollbackRunEnd = end;
    }

    // Saves [rollbackSaved, end) at once.
    void SaveBelow(uint32_t end) {
        // Many small stretches would fill the journal with their places: near full, the rest
        // of the arena goes at once.
        end = used_ + kPlaceBytes > kArenaSize ? kArenaSize : std::min(end, kArenaSize);
        if (end <= rollbackSaved)
            return;
        const uint32_t from = rollbackSaved;
        std::memcpy(memrollback + from, mem + from, end - from);
        const uint32_t place[2] = {from, (end - from) | kInCopy};
        std::memcpy(bytes_ + used_, place, kPlaceBytes);
        used_ += kPlaceBytes;
        rollbackSaved = end;
        CloseRun();
    }

    // Puts the saved bytes back, the latest first, so that each byte ends as the operation
    // found it.
    void Restore() const {
        size_t at = used_;
        while (at > 0) {
            at -= kPlaceBytes;
            uint32_t place[2];
            std::memcpy(place, bytes_ + at, kPlaceBytes);
            const uint32_t off = place[0];
            uint32_t len = place[1];
            if ((len & kInCopy) != 0) {
                len &= ~kInCopy;
                std::memcpy(mem + off, memrollback + off, len);
            } else {
                at -= len;
                std::memcpy(mem + off, bytes_ + at, len);
            }
        }
    }

  private:
    static constexpr uint32_t kPlaceBytes = 8;
    static constexpr uint32_t kShort = 32;
    static constexpr uint32_t kInCopy = 1u << 31;
    static constexpr uint32_t kReach = 128;
    static constexpr uint32_t kMostAhead = 4096;

    static void CloseRun() { rollbackRunBegin = rollbackRunEnd = 0; }

    // Room for the arena's size of entries, the place of the last stretch saved at once and a
    // short run's copy beyond the last entry.
    static inline uint8_t bytes_[kArenaSize + kPlaceBytes + kShort];
    size_t used_ = 0;
};

ByteJournal journal;

// Before a shift, which rewrites links all over the records and moves the bytes up to `end`:
// everything it can touch saved at once.
void SaveForShift(uint32_t end) {
    journal.SaveBelow(end);
    HandleJournal::KeepAll();
}

} // namespace

void SaveForRollback(uint32_t off, uint32_t len) { journal.Save(off, len); }

void InitArena() {
    SaveForShift(kArenaSize);
    std::fill(std::begin(mem), std::end(mem), uint8_t{0});
    std::fill(std::begin(memold), std::end(memold), uint8_t{0});
    std::fill(std::begin(memtemp), std::end(memtemp), uint8_t{0});
    WriteAt<uint32_t>(header::kLength, 178);
    WriteAt<uint8_t>(header::kStartValue, 1);
    const std::string untitled = cp("Adsız");
    std::copy(untitled.begin(), untitled.end(), mem + header::kStartValue + 1);
    pw = pf;
    ++shiftCount;
    for (Handle *h : Slots())
        *h = 0u;
}

void LoadArena(std::span<const uint8_t> image) {
    SaveForShift(kArenaSize);
    std::fill(std::begin(mem), std::end(mem), uint8_t{0});
    std::fill(std::begin(memold), std::end(memold), uint8_t{0});
    std::fill(std::begin(memtemp), std::end(memtemp), uint8_t{0});
    const size_t n = std::min<size_t>(image.size(), kShiftLimit);
    std::copy(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(n), mem);
    pw = static_cast<uint32_t>(std::max<size_t>(n, pf));
    ++shiftCount;
    for (Handle *h : Slots())
        *h = 0u;
}

uint32_t RecordSize(uint32_t off) {
    const auto tag = ReadAt<uint8_t>(off);
    const uint32_t fixed = FixedSize(tag);
    if (fixed == 0)
        return 0;
    const int64_t n = Record{off}.Count();
    // A negative count of a signed field cannot describe a list; the record ends at its
    // fixed part then.
    return fixed + 4u * static_cast<uint32_t>(n < 0 ? 0 : n);
}

namespace {

int rollbackDepth = 0;

void Refuse() {
    platform().ShowMessage(cp("ShiftData işleminde,heap taşması oluştu!"), cp("Kod hatası"),
                           MessageButtons::Ok);
    if (rollbackDepth > 0)
        throw ArenaRefusal{};
}

// Moves a stored link by the rule of a shift, `move`, which maps an offset to its new place.
template <typename Move> inline void AdjustLink(uint32_t at, const Move &move) {
    WriteAt<uint32_t>(at, move(ReadAt<uint32_t>(at)));
}

template <typename Move> void AdjustRange(uint32_t from, int32_t count, const Move &move) {
    for (int32_t i = 0; i < count; ++i)
        AdjustLink(from + 4u * i, move);
}

// Fixes the self offset, the link fields and the list entries of one record.
template <typename Move> void AdjustRecordLinks(uint32_t r, const Move &move) {
    const Record rec{r};
    const uint8_t tag = rec.Tag();
    const int32_t n = std::max(rec.Count(), 0);
    AdjustLink(r + Record::kSelf, move);
    switch (tag) {
    case kTagDot:
        AdjustLink(r + Dot::kGroup, move);
        AdjustLink(r + Dot::kOwner, move);
        break;
    case kTagLinecurve:
        AdjustLink(r + Linecurve::kGroup, move);
        AdjustRange(r + Linecurve::kEndA, 19, move);
        break;
    case kTagSurface:
        AdjustLink(r + Surface::kGroup, move);
        AdjustLink(r + Surface::kBody, move);
        break;
    case kTagBody:
        AdjustLink(r + Body::kGroup, move);
        break;
    case kTagPartner:
        AdjustLink(r + Partner::kTwin, move);
        AdjustLink(r + Partner::kJoint, move);
        break;
    default:
        break;
    }
    // A writing's list holds pixel positions, not links.
    if (tag != kTagText)
        AdjustRange(r + FixedSize(tag), n, move);
}

// Every link, self offset and handle moved by the rule of a shift.
template <typename Move> void MoveLinks(const Move &move) {
    WalkRecords([&](uint32_t r) { AdjustRecordLinks(r, move); });
    HandleMover::MoveAll(move);
}

} // namespace

void ShiftData(uint32_t offset, int32_t delta) {
    if (delta == 0)
        return;
    if (delta > 0 && static_cast<uint64_t>(pw) + static_cast<uint64_t>(delta) > kShiftLimit) {
        Refuse();
        return;
    }
    // A stretch outside the used part cannot be opened or closed.
    if (offset < pf || offset > pw ||
        (delta < 0 && static_cast<int64_t>(offset) + delta < static_cast<int64_t>(pf)))
        return;
    // The byte at pw travels with the records, so one past the last record stays defined.
    const uint32_t length = pw - offset + 1;
    SaveForShift(std::max(pw, pw + delta) + 1);
    // The rule for links: a value at or beyond the shifted place moves with the bytes. Links
    // are read as signed, as they always were: none of them reaches 2^31.
    MoveLinks([offset, delta](uint32_t v) {
        return static_cast<int32_t>(v) >= static_cast<int64_t>(offset)
                   ? static_cast<uint32_t>(static_cast<int32_t>(v) + delta)
                   : v;
    });
    std::memmove(mem + static_cast<int64_t>(offset) + delta, mem + offset, length);
    pw = static_cast<uint32_t>(static_cast<int64_t>(pw) + delta);
    ++shiftCount;
}

void CloseStretches(std::vector<Stretch> stretches) {
    std::sort(stretches.begin(), stretches.end(), [](const Stretch &a, const Stretch &b) {
        return a.begin != b.begin ? a.begin < b.begin : a.end > b.end;
    });
    // The stretches kept, the ones inside them left out.
    std::vector<Stretch> kept;
    for (const Stretch &s : stretches) {
        if (s.begin < pf || s.end > pw || s.end <= s.begin)
            return;
        if (!kept.empty() && s.end <= kept.back().end)
            continue;
        if (!kept.empty() && s.begin < kept.back().end)
            return;
        kept.push_back(s);
    }
    if (kept.empty())
        return;
    // A link at or beyond the ends of k stretches moves down by their lengths together.
    std::vector<uint32_t> ends;
    std::vector<uint32_t> closed; // the length of the first k + 1 stretches
    uint32_t total = 0;
    for (const Stretch &s : kept) {
        total += s.end - s.begin;
        ends.push_back(s.end);
        closed.push_back(total);
    }
    const auto move = [&](uint32_t v) {
        if (static_cast<int32_t>(v) < 0)
            return v;
        const auto below = std::upper_bound(ends.begin(), ends.end(), v) - ends.begin();
        return below == 0 ? v : v - closed[static_cast<size_t>(below - 1)];
    };
    SaveForShift(pw + 1);
    MoveLinks(move);
    // The bytes between the stretches, and the one at pw, move down in order.
    uint32_t to = kept.front().begin;
    for (size_t i = 0; i < kept.size(); ++i) {
        const uint32_t from = kept[i].end;
        const uint32_t until = i + 1 < kept.size() ? kept[i + 1].begin : pw + 1;
        std::memmove(mem + to, mem + from, until - from);
        to += until - from;
    }
    pw -= total;
    ++shiftCount;
    for (const Stretch &s : kept) {
        if (s.shortened == 0)
            continue;
        const Record owner{move(s.shortened)};
        owner.SetCount(owner.Count() - 1);
    }
}

void AAEP(int8_t value) {
    WalkRecords([&](uint32_t r) {
        const Dot d{r};
        if (d.Tag() == kTagDot && d.Kind() == kKindEndPoint)
            d.SetDisp(value);
    });
}

uint32_t AppendRecord(uint8_t tag) {
    const uint32_t fixed = FixedSize(tag);
    // The record and the byte after it must lie inside the array.
    if (fixed == 0 || static_cast<uint64_t>(pw) + fixed >= kArenaSize) {
        Refuse();
        return 0;
    }
    const uint32_t r = pw;
    BeforeWrite(r, fixed + 1);
    std::fill(mem + r, mem + r + fixed + 1, uint8_t{0});
    mem[r] = tag;
    std::memcpy(mem + r + Record::kSelf, &r, sizeof r);
    pw = r + fixed;
    return r;
}

void AppendRecords(std::span<const uint8_t> records) {
    if (static_cast<uint64_t>(pw) + records.size() >= kArenaSize) {
        Refuse();
        return;
    }
    const auto n = static_cast<uint32_t>(records.size());
    BeforeWrite(pw, n + 1);
    std::copy(records.begin(), records.end(), mem + pw);
    pw += n;
    mem[pw] = 0;
}

void AppendEntryToLast(uint32_t rec, uint32_t value) {
    const Record r{rec};
    if (NextRecord(rec) != pw)
        return;
    if (static_cast<uint64_t>(pw) + 4 >= kArenaSize) {
        Refuse();
        return;
    }
    WriteAt<uint32_t>(pw, value);
    pw += 4;
    WriteAt<uint8_t>(pw, 0);
    r.SetCount(r.Count() + 1);
}

void RemoveRecord(uint32_t rec) {
    const uint32_t z = RecordSize(rec);
    if (z == 0)
        return;
    ShiftData(rec + z, -static_cast<int32_t>(z));
}

// The record itself lies before the shifted place and keeps its offset, but its view is taken
// again after the shift like any other.
void AddListEntry(uint32_t rec, uint32_t value) {
    const int32_t n = Record{rec}.Count();
    const uint32_t e = Record{rec}.EntryOffset(n);
    const uint32_t before = pw;
    ShiftData(e, 4);
    if (pw == before)
        return; // refused: the room was not opened
    const Record r{rec};
    // The new entry is a link too (but for a writing's pixel positions): a record it names
    // that lay behind the room has moved.
    const bool link = r.Tag() != kTagText;
    WriteAt<uint32_t>(e, link && value >= e ? value + 4 : value);
    r.SetCount(n + 1);
}

void RemoveListEntry(uint32_t rec, int32_t i) {
    const int32_t n = Record{rec}.Count();
    if (i < 0 || i >= n)
        return;
    ShiftData(Record{rec}.EntryOffset(i) + 4, -4);
    Record{rec}.SetCount(n - 1);
}

int32_t Record::Count() const {
    switch (Tag()) {
    case kTagDot:
        return ReadAt<int8_t>(off + Dot::kN);
    case kTagLinecurve:
        return ReadAt<int8_t>(off + Linecurve::kN);
    case kTagSurface:
        return ReadAt<int8_t>(off + Surface::kN);
    case kTagBody:
        return ReadAt<int8_t>(off + Body::kN);
    case kTagGroup:
        return ReadAt<int32_t>(off + Group::kN);
    case kTagPartner:
        return ReadAt<int32_t>(off + Partner::kN);
    case kTagText: {
        const auto n = ReadAt<uint32_t>(off + Text::kN);
        // Beyond the arena no list can reach; the walk treats such a count as the end.
        return n > kArenaSize ? static_cast<int32_t>(kArenaSize) : static_cast<int32_t>(n);
    }
    default:
        return 0;
    }
}

void Record::SetCount(int32_t n) const {
    switch (Tag()) {
    case kTagDot:
        WriteAt<int8_t>(off + Dot::kN, static_cast<int8_t>(n));
        break;
    case kTagLinecurve:
        WriteAt<int8_t>(off + Linecurve::kN, static_cast<int8_t>(n));
        break;
    case kTagSurface:
        WriteAt<int8_t>(off + Surface::kN, static_cast<int8_t>(n));
        break;
    case kTagBody:
        WriteAt<int8_t>(off + Body::kN, static_cast<int8_t>(n));
        break;
    case kTagGroup:
        WriteAt<int32_t>(off + Group::kN, n);
        break;
    case kTagPartner:
        WriteAt<int32_t>(off + Partner::kN, n);
        break;
    case kTagText:
        WriteAt<uint32_t>(off + Text::kN, static_cast<uint32_t>(n));
        break;
    default:
        break;
    }
}

void ExchangeRecordArea(uint8_t *other, uint32_t &otherBytes) {
    const uint32_t current = pw - pf;
    SaveForShift(pf + std::max(current, otherBytes));
    std::swap_ranges(mem + pf, mem + pf + std::max(current, otherBytes), other);
    pw = pf + otherBytes;
    otherBytes = current;
    ++shiftCount;
}

bool InRollback() { return rollbackDepth > 0; }

namespace {

uint32_t rollbackPw = pf;

// One operation under WithRollback from its start to its end, however it ends.
struct Operation {
    Operation() {
        rollbackPw = pw;
        journal.Begin();
        HandleJournal::Begin();
        ++rollbackDepth;
    }
    ~Operation() {
        --rollbackDepth;
        journal.End();
        HandleJournal::End();
    }
    Operation(const Operation &) = delete;
    Operation &operator=(const Operation &) = delete;
    void Abandon() const {
        journal.Restore();
        HandleJournal::Restore();
        pw = rollbackPw;
        ++shiftCount;
    }
};

// A self-checking build also keeps the whole arena and every handle as an operation found
// them, and stops where an abandoned operation did not come back to exactly that: a write that
// bypassed the journal.
struct WholeCopy {
    [[maybe_unused]] static inline uint8_t bytes[kSelfChecks ? kArenaSize : 1];
    HandleSnapshot handles;
    uint32_t pwThen = pw;
    WholeCopy() {
        if constexpr (kSelfChecks) {
            std::memcpy(bytes, mem, kArenaSize);
            handles.Take();
        }
    }
    void Check() const {
        if constexpr (kSelfChecks) {
            const auto [a, b] = std::mismatch(mem, mem + kArenaSize, bytes);
            if (a != mem + kArenaSize)
                FailSelfCheck("an abandoned operation left the arena changed at offset " +
                              std::to_string(a - mem));
            if (pw != pwThen || !handles.Matches())
                FailSelfCheck("an abandoned operation left pw or a handle changed");
        }
    }
};

} // namespace

bool RunWithRollback(void (*body)(void *), void *context) {
    if (rollbackDepth > 0) {
        body(context);
        return true;
    }
    const WholeCopy copy;
    const Operation operation;
    try {
        body(context);
    } catch (const ArenaRefusal &) {
        operation.Abandon();
        copy.Check();
        return false;
    }
    return true;
}

} // namespace orvex
