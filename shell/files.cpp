#include "shell/files.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "curves/polyline.h"
#include "document/designer.h"
#include "document/document.h"
#include "document/recovery.h"
#include "platform/cp1254.h"
#include "platform/platform.h"
#include "shell/docdialogs.h"
#include "shell/draw.h"
#include "shell/exporting.h"
#include "shell/operate.h"
#include "state/elements.h"
#include "state/modes.h"
#include "store/arena.h"
#include "store/header.h"
#include "view/threepoint.h"

namespace orvex {

namespace {

bool Turkish() { return lang == kTurkish; }

// Yes, No and Cancel in the interface language.
struct Words {
    std::string yes, no, cancel;
    AnswerLabels Labels() const { return {yes, no, cancel}; }
};
Words AnswerWords() {
    if (Turkish())
        return {cp("Evet"), cp("Hayır"), cp("İptal")};
    return {"Yes", "No", "Cancel"};
}

// With `exports`, the chooser offers the export formats too, and a name of one of them is kept
// as it is.
std::optional<std::string> ChooseDesignFile(FileChooserMode mode, bool exports = false) {
    const bool open = mode == FileChooserMode::Open;
    const std::string title =
        open ? (Turkish() ? cp("Tasarım aç") : std::string("Open design"))
             : (Turkish() ? cp("Tasarımı farklı kaydet") : std::string("Save design as"));
    const std::string description =
        Turkish() ? cp("Orvex tasarımları") : std::string("Orvex designs");
    std::vector<FileType> types = {{description, "*.orvx"}};
    if (exports)
        types.insert(types.end(), ExportFileTypes().begin(), ExportFileTypes().end());
    std::optional<std::string> path =
        platform().ChooseFile(mode, title, types, hf != 0 ? designPath : std::string());
    if (path && !open && !(exports && ExportsTo(*path)))
        *path = WithDesignSuffix(*path);
    return path;
}

// Saves the design to its file, or first asks for one (always, for Save as). Once there is a
// file to write, what is in progress is finished, so that the file holds the design alone: a
// chain being entered ends, the active function's markers and handles go. Until then nothing
// changes. False when no file was chosen or the writing failed. Save as to a file of an export
// format exports instead, and leaves what is in progress as it is.
bool SaveDesign(bool chooseFile) {
    if (DesignLocked()) {
        platform().ShowMessage(
            Turkish() ? cp("Bu tasarım şifresi girilmeden kaydedilemez.")
                      : std::string("This design cannot be saved until its password is given."),
            cp("orvex - uyarı"), MessageButtons::Ok);
        return false;
    }
    std::optional<std::string> path = designPath;
    if (chooseFile || hf == 0)
        path = ChooseDesignFile(FileChooserMode::Save, chooseFile);
    if (!path)
        return false;
    if (chooseFile && ExportsTo(*path))
        return ExportDesignTo(*path);
    FinishWork();
    ApplyStateRules();
    return WriteDesignFile(*path);
}

// Unsaved: a step recorded since the design came from its file (or began), or a chain being
// entered, which becomes one when it ends.
bool Unsaved() { return changed == 1 || ppl != 0; }

// The whole interface again after the design or the function changed; a design that came
// locked asks for its password.
void ShowNewState() {
    ApplyStateRules();
    RefreshInterface();
    if (DesignLocked())
        OpenPasswordPrompt();
}

void NewCommand() {
    if (!MayGiveUpDesign())
        return;
    FinishWork();
    NewDesign();
    ShowNewState();
}

// The file is read and checked before anything of the design in the arena is given up.
void OpenCommand() {
    if (!MayGiveUpDesign())
        return;
    const std::optional<std::string> path = ChooseDesignFile(FileChooserMode::Open);
    if (!path)
        return;
    const std::optional<std::vector<uint8_t>> design = ReadDesignFile(*path);
    if (!design)
        return;
    FinishWork();
    InstallDesign(*design, *path);
    changed = 0;
    ShowNewState();
}

void SaveCommand(bool chooseFile) {
    SaveDesign(chooseFile);
    RefreshInterface();
}

void ExitCommand() {
    if (MayGiveUpDesign())
        EndSession();
}

// The view shown now becomes the one the design opens in.
void AppointDefaultView() {
    SaveViewInHeader();
    changed = 1;
}

// The designs a run that ended badly left behind, each offered in turn, the newest first,
// until one is taken back.
void OfferAbandonedDesigns() {
    for (const std::string &path : AbandonedDesigns()) {
        const Words words = AnswerWords();
        const std::string text =
            Turkish() ? cp("Orvex daha önce düzgün kapanmadı. Üzerinde çalışılan tasarım geri "
                           "yüklensin mi?")
                      : "Orvex did not end properly before. Do you want to restore the design it "
                        "was working on?";
        if (platform().ShowMessage(text, "Orvex", MessageButtons::YesNo, words.Labels()) !=
            kAnswerYes) {
            DiscardAbandoned(path);
            continue;
        }
        const std::optional<std::vector<uint8_t>> design = ReadDesignFile(path);
        if (!design) {
            DiscardAbandoned(path);
            continue;
        }
        // Taken back, it is a design with changes in no file; it is this run's to keep from
        // here on, before the old run's copy goes.
        InstallDesign(*design, {});
        changed = 1;
        KeepRecovery();
        DiscardAbandoned(path);
        ShowNewState();
        return;
    }
}

} // namespace

bool IsFileCommand(int32_t item) {
    switch (item) {
    case kFileNew:
    case kFileOpen:
    case kFileSave:
    case kFileSaveAs:
    case kFileExit:
    case kFileDefaultView:
        return true;
    default:
        return false;
    }
}

void PressFileItem(int32_t item) {
    switch (item) {
    case kFileNew:
        NewCommand();
        break;
    case kFileOpen:
        OpenCommand();
        break;
    case kFileSave:
        SaveCommand(false);
        break;
    case kFileSaveAs:
        SaveCommand(true);
        break;
    case kFileExit:
        ExitCommand();
        break;
    case kFileDefaultView:
        AppointDefaultView();
        break;
    default:
        break;
    }
}

void SaveButton(int32_t) { SaveDesign(false); }

bool MayGiveUpDesign() {
    if (!Unsaved())
        return true;
    const Words words = AnswerWords();
    const std::string name = DesignName();
    std::string text;
    if (Turkish())
        text = (hf != 0 ? "\"" + name + cp("\" tasarımında") : cp("Tasarımda")) +
               cp(" kaydedilmemiş değişiklikler var. Önce kaydedilsin mi?");
    else
        text = (hf != 0 ? "The design \"" + name + "\" has" : std::string("The design has")) +
               " unsaved changes. Do you want to save them first?";
    switch (platform().ShowMessage(text, "Orvex", MessageButtons::YesNoCancel, words.Labels())) {
    case kAnswerYes:
        return SaveDesign(false);
    case kAnswerNo:
        return true;
    default:
        return false;
    }
}

void BeginSession(std::string_view commandLineFile) {
    StartRecovery();
    OfferAbandonedDesigns();
    if (commandLineFile.empty() || !MayGiveUpDesign())
        return;
    // A name relative to where the program was started names the same file later on too.
    std::error_code ec;
    std::string path = std::filesystem::absolute(std::string(commandLineFile), ec).string();
    if (ec)
        path = std::string(commandLineFile);
    if (const std::optional<std::vector<uint8_t>> design = ReadDesignFile(path)) {
        FinishWork();
        InstallDesign(*design, path);
        changed = 0;
        ShowNewState();
    }
}

void KeepRecoveryAfterEvent() {
    // A move's handles and the three-point plane's dots are the function's, not the design's;
    // the design is written again once the function has taken them away.
    const bool handles = af == kCmdShifting || af == kCmdRotation;
    const bool planePoints =
        af == kCmdThreePointPlane && (p3d[0] != 0 || p3d[1] != 0 || p3d[2] != 0);
    if (!handles && !planePoints)
        KeepRecovery();
}

void EndSession() {
    EndRecovery();
    platform().Quit();
}

} // namespace orvex
