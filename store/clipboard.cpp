#include "store/clipboard.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <vector>

#include "platform/cp1254.h"
#include "platform/platform.h"
#include "state/frame.h"
#include "store/arena.h"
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
    default:
        return false; // groups, partners and writings never travel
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

// The kind of the setting dot at place i of a line's 17 dot links (end B is place 3).
int SettingKindAt(int i) { return i < 3 ? i : i - 1; }

constexpr int kSides = Surface::kSideOfLinesCount;
constexpr int kEndBLink = 3;

template <typename List> bool Holds(const List &list, uint32_t v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// One record of the block.
struct Piece {
    uint32_t at = 0; // its first byte in the block
    uint8_t tag = 0;
    uint32_t old = 0; // its self offset in the arena it was copied from
    uint32_t fixed = 0;
    std::vector<uint32_t> entries; // its list as copied
    std::vector<uint32_t> kept;    // the entries that stay: those naming pasted records
    uint32_t body = 0;             // a surface: the old offset of the pasted body listing it
    int settingLinks = 0;          // a setting dot: the pasted lines that link it
    uint32_t place = 0;            // its offset once pasted
    uint32_t Size() const { return fixed + 4 * static_cast<uint32_t>(kept.size()); }
};

class PasteBlock {
  public:
    explicit PasteBlock(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // Checks the block and lays the pasted records out from arena offset `at`, placed in
    // view; on Ok, Records() holds them exactly as they go into the arena.
    Verdict Prepare(uint32_t at) {
        if (!Parse() || !CheckLinks())
            return Verdict::Unsound;
        uint64_t end = at;
        for (Piece &p : pieces_) {
            p.place = static_cast<uint32_t>(end);
            end += p.Size();
        }
        if (end > kShiftLimit)
            return Verdict::NoRoom;
        return Write(at, static_cast<uint32_t>(end - at)) ? Verdict::Ok : Verdict::Unsound;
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

    static uint32_t CountField(uint8_t tag) {
        switch (tag) {
        case kTagDot:
            return Dot::kN;
        case kTagLinecurve:
            return Linecurve::kN;
        case kTagSurface:
            return Surface::kN;
        default:
            return Body::kN;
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
            if (tag > kTagBody || size - pos < fixed)
                return false;
            const auto at = static_cast<uint32_t>(pos);
            const auto n = Get<int8_t>(at + CountField(tag));
            if (n < 0)
                return false;
            const uint64_t length = fixed + 4u * static_cast<uint32_t>(n);
            const auto old = Get<uint32_t>(at + Record::kSelf);
            if (size - pos < length || old < previousEnd || old + length > kArenaSize)
                return false;
            Piece p;
            p.at = at;
            p.tag = tag;
            p.old = old;
            p.fixed = fixed;
            for (int32_t i = 0; i < n; ++i)
                p.entries.push_back(Get<uint32_t>(at + fixed + 4u * static_cast<uint32_t>(i)));
            pieces_.push_back(std::move(p));
            previousEnd = old + length;
            pos += length;
        }
        return !pieces_.empty();
    }

    // The first pasted record whose offset when copied is not below `old`.
    std::vector<Piece>::iterator Lookup(uint32_t old) {
        return std::lower_bound(pieces_.begin(), pieces_.end(), old,
                                [](const Piece &p, uint32_t v) { return p.old < v; });
    }

    // The pasted record that had offset `old` when copied, if it is of type `tag`.
    Piece *Find(uint32_t old, uint8_t tag) {
        const auto it = Lookup(old);
        return it != pieces_.end() && it->old == old && it->tag == tag ? &*it : nullptr;
    }

    bool CheckLinks() {
        for (Piece &p : pieces_) {
            bool sound = false;
            switch (p.tag) {
            case kTagDot:
                sound = CheckDot(p);
                break;
            case kTagLinecurve:
                sound = CheckLine(p);
                break;
            case kTagSurface:
                sound = CheckSurface(p);
                break;
            default:
                sound = CheckBody(p);
                break;
            }
            if (!sound)
                return false;
        }
        // Every setting dot belongs to exactly one pasted line.
        return std::all_of(pieces_.begin(), pieces_.end(), [&](const Piece &p) {
            return p.tag != kTagDot || !IsSettingKind(Field<uint8_t>(p, Dot::kKind)) ||
                   p.settingLinks == 1;
        });
    }

    bool Finite(const Piece &p, uint32_t field) const {
        return std::isfinite(Field<double>(p, field));
    }

    static bool IsColour(int64_t c) { return c >= 0 && c <= 255; }

    // The coordinates are checked once placed in view (Write).
    bool CheckDot(Piece &p) {
        const auto kind = Field<uint8_t>(p, Dot::kKind);
        if (!IsKnownKind(kind))
            return false;
        // A setting dot's owner is a pasted line (which must link it, see CheckLine); no
        // other dot has an owner.
        const uint32_t owner = Field<uint32_t>(p, Dot::kOwner);
        if (IsSettingKind(kind) ? !Find(owner, kTagLinecurve) : owner != 0)
            return false;
        // Lines that were not copied leave the line list.
        for (const uint32_t e : p.entries) {
            const Piece *l = Find(e, kTagLinecurve);
            if (l == nullptr)
                continue;
            const bool endsHere = Field<uint32_t>(*l, Linecurve::kEndA) == p.old ||
                                  Field<uint32_t>(*l, Linecurve::kEndB) == p.old;
            if (!endsHere || Holds(p.kept, e))
                return false;
            p.kept.push_back(e);
        }
        return true;
    }

    bool CheckLine(Piece &p) {
        if (!Finite(p, Linecurve::kGreenParam) || !Finite(p, Linecurve::kArcLength) ||
            Field<double>(p, Linecurve::kArcLength) < 0)
            return false;
        for (int k = 0; k < kSides; ++k) {
            const uint32_t green = Linecurve::kSideGreen + Stride<double>(k);
            const uint32_t samples = Linecurve::kSideSamples + Stride<double>(k);
            const auto state = Field<int8_t>(p, Linecurve::kSideState + Stride<int8_t>(k));
            if (!Finite(p, green) || !Finite(p, samples) || Field<double>(p, samples) < 0 ||
                state < 0 || state > 2)
                return false;
        }
        const auto mode = Field<int8_t>(p, Linecurve::kMode);
        if (mode < kModeStraight || mode > kModeSurfaceOverEllipticPending)
            return false;
        for (const uint32_t c :
             {Linecurve::kColourRed, Linecurve::kColourBlue, Linecurve::kColourGreen})
            if (!IsColour(Field<int32_t>(p, c)))
                return false;

        // Both end-points are pasted end-point dots that list the line.
        const uint32_t a = Field<uint32_t>(p, Linecurve::kEndA);
        const uint32_t b = Field<uint32_t>(p, Linecurve::kEndB);
        if (a == b)
            return false;
        for (const uint32_t end : {a, b}) {
            const Piece *d = Find(end, kTagDot);
            if (d == nullptr || Field<uint8_t>(*d, Dot::kKind) != kKindEndPoint ||
                !Holds(d->entries, p.old))
                return false;
        }
        // Each of the fifteen setting dots is a pasted dot of the kind of its place, owned by
        // the line: a line copied without them would read its shape from offset 0.
        for (int i = 1; i < Linecurve::kOwnedDotLinks; ++i) {
            if (i == kEndBLink)
                continue;
            const uint32_t s = Field<uint32_t>(p, Linecurve::kEndA + Stride<uint32_t>(i));
            Piece *d = Find(s, kTagDot);
            if (d == nullptr || Field<uint8_t>(*d, Dot::kKind) != SettingKindAt(i) ||
                Field<uint32_t>(*d, Dot::kOwner) != p.old)
                return false;
            ++d->settingLinks;
        }
        // Surfaces that were not copied leave the surface list: the line may become free.
        for (const uint32_t e : p.entries) {
            const Piece *s = Find(e, kTagSurface);
            if (s == nullptr)
                continue;
            if (!Holds(s->entries, p.old) || Holds(p.kept, e))
                return false;
            p.kept.push_back(e);
        }
        return true;
    }

    // Four sides round the surface, each either a chain of pasted lines that list the surface
    // or one pasted corner dot; at least two of them made of lines, and no entry twice.
    bool CheckSurface(Piece &p) {
        for (const uint32_t c : {Surface::kColourRed, Surface::kColourGreen, Surface::kColourBlue})
            if (!IsColour(Field<uint32_t>(p, c)))
                return false;
        size_t entry = 0;
        int sidesOfLines = 0;
        for (int k = 0; k < kSides; ++k) {
            const auto lines = Field<uint8_t>(p, Surface::kSideOfLines + Stride<uint8_t>(k));
            const auto count = Field<uint8_t>(p, Surface::kSideCount + Stride<uint8_t>(k));
            if (lines > 1 || count == 0 || (lines == 0 && count != 1) ||
                entry + count > p.entries.size())
                return false;
            sidesOfLines += lines;
            for (int j = 0; j < count; ++j, ++entry) {
                const uint32_t e = p.entries[entry];
                if (lines == 0) {
                    const Piece *d = Find(e, kTagDot);
                    if (d == nullptr || Field<uint8_t>(*d, Dot::kKind) != kKindEndPoint)
                        return false;
                } else {
                    const Piece *l = Find(e, kTagLinecurve);
                    if (l == nullptr || !Holds(l->entries, p.old))
                        return false;
                }
            }
        }
        if (entry != p.entries.size() || sidesOfLines < 2)
            return false;
        // No line or corner twice round the margin.
        std::vector<uint32_t> sorted = p.entries;
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
            return false;
        p.kept = p.entries;
        return true;
    }

    // A body lists one pasted surface or more, each of them in no other body.
    bool CheckBody(Piece &p) {
        if (p.entries.empty())
            return false;
        for (const uint32_t e : p.entries) {
            Piece *s = Find(e, kTagSurface);
            if (s == nullptr || s->body != 0)
                return false;
            s->body = p.old;
        }
        p.kept = p.entries;
        return true;
    }

    // The new offset of the pasted record that had offset `old` (the checks found it); 0
    // stays 0.
    uint32_t Relocated(uint32_t old) { return old == 0 ? 0 : Lookup(old)->place; }

    // The shift that brings the pasted dots into view: 5 mm inside the left edge and 5 mm
    // below the top edge of the view, none in front of the drawing plane.
    Vec3 PlacementShift() const {
        double tMin = 1000.0, uMax = -1000.0, vMax = 0.0;
        for (const Piece &p : pieces_) {
            if (p.tag != kTagDot)
                continue;
            const Vec3 v = WorldToView(
                {Field<double>(p, Dot::kX), Field<double>(p, Dot::kY), Field<double>(p, Dot::kZ)});
            tMin = std::min(tMin, v.x);
            uMax = std::max(uMax, v.y);
            vMax = std::max(vMax, v.z);
        }
        return ViewToWorldDirection({tMin < 1000.0 ? mint + 5 - tMin : 0,
                                     uMax > -1000.0 ? maxu - 5 - uMax : 0, vMax > 0.0 ? -vMax : 0});
    }

    // The records as they are pasted: new self offsets and relocated links, the links that
    // leave the pasted set dropped, group and partner links cleared, everything selected.
    bool Write(uint32_t at, uint32_t total) {
        base_ = at;
        out_.assign(total, 0);
        const Vec3 shift = PlacementShift();
        for (const Piece &p : pieces_) {
            std::memcpy(out_.data() + (p.place - base_), bytes_.data() + p.at, p.fixed);
            Put<uint32_t>(p, Record::kSelf, p.place);
            switch (p.tag) {
            case kTagDot: {
                Put<int8_t>(p, Dot::kSel, 2);
                Put<uint32_t>(p, Dot::kGroup, 0);
                Put<uint32_t>(p, Dot::kOwner, Relocated(Field<uint32_t>(p, Dot::kOwner)));
                Put<int8_t>(p, Dot::kN, static_cast<int8_t>(p.kept.size()));
                const double x = Field<double>(p, Dot::kX) + shift.x;
                const double y = Field<double>(p, Dot::kY) + shift.y;
                const double z = Field<double>(p, Dot::kZ) + shift.z;
                // Not a number or infinite as copied, or taken out of the range of doubles
                // by the placement.
                if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
                    return false;
                Put<double>(p, Dot::kX, x);
                Put<double>(p, Dot::kY, y);
                Put<double>(p, Dot::kZ, z);
                break;
            }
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
            default:
                Put<int8_t>(p, Body::kSel, 1);
                Put<uint32_t>(p, Body::kGroup, 0);
                break;
            }
            for (size_t i = 0; i < p.kept.size(); ++i)
                Put<uint32_t>(p, p.fixed + 4 * static_cast<uint32_t>(i), Relocated(p.kept[i]));
        }
        return true;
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
    const std::vector<uint8_t> &records = block.Records();
    std::memcpy(mem + pw, records.data(), records.size());
    pw += static_cast<uint32_t>(records.size());
    mem[pw] = 0;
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
