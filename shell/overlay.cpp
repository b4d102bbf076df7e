/*
 * Draws whichever overlay dialog `odfm` names and hands it the presses and moves of the pointer.
 * The File list and the view preset list are worked here, both from one kind of description, while
 * the other dialogs are passed on to their own modules. Drawing and pressing switch over the same
 * codes and leave the rest to the document dialogs, so a new dialog has to be entered in both. A
 * press on a list clears `odfm` and has the window copied afresh, which is what takes the list off
 * the screen.
 */
#include "shell/overlay.h"

#include "platform/platform.h"
#include "shell/colour.h"
#include "shell/coordentry.h"
#include "shell/cornerdialog.h"
#include "shell/docdialogs.h"
#include "shell/draw.h"
#include "shell/files.h"
#include "shell/layout.h"
#include "shell/readouts.h"
#include "shell/window.h"
#include "state/elements.h"
#include "state/modes.h"
#include "state/pointer.h"
#include "state/redraw.h"
#include "surfaces/formation.h"
#include "view/frame.h"
#include "view/layers.h"

namespace orvex {

// The dialogs share these, so what one leaves behind is what the next finds unless it fills them
// itself. Field 2 begins at byte 22 of the 33.
uint8_t inputch[kInputFields * kInputFieldSize];
int8_t inputN[kInputFields];
int8_t inputrect = 0;

namespace {

constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kBlack = Rgb(0, 0, 0);

// The File items' texts sit lower in their taller items than the presets' do.
constexpr int32_t kFileItemTextDrop = 2;

// Only the origin is lowered; the clip stays the whole item, so the text still has the full height
// to its lower edge.
void DrawFileItemLabel(Bitmap &window, int32_t item) {
    const ElementRect &r = ar[item];
    TextRequest request;
    request.colour = kBlack;
    request.origin = {r.left, r.top + kFileItemTextDrop};
    request.clip = {r.left, r.top, r.right, r.bottom};
    request.align = TextAlign::Centre;
    DrawFitted(window, request, LabelText(item, lang), TextFit::Label);
}

void DrawPresetItemLabel(Bitmap &window, int32_t item) { DrawLabel(item, window); }

// A drop-down list: the element that opens it, its frame, its items and how an item's label
// is drawn.
struct DropDown {
    // The items are walked by number from the first to the last inclusive, so their element
    // numbers must follow one another without a gap.
    int32_t opener, frame, firstItem, lastItem;
    void (*drawItemLabel)(Bitmap &window, int32_t item);
};
constexpr DropDown kFileList = {kCmdFileList, kFileListFrame, kFileNew, kFileDesigner,
                                DrawFileItemLabel};
constexpr DropDown kPresetList = {kCmdPresetList, kPresetListFrame, kPresetItemTop,
                                  kPresetItemPlusMinusPlus, DrawPresetItemLabel};

// Null both when nothing is open and when the open dialog is no drop-down list.
const DropDown *OpenDropDown() {
    switch (odfm) {
    case kCmdFileList:
        return &kFileList;
    case kCmdPresetList:
        return &kPresetList;
    default:
        return nullptr;
    }
}

void FrameItem(Bitmap &window, int32_t item, int32_t x, int32_t y) {
    DrawIR(window, item, Inside(item, x, y) ? kBlackFrame : kGreyFrame);
}

// The fill comes first because it would wipe out the frames and labels drawn after it.
void DrawDropDown(Bitmap &window, const DropDown &list) {
    window.FillRect(ar[list.frame], kWhite);
    DrawIR(window, list.frame, kBlackFrame);
    for (int32_t item = list.firstItem; item <= list.lastItem; ++item) {
        FrameItem(window, item, mx, my);
        list.drawItemLabel(window, item);
    }
}

// Any press closes the File list, inside it or not; a press on an item with a command then
// runs it.
void PressFileList(int32_t x, int32_t y) {
    // Cleared before the copy, since ShowODFM draws whatever `odfm` still names. It is also
    // cleared before the command runs, so that a dialog opened by that command stays open.
    odfm = 0;
    CopyToWindow();
    for (int32_t item = kFileList.firstItem; item <= kFileList.lastItem; ++item)
        if (Inside(item, x, y) && IsFileCommand(item))
            PressFileItem(item);
        else if (Inside(item, x, y))
            RunDocumentItem(item);
}

// The preset items follow the order of the presets, the first under the frame: Top (-1) ...
// [1,-1,1] (-8).
int32_t PresetOfItem(int32_t item) { return kPresetList.frame - item; }

// Called once for each layer, so that both show the same choice whichever is copied next.
void RedrawPresetField(Bitmap &b) {
    b.FillRect(ar[kCmdPresetList], kWhite);
    DrawIR(b, kCmdPresetList, kSunken);
    DrawLabel(kCmdPresetList, b);
}

void PressPresetList(int32_t x, int32_t y) {
    for (int32_t item = kPresetList.firstItem; item <= kPresetList.lastItem; ++item) {
        if (!Inside(item, x, y))
            continue;
        // The view changes first: WriteVPD works out its positions from the view as it then
        // stands.
        SetViewPreset(PresetOfItem(item));
        RedrawPresetField(hbm1);
        RedrawPresetField(hbm2);
        // The corner readouts of an active view function follow the new view.
        WriteVPD();
        dv1 = dv2 = 1;
        break;
    }
    // Reached with or without a hit, so a press beside the items closes the list and keeps the
    // view. The copy is only requested here, where the File list makes it at once.
    odfm = 0;
    blt = 1;
}

} // namespace

void DrawODFM(Bitmap &window) {
    switch (odfm) {
    case kCmdFileList:
        DrawDropDown(window, kFileList);
        break;
    case kCmdPresetList:
        DrawDropDown(window, kPresetList);
        break;
    case kCmdColor:
        DrawColourDialog(window);
        break;
    case kCoordinateEntry:
        DrawCoordinateEntry(window);
        break;
    case kCornerDialogFrame:
        DrawCornerDialog(window);
        break;
    default:
        DrawDocumentDialog(window);
        break;
    }
}

void ShowODFM() {
    if (odfm == 0)
        return;
    DrawODFM(windowPicture);
    ShowWindowPicture();
}

// Only the frames are drawn again; the white ground and the labels stay from DrawDropDown. The
// position comes from the caller, not from `mx` and `my`.
void HoverODFM(int32_t x, int32_t y) {
    const DropDown *list = OpenDropDown();
    if (list == nullptr)
        return;
    for (int32_t item = list->firstItem; item <= list->lastItem; ++item)
        FrameItem(windowPicture, item, x, y);
    ShowWindowPicture();
}

bool ElementOfOpenDialog(int32_t element) {
    struct Dialog {
        int32_t opened, first, last;
    };
    static constexpr Dialog kDialogs[] = {
        {kCmdFileList, kFileListFrame, kFileDesigner},
        {kCmdPresetList, kPresetListFrame, kPresetItemPlusMinusPlus},
        {kCmdColor, kColourFrame, kColourTitle},
        {kCornerDialogFrame, kCornerDialogFrame, kCornerCancel},
        {kCoordinateEntry, kCoordinateEntry, kCoordinateCancel},
    };
    for (const Dialog &d : kDialogs)
        if (odfm == d.opened)
            return element >= d.first && element <= d.last;
    // DocumentDialogElements has to stand first in the condition, as it fills the range that the
    // two comparisons then read.
    int32_t first = 0;
    int32_t last = 0;
    return DocumentDialogElements(first, last) && element >= first && element <= last;
}

void PCODFM(int32_t x, int32_t y) {
    switch (odfm) {
    case kCmdFileList:
        PressFileList(x, y);
        break;
    case kCmdPresetList:
        PressPresetList(x, y);
        break;
    case kCmdColor:
        PressColourDialog(x, y);
        break;
    case kCoordinateEntry:
        PressCoordinateEntry(x, y);
        break;
    case kCornerDialogFrame:
        PressCornerDialog(x, y);
        break;
    default:
        PressDocumentDialog(x, y);
        break;
    }
}

} // namespace orvex
