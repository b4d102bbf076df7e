// The event generator: each call looks at the program as the previous events left it and
// writes the next script line. Most lines come from intents, short sequences a user would make
// (a chain of lines and its end, a surface formed on it, a curve-setting drag, a move, ...); the
// rest are single random events. Everything pressed can take a press when the line runs.

#include <algorithm>
#include <cmath>
#include <deque>
#include <initializer_list>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "shell/help.h"
#include "shell/layout.h"
#include "shell/overlay.h"
#include "state/elements.h"
#include "state/frame.h"
#include "state/modes.h"
#include "state/pointer.h"
#include "state/raster.h"
#include "store/arena.h"
#include "store/check.h"
#include "store/records.h"
#include "store/selection.h"
#include "tools/orvex-soak/soak.h"

namespace orvex::soak {

namespace {

// What the generator is in the middle of. One intent runs at a time over several plans: PlanIntent
// sends each plan to the Plan function of the current intent, which queues a few lines and returns
// true to be called again or false when done. None makes Plan choose a new one.
enum class Intent : uint8_t {
    None,
    Chain,        // lines entered one after another, then finished or left
    CoordEntry,   // an end point typed in the coordinate-entry dialog
    FormSurface,  // lines selected in the Surface submenu and a surface formed on them
    Outline,      // a chain around a point, finished and formed into a surface at once
    CurveSetting, // a setting point dragged
    Partition,    // a line clicked to split it
    Slope,        // two lines clicked for slope continuity
    Integration,  // end points clicked to join or separate them
    Select,       // objects clicked with a selection function
    Move,         // a move handle dragged, shifting or rotating
    Edit,         // copy, paste, cut, delete, undo, redo
    View,         // presets, scale, projection, axes, grid
    ViewDrag,     // the view moved or turned by a drag
    ThreePoint,   // the drawing plane through three clicks
    Colour,       // the colour dialog on the selection
    SurfaceMisc,  // sweeps, body, surface partition, surface type, point-shaped side
    Random,       // one event of any kind
};

// A weight counts only against the sum of the table, so changing one entry shifts the share of
// every other.
struct Weighted {
    Intent intent;
    int32_t weight;
};
// The weights add up to 110, so Chain is chosen 16 times in 110. ChooseIntent sums them itself, so
// the total need not be a round number.
constexpr Weighted kIntents[] = {
    {Intent::Chain, 16},      {Intent::CoordEntry, 3},   {Intent::FormSurface, 7},
    {Intent::Outline, 8},     {Intent::CurveSetting, 9}, {Intent::Partition, 5},
    {Intent::Slope, 4},       {Intent::Integration, 5},  {Intent::Select, 7},
    {Intent::Move, 7},        {Intent::Edit, 9},         {Intent::View, 6},
    {Intent::ViewDrag, 4},    {Intent::ThreePoint, 2},   {Intent::Colour, 4},
    {Intent::SurfaceMisc, 4}, {Intent::Random, 10},
};

// An intent that has not finished after this many plans gives up: a press it waits on may be
// refused every time.
constexpr int32_t kMostPlansPerIntent = 14;
// A dialog still open after this many plans is closed by its own buttons.
constexpr int32_t kMostDialogPlans = 25;

// The group button of the submenu that holds a function, 0 for none.
int32_t SubmenuOf(int32_t code) {
    // The range tests below rely on the numeric order of the codes: a function added between two
    // bounds joins that submenu. Ensure presses a function with result 0 directly, without opening
    // a group first.
    if (code == kCmdShifting || code == kCmdRotation)
        return kCmdMoveObject;
    if (code >= kCmdLine && code <= kCmdLinePartition)
        return kCmdLines;
    if ((code >= kCmdFormSurface && code <= kCmdSurfacePartition) ||
        (code >= kCmdSurfaceSelection && code <= kCmdTerminateSweep) ||
        code == kCmdIntegrateSurface)
        return kCmdSurfaceMenu;
    if (code >= kCmdFinalizeShape && code <= kCmdTangentPlane)
        return kCmdRegularShapes;
    return 0;
}

// The replay's rule for a press: while a dialog is open, one of its elements; otherwise the
// element that a press at its centre finds.
bool TakesPress(int32_t n) {
    // Element 0 and numbers past the table are refused before `ar` is indexed, so callers may scan
    // or pass any number.
    if (n <= 0 || n >= kElementRects)
        return false;
    // The help screen is tested before odfm, so only its own elements count while it is up. With
    // hpg at 0 the topic list is left out, since PlanDialog picks a title there with a `topic`
    // line instead of a press.
    if (hlpscr == 1)
        return n >= kHelpText && n <= kHelpScrollDown && (n != kHelpTopicList || hpg != 0);
    if (odfm != 0)
        return ElementOfOpenDialog(n);
    const ElementRect &r = ar[n];
    // An element whose centre is covered by another, or that is not found there at all, is
    // refused. With left 100 and right 140 the probe is at x 120.
    return ElementAt((r.left + r.right) / 2, (r.top + r.bottom) / 2) == n;
}

// Builds a script line from numbers: Line("move", {12, 34}) gives "move 12 34".
std::string Line(std::string_view op, std::initializer_list<int32_t> numbers) {
    std::string line(op);
    for (const int32_t n : numbers)
        line += ' ' + std::to_string(n);
    return line;
}

} // namespace

// All state kept between calls of Next. The queue holds lines already decided, while intent,
// plans, phase, count and code let a Plan function resume where its last call stopped. An open
// dialog interrupts an intent without touching these fields, so the intent goes on once the dialog
// is closed.
struct Generator::Impl {
    explicit Impl(uint64_t seed) : rng(seed) {}

