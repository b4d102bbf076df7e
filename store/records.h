#pragma once
// The layouts of the seven record types, in one place. Every field is read and written here,
// through small views that name a record by its offset; no other file writes a field offset.
// The layouts are a stored format (undo and the clipboard copy records byte for byte): the
// offsets, widths and signedness below are binding.

#include <bit>
#include <cstdint>
#include <cstring>

#include "state/checks.h"
#include "state/vec3.h"
#include "store/arena.h"

static_assert(std::endian::native == std::endian::little,
              "records are little-endian and read in place");

namespace orvex {

enum RecordTag : uint8_t {
    kTagDot = 1,
    kTagLinecurve = 2,
    kTagSurface = 3,
    kTagBody = 4,
    kTagGroup = 5,
    kTagPartner = 6,
    kTagText = 7,
};

// Dot kinds.
enum DotKind : uint8_t {
    kKindEndPoint = 0,
    kKindSectionEndA = 1,
    kKindSectionEndB = 2,
    kKindSurfaceCurveFirst = 3, // 3 ... 10
    kKindSurfaceCurveLast = 10,
    kKindGreen = 11,
    kKindSideGreenFirst = 12, // 12 ... 15
    kKindSideGreenLast = 15,
    kKindPartition = 16,
    kKindCorner = 17,
    kKindMoveHandle = 18,
    kKindRotateX = 19,
    kKindRotateY = 20,
    kKindRotateZ = 21,
    kKindRoundingCentre = 22,
    kKindSizing = 30,
    kKindYellow = 31,
    kKindArc = 32,
    kKindPlanePoint = 33,
    kKindUnusedShapeDot = 100,
};

// The setting dots, which a line owns (kinds 1 to 15).
constexpr bool IsSettingKind(uint8_t kind) {
    return kind >= kKindSectionEndA && kind <= kKindSideGreenLast;
}

// The kinds the system makes: end-points, setting dots, markers and handles. Operations that
// mark dots add 100 to their kinds and take it off again before they return.
constexpr bool IsKnownKind(uint8_t kind) {
    return kind <= kKindRoundingCentre || (kind >= kKindSizing && kind <= kKindPlanePoint) ||
           kind == kKindUnusedShapeDot;
}

// Linecurve modes.
enum LineMode : int8_t {
    kModeStraight = 0,
    kModeCurve = 1,
    kModeElliptic = 2,
    kModeSurfaceOverCurve = 3,
    kModeSurfaceOverElliptic = 4,
    kModeSurfaceOverCurvePending = 5,
    kModeSurfaceOverEllipticPending = 6,
};

// Fixed part sizes.
inline constexpr uint32_t kDotFixed = 41;
inline constexpr uint32_t kLinecurveFixed = 186;
inline constexpr uint32_t kSurfaceFixed = 39;
inline constexpr uint32_t kBodyFixed = 13;
inline constexpr uint32_t kGroupFixed = 10;
inline constexpr uint32_t kPartnerFixed = 17;
inline constexpr uint32_t kTextFixed = 103;

// The fixed part size of a tag; 0 when the tag names no record type.
constexpr uint32_t FixedSize(uint8_t tag) {
    switch (tag) {
    case kTagDot:
        return kDotFixed;
    case kTagLinecurve:
        return kLinecurveFixed;
    case kTagSurface:
        return kSurfaceFixed;
    case kTagBody:
        return kBodyFixed;
    case kTagGroup:
        return kGroupFixed;
    case kTagPartner:
        return kPartnerFixed;
    case kTagText:
        return kTextFixed;
    default:
        return 0;
    }
}

// The place of element i of an array field of element type T.
template <typename T> constexpr uint32_t Stride(int i) {
    return static_cast<uint32_t>(sizeof(T)) * static_cast<uint32_t>(i);
}

#define ORVEX_FIELD(Type, Name, Offset)                                                            \
    static constexpr uint32_t k##Name = Offset;                                                    \
    Type Name() const {                                                                            \
        CheckFresh(kTypeName);                                                                     \
        return ReadAt<Type>(off + (Offset));                                                       \
    }                                                                                              \
    void Set##Name(Type value) const {                                                             \
        CheckFresh(kTypeName);                                                                     \
        WriteAt<Type>(off + (Offset), value);                                                      \
    }

#define ORVEX_ARRAY(Type, Name, Offset, Len)                                                       \
    static constexpr uint32_t k##Name = Offset;                                                    \
    static constexpr int k##Name##Count = Len;                                                     \
    Type Name(int i) const {                                                                       \
        CheckFresh(kTypeName);                                                                     \
        return ReadAt<Type>(off + (Offset) + Stride<Type>(i));                                     \
    }                                                                                              \
    void Set##Name(int i, Type value) const {                                                      \
        CheckFresh(kTypeName);                                                                     \
        WriteAt<Type>(off + (Offset) + Stride<Type>(i), value);                                    \
    }

