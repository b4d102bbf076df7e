#include "store/clipboard.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "platform/cp1254.h"
#include "platform/platform.h"
#include "state/frame.h"
#include "store/arena.h"
#include "store/check.h"
#include "store/delete.h"
#include "store/groups.h"
#include "store/inview.h"
#include "store/records.h"
#include "store/selection.h"

namespace orvex {

namespace {

// ---- copy ------------------------------------------------------------------------------------

bool IsSelectedObject(uint32_t r) {
    switch (ReadAt<uint8_t>(r)) {
    case kTagDot:
        return Dot{r}.Sel() > 0;
    case kTagLinecurve:
        return Linecurve{r}.Sel() > 0;
    case kTagSurface:
        return Surface{r}.Sel() > 0;
    case kTagBody:
        return Body{r}.Sel() > 0;
    case kTagText:
        return Text{r}.Sel() > 0;
    default:
        return false; // groups and partners never travel
    }
}

void CopySelected() {
    std::vector<uint8_t> block;
    WalkRecords([&](uint32_t r) {
        if (IsSelectedObject(r))
            block.insert(block.end(), mem + r, mem + r + RecordSize(r));
    });
    // With nothing selected the clipboard keeps what it holds.
    if (!block.empty())
        platform().PutClipboard(kClipboardFormat, block);
}

// ---- paste: the block, checked and laid out before anything is written ---------------------

enum class Verdict : uint8_t { Ok, Unsound, NoRoom };

// What a link that names no pasted record becomes: no record's offset, so the check of the
// pasted records refuses it wherever it is not dropped.
constexpr uint32_t kNamesNothing = 0xFFFFFFFFu;

// One record of the block.
struct Piece {
    uint32_t at = 0; // its first byte in the block
    uint8_t tag = 0;
    uint32_t old = 0; // its self offset in the arena it was copied from
    uint32_t fixed = 0;
    std::vector<uint32_t> entries; // its list as copied
    std::vector<uint32_t> kept;    // the entries that stay
    uint32_t body = 0;             // a surface: the old offset of a pasted body listing it
    uint32_t place = 0;            // its offset once laid out
    uint32_t Size() const { return fixed + 4 * static_cast<uint32_t>(kept.size()); }
};

class PasteBlock {
  public:
    explicit PasteBlock(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // Lays the pasted records out from arena offset `at`, placed in view, and checks them as
    // the records of a design of their own (they link nothing outside themselves); on Ok,
    // Records() holds them exactly as they go into the arena.
    Verdict Prepare(uint32_t at) {
        if (!Parse())
            return Verdict::Unsound;
        Keep();
        const uint32_t total = LayOut(floc);
        Write();
        std::vector<uint8_t> alone(floc + total + 1, 0);
        std::memcpy(alone.data() + floc, out_.data(), total);
        if (!CheckRecords(alone, floc + total).empty())
            return Verdict::Unsound;
        if (static_cast<uint64_t>(at) + total > kShiftLimit)
            return Verdict::NoRoom;
        LayOut(at);
        Write();
        return Verdict::Ok;
    }

    const std::vector<uint8_t> &Records() const { return out_; }

  private:
    template <typename T> T Get(uint32_t at) const {
        T v{};
        std::memcpy(&v, bytes_.data() + at, sizeof(T));
        return v;
    }
    template <typename T> T Field(const Piece &p, uint32_t field) const {
        return Get<T>(p.at + field);
    }
    template <typename T> void Put(const Piece &p, uint32_t field, T v) {
        std::memcpy(out_.data() + (p.place - base_) + field, &v, sizeof(T));
    }

    // The number of list entries of the record at `at` in the block; a negative one cannot be.
    int64_t CountAt(uint8_t tag, uint32_t at) const {
        switch (tag) {
        case kTagDot:
            return Get<int8_t>(at + Dot::kN);
        case kTagLinecurve:
            return Get<int8_t>(at + Linecurve::kN);
        case kTagSurface:
            return Get<int8_t>(at + Surface::kN);
        case kTagText:
            return Get<uint32_t>(at + Text::kN);
        default:
            return Get<int8_t>(at + Body::kN);
        }
    }

    // Whole records from the start of the block. A byte that is no record tag ends the
    // stretch (a block may carry padding behind its records); a record cut short, a type
    // that a copy never carries or a self offset that does not fit the layout of the arena
    // it came from makes the block unsound.
    bool Parse() {
        const auto size = static_cast<uint64_t>(bytes_.size());
        uint64_t pos = 0;
        uint64_t previousEnd = floc; // records were copied in arena order, none overlapping
        while (pos < size) {
            const uint8_t tag = bytes_[pos];
            const uint32_t fixed = FixedSize(tag);
            if (fixed == 0)
                break;
            const bool carried = tag <= kTagBody || tag == kTagText;
            if (!carried || size - pos < fixed)
                return false;
            const auto at = static_cast<uint32_t>(pos);
            const int64_t n = CountAt(tag, at);
            if (n < 0 || n > static_cast<int64_t>(kArenaSize))
                return false;
            const uint64_t length = fixed + 4u * static_cast<uint64_t>(n);
            const auto old = Get<uint32_t>(at + Record::kSelf);
            if (size - pos < length || old < previousEnd || old + length > kArenaSize)
                return false;
            Piece p;
            p.at = at;
            p.tag = tag;
            p.old = old;
            p.fixed = fixed;
            for (int64_t i = 0; i < n; ++i)
                p.entries.push_back(Get<uint32_t>(at + fixed + 4u * static_cast<uint32_t>(i)));
            pieces_.push_back(std::move(p));
            previousEnd = old + length;
            pos += length;
        }
        return !pieces_.empty();
    }

    // The pasted record that had offset `old` when copied, if it is of type `tag` (any type
    // for 0).
    Piece *Find(uint32_t old, uint8_t tag = 0) {
        const auto it = std::lower_bound(pieces_.begin(), pieces_.end(), old,
                                         [](const Piece &p, uint32_t v) { return p.old < v; });
        return it != pieces_.end() && it->old == old && (tag == 0 || it->tag == tag) ? &*it
                                                                                     : nullptr;
    }

    // Lines and surfaces that were not copied leave the lists of the dots and lines that name
    // them; every other list travels whole. A surface lies in the pasted body that lists it.
    void Keep() {
        for (Piece &p : pieces_) {
            const uint8_t named = p.tag == kTagDot         ? kTagLinecurve
                                  : p.tag == kTagLinecurve ? kTagSurface
                                                           : 0;
            p.kept.clear();
            for (const uint32_t e : p.entries)
                if (named == 0 || Find(e, named) != nullptr)
                    p.kept.push_back(e);
        }
        for (const Piece &b : pieces_)
            if (b.tag == kTagBody)
                for (const uint32_t e : b.entries)
                    if (Piece *s = Find(e, kTagSurface))
                        s->body = b.old;
    }

    // Places the records one after another from `at`; answers their total size.
    uint32_t LayOut(uint32_t at) {
        base_ = at;
        uint32_t end = at;
        for (Piece &p : pieces_) {
            p.place = end;
            end += p.Size();
        }
        return end - at;
    }

    // The new offset of the pasted record that had offset `old`; 0 stays 0.
    uint32_t Relocated(uint32_t old) {
        if (old == 0)
            return 0;
        const Piece *p = Find(old);
        return p == nullptr ? kNamesNothing : p->place;
    }

    // Where a pasted dot lies, or a pasted writing's corner.
    Vec3 PointOf(const Piece &p, uint32_t x) const {
        return {Field<double>(p, x), Field<double>(p, x + Stride<double>(1)),
                Field<double>(p, x + Stride<double>(2))};
    }
    static uint32_t PointField(uint8_t tag) {
        return tag == kTagDot ? Dot::kX : tag == kTagText ? Text::kCorner : 0;
    }

    // The shift that brings the pasted dots and writings' corners into view: 5 mm inside the
    // left edge and 5 mm below the top edge of the view, none in front of the drawing plane.
    Vec3 PlacementShift() const {
        double tMin = 1000.0, uMax = -1000.0, vMax = 0.0;
        for (const Piece &p : pieces_) {
            if (PointField(p.tag) == 0)
                continue;
            const Vec3 v = WorldToView(PointOf(p, PointField(p.tag)));
            tMin = std::min(tMin, v.x);
            uMax = std::max(uMax, v.y);
            vMax = std::max(vMax, v.z);
        }
        return ViewToWorldDirection({tMin < 1000.0 ? mint + 5 - tMin : 0,
                                     uMax > -1000.0 ? maxu - 5 - uMax : 0, vMax > 0.0 ? -vMax : 0});
    }

    // The records as they are pasted: new self offsets and relocated links, group and partner
    // links cleared, everything selected. A coordinate taken out of the range of doubles by
    // the placement is left for the check to refuse.
    void Write() {
        uint32_t total = 0;
        for (const Piece &p : pieces_)
            total += p.Size();
        out_.assign(total, 0);
        const Vec3 shift = PlacementShift();
        for (const Piece &p : pieces_) {
            std::memcpy(out_.data() + (p.place - base_), bytes_.data() + p.at, p.fixed);
            Put<uint32_t>(p, Record::kSelf, p.place);
            switch (p.tag) {
            case kTagDot:
                Put<int8_t>(p, Dot::kSel, 2);
                Put<uint32_t>(p, Dot::kGroup, 0);
                Put<uint32_t>(p, Dot::kOwner, Relocated(Field<uint32_t>(p, Dot::kOwner)));
                Put<int8_t>(p, Dot::kN, static_cast<int8_t>(p.kept.size()));
                Put<double>(p, Dot::kX, Field<double>(p, Dot::kX) + shift.x);
                Put<double>(p, Dot::kY, Field<double>(p, Dot::kY) + shift.y);
                Put<double>(p, Dot::kZ, Field<double>(p, Dot::kZ) + shift.z);
                break;
            case kTagLinecurve:
                Put<int8_t>(p, Linecurve::kSel, 1);
                Put<uint32_t>(p, Linecurve::kGroup, 0);
                for (int i = 0; i < Linecurve::kOwnedDotLinks; ++i) {
                    const uint32_t field = Linecurve::kEndA + Stride<uint32_t>(i);
                    Put<uint32_t>(p, field, Relocated(Field<uint32_t>(p, field)));
                }
                // Slope continuity stays behind: partner records never travel.
                Put<uint32_t>(p, Linecurve::kPartnerA, 0);
                Put<uint32_t>(p, Linecurve::kPartnerB, 0);
                Put<int8_t>(p, Linecurve::kN, static_cast<int8_t>(p.kept.size()));
                break;
            case kTagSurface:
                Put<int8_t>(p, Surface::kSel, 1);
                Put<uint32_t>(p, Surface::kGroup, 0);
                // A surface copied without its body is pasted in none.
                Put<uint32_t>(p, Surface::kBody, Relocated(p.body));
                break;
            case kTagText: {
                Put<int8_t>(p, Text::kSel, 1);
                const Vec3 corner = PointOf(p, Text::kCorner) + shift;
                Put<double>(p, Text::kCorner, corner.x);
                Put<double>(p, Text::kCorner + Stride<double>(1), corner.y);
                Put<double>(p, Text::kCorner + Stride<double>(2), corner.z);
                break;
            }
            default:
                Put<int8_t>(p, Body::kSel, 1);
                Put<uint32_t>(p, Body::kGroup, 0);
                break;
            }
            // A writing's list holds pixel positions, which travel as they are.
            for (size_t i = 0; i < p.kept.size(); ++i)
                Put<uint32_t>(p, p.fixed + 4 * static_cast<uint32_t>(i),
                              p.tag == kTagText ? p.kept[i] : Relocated(p.kept[i]));
        }
    }

    std::span<const uint8_t> bytes_;
    std::vector<Piece> pieces_; // in block order, which is the order of their old offsets
    std::vector<uint8_t> out_;
    uint32_t base_ = 0;
};

void Refuse(std::string_view text, std::string_view caption) {
    platform().ShowMessage(cp(text), cp(caption), MessageButtons::Ok);
}

void Paste() {
    const auto data = platform().GetClipboard(kClipboardFormat);
    if (!data) {
        Refuse("format bulunamadı", "");
        return;
    }
    PasteBlock block(*data);
    switch (block.Prepare(pw)) {
    case Verdict::Unsound:
        Refuse("Panodaki veri bozuk ya da tanınmayan biçimde,yapıştırılamadı!", "orvx - hata");
        return;
    case Verdict::NoRoom:
        Refuse("Panodaki nesneler için bellekte yeterli yer yok,yapıştırılamadı!", "orvx - uyarı");
        return;
    case Verdict::Ok:
        break;
    }
    UnselectAll();
    AppendRecords(block.Records());
    nso = 1;
    CCG();
    // The in-view flags came from the view of the copy.
    FIV();
}

} // namespace

void EditOp(int32_t mode) {
    WithRollback([mode] {
        switch (mode) {
        case kEditCopy:
            CopySelected();
            break;
        case kEditCut:
            CopySelected();
            DeleteSelected();
            break;
        case kEditPaste:
            Paste();
            break;
        case kEditDelete:
            DeleteSelected();
            break;
        default:
            break;
        }
    });
}

} // namespace orvex
