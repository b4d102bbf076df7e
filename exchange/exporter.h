#pragma once
// Export of the design to other tools: the CAD exchange formats (STEP, IGES) as B-spline curves
// and surfaces, the mesh formats (STL, OBJ, glTF) as triangles. The writers live in the
// exchange library, which links OpenCASCADE; the core does not. The shell reaches them through
// `exporter`, which the library registers (InitExchange, exchange/export.h) in the programs
// that link it, and offers the export types only while one is registered.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orvex {

// All objects, or the selected ones.
enum class ExportScope : uint8_t { Selection, All };

enum class ExportFormat : uint8_t { Step, Iges, Stl, Obj, Gltf };

// The format a file name asks for by its suffix (any case): .step or .stp, .igs or .iges,
// .stl, .obj, .glb; nothing for any other name.
inline std::optional<ExportFormat> ExportFormatOfName(std::string_view path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos)
        return std::nullopt;
    std::string suffix(path.substr(dot + 1));
    for (char &c : suffix)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (suffix == "step" || suffix == "stp")
        return ExportFormat::Step;
    if (suffix == "igs" || suffix == "iges")
        return ExportFormat::Iges;
    if (suffix == "stl")
        return ExportFormat::Stl;
    if (suffix == "obj")
        return ExportFormat::Obj;
    if (suffix == "glb")
        return ExportFormat::Gltf;
    return std::nullopt;
}

// STL, OBJ and glTF carry triangles; STEP and IGES curves and surfaces.
inline bool IsMeshFormat(ExportFormat format) {
    return format == ExportFormat::Stl || format == ExportFormat::Obj ||
           format == ExportFormat::Gltf;
}

// The meshes' default chordal tolerance, in millimetres.
inline constexpr double kDefaultChordalTolerance = 0.05;

struct ExportOptions {
    ExportScope scope = ExportScope::All;
    // The largest distance of a mesh triangle from its surface, in millimetres.
    double tolerance = kDefaultChordalTolerance;
    // Told how many of the objects are done, of how many, as the export goes on.
    std::function<void(int32_t done, int32_t total)> progress;
};

struct ExportReport {
    bool written = false;
    // Why nothing was written (1254 text in the interface language); empty when written.
    std::string message;
    int32_t surfaces = 0;
    int32_t lines = 0;
    int32_t writings = 0;
    int32_t triangles = 0;
    // The CAD formats: the largest distance measured between a fitted B-spline surface and the
    // surface it stands for, in millimetres.
    double deviation = 0;
};

// Writes the scope's objects to `path` in `format`. The design is left as it was.
using Exporter = ExportReport (*)(const std::string &path, ExportFormat format,
                                  const ExportOptions &options);
inline Exporter exporter = nullptr;

} // namespace orvex