// A list accessor under the type's own name.
#define ORVEX_LIST(Name)                                                                           \
    uint32_t Name(int i) const {                                                                   \
        CheckFresh(kTypeName);                                                                     \
        return Entry(i);                                                                           \
    }

// A view used after the arena shifted: names the view's type, its offset and the shifts.
[[noreturn]] void FailStaleView(const char *type, uint32_t off, uint32_t made);

// What a view holds: its record's offset and, in a self-checking build, the shift count when
// it was made. The check stops at the first field a view reads or writes after a shift, since
// its offset may name other bytes by then; the program as it ships keeps the offset alone.
template <bool kChecked> struct ViewBase {
    uint32_t off = 0;
    void CheckFresh(const char *) const {}
};
template <> struct ViewBase<true> {
    uint32_t off = 0;
    uint32_t made = shiftCount;
    void CheckFresh(const char *type) const {
        if (made != shiftCount) [[unlikely]]
            FailStaleView(type, off, made);
    }
};

// What every record has: its tag and self offset. A view names its record from when it is made
// until the arena next shifts (ShiftData and the calls built on it, a rollback, an undo
// exchange): after that it is taken again from a handle.
struct Record : ViewBase<kSelfChecks> {
    static constexpr const char *kTypeName = "record";
    ORVEX_FIELD(uint8_t, Tag, 0)
    ORVEX_FIELD(uint32_t, Self, 1)
    uint32_t Size() const {
        CheckFresh(kTypeName);
        return RecordSize(off);
    }
    // The list: its count (of the width of the type) and its entries, after the fixed part.
    int32_t Count() const;
    void SetCount(int32_t n) const;
    uint32_t Entry(int32_t i) const { return ReadAt<uint32_t>(EntryOffset(i)); }
    void SetEntry(int32_t i, uint32_t v) const { WriteAt<uint32_t>(EntryOffset(i), v); }
    uint32_t EntryOffset(int32_t i) const { return off + FixedSize(Tag()) + 4u * i; }
};

struct Dot : Record {
    static constexpr const char *kTypeName = "dot";
    ORVEX_FIELD(int8_t, Sel, 5)
    ORVEX_FIELD(int8_t, Disp, 6)
    ORVEX_FIELD(uint32_t, Group, 7)
    ORVEX_FIELD(uint32_t, Owner, 11)
    ORVEX_FIELD(int8_t, N, 15)
    ORVEX_FIELD(uint8_t, Kind, 16)
    ORVEX_FIELD(double, X, 17)
    ORVEX_FIELD(double, Y, 25)
    ORVEX_FIELD(double, Z, 33)
    static constexpr uint32_t kLines = kDotFixed;
    ORVEX_LIST(Line)
};

struct Linecurve : Record {
    static constexpr const char *kTypeName = "linecurve";
    ORVEX_FIELD(int8_t, Sel, 5)
    ORVEX_FIELD(int8_t, Disp, 6)
    ORVEX_FIELD(uint32_t, Group, 7)
    ORVEX_FIELD(int8_t, N, 11)
    ORVEX_FIELD(int8_t, Mode, 12)
    ORVEX_FIELD(double, GreenParam, 13)
    ORVEX_FIELD(double, ArcLength, 21)
    ORVEX_ARRAY(int8_t, SideState, 29, 4)
    ORVEX_ARRAY(double, SideGreen, 33, 4)
    ORVEX_ARRAY(double, SideSamples, 65, 4)
    ORVEX_FIELD(uint32_t, EndA, 97)
    ORVEX_FIELD(uint32_t, SectionA, 101)
    ORVEX_FIELD(uint32_t, SectionB, 105)
    ORVEX_FIELD(uint32_t, EndB, 109)
    ORVEX_ARRAY(uint32_t, SurfacePoint, 113, 8)
    ORVEX_FIELD(uint32_t, GreenPoint, 145)
    ORVEX_ARRAY(uint32_t, SideGreenPoint, 149, 4)
    ORVEX_FIELD(uint32_t, PartnerA, 165)
    ORVEX_FIELD(uint32_t, PartnerB, 169)
    ORVEX_FIELD(int32_t, ColourRed, 173)
    ORVEX_FIELD(int32_t, ColourBlue, 177)
    ORVEX_FIELD(int32_t, ColourGreen, 181)
    ORVEX_FIELD(int8_t, InView, 185)
    static constexpr uint32_t kSurfaces = kLinecurveFixed;
    ORVEX_LIST(Surface)
    // The 17 dot links from 97 to 161, in their order: end A, section ends, end B, the eight
    // surface-curve points, the green point and the four side green points.
    static constexpr int kOwnedDotLinks = 17;
    uint32_t DotLink(int i) const {
        CheckFresh(kTypeName);
        return ReadAt<uint32_t>(off + kEndA + 4u * i);
    }
    void SetDotLink(int i, uint32_t v) const {
        CheckFresh(kTypeName);
        WriteAt<uint32_t>(off + kEndA + 4u * i, v);
    }
};