    std::mt19937_64 rng;
    // Lines planned but not handed out yet. A new plan is made only when this is empty, so a plan
    // sees the effect of every earlier line.
    std::deque<std::string> pending;
    Intent intent = Intent::None;
    int32_t plans = 0; // plans made for the intent so far
    int32_t phase = 0; // how far the intent has come
    int32_t count = 0; // clicks, drags or presses the intent has left
    // 0 means not chosen yet, which is how several Plan functions know their first call.
    // PlanOutline keeps its number of corners here instead of a function.
    int32_t code = 0;  // the function the intent works with
    PixelPoint centre; // of an outline
    int32_t radius = 0;
    // Plans made since a dialog opened. Plan sets it back to 0 whenever it runs with no dialog
    // open, and PlanDialog draws dialogLimit when it finds 0 here.
    int32_t dialogPlans = 0;
    int32_t dialogLimit = 0;

    // Window pixels to click, by what is drawn there. The same object can appear many times, so
    // Pick favours objects that cover more sampled cells.
    struct Targets {
        std::vector<PixelPoint> dots, lines, surfaces, any;
    } targets;
    // Plan clears this, so the search is made at most once in a plan, and only if the plan asks
    // for a target.
    bool targetsFresh = false;

    // ---- chance ----------------------------------------------------------------------------

    int32_t Uniform(int32_t low, int32_t high) {
        // Both ends are included, and high must not be less than low: at high = low - 1 the
        // modulus would be 0. The remainder is taken by hand because the standard fixes the output
        // of mt19937_64 but not that of its distributions, so a seed gives the same numbers with
        // every library.
        return low + static_cast<int32_t>(rng() % static_cast<uint64_t>(high - low + 1));
    }
    // The top 53 bits of the draw, scaled by 2 to the power -53, give a double from 0 up to but
    // not including 1. Hence Chance(0) is never true and Chance(1) always is.
    bool Chance(double p) { return static_cast<double>(rng() >> 11) * 0x1.0p-53 < p; }
    // The vector must not be empty, or Uniform would divide by 0; callers test for that first. The
    // reference is good only as long as the vector is left unchanged.
    template <typename T> const T &Pick(const std::vector<T> &v) {
        return v[static_cast<size_t>(Uniform(0, static_cast<int32_t>(v.size()) - 1))];
    }

    // ---- where to click --------------------------------------------------------------------

    static bool InArea(PixelPoint p) { return Inside(kDrawingArea, p.x, p.y); }

    // Stays 3 pixels inside the edges. In an area too narrow for that the range shrinks to one
    // value: left 200 and right 203 give Uniform(203, 203). The braces fix the order of the draws,
    // x before y, which a function call's arguments would not.
    PixelPoint AreaPoint() {
        const ElementRect &r = ar[kDrawingArea];
        return {Uniform(r.left + 3, std::max(r.left + 3, r.right - 3)),
                Uniform(r.top + 3, std::max(r.top + 3, r.bottom - 3))};
    }

    // May hit anything in the client area, buttons included. The right and bottom edges are
    // treated as exclusive, hence the - 1.
    PixelPoint WindowPoint() {
        const ElementRect &r = ar[kClientArea];
        return {Uniform(r.left, std::max(r.left, r.right - 1)),
                Uniform(r.top, std::max(r.top, r.bottom - 1))};
    }

