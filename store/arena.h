#pragma once
// The object arena: one fixed byte array of packed, variable-length records that refer to
// each other by offsets from its base. Records are appended at `pw`; room inside the arena is
// opened and closed only by ShiftData, which keeps every link, self offset and handle right.
//
// A refused growth (the 770000-byte limit, or an append past the end of the array) shows its
// message and abandons the operation in progress: run every operation that edits the arena
// through WithRollback, which puts the arena and the handles back as they were.

#include <cstdint>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

namespace orvex {

inline constexpr uint32_t kArenaSize = 800000;
// The used part of the arena (`pw` - `ph`) may not grow beyond this by a shift.
inline constexpr uint32_t kShiftLimit = 770000;
inline constexpr uint32_t kHeaderSize = 179;

// The active arena, the undo copy of its record area and the scratch copy of an operation.
extern uint8_t mem[kArenaSize];
extern uint8_t memold[kArenaSize];
extern uint8_t memtemp[kArenaSize];
extern uint8_t *const pheap;
extern uint8_t *const pold;
extern uint8_t *const ptemp;
// The base every link is an offset from.
extern uint8_t *const ph;

// First record and the smallest offset a record can have (also the raster's no-object bound).
inline constexpr uint32_t pf = kHeaderSize;
inline constexpr uint32_t floc = kHeaderSize;
// One byte past the last record, as an offset from `ph`; the records fill [pf, pw).
extern uint32_t pw;

// How many times the bytes of the record area have moved or been rewritten in place: every
// shift, every rollback of an abandoned operation, every undo exchange and every new arena
// adds one. An offset taken before names other bytes after it; the record views of
// self-checking builds remember this count to catch such a use.
extern uint32_t shiftCount;

// A global record handle: an offset from `ph` in a registered slot, 0 meaning none.
// ShiftData moves every registered slot by the rule for links, so a handle keeps naming its
// record across any shift.
class Handle {
  public:
    Handle();
    ~Handle();
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &other) { return *this = other.off_; }
    Handle &operator=(uint32_t off) {
        if (handlesKept && off != off_)
            KeepForRollback();
        off_ = off;
        return *this;
    }
    operator uint32_t() const { return off_; }

    // True while an operation runs under WithRollback and its handles are kept one by one:
    // a handle given a new value keeps its old one first.
    static inline bool handlesKept = false;

  private:
    friend struct HandleMover;
    friend class HandleSnapshot;
    friend struct HandleJournal;
    void KeepForRollback();
    uint32_t off_ = 0;
};

// The handles of the system.
extern Handle p1, p2, p3, p4, p6, p7, p1c;
extern Handle pi1, pi2, pi3, pi4, pi6, pi7;
extern Handle pd1, pd2, pd3, pd4, pd5, pd6, pd7, pd8, pd9;
extern Handle pl1, pl2, pl3, pl4, pl6, pl7, pl8;
extern Handle ps1, ps2, ps3, ps4, ps6, ps7;
extern Handle pb1, pb2, pb3, pb6;
extern Handle pg1, pg2, pg3, pg6, pg7;
extern Handle pp1, pp2, pp3, pp4;
extern Handle pt1;
extern Handle ppl, ppg, ppartner;
extern Handle pseplc[2], pse[2], pss[1], psd;
extern Handle pcorner[4];
extern Handle pcla[64];
extern Handle pcsdt[132];
extern Handle pcslc[416];
extern Handle pbdsf[64];
extern Handle pdellc, pdelsf;
extern Handle ptt, ptd1, ptd2;
// The linecurves of a road of surface formation, adjusted like links: list A in slots 0..31,
// list B in slots 32..63, with the number of lines of each list in `nway`.
extern Handle way[64];
extern int32_t nway[2];

// Clears all three arenas, writes the design header and empties the record area.
void InitArena();

// Makes `image` (a design header and its records from floc, checked by the caller; at most
// kShiftLimit bytes) the whole arena: the rest of it and both copies are cleared, `pw` ends
// the records and every handle is emptied, as after InitArena.
void LoadArena(std::span<const uint8_t> image);

// Opens (delta > 0) or closes (delta < 0) room at `offset` and fixes every link, self offset
// and handle. For delta < 0, `offset` is the end of the removed stretch.
void ShiftData(uint32_t offset, int32_t delta);

// A stretch of bytes to close: a whole record (`shortened` 0) or one entry of the list of the
// record `shortened`, whose count goes down with it.
struct Stretch {
    uint32_t begin = 0, end = 0;
    uint32_t shortened = 0;
};
// Closes every stretch, as ShiftData(end, begin - end) would for each of them from the top
// down, in one walk over the records however many there are: links, self offsets and handles
// follow, and each record whose list entry goes is one entry shorter. A stretch lying inside
// another is closed with it; stretches outside the used part, or crossing another, leave
// everything as it was.
void CloseStretches(std::vector<Stretch> stretches);

