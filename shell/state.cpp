#include "shell/state.h"

#include <algorithm>
#include <iterator>

#include "curves/sampling.h"
#include "shell/docdialogs.h"
#include "shell/draw.h"
#include "shell/help.h"
#include "shell/layout.h"
#include "shell/window.h"
#include "state/elements.h"
#include "state/modes.h"
#include "state/pointer.h"
#include "store/arena.h"
#include "store/selection.h"
#include "store/undo.h"
#include "surfaces/partition.h"
#include "view/frame.h"
#include "view/layers.h"

namespace orvex {

void InitState() {
    // The interface: no layout and no layers until the first paint.
    std::fill(std::begin(ar), std::end(ar), ElementRect{});
    std::fill(std::begin(at), std::end(at), uint8_t{kElemAbsent});
    std::fill(std::begin(as), std::end(as), uint8_t{kHidden});
    ar[kClientArea].top = kFirstPaintSentinel;
    ca = {};
    textmetric = {};
    hbm1 = Bitmap();
    hbm2 = Bitmap();
    windowPicture = Bitmap();
    wmsize = 0;
    lang = kEnglish;
    ColorsBrushes();

    // No help, dialog, function, submenu or mode choice, nothing living.
    hlpscr = 0;
    hpg = hsc = 0;
    odfm = af = afg = adm = acm = acsm = 0;
    lcst = 0;

    // An empty drawing without a file and nothing to undo.
    InitArena();
    InitUndo();
    changed = 0;
    hf = 0;
    designPath.clear();

    // The Top view at 10 mm per pixel with grid and axes, and no redraw or copy request.
    InitView();
    InitLayers();

    // The pointer and the keyboard.
    drag = 0;
    onview = 0;
    mx = my = mprevx = mprevy = 0;
    arrowpressed = 0;
    enterpressed = 0;

    // The other subsystems' working state.
    InitSampleSeries();
    InitDocumentDialogs();
    nso = 0;
    ngon = 6;
    steps = 0;
}

} // namespace orvex