    // The markers of every dot in front of the view, and a sparse sample of the cells of the
    // last frame's rasters by the kind of record drawn there.
    void FindTargets() {
        // Repeated calls within a plan cost nothing, so Target can call this every time.
        if (targetsFresh)
            return;
        targetsFresh = true;
        targets = {};
        // Dots are projected from their records, so they are found even where the rasters show
        // something else on top. They go to `dots` only; `any` is filled from the rasters alone.
        for (const uint32_t d : RecordsOf(kTagDot)) {
            const Dot dot{d};
            const Vec3 v = WorldToView({dot.X(), dot.Y(), dot.Z()});
            if (v.z > 1)
                continue;
            const PixelPoint p = WindowPixel(ProjectToScreen(v), PixelRounding::Truncate);
            if (InArea(p))
                targets.dots.push_back(p);
        }
        // Every second column and row is read, a quarter of the cells, which keeps the search
        // cheap; something one cell wide can be missed.
        for (int32_t c = 0; c < rasterColumns; c += 2) {
            for (int32_t r = 0; r < rasterRows; r += 2) {
                const size_t i = CellIndex(c, r);
                // dvoo is read before svoo and the first valid record ends the loop, so a cell
                // counts once, for what dvoo holds if it holds anything.
                for (const std::vector<int32_t> *raster : {&dvoo, &svoo}) {
                    const int32_t id = (*raster)[i];
                    // Only ids from floc up to but not including pw are read as records; anything
                    // else moves on to the other raster. The signed comparison comes first, so a
                    // negative id is rejected before the cast to unsigned could turn it into a
                    // large one.
                    if (id < static_cast<int32_t>(floc) || static_cast<uint32_t>(id) >= pw)
                        continue;
                    // Cell to window pixel: with voxd 800 and voxm 500, column 10 lies at x 310.
                    // Both rasters share this mapping, so a cell outside the drawing area is
                    // dropped without looking at the second one.
                    const PixelPoint p = {voxd + c - voxm, voyd - voym + r};
                    if (!InArea(p))
                        break;
                    switch (ReadAt<uint8_t>(static_cast<uint32_t>(id))) {
                    case kTagLinecurve:
                        targets.lines.push_back(p);
                        break;
                    case kTagSurface:
                        targets.surfaces.push_back(p);
                        break;
                    case kTagDot:
                        targets.dots.push_back(p);
                        break;
                    default:
                        break;
                    }
                    targets.any.push_back(p);
                    break;
                }
            }
        }
    }

    // A point on something of the kind when there is one (a pixel or two off at times),
    // otherwise anywhere in the drawing area.
    PixelPoint Target(const std::vector<PixelPoint> Targets::*kind) {
        FindTargets();
        const std::vector<PixelPoint> &v = targets.*kind;
        // Covers a program with nothing of this kind on show, and keeps Pick from an empty vector.
        if (v.empty())
            return AreaPoint();
        PixelPoint p = Pick(v);
        if (Chance(0.2)) {
            // Each offset runs from -2 to 2 and both can be 0. A shifted point that leaves the
            // drawing area is discarded and the exact one kept.
            const PixelPoint off = {p.x + Uniform(-2, 2), p.y + Uniform(-2, 2)};
            if (InArea(off))
                p = off;
        }
        return p;
    }

    // Draws from a square of side 2 * reach + 1 around `from` until a point falls in the drawing
    // area. After eight misses, likely when `from` is near a corner or outside, any point of the
    // area will do, so the result may be farther away than reach.
    PixelPoint Near(PixelPoint from, int32_t reach) {
        for (int32_t tries = 0; tries < 8; ++tries) {
            const PixelPoint p = {from.x + Uniform(-reach, reach), from.y + Uniform(-reach, reach)};
            if (InArea(p))
                return p;
        }
        return AreaPoint();
    }

    // ---- lines -----------------------------------------------------------------------------

    void Emit(std::string line) { pending.push_back(std::move(line)); }

    // The pointer goes to the element first, so that leaving the drawing area is an event of
    // its own and the press is only the press.
    bool Press(int32_t n) {
        // The test is made against the program as it is now, but the line runs later. This holds
        // because a plan queues at most one press: a second one would be judged before the first
        // had taken effect. Keep that when adding an intent.
        if (!TakesPress(n))
            return false;
        const ElementRect &r = ar[n];
        Emit(Line("move", {(r.left + r.right) / 2, (r.top + r.bottom) / 2}));
        Emit(Line("press", {n}));
        return true;
    }

