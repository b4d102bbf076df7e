// orvex-export DESIGN.orvx OUT.(step|stp|igs|iges|stl|obj|glb) [--selection] [--tolerance MM]
//
// Exports a design without a window: all its objects, or with --selection those that were
// selected when it was saved, to the format OUT's suffix names; MM is the meshes' chordal
// tolerance (0.05 unless given). Writes what it wrote to the standard output, the largest
// deviation of the fitted surfaces for STEP and IGES. The exit status is 1 when the design
// cannot be read or the export fails, with the reason on the standard error, and 2 for a command
// line not understood.

#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "document/designer.h"
#include "document/document.h"
#include "exchange/export.h"
#include "platform/cp1254.h"
#include "platform/headless/headless.h"
#include "shell/window.h"

namespace {

constexpr std::string_view kUsage =
    "usage: orvex-export DESIGN.orvx OUT.(step|stp|igs|iges|stl|obj|glb) [--selection] "
    "[--tolerance MM]\n";

struct Options {
    std::string design;
    std::string out;
    orvex::ExportOptions exportOptions;
};

std::optional<double> Millimetres(std::string_view text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !(value > 0) || value > 100)
        return std::nullopt;
    return value;
}

std::optional<Options> ParseCommandLine(int argc, char **argv) {
    Options options;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--selection") {
            options.exportOptions.scope = orvex::ExportScope::Selection;
        } else if (arg == "--tolerance" && i + 1 < argc) {
            const std::optional<double> mm = Millimetres(argv[++i]);
            if (!mm) {
                std::cerr << "orvex-export: the tolerance must be a number of millimetres above 0 "
                             "and at most 100\n";
                return std::nullopt;
            }
            options.exportOptions.tolerance = *mm;
        } else if (arg.starts_with("--")) {
            return std::nullopt;
        } else {
            files.emplace_back(arg);
        }
    }
    if (files.size() != 2)
        return std::nullopt;
    options.design = files[0];
    options.out = files[1];
    return options;
}

// "1 surface", "2 surfaces".
std::string Counted(int32_t n, std::string_view what) {
    return std::to_string(n) + " " + std::string(what) + (n == 1 ? "" : "s");
}

// The messages the design's reading showed, as the terminal takes them.
void PrintMessages(const orvex::HeadlessPlatform &host) {
    for (const orvex::HeadlessEvent &event : host.events)
        if (event.kind == orvex::HeadlessEvent::Kind::Message)
            std::cerr << "orvex-export: " << orvex::Cp1254ToUtf8(event.text) << '\n';
}

} // namespace

int main(int argc, char **argv) {
    const std::optional<Options> options = ParseCommandLine(argc, argv);
    if (!options) {
        std::cerr << kUsage;
        return 2;
    }
    const std::optional<orvex::ExportFormat> format = orvex::ExportFormatOfName(options->out);
    if (!format) {
        std::cerr << "orvex-export: " << options->out
                  << ": not a format it writes (.step, .stp, .igs, .iges, .stl, .obj, .glb)\n";
        return 2;
    }
    orvex::HeadlessPlatform host;
    orvex::SetPlatform(&host);
    orvex::WndProc window;
    window.OnCreate();
    window.OnSize(host.clientRect.right, host.clientRect.bottom);
    window.OnPaint();
    int status = 1;
    if (const std::optional<std::vector<uint8_t>> design = orvex::ReadDesignFile(options->design)) {
        orvex::InstallDesign(*design, options->design);
        if (orvex::DesignLocked()) {
            std::cerr << "orvex-export: " << options->design
                      << ": the design has a password; open it in Orvex to export it\n";
        } else {
            const orvex::ExportReport report =
                orvex::ExportDesign(options->out, *format, options->exportOptions);
            if (report.written) {
                std::cout << options->out << ": " << Counted(report.surfaces, "surface");
                if (orvex::IsMeshFormat(*format))
                    std::cout << ", " << Counted(report.writings, "writing") << ", "
                              << Counted(report.triangles, "triangle") << '\n';
                else
                    std::cout << ", " << Counted(report.lines, "line") << ", largest deviation "
                              << report.deviation << " mm\n";
                status = 0;
            } else {
                std::cerr << "orvex-export: " << orvex::Cp1254ToUtf8(report.message) << '\n';
            }
        }
    } else {
        PrintMessages(host);
    }
    orvex::SetPlatform(nullptr);
    return status;
}
