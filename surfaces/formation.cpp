#include "surfaces/formation.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "curves/linecurve.h"
#include "platform/cp1254.h"
#include "platform/platform.h"
#include "state/elements.h"
#include "state/modes.h"
#include "store/arena.h"
#include "store/groups.h"
#include "store/records.h"
#include "store/selection.h"

namespace orvex {

uint8_t ways = 0;
uint8_t roun = 0;

namespace {

constexpr const char *kFewLinesText = "Yüzey oluşturmak için,en az 2 çizgi seçili olmalıdır!";
constexpr const char *kTooManyText = "Çok fazla seçili nesne var.";
constexpr const char *kUnfitText = "Seçili nesneler yüzey oluşturmak için uygun değil! Daha fazla "
                                   "bilgi için,yardım konularına bakınız.";

void ShowError(const char *text) {
    platform().ShowMessage(cp(text), cp("orvx - hata"), MessageButtons::Ok);
}

bool IsSelectedLine(uint32_t off) {
    return Record{off}.Tag() == kTagLinecurve && Linecurve{off}.Sel() > 0;
}

int32_t SelectedCount(uint32_t dot) {
    const Dot d{dot};
    int32_t n = 0;
    for (int32_t i = 0; i < d.Count(); ++i)
        n += IsSelectedLine(d.Line(i)) ? 1 : 0;
    return n;
}

// The selected line at the dot other than `except` (0 when there is none).
uint32_t OtherSelectedLine(uint32_t dot, uint32_t except) {
    const Dot d{dot};
    for (int32_t i = 0; i < d.Count(); ++i)
        if (d.Line(i) != except && IsSelectedLine(d.Line(i)))
            return d.Line(i);
    return 0;
}

uint32_t OtherEnd(uint32_t line, uint32_t end) {
    const Linecurve l{line};
    return l.EndA() == end ? l.EndB() : l.EndA();
}

bool HasEnd(uint32_t line, uint32_t dot) {
    return Linecurve{line}.EndA() == dot || Linecurve{line}.EndB() == dot;
}

// X's end A if Y has it, else X's end B.
uint32_t CommonEnd(uint32_t x, uint32_t y) {
    const uint32_t a = Linecurve{x}.EndA();
    return HasEnd(y, a) ? a : Linecurve{x}.EndB();
}

// The free end of the first line of a chain of lines in way[first .. first+n-1]; the start
// and end of a single line are its end A and end B.
uint32_t ChainStart(int32_t first, int32_t n) {
    if (n == 1)
        return Linecurve{way[first]}.EndA();
    return OtherEnd(way[first], CommonEnd(way[first], way[first + 1]));
}

uint32_t ChainEnd(int32_t first, int32_t n) {
    if (n == 1)
        return Linecurve{way[first]}.EndB();
    const uint32_t last = way[first + n - 1];
    return OtherEnd(last, CommonEnd(last, way[first + n - 2]));
}

double Distance(uint32_t a, uint32_t b) {
    const Vec3 d = DotPoint(a) - DotPoint(b);
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

enum class Trace { kDone, kTooMany, kUnfit };

// Follows selected lines from `start` along `line` into list `list`. A chain ends at a dot with
// one selected line; a circuit ends where the next line would be the first one again.
Trace TraceLines(int32_t list, uint32_t start, uint32_t line, bool circuit,
                 std::unordered_set<uint32_t> &marked) {
    const int32_t base = list * kWayListSize;
    const uint32_t first = line;
    uint32_t at = start;
    while (true) {
        way[base + nway[list]] = line;
        ++nway[list];
        if (nway[list] == kWayListSize)
            return Trace::kTooMany;
        at = OtherEnd(line, at);
        marked.insert(at);
        const int32_t count = SelectedCount(at);
        if (!circuit && count == 1)
            return Trace::kDone;
        if (count != 2)
            return Trace::kUnfit;
        line = OtherSelectedLine(at, line);
        if (circuit && line == first)
            return Trace::kDone;
    }
}

// The passes over the dots: open chains first, a closed circuit only when there is none. The
// marks live in `marked`, so no record keeps a trace of the analysis.
Trace Analyse() {
    std::vector<uint32_t> dots;
    WalkRecords([&](uint32_t off) {
        if (Record{off}.Tag() == kTagDot && Dot{off}.Kind() == kKindEndPoint)
            dots.push_back(off);
    });
    std::unordered_set<uint32_t> marked;
    for (const uint32_t dot : dots) {
        if (!marked.insert(dot).second)
            continue;
        if (SelectedCount(dot) != 1)
            continue;
        ++ways;
        const int32_t list = nway[0] == 0 ? 0 : 1;
        if (nway[list] != 0)
            return Trace::kUnfit;
        const Trace t = TraceLines(list, dot, OtherSelectedLine(dot, 0), false, marked);
        if (t != Trace::kDone)
            return t;
    }
    if (ways == 0) {
        marked.clear();
        for (const uint32_t dot : dots) {
            if (!marked.insert(dot).second)
                continue;
            const int32_t count = SelectedCount(dot);
            if (count == 0)
                continue;
            if (count != 2 || roun == 1)
                return Trace::kUnfit;
            ++roun;
            const Trace t = TraceLines(0, dot, OtherSelectedLine(dot, 0), true, marked);
            if (t != Trace::kDone)
                return t;
        }
        if (nway[0] == 0 || nway[1] != 0)
            return Trace::kUnfit;
    }
    // A selected line that no chain took (a circuit beside chains, say) would be left out of
    // the margin without a word.
    int32_t selected = 0;
    WalkRecords([&](uint32_t off) { selected += IsSelectedLine(off) ? 1 : 0; });
    return selected == nway[0] + nway[1] ? Trace::kDone : Trace::kUnfit;
}

// A new straight margin line from `a` to `b`, selected as part of the forming surface.
uint32_t NewClosingLine(uint32_t a, uint32_t b) {
    const uint32_t line = NewLineBetween(a, b);
    if (line == 0)
        throw ArenaRefusal{};
    Linecurve{line}.SetSel(2);
    return line;
}

bool IsCorner(uint32_t dot) {
    for (const Handle &c : pcorner)
        if (c == dot)
            return true;
    return false;
}

bool IsRepeatedCorner(uint32_t dot) {
    for (int i = 0; i < 4; ++i)
        if (pcorner[i] == dot && (pcorner[(i + 1) % 4] == dot || pcorner[(i + 3) % 4] == dot))
            return true;
    return false;
}

// The end dots of list A are shown as corner candidates. They keep kind 0: an end dot of
// another kind would break the link between a line and its ends while the dialog is open, and
// the dialog knows its candidates from list A.
void ShowCandidates(int8_t display) {
    for (int32_t i = 0; i < nway[0]; ++i)
        for (const uint32_t end : {Linecurve{way[i]}.EndA(), Linecurve{way[i]}.EndB()})
            Dot{end}.SetDisp(display);
}

void OpenCornerDialog() {
    for (Handle &c : pcorner)
        c = 0;
    ShowCandidates(2);
    odfm = kCornerDialogFrame;
}

// Writes the surface over the circuit in list A with the corners in `pcorner`.
void WriteSurface(uint8_t kind) {
    const int32_t n = nway[0];
    int32_t s = 0;
    while (s < n - 1 && !IsCorner(CommonEnd(way[s], way[(s + n - 1) % n])))
        ++s;
    Handle surface;
    surface = NewSurface().off;
    Surface{surface}.SetType(kind);
    // The end by which the walk enters line s. Two lines share both their ends, so there the
    // walk starts away from c0 to reach the corners in their order.
    Handle at;
    at = n == 2 ? OtherEnd(way[s], pcorner[0]) : CommonEnd(way[s], way[(s + n - 1) % n]);
    int k = 0;
    for (int32_t j = 0; j < n; ++j) {
        const uint32_t line = way[(s + j) % n];
        Linecurve{line}.SetSel(2);
        AddListEntry(line, surface);
        AddListEntry(surface, way[(s + j) % n]);
        const Surface sf{surface};
        sf.SetSideCount(k, static_cast<uint8_t>(sf.SideCount(k) + 1));
        sf.SetSideOfLines(k, 1);
        at = OtherEnd(way[(s + j) % n], at);
        if (!IsCorner(at) || k >= 3)
            continue;
        ++k;
        if (IsRepeatedCorner(at)) {
            AddListEntry(surface, at);
            Surface{surface}.SetSideCount(k, 1);
            Surface{surface}.SetSideOfLines(k, 0);
            ++k;
        }
    }
    Surface{surface}.SetN(static_cast<int8_t>(Surface{surface}.Count()));
    nso = 1;
    CCG();
}

Formation Refuse(const char *text) {
    ShowError(text);
    return Formation::kRefused;
}

Formation AnalyseAndForm(uint8_t kind) {
    for (Handle &w : way)
        w = 0;
    nway[0] = nway[1] = 0;
    ways = roun = 0;
    bool any = false;
    WalkRecords([&](uint32_t off) { any = any || IsSelectedLine(off); });
    if (!any)
        return Refuse(kFewLinesText);
    const Trace t = Analyse();
    if (t == Trace::kTooMany)
        return Refuse(kTooManyText);
    if (t == Trace::kUnfit)
        return Refuse(kUnfitText);

    if (ways == 1) {
        const int32_t n = nway[0];
        if (n < 2)
            return Refuse(kFewLinesText);
        Handle p, q;
        p = ChainStart(0, n);
        q = ChainEnd(0, n);
        way[n] = NewClosingLine(p, q);
        nway[0] = n + 1;
        if (n + 1 > 4) {
            // The closing line stays while the dialog is open, and after Cancel: it is
            // integrated with the chain it closes.
            CCG();
            OpenCornerDialog();
            return Formation::kCornerDialog;
        }
        pcorner[0] = p;
        pcorner[1] = OtherEnd(way[0], p);
        pcorner[2] = OtherEnd(way[1], pcorner[1]);
        pcorner[3] = n + 1 == 3 ? uint32_t{p} : uint32_t{q};
    } else if (ways == 2) {
        const int32_t na = nway[0];
        const int32_t nb = nway[1];
        // Both chains and their two closing lines must fit into list A.
        if (na + nb + 2 > kWayListSize)
            return Refuse(kTooManyText);
        const uint32_t a0 = ChainStart(0, na), a1 = ChainEnd(0, na);
        const uint32_t b0 = ChainStart(kWayListSize, nb), b1 = ChainEnd(kWayListSize, nb);
        const bool reverse =
            Distance(a0, b0) + Distance(a1, b1) <= Distance(a0, b1) + Distance(a1, b0);
        pcorner[0] = a0;
        pcorner[1] = a1;
        pcorner[2] = reverse ? b1 : b0;
        pcorner[3] = reverse ? b0 : b1;
        way[na] = NewClosingLine(pcorner[1], pcorner[2]);
        for (int32_t j = 0; j < nb; ++j)
            way[na + 1 + j] = way[kWayListSize + (reverse ? nb - 1 - j : j)];
        way[na + 1 + nb] = NewClosingLine(pcorner[0], pcorner[3]);
        for (int32_t j = 0; j < nb; ++j)
            way[kWayListSize + j] = 0;
        nway[0] = na + nb + 2;
        nway[1] = 0;
    } else {
        const int32_t n = nway[0];
        if (n > 4) {
            OpenCornerDialog();
            return Formation::kCornerDialog;
        }
        uint32_t found[4] = {0, 0, 0, 0};
        for (int32_t i = 0; i < n; ++i) {
            const Linecurve x{way[i]}, y{way[(i + 1) % n]};
            for (const uint32_t ex : {x.EndA(), x.EndB()})
                for (const uint32_t ey : {y.EndA(), y.EndB()})
                    if (ex == ey)
                        found[i] = ex;
        }
        if (n == 2 && found[1] == found[0])
            found[1] = OtherEnd(way[1], found[0]);
        if (n == 2) {
            pcorner[0] = pcorner[1] = found[0];
            pcorner[2] = pcorner[3] = found[1];
        } else {
            for (int i = 0; i < 4; ++i)
                pcorner[i] = found[i < n ? i : 2];
        }
    }
    WriteSurface(kind);
    return Formation::kFormed;
}

// The different clicked dots that join two consecutive lines of list A, in circuit order
// starting with the end common to line 0 and line 1.
int ChosenCorners(uint32_t (&chosen)[4]) {
    const int32_t n = nway[0];
    int found = 0;
    for (int32_t i = 0; i < n && n >= 3; ++i) {
        const uint32_t j = CommonEnd(way[i], way[(i + 1) % n]);
        if (IsCorner(j) && found < 4 && std::find(chosen, chosen + found, j) == chosen + found)
            chosen[found++] = j;
    }
    return found;
}

// After the corner dialog: the candidates are no longer shown, and the clicked dots
// that join two lines of the circuit are the corners in circuit order.
Formation FinishAfterDialog(uint8_t kind) {
    ShowCandidates(0);
    uint32_t chosen[4] = {0, 0, 0, 0};
    const int found = ChosenCorners(chosen);
    // Fewer than three corners on the circuit give no surface of two sides of lines and more.
    if (found < 3)
        return Refuse(kUnfitText);
    for (int i = 0; i < 4; ++i)
        pcorner[i] = chosen[i < found ? i : 2];
    WriteSurface(kind);
    return Formation::kFormed;
}

} // namespace

bool ClickCorner(uint32_t dot) {
    for (Handle &c : pcorner)
        if (c == 0) {
            c = dot;
            return true;
        }
    return false;
}

Formation ConfirmCorners(uint8_t kind) {
    const auto warn = [](const char *text) {
        platform().ShowMessage(cp(text), cp("Orvx - Uyarı"), MessageButtons::Ok);
        return Formation::kCornerDialog;
    };
    for (const Handle &c : pcorner)
        if (c == 0)
            return warn("Tıklamayla,4 tane köşe belirlenmelidir.");
    uint32_t chosen[4] = {0, 0, 0, 0};
    if (ChosenCorners(chosen) < 3) {
        for (Handle &c : pcorner)
            c = 0;
        return warn("Köşeler,kenar çizgilerinin birleştiği en az 3 ayrı noktadan seçilmelidir.");
    }
    const Formation result = CreateS(1, kind);
    // A refused growth of the arena puts the candidates back; the dialog closes all the same.
    if (result != Formation::kFormed)
        CancelCorners();
    odfm = 0;
    return result;
}

void CancelCorners() {
    WithRollback([] { ShowCandidates(0); });
    odfm = 0;
}

Formation CreateS(uint8_t mode, uint8_t kind) {
    Formation result = Formation::kRefused;
    WithRollback([&] { result = mode == 1 ? FinishAfterDialog(kind) : AnalyseAndForm(kind); });
    return result;
}

} // namespace orvex