    // Drops the codes that take no press now, then picks among the rest. A code listed twice is
    // twice as likely: {OK, OK, Cancel} gives OK two times in three. Queues nothing and returns
    // false when none is open.
    bool PressOneOf(std::initializer_list<int32_t> codes) {
        std::vector<int32_t> open;
        for (const int32_t n : codes)
            if (TakesPress(n))
                open.push_back(n);
        return !open.empty() && Press(Pick(open));
    }

    // The last move always ends on the point itself. One click in ten is then the Enter key
    // instead of the mouse button, and three in ten are preceded by a stop up to 60 pixels away.
    void Click(PixelPoint p) {
        if (Chance(0.3)) {
            const PixelPoint before = Near(p, 60);
            Emit(Line("move", {before.x, before.y}));
        }
        Emit(Line("move", {p.x, p.y}));
        if (Chance(0.1)) {
            Emit("key Enter");
            return;
        }
        Emit(Line("down", {p.x, p.y}));
        Emit(Line("up", {p.x, p.y}));
    }

    // Moves in 1 to 8 steps with the button down. The product comes before the division so that
    // whole numbers do not lose the slope: from 100 to 180 in 4 steps, the first is 100 + 80 * 1 /
    // 4 = 120, give or take 3. The last step has no jitter, so the button goes up exactly where
    // the pointer is.
    void Drag(PixelPoint from, PixelPoint to) {
        Emit(Line("move", {from.x, from.y}));
        Emit(Line("down", {from.x, from.y}));
        const int32_t steps = Uniform(1, 8);
        for (int32_t i = 1; i <= steps; ++i) {
            const int32_t x =
                from.x + (to.x - from.x) * i / steps + (i < steps ? Uniform(-3, 3) : 0);
            const int32_t y =
                from.y + (to.y - from.y) * i / steps + (i < steps ? Uniform(-3, 3) : 0);
            Emit(Line("move", {x, y}));
        }
        Emit(Line("up", {to.x, to.y}));
    }

    // The digits after the point are not padded, so a drawn 5 gives ".5" and not ".05". "-0" can
    // come out as well.
    std::string Number() {
        std::string text = Chance(0.3) ? "-" : "";
        text += std::to_string(Uniform(0, Chance(0.5) ? 99 : 9999));
        if (Chance(0.4))
            text += "." + std::to_string(Uniform(0, 99));
        return text;
    }

    // ---- the intents -----------------------------------------------------------------------

    enum class Setup : uint8_t { Ready, Planned, Impossible };

    // Makes `function` active: its submenu first, then its button. A press already planned
    // runs before the intent goes on.
    Setup Ensure(int32_t function) {
        // Asked anew on every plan, so an intent whose function was switched off meanwhile presses
        // its way back. From a closed submenu this takes two plans, one for the group and one for
        // the function, since the second press can be judged only after the first has run.
        if (af == function)
            return Setup::Ready;
        const int32_t submenu = SubmenuOf(function);
        if (submenu != 0 && afg != submenu)
            return Press(submenu) ? Setup::Planned : Setup::Impossible;
        return Press(function) ? Setup::Planned : Setup::Impossible;
    }

    // Whether `function` is active. When it is not, a press toward it is planned if one can
    // be, and `keep` says whether the intent goes on.
    bool Active(int32_t function, bool &keep) {
        // `keep` matters only when the result is false. Past the limit the press just queued still
        // runs, but the intent ends.
        const Setup s = Ensure(function);
        keep = s == Setup::Planned && plans < kMostPlansPerIntent;
        return s == Setup::Ready;
    }

    // Clears everything a Plan function tests to recognise its first call. centre and radius may
    // keep old values, since PlanOutline sets them before use.
    void Begin(Intent next) {
        intent = next;
        plans = phase = 0;
        code = 0;
        count = 0;
    }

    // Walks the table, taking off each weight passed. A draw of 20 is past Chain (20 - 16 = 4) and
    // past CoordEntry (4 - 3 = 1), and 1 < 7 selects FormSurface.
    void ChooseIntent() {
        int32_t total = 0;
        for (const Weighted &w : kIntents)
            total += w.weight;
        int32_t r = Uniform(0, total - 1);
        for (const Weighted &w : kIntents) {
            if (r < w.weight) {
                Begin(w.intent);
                return;
            }
            r -= w.weight;
        }
    }

