#pragma once
// The exchange library's entry: export of the design in the arena to a file of another tool's
// format (exchange/exporter.h says what each format holds).

#include <string>

#include "exchange/exporter.h"

namespace orvex {

// Writes the scope's objects to `path`. Refused, with the report's message, when the scope holds
// nothing the format can carry or the file cannot be written; the design is left as it was but
// for the arc lengths its lines measure, as drawing them would.
ExportReport ExportDesign(const std::string &path, ExportFormat format,
                          const ExportOptions &options);

// Makes ExportDesign the shell's `exporter`.
void InitExchange();

} // namespace orvex