// The colour types of a surface.
enum ColourType : uint8_t {
    kColourOpaque = 1,
    kColourVivid = 2,
    kColourTransparent = 3,
};

struct Surface : Record {
    static constexpr const char *kTypeName = "surface";
    ORVEX_FIELD(int8_t, Sel, 5)
    ORVEX_FIELD(int8_t, Disp, 6)
    ORVEX_FIELD(uint32_t, Group, 7)
    ORVEX_FIELD(uint32_t, Body, 11)
    ORVEX_ARRAY(uint8_t, SideOfLines, 15, 4)
    ORVEX_ARRAY(uint8_t, SideCount, 19, 4)
    ORVEX_FIELD(int8_t, N, 23)
    ORVEX_FIELD(uint32_t, ColourRed, 24)
    ORVEX_FIELD(uint32_t, ColourGreen, 28)
    ORVEX_FIELD(uint32_t, ColourBlue, 32)
    ORVEX_FIELD(uint8_t, ColourType, 36)
    ORVEX_FIELD(uint8_t, Type, 37)
    ORVEX_FIELD(uint8_t, InView, 38)
    static constexpr uint32_t kMargins = kSurfaceFixed;
    ORVEX_LIST(Margin)
};

struct Body : Record {
    static constexpr const char *kTypeName = "body";
    ORVEX_FIELD(int8_t, Sel, 5)
    ORVEX_FIELD(int8_t, Disp, 6)
    ORVEX_FIELD(uint32_t, Group, 7)
    ORVEX_FIELD(int8_t, N, 11)
    ORVEX_FIELD(uint8_t, InView, 12)
    static constexpr uint32_t kSurfaces = kBodyFixed;
    ORVEX_LIST(Surface)
};

struct Group : Record {
    static constexpr const char *kTypeName = "group";
    ORVEX_FIELD(int8_t, Sel, 5)
    ORVEX_FIELD(int32_t, N, 6)
    static constexpr uint32_t kMembers = kGroupFixed;
    ORVEX_LIST(Member)
};

struct Partner : Record {
    static constexpr const char *kTypeName = "partner";
    ORVEX_FIELD(uint32_t, Twin, 5)
    ORVEX_FIELD(uint32_t, Joint, 9)
    ORVEX_FIELD(int32_t, N, 13)
    static constexpr uint32_t kLines = kPartnerFixed;
    ORVEX_LIST(Line)
};

struct Text : Record {
    static constexpr const char *kTypeName = "text";
    ORVEX_FIELD(int8_t, Shown, 5)
    ORVEX_FIELD(int8_t, Sel, 6)
    ORVEX_FIELD(uint32_t, N, 7)
    ORVEX_ARRAY(double, Corner, 11, 3)
    ORVEX_ARRAY(double, RowDir, 35, 3)
    ORVEX_ARRAY(double, ColDir, 59, 3)
    ORVEX_FIELD(double, PixelSize, 83)
    ORVEX_FIELD(int32_t, ColourBlue, 91)
    ORVEX_FIELD(int32_t, ColourGreen, 95)
    ORVEX_FIELD(int32_t, ColourRed, 99)
    static constexpr uint32_t kPixels = kTextFixed;
    int32_t Pixel(int i) const {
        CheckFresh(kTypeName);
        return static_cast<int32_t>(Entry(i));
    }
};

// The tables some functions keep in the free bytes beyond `pw` while they run. They are no
// records and are never walked or shifted (nothing shifts while one exists); an entry is named
// by its offset like a record.
struct TableEntry {
    uint32_t off = 0;
    static constexpr const char *kTypeName = "table entry";
    void CheckFresh(const char *) const {}
};

// Moving and rotating: the moving table (`mftb` ... `mltb`) of n entries of 28 bytes, laid out
// by column: first the n offsets of the moving records, then the n points in the rotation
// frame. A shifting step reads only the offsets, which lie together. A selected dot has one
// entry; a selected writing has three in a row, of which only the first names it (its corner,
// corner + row direction and corner + column direction).
struct MovingObjectEntry : TableEntry {
    static constexpr uint32_t kSize = 4;
    ORVEX_FIELD(uint32_t, Object, 0)
};
// A, B and C are the point's coordinates in the rotation frame.
struct FramePointEntry : TableEntry {
    static constexpr uint32_t kSize = 24;
    ORVEX_FIELD(double, A, 0)
    ORVEX_FIELD(double, B, 8)
    ORVEX_FIELD(double, C, 16)
};
inline constexpr uint32_t kMovingEntrySize = MovingObjectEntry::kSize + FramePointEntry::kSize;