    bool PlanChain() {
        bool keep = false;
        if (!Active(kCmdLine, keep))
            return keep;
        if (phase == 0) {
            phase = 1;
            count = Uniform(1, 6);
            // count is already set, so after this press the next plan goes straight to the clicks.
            // If no such button takes a press, the first click is made in this same plan.
            if (Chance(0.25) &&
                PressOneOf({kClickDrawingPlane, kClickXyPlane, kClickOnObject, kClickObjectPoint}))
                return true;
        }
        if (count > 0) {
            --count;
            Click(Chance(0.3) ? Target(&Targets::dots) : AreaPoint());
            return true;
        }
        // Half of the chains are finished, a fifth end with Backspace, and the rest are left open
        // for the next intent to run into.
        const int32_t end = Uniform(0, 9);
        if (end < 5)
            Press(kCmdFinishLine);
        else if (end < 7)
            Emit("key Backspace");
        return false;
    }

    bool PlanCoordEntry() {
        bool keep = false;
        if (!Active(kCmdLine, keep))
            return keep;
        if (phase == 0) {
            phase = 1;
            count = Uniform(1, 2);
            // A refused press ends the intent. If a dialog opens during the clicks below,
            // PlanDialog takes over and the remaining count waits.
            return Press(kClickKeyboard);
        }
        if (count > 0) {
            --count;
            Click(AreaPoint());
            return true;
        }
        if (Chance(0.5))
            PressOneOf({kClickDrawingPlane, kCmdFinishLine});
        return false;
    }

    bool PlanFormSurface() {
        if (phase == 0) {
            phase = 1;
            count = Chance(0.5) ? Uniform(1, 3) : 0;
            if (afg != kCmdSurfaceMenu)
                return Press(kCmdSurfaceMenu);
        }
        // The clicks need surface selection to be active already; otherwise they are skipped and
        // forming is tried on whatever is selected. Half of the time count is 0 and forming comes
        // at once.
        if (count > 0 && af == kCmdSurfaceSelection) {
            --count;
            Click(Target(&Targets::lines));
            return true;
        }
        Press(kCmdFormSurface);
        return false;
    }

    // The corners go round the centre, so that the lines do not cross.
    bool PlanOutline() {
        // Phase 0 waits for the line function and lays out the figure, phase 1 clicks one corner a
        // plan, phase 2 opens the surface submenu and forms the surface. At its longest, with two
        // presses to reach the function and six corners, this takes 11 plans, within
        // kMostPlansPerIntent.
        if (phase == 0) {
            bool keep = false;
            if (!Active(kCmdLine, keep))
                return keep;
            phase = 1;
            // Here code is the number of corners and count the number already clicked.
            code = Uniform(3, 6);
            count = 0;
            radius = Uniform(30, 250);
            // The centre keeps radius + 5 pixels from each edge. When the area is too small for
            // that it is pinned near the top or left, and corners that fall outside are replaced
            // below by random points.
            const ElementRect &r = ar[kDrawingArea];
            centre = {
                Uniform(r.left + radius + 5, std::max(r.left + radius + 5, r.right - radius - 5)),
                Uniform(r.top + radius + 5, std::max(r.top + radius + 5, r.bottom - radius - 5))};
        }
        if (phase == 1 && count < code) {
            // Each corner is turned by nothing or by 0.3 of a step, less than a whole step, so the
            // angles keep rising. With 4 corners, corner 1 is at 90 or 117 degrees.
            const double angle = 2 * std::numbers::pi * (count + 0.3 * Chance(0.5)) / code;
            const PixelPoint p = {centre.x + static_cast<int32_t>(radius * std::cos(angle)),
                                  centre.y + static_cast<int32_t>(radius * std::sin(angle))};
            ++count;
            Click(InArea(p) ? p : AreaPoint());
            return true;
        }
        if (phase == 1) {
            phase = 2;
            // Goes on to the submenu even when the finish button refuses the press, for instance
            // because the chain has already ended.
            return Press(kCmdFinishLine) || plans < kMostPlansPerIntent;
        }
        if (afg != kCmdSurfaceMenu)
            return Press(kCmdSurfaceMenu) && plans < kMostPlansPerIntent;
        Press(kCmdFormSurface);
        return false;
    }

    bool PlanCurveSetting() {
        if (code == 0)
            code = Chance(0.8) ? kCmdCurveSetting : kCmdSurfaceCurveSetting;
        bool keep = false;
        if (!Active(code, keep))
            return keep;
        if (phase == 0) {
            phase = 1;
            count = Uniform(1, 3);
            if (Chance(0.2) && PressOneOf({kWayDrawingPlane, kWayX, kWayY, kWayZ, kWayObjectPlane}))
                return true;
        }
        if (count-- > 0) {
            const PixelPoint from = Chance(0.7) ? Target(&Targets::dots) : Target(&Targets::lines);
            Drag(from, Near(from, 100));
            return true;
        }
        return false;
    }

