/*
 * Moves designs between files and the arena and keeps the design's file, window title and modes in
 * step. Opening has two halves: ReadDesignFile and OpenableDesign give checked bytes or a message,
 * and InstallDesign then replaces the arena. WriteDesignFile saves. `hf` and `designPath` change
 * together in SetDesignFile, which also renews the title. Paths keep the file system's form and
 * are converted only for display.
 */
#include "document/document.h"

#include <filesystem>

#include "document/designer.h"
#include "document/designfile.h"
#include "platform/cp1254.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "state/frame.h"
#include "state/modes.h"
#include "state/redraw.h"
#include "store/arena.h"
#include "store/inview.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/undo.h"
#include "view/frame.h"

namespace orvex {

int32_t hf = 0;
std::string designPath;

namespace {

bool Turkish() { return lang == kTurkish; }

// A file system name as the interface shows it.
std::string Shown(const std::string &path) { return Utf8ToCp1254(path); }

std::string Quoted(const std::string &path) { return "\"" + Shown(path) + "\""; }

void ShowError(const std::string &text) {
    platform().ShowMessage(text, Turkish() ? cp("Orvex - hata") : cp("Orvex - error"),
                           MessageButtons::Ok);
}

// Why a file is refused, to follow "cannot be opened: ".
std::string FaultText(const CheckedDesign &c) {
    // The text has no full stop, as RefuseOpening sets it inside a sentence, such as: The design
    // "box.orvx" cannot be opened: the file is cut short.
    const bool tr = Turkish();
    switch (c.fault) {
    case DesignFault::NotADesign:
        return tr ? cp("dosya bir Orvex tasarımı değil") : "the file is not an Orvex design";
    case DesignFault::UnknownFormat:
        return tr ? cp("dosya, Orvex'in bu sürümünün tanımadığı ") + c.detail +
                        cp(" numaralı biçimde")
                  : "the file is of format " + c.detail +
                        ", which this version of Orvex does not know";
    case DesignFault::CutShort:
        return tr ? cp("dosya eksik, sonu kesilmiş") : "the file is cut short";
    case DesignFault::TrailingBytes:
        return tr ? cp("dosya, tasarımın bittiği yerden sonra da sürüyor")
                  : "the file goes on past the end of its design";
    case DesignFault::TooLarge:
        return tr ? cp("tasarım, bellekteki yere sığmayacak kadar büyük")
                  : "the design is larger than the memory for designs";
    case DesignFault::Damaged:
        return tr ? cp("dosya bozulmuş, sağlama toplamı tutmuyor")
                  : "the file is damaged: its checksum does not match";
    case DesignFault::Header:
        return tr ? cp("tasarım başlığı bozuk") : "its design header is not sound";
    case DesignFault::Records:
        return (tr ? cp("nesne kayıtları bozuk: ") : std::string("its records are not sound: ")) +
               c.detail;
    case DesignFault::None:
        break;
    }
    return {};
}

void RefuseOpening(const std::string &path, const std::string &why) {
    ShowError(Turkish() ? Quoted(path) + cp(" tasarımı açılamadı: ") + why + "."
                        : "The design " + Quoted(path) + " cannot be opened: " + why + ".");
}

void SetDesignFile(const std::string &path) {
    designPath = path;
    // Both variables are set before the title is shown, since DesignTitle reads them. An empty
    // path leaves the design without a file.
    hf = path.empty() ? 0 : 1;
    ShowDesignTitle();
}

// Nothing selected in the design as it came, or something: what `nso` says.
int32_t SomethingSelected() {
    // The result is 0 or 1 however many records are selected; it is not a count.
    int32_t any = 0;
    WalkRecords([&](uint32_t r) {
        switch (Record{r}.Tag()) {
        case kTagDot:
            any |= Dot{r}.Sel() > 0 ? 1 : 0;
            break;
        case kTagLinecurve:
            any |= Linecurve{r}.Sel() > 0 ? 1 : 0;
            break;
        case kTagSurface:
            any |= Surface{r}.Sel() > 0 ? 1 : 0;
            break;
        case kTagBody:
            any |= Body{r}.Sel() > 0 ? 1 : 0;
            break;
        default:
            break;
        }
    });
    return any;
}

// The view the header keeps, shown; the view stays as it is when none was ever saved.
void ShowSavedView() {
    if (SavedViewOf({mem, kHeaderSize}) != SavedView::Sound)
        return;
    double c[12];
    for (int i = 0; i < 12; ++i)
        c[i] = ReadAt<double>(header::kViewFrame + 8 * static_cast<uint32_t>(i));
    axises = ReadAt<uint8_t>(header::kAxes);
    grid = ReadAt<uint8_t>(header::kGrid);
    // The header holds the frame by rows, x then y then z, so each vector is gathered in steps of
    // four: the first axis is entries 0, 4 and 8.
    ShowKeptView({{c[0], c[4], c[8]}, {c[1], c[5], c[9]}, {c[2], c[6], c[10]}, {c[3], c[7], c[11]}},
                 ReadAt<double>(header::kScale), ReadAt<uint8_t>(header::kPerspective));
}

void RedrawEverything() {
    dv1 = dv2 = 1;
    blt = 1;
}

} // namespace

std::string DesignName() {
    return hf != 0 ? Shown(std::filesystem::path(designPath).filename().string()) : std::string();
}

std::string DesignTitle() {
    if (hf != 0)
        return DesignName() + " - Orvex";
    return Turkish() ? cp("Adsız - Orvex") : std::string("Unsaved - Orvex");
}

void ShowDesignTitle() { platform().SetTitle(DesignTitle()); }

std::string WithDesignSuffix(std::string path) {
    // Case counts here: "box" becomes "box.orvx", but "box.ORVX" becomes "box.ORVX.orvx".
    if (!path.ends_with(kDesignSuffix))
        path += kDesignSuffix;
    return path;
}

void NewDesign() {
    // The arena comes first, as undo has to start from the empty design and not from the one
    // before.
    InitArena();
    InitUndo();
    changed = 0;
    nso = 0;
    lcst = 0;
    InitView();
    axises = 1;
    grid = 1;
    ForgetDesignLock();
    SetDesignFile({});
    RedrawEverything();
}

std::optional<std::vector<uint8_t>> ReadDesignFile(const std::string &path) {
    // Too large a file is not read at all.
    std::error_code ec;
    // The calls taking `ec` report failure without throwing. A failed file_size returns the
    // largest value its type has, which would pass for a huge file, so `ec` is tested after it;
    // such a path goes on to ReadWholeFile, which has an error text of its own.
    if (std::filesystem::is_regular_file(path, ec) &&
        std::filesystem::file_size(path, ec) > kLargestDesignFile && !ec) {
        CheckedDesign tooLarge;
        tooLarge.fault = DesignFault::TooLarge;
        RefuseOpening(path, FaultText(tooLarge));
        return std::nullopt;
    }
    std::string error;
    // The limit is handed on because the test above passes over what is not a regular file, and a
    // file may grow in between.
    const std::optional<std::vector<uint8_t>> bytes =
        ReadWholeFile(path, kLargestDesignFile, error);
    if (!bytes) {
        RefuseOpening(path, (Turkish() ? cp("dosya okunamıyor (")
                                       : std::string("the file cannot be read (")) +
                                Shown(error) + ")");
        return std::nullopt;
    }
    return OpenableDesign(*bytes, path);
}

std::optional<std::vector<uint8_t>> OpenableDesign(std::span<const uint8_t> file,
                                                   const std::string &path) {
    CheckedDesign checked = CheckDesignFile(file);
    if (checked.fault != DesignFault::None) {
        RefuseOpening(path, FaultText(checked));
        return std::nullopt;
    }
    // A plain return does not move a member out of its struct, so without std::move the whole
    // design would be copied.
    return std::move(checked.image);
}

void InstallDesign(std::span<const uint8_t> image, const std::string &path) {
    // The arena is filled first because the steps below work on the new design in it. This
    // function has no way to report a refusal, so `image` must have passed CheckDesignFile.
    LoadArena(image);
    // A design with a password is only looked at until the password is given.
    LockIfPassworded();
    // Nothing to undo, and the design as it came is what the next step takes back to.
    InitUndo();
    lcst = 0;
    trfu();
    // Selection states come with the records, so `nso` is worked out from them and not simply
    // cleared as in NewDesign.
    nso = SomethingSelected();
    ShowSavedView();
    // The in-view flags came from the view the design was saved in.
    FIV();
    SetDesignFile(path);
    RedrawEverything();
}

bool WriteDesignFile(const std::string &path) {
    std::string error;
    // Until the file is written, `changed` and the design's file stay as they were, so a failed
    // save under a new name leaves the old name in the title.
    if (!ReplaceFile(path, EncodeDesign(), Durability::OnDisk, error)) {
        ShowError(Turkish() ? cp("Tasarım ") + Quoted(path) + cp(" dosyasına kaydedilemedi (") +
                                  Shown(error) + cp("). O addaki dosya olduğu gibi bırakıldı.")
                            : "The design could not be saved to " + Quoted(path) + " (" +
                                  Shown(error) + "). A file of that name was left as it was.");
        return false;
    }
    changed = 0;
    SetDesignFile(path);
    return true;
}

} // namespace orvex
