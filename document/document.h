#pragma once
// The design as a document: the file it belongs to, the window title that names it, and making
// a new design, opening one and saving one. A file that cannot be opened or written is named in
// a message in the interface language, and the design in the arena stays exactly as it was.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvex {

extern int32_t hf;             // 1 while the design has a file, 0 while it has none
extern std::string designPath; // that file, as the file system names it

// The name of the design's file as the interface shows it; empty while it has none.
std::string DesignName();

// The window title: the file's name followed by " - Orvex", or "Unsaved - Orvex" ("Adsız -
// Orvex" in Turkish) while the design has no file.
std::string DesignTitle();
void ShowDesignTitle();

// `path` with the design suffix added when it does not end with it.
std::string WithDesignSuffix(std::string path);

// An empty design without a file, as at start-up: nothing to undo, nothing changed, nothing
// selected, the start-up view.
void NewDesign();

// Reads and checks a design file, leaving the design in the arena alone: its design (header and
// records), or nothing after a message saying why the file cannot be opened.
std::optional<std::vector<uint8_t>> ReadDesignFile(const std::string &path);
// The same for a file's bytes already read; `path` names the file in the message.
std::optional<std::vector<uint8_t>> OpenableDesign(std::span<const uint8_t> file,
                                                   const std::string &path);

// Makes a checked design the design in the arena, with its saved view shown (where it has one)
// and nothing to undo; its file is `path` (empty: none). A design with a password comes locked
// (DesignLocked) until the password is given. The caller sets `changed`.
void InstallDesign(std::span<const uint8_t> image, const std::string &path);

// Writes the design to `path` and makes it the design's file, nothing changed since; false
// after a message when it could not be written, any file there then left as it was.
bool WriteDesignFile(const std::string &path);

} // namespace orvex