    // Clicks on targets of a kind with a function active.
    bool PlanClicks(int32_t function, const std::vector<PixelPoint> Targets::*kind, int32_t least,
                    int32_t most, double onTarget) {
        bool keep = false;
        if (!Active(function, keep))
            return keep;
        // The number of clicks is drawn once, when the function is first found active, so the
        // presses that led there do not use any up.
        if (phase == 0) {
            phase = 1;
            count = Uniform(least, most);
        }
        if (count-- > 0) {
            Click(Chance(onTarget) ? Target(kind) : AreaPoint());
            return true;
        }
        return false;
    }

    bool PlanSelect() {
        if (code == 0) {
            const int32_t r = Uniform(0, 9);
            code = r < 4 ? kCmdMonoSelection : r < 8 ? kCmdMultiSelection : kCmdSurfaceSelection;
            if (Chance(0.15)) {
                Press(kCmdSelectAll);
                return false;
            }
        }
        return PlanClicks(code, &Targets::any, 1, 4, 0.8);
    }

    bool PlanMove() {
        if (code == 0) {
            code = Chance(0.6) ? kCmdShifting : kCmdRotation;
            // Tried on the first plan only, as code is set from then on. Without it most moves
            // would start with nso at 0.
            if (nso == 0 && Chance(0.7) && Press(kCmdSelectAll))
                return true;
        }
        bool keep = false;
        if (!Active(code, keep))
            return keep;
        if (phase == 0) {
            phase = 1;
            count = Uniform(1, 2);
            if (Chance(0.25) && PressOneOf({kWayDrawingPlane, kWayX, kWayY, kWayZ}))
                return true;
        }
        if (count-- > 0) {
            const PixelPoint from = Target(&Targets::dots);
            Drag(from, Near(from, 120));
            return true;
        }
        return false;
    }

    bool PlanEdit() {
        if (phase == 0) {
            phase = 1;
            count = Uniform(1, 2);
        }
        // Returns true even when no button took a press; Plan then sees an empty queue and calls
        // again at once, so a refused round uses up count but yields no line.
        if (count-- > 0) {
            PressOneOf({kCmdCopy, kCmdPaste, kCmdCut, kCmdDelete, kCmdUndo, kCmdRedo});
            return true;
        }
        return false;
    }

    bool PlanView() {
        if (phase == 0) {
            phase = 1;
            count = Uniform(1, 3);
        }
        if (count-- > 0) {
            PressOneOf({kCmdPresetList, kCmdPresetList, kCmdScaleCoarser, kCmdScaleFiner,
                        kCmdParallel, kCmdParallel, kCmdPerspective, kCmdAxes, kCmdGrid});
            return true;
        }
        return false;
    }

    bool PlanViewDrag() {
        // Relies on the view functions having consecutive codes between these two bounds.
        if (code == 0)
            code = Uniform(kCmdMoveDrawingPlane, kCmdOrbit);
        bool keep = false;
        if (!Active(code, keep))
            return keep;
        if (phase == 0) {
            phase = 1;
            count = Uniform(1, 2);
        }
        if (count-- > 0) {
            const PixelPoint from = AreaPoint();
            Drag(from, Near(from, 200));
            return true;
        }
        if (Chance(0.5))
            Press(code);
        return false;
    }

    bool PlanSurfaceMisc() {
        if (code == 0) {
            constexpr int32_t kCodes[] = {kCmdSlidingSurface,      kCmdRoundingSurface,
                                          kCmdSurfacePartition,    kCmdChangeSurfaceType,
                                          kCmdMovePointShapedSide, kCmdBody,
                                          kCmdIntegrateSurface,    kCmdTerminateSweep};
            code = kCodes[Uniform(0, static_cast<int32_t>(std::size(kCodes)) - 1)];
        }
        if (code == kCmdBody) {
            Press(kCmdBody);
            return false;
        }
        // The kind of target is drawn again on every plan, so one intent can mix clicks on
        // surfaces and on lines.
        return PlanClicks(code, Chance(0.5) ? &Targets::surfaces : &Targets::lines, 1, 3, 0.85);
    }

    bool PlanColour() {
        if (phase == 0) {
            phase = 1;
            // When select-all refuses the press the plan falls through to the colour button, so
            // the queue is not left empty for that reason.
            if (nso == 0 && Press(kCmdSelectAll))
                return true;
        }
        Press(kCmdColor);
        return false;
    }

