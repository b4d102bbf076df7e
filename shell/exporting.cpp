/*
 * Hands the design to the function in `exporter`, with a scope taken from the selection and a
 * callback that shows progress. While `exporter` is null, no file types are offered and no path is
 * accepted. ExportDesignTo calls it and reads the format of the name without asking again, so
 * ExportsTo must have said yes to the same path first.
 */
#include "shell/exporting.h"

#include <chrono>

#include "exchange/exporter.h"
#include "platform/cp1254.h"
#include "shell/draw.h"
#include "shell/layout.h"
#include "shell/window.h"
#include "state/elements.h"
#include "state/modes.h"
#include "store/selection.h"

namespace orvex {

namespace {

constexpr FileType kExportTypes[] = {{"STEP", "*.step *.stp"},
                                     {"IGES", "*.igs *.iges"},
                                     {"STL", "*.stl"},
                                     {"OBJ", "*.obj"},
                                     {"glTF", "*.glb"}};

// The information field says how far the export is.
void ShowExportProgress(int32_t done, int32_t total) {
    // Draws straight onto the window picture, not into the layers.
    const ElementRect &r = ar[kInformationField];
    windowPicture.FillRect(r, hbrbor);
    TextRequest request;
    request.colour = Rgb(0, 0, 0);
    request.origin = {r.left + 2, r.top};
    request.clip = r;
    const std::string counts = std::to_string(done) + " / " + std::to_string(total);
    DrawFitted(windowPicture, request,
               (lang == kTurkish ? cp("Dışa aktarılıyor: ") : std::string("Exporting: ")) + counts,
               TextFit::Label);
    platform().Present(windowPicture);
}

} // namespace

std::span<const FileType> ExportFileTypes() {
    if (exporter == nullptr)
        return {};
    return kExportTypes;
}

bool ExportsTo(const std::string &path) {
    return exporter != nullptr && ExportFormatOfName(path).has_value();
}

bool ExportDesignTo(const std::string &path) {
    platform().SetCursorShape(CursorShape::Wait);
    ExportOptions options;
    options.scope = nso > 0 ? ExportScope::Selection : ExportScope::All;
    const auto start = std::chrono::steady_clock::now();
    // Reports in the first second are dropped, so a quick export leaves the information field as
    // it was.
    options.progress = [start](int32_t done, int32_t total) {
        if (std::chrono::steady_clock::now() - start >= std::chrono::seconds(1))
            ShowExportProgress(done, total);
    };
    const ExportReport report = exporter(path, *ExportFormatOfName(path), options);
    // The exporter words the message itself; the caller learns of the failure only from the false
    // returned.
    if (!report.written)
        platform().ShowMessage(report.message, cp("orvex - hata"), MessageButtons::Ok);
    return report.written;
}

} // namespace orvex