// Moving and rotating: an entry of the line table that follows the moving table (`ftb` ...
// `ltb`), a line that is not moved itself but has a moving end-point.
struct DeformedLineEntry : TableEntry {
    static constexpr uint32_t kSize = 4;
    ORVEX_FIELD(uint32_t, Line, 0)
};

// Curve setting: an entry of the dependent-dot table (`ftb` ... `ltb`), a dot that follows the
// dragged one. A side inner point also keeps its place in its side's frame, which makes its
// entry the longer one.
struct DependentDotEntry : TableEntry {
    static constexpr uint32_t kSize = 4;
    static constexpr uint32_t kSideInnerSize = 20;
    ORVEX_FIELD(uint32_t, Follower, 0)
    ORVEX_FIELD(double, Along, 4)
    ORVEX_FIELD(double, Across, 12)
};

#undef ORVEX_FIELD
#undef ORVEX_ARRAY
#undef ORVEX_LIST

static_assert(kSelfChecks || sizeof(Linecurve) == sizeof(uint32_t),
              "outside self-checking builds a view is one offset");

// The design header, at [ph, pf).
namespace header {
inline constexpr uint32_t kLength = 0;          // u32 178
inline constexpr uint32_t kStartValue = 4;      // 21 bytes: 1, "Adsız", 0
inline constexpr uint32_t kDesigner = 25;       // 32 bytes
inline constexpr uint32_t kPassword = 57;       // 7 bytes:
inline constexpr uint32_t kPasswordFlag = 57;   //   u8, 1 = a password is set
inline constexpr uint32_t kPasswordHash = 58;   //   4 bytes
inline constexpr uint32_t kPasswordMixing = 62; //   2 bytes
inline constexpr uint32_t kGridStep = 64;       // f64
inline constexpr uint32_t kViewFrame = 72;      // 12 x f64: xt xu xv xs yt yu yv ys zt zu zv zs
inline constexpr uint32_t kScale = 168;         // f64
inline constexpr uint32_t kAxes = 176;          // u8
inline constexpr uint32_t kGrid = 177;          // u8
inline constexpr uint32_t kPerspective = 178;   // u8
} // namespace header

// Creation with the defaults of each type. The record is appended at `pw` (pattern 1); fields
// that the defaults do not name are 0.
Dot NewDot(uint8_t kind, double x, double y, double z);
Linecurve NewLinecurve();
Surface NewSurface();
Body NewBody();
Group NewGroup();
Partner NewPartner();
Text NewText();

// A dot's coordinates; a missing dot (link 0) reads as the origin and is never written. The
// three lie in a row, as a Vec3's do, and are read and written as one.
static_assert(Dot::kY == Dot::kX + 8 && Dot::kZ == Dot::kY + 8 && sizeof(Vec3) == 24);
inline Vec3 DotPoint(uint32_t dot) {
    if (dot == 0)
        return {};
    return ReadAt<Vec3>(dot + Dot::kX);
}
inline void SetDotPoint(uint32_t dot, Vec3 p) {
    if (dot == 0)
        return;
    WriteAt<Vec3>(dot + Dot::kX, p);
}

// Adds d to a dot's coordinates, as SetDotPoint(dot, DotPoint(dot) + d) does. Where the
// point's bytes lie in the arena and are saved for the rollback already (always so while none
// runs) they are rewritten in place with the coordinates kept in registers, as a step applied
// to thousands of dots (a shifting step) needs; else through the saving write above.
inline void ShiftDotPoint(uint32_t dot, Vec3 d) {
    const uint32_t point = dot + Dot::kX;
    if (dot == 0 || static_cast<uint64_t>(point) + sizeof(Vec3) > kArenaSize ||
        !SavedForRollback(point, sizeof(Vec3))) {
        SetDotPoint(dot, DotPoint(dot) + d);
        return;
    }
    uint8_t *const bytes = mem + point;
    double px, py, pz;
    std::memcpy(&px, bytes, sizeof(double));
    std::memcpy(&py, bytes + 8, sizeof(double));
    std::memcpy(&pz, bytes + 16, sizeof(double));
    px += d.x;
    py += d.y;
    pz += d.z;
    std::memcpy(bytes, &px, sizeof(double));
    std::memcpy(bytes + 8, &py, sizeof(double));
    std::memcpy(bytes + 16, &pz, sizeof(double));
}

} // namespace orvex