    // One event of any kind.
    void PlanRandom() {
        // Shares in percent: 40 a press, 10 a click, 10 a drag, 15 a key, 8 typed text, 4 a
        // character, 5 an answer, 3 a font and 5 a plain move. If no element takes a press, the
        // first 40 fall to the click. Each path queues at least one line, which Plan relies on as
        // its last resort.
        const int32_t r = Uniform(0, 99);
        if (r < 40) {
            std::vector<int32_t> open;
            for (int32_t n = 1; n < kElementRects; ++n)
                if (TakesPress(n))
                    open.push_back(n);
            if (!open.empty() && Press(Pick(open)))
                return;
        }
        if (r < 50) {
            const PixelPoint p = Chance(0.5) ? WindowPoint() : AreaPoint();
            Click(p);
        } else if (r < 60) {
            const PixelPoint from = AreaPoint();
            Drag(from, Near(from, 250));
        } else if (r < 75) {
            static constexpr const char *kKeys[] = {"Left", "Right", "Up",
                                                    "Down", "Enter", "Backspace"};
            const std::string key = kKeys[Uniform(0, 5)];
            if (Chance(0.2)) {
                Emit("keydown " + key);
                Emit("keyup " + key);
            } else {
                Emit("key " + key);
            }
        } else if (r < 83) {
            static const std::vector<std::string> kTexts = {"1",   "25",    "3.5",         "-7",
                                                            "abc", "0.001", "99999999999", "çğış"};
            Emit("type " + (Chance(0.5) ? Pick(kTexts) : Number()));
        } else if (r < 87) {
            Emit(Line("char", {Uniform(0, 255)}));
        } else if (r < 92) {
            // Answers and fonts do nothing by themselves: they wait in the replay for the next
            // question or font chooser, which may come many lines later.
            Emit(Chance(0.5) ? "answer yes" : "answer no");
        } else if (r < 95) {
            const int32_t f = Uniform(0, 2);
            Emit(f == 0 ? "font cancel" : f == 1 ? "font Headless 13" : "font Sans Serif 24");
        } else {
            const PixelPoint p = WindowPoint();
            Emit(Line("move", {p.x, p.y}));
        }
    }

    // ---- an open dialog --------------------------------------------------------------------

    void PlanDialog() {
        // The limit is drawn on the first plan of a dialog. With a limit of 2 the third plan is
        // the first to try to leave, and each later one tries again until the dialog is gone.
        if (dialogPlans++ == 0)
            dialogLimit = Uniform(2, 10);
        // Random events go into dialogs too, such as drags or stray clicks. This also yields a
        // line when the closing buttons below take no press.
        if (Chance(0.06)) {
            PlanRandom();
            return;
        }
        const bool finish = dialogPlans > dialogLimit;
        // The help pages: a title of the list, the scroll buttons and keys, back to the list,
        // and out.
        if (hlpscr == 1) {
            if (finish)
                Press(kHelpExit);
            else if (hpg == 0)
                Emit(Line("topic", {Uniform(1, kHelpTopics)}));
            else if (Chance(0.5))
                Emit(Chance(0.5) ? "key Up" : "key Down");
            else
                PressInDialog();
            return;
        }
        switch (odfm) {
        case kCmdFileList:
        case kCmdPresetList:
            // These lists have no closing step; a press on an entry or the occasional click
            // elsewhere has to end them.
            if (Chance(0.1))
                Click(WindowPoint());
            else
                PressInDialog();
            return;
        case kCmdColor:
            if (finish) {
                PressOneOf({kColourOk, kColourOk, kColourCancel});
                return;
            }
            switch (Uniform(0, 9)) {
            case 0:
            case 1:
            case 2:
            case 3:
                PressOneOf({kColourBluePlus, kColourBlueMinus, kColourGreenPlus, kColourGreenMinus,
                            kColourRedPlus, kColourRedMinus, kColourBlueField, kColourGreenField,
                            kColourRedField, kColourOpaqueButton, kColourVividButton,
                            kColourTransparentButton, kColourUnusedButton, kColourSwatch,
                            kColourTitle});
                return;
            case 4:
                Emit(Chance(0.5) ? "key Up" : "key Down");
                return;
            case 5:
            case 6:
                Emit("type " + std::to_string(Uniform(0, 999)));
                return;
            case 7:
                Emit("key Backspace");
                return;
            default:
                PressInDialog();
                return;
            }
        case kCoordinateEntry:
            if (finish) {
                PressOneOf({kCoordinateOk, kCoordinateOk, kCoordinateOk, kCoordinateCancel});
                return;
            }
            switch (Uniform(0, 9)) {
            case 0:
                PressOneOf({kUnitMm, kUnitCm, kUnitM});
                return;
            case 1:
            case 2:
                PressOneOf({kCoordinateFieldX, kCoordinateFieldY, kCoordinateFieldZ});
                return;
            case 3:
            case 4:
            case 5:
                Emit("type " + Number());
                return;
            case 6:
                Emit(Chance(0.5) ? "key Up" : "key Down");
                return;
            case 7:
                Emit("key Backspace");
                return;
            default:
                PressInDialog();
                return;
            }
        case kCornerDialogFrame:
            // Most plans click dots in the drawing, not the dialog's own elements, so that it
            // receives some corners before it is confirmed or cancelled.
            if (finish || Chance(0.15)) {
                PressOneOf({kCornerOk, kCornerOk, kCornerCancel});
                return;
            }
            if (Chance(0.85)) {
                FindTargets();
                Click(Target(&Targets::dots));
            } else {
                PressInDialog();
            }
            return;
        default:
            PressInDialog();
            return;
        }
    }

