#pragma once
// Save as to another tool's format: the types the file chooser offers beside the design type
// while the export is there (exchange/exporter.h), and the export of a chosen file.

#include <span>
#include <string>

#include "platform/platform.h"

namespace orvex {

// STEP, IGES, STL, OBJ and glTF; none while no export is registered.
std::span<const FileType> ExportFileTypes();

// Whether a file chosen to save to names an export format (and the export is there).
bool ExportsTo(const std::string &path);

// Exports the selection, or every object when nothing is selected, to `path`; the design keeps
// its own file, its title and its unsaved changes. The wait cursor shows while it works (until
// the pointer next moves), and after a second the information field counts the objects done. A
// refusal is a message. True when the file was written.
bool ExportDesignTo(const std::string &path);

} // namespace orvex