// Sets the display byte of every end-point (kind-0 dot).
void AAEP(int8_t value);

// The record walk: the size of the record at `off` from its tag and count (0 when the tag is
// not a record's), the record after it, and a visit of every record in arena order.
uint32_t RecordSize(uint32_t off);
inline uint32_t NextRecord(uint32_t off) { return off + RecordSize(off); }
// Calls visit(off) for every record; the walk reads the next record's place after the visit,
// so a visit may edit its own record's list through ShiftData.
template <typename Visit> void WalkRecords(Visit &&visit) {
    uint32_t off = pf;
    while (off < pw) {
        const uint32_t size = RecordSize(off);
        if (size == 0 || off + size > pw)
            return;
        visit(off);
        off = NextRecord(off);
    }
}

// The four editing patterns.
// 1. Appends a record of the given tag at `pw` with its fixed part zero and its list empty;
//    returns its offset.
uint32_t AppendRecord(uint8_t tag);
//    Appends a list entry to the record that is still the last one in the arena.
void AppendEntryToLast(uint32_t rec, uint32_t value);
// 2. Removes a record; links to it must have been removed or re-pointed first.
void RemoveRecord(uint32_t rec);
// 3. Adds an entry at the end of a record's list. `value` is a link as it stood before the
//    call; like every link it follows its record across the shift the call makes (a
//    writing's pixel positions are no links and are stored as given).
void AddListEntry(uint32_t rec, uint32_t value);
// 4. Removes entry i of a record's list.
void RemoveListEntry(uint32_t rec, int32_t i);

// Appends whole records made elsewhere (sound, and fitting the arena: the caller checked them)
// at `pw`, which ends them afterwards.
void AppendRecords(std::span<const uint8_t> records);

// Exchanges the record area with the `otherBytes` bytes at `other` (the undo state): `pw`
// follows, and `otherBytes` becomes the size of the record area given away.
void ExchangeRecordArea(uint8_t *other, uint32_t &otherBytes);

// Thrown by a refused growth while an operation runs under WithRollback; nothing else may
// catch it.
struct ArenaRefusal {};

bool InRollback();
// Runs one operation. If the arena refuses to grow part way, the operation is abandoned and
// the arena, `pw` and every handle are put back as they were when it started; returns false.
// Nested calls join the outermost one.
//
// What the rollback costs is what the operation touches: every write to the arena saves the
// bytes it overwrites first (WriteAt and the editing calls above do it), and so does every
// handle given a new value. Writes that walk along the arena are saved a run at a time: a
// write a little beyond the last saved run lengthens it and saves some bytes ahead, which the
// next writes then find saved. A shift touches every link, so the first one saves the used part
// of the arena and every handle at once, and the writes below the part saved so far save
// nothing more. A refusal puts the saved bytes back, the latest first.
bool RunWithRollback(void (*body)(void *), void *context);
template <typename Body> bool WithRollback(Body &&body) {
    return RunWithRollback([](void *c) { (*static_cast<Body *>(c))(); }, &body);
}

// The bytes [0, rollbackSaved) are saved for the operation that runs (all of them when none
// runs), and so are [rollbackRunBegin, rollbackRunEnd), the run of bytes the journal saved
// last (empty when both are 0); SaveForRollback saves the others of a stretch about to be
// written, [off, off + len) inside the arena.
extern uint32_t rollbackSaved;
extern uint32_t rollbackRunBegin, rollbackRunEnd;
inline bool SavedForRollback(uint32_t off, uint32_t len) {
    return off + len <= rollbackSaved || (off >= rollbackRunBegin && off + len <= rollbackRunEnd);
}
void SaveForRollback(uint32_t off, uint32_t len);
inline void BeforeWrite(uint32_t off, uint32_t len) {
    if (!SavedForRollback(off, len))
        SaveForRollback(off, len);
}

// Little-endian field access at an offset from `ph`. Every access is bounded to the arena: a
// read outside it gives 0 and a write outside it is dropped.
template <typename T> inline T ReadAt(uint32_t off) {
    T v{};
    if (static_cast<uint64_t>(off) + sizeof(T) <= kArenaSize)
        std::memcpy(&v, mem + off, sizeof(T));
    return v;
}
template <typename T> inline void WriteAt(uint32_t off, T v) {
    if (static_cast<uint64_t>(off) + sizeof(T) > kArenaSize)
        return;
    if (!SavedForRollback(off, sizeof(T))) {
        // A field written with the value it holds changes nothing and needs no saving. The
        // comparison takes a copy, so that `v` itself can stay in registers for the write.
        const T compared = v;
        if (std::memcmp(mem + off, &compared, sizeof(T)) == 0)
            return;
        SaveForRollback(off, sizeof(T));
    }
    std::memcpy(mem + off, &v, sizeof(T));
}

} // namespace orvex