    void PressInDialog() {
        // TakesPress already limits the scan to the open dialog. The click at the end guarantees a
        // line when nothing in it takes a press.
        std::vector<int32_t> open;
        for (int32_t n = 1; n < kElementRects; ++n)
            if (TakesPress(n))
                open.push_back(n);
        if (open.empty() || !Press(Pick(open)))
            Click(WindowPoint());
    }

    // ---- the next line ---------------------------------------------------------------------

    bool PlanIntent() {
        ++plans;
        // The hard stop, at 28 plans, for intents that never wait in Active and so never meet the
        // lower limit.
        if (plans > kMostPlansPerIntent * 2)
            return false;
        switch (intent) {
        case Intent::Chain:
            return PlanChain();
        case Intent::CoordEntry:
            return PlanCoordEntry();
        case Intent::FormSurface:
            return PlanFormSurface();
        case Intent::Outline:
            return PlanOutline();
        case Intent::CurveSetting:
            return PlanCurveSetting();
        case Intent::Partition:
            return PlanClicks(kCmdLinePartition, &Targets::lines, 1, 2, 0.9);
        case Intent::Slope:
            return PlanClicks(kCmdSlopeContinuity, &Targets::lines, 2, 2, 0.9);
        case Intent::Integration:
            return PlanClicks(kCmdPointIntegration, &Targets::dots, 2, 4, 0.85);
        case Intent::Select:
            return PlanSelect();
        case Intent::Move:
            return PlanMove();
        case Intent::Edit:
            return PlanEdit();
        case Intent::View:
            return PlanView();
        case Intent::ViewDrag:
            return PlanViewDrag();
        case Intent::ThreePoint:
            return PlanClicks(kCmdThreePointPlane, &Targets::any, 3, 3, 0.9);
        case Intent::Colour:
            return PlanColour();
        case Intent::SurfaceMisc:
            return PlanSurfaceMisc();
        case Intent::Random:
            PlanRandom();
            // A random intent is a single event, so it ends at once and a new intent is chosen
            // next time.
            return false;
        case Intent::None:
            break;
        }
        return false;
    }

    void Plan() {
        targetsFresh = false;
        if (odfm != 0 || hlpscr == 1) {
            PlanDialog();
            return;
        }
        dialogPlans = 0;
        // An intent can end, or refuse a press, without queuing anything; up to eight tries then
        // move on to its next step or to a new intent. The loop stops as soon as there is a line,
        // since planning further would judge a state that line is about to change.
        for (int32_t tries = 0; tries < 8 && pending.empty(); ++tries) {
            if (intent == Intent::None)
                ChooseIntent();
            if (!PlanIntent())
                intent = Intent::None;
        }
        if (pending.empty())
            PlanRandom();
    }
};

Generator::Generator(uint64_t seed) : impl_(std::make_unique<Impl>(seed)) {}
// Defined here because Impl is a complete type only in this file, which deleting it requires.
Generator::~Generator() = default;

// The caller must run each line before asking for the next, since plans read the program's global
// state. The same seed repeats a run only if the program also starts in the same state.
std::string Generator::Next() {
    // A plan can leave the queue empty, when a dialog's closing buttons refuse the press; the next
    // round makes new draws.
    while (impl_->pending.empty())
        impl_->Plan();
    std::string line = std::move(impl_->pending.front());
    impl_->pending.pop_front();
    return line;
}

} // namespace orvex::soak
