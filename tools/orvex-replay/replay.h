#pragma once
// The replay harness: the shell in a window of the headless platform, driven by an event
// script, so that any behaviour can be reproduced, tested and looked at without a display.
// The orvex-replay tool is its command line; the whole-program tests drive it directly.
//
// A script has one command a line; blank lines and lines starting with '#' are ignored:
//   move X Y | down X Y | up X Y | click X Y | drag X1 Y1 X2 Y2 STEPS | press N
//                                 (press N clicks the centre of element N; an element that can
//                                  take no press now is an error)
//   topic K                       (clicks the title of help page K, 1 ... 16, on the help's
//                                  topic list; an error while the list is not shown)
//   wheel X Y STEPS               (the pointer moves to X Y, then the wheel turns STEPS notches:
//                                  positive away from the user, negative toward)
//   key K | keydown K | keyup K   (K: Left Right Up Down Enter Backspace Home; Enter and
//                                  Backspace also type their characters as they go down)
//   type TEXT | char N | answer yes|no|cancel | font FAMILY PIXELS | font cancel
//   file PATH | file cancel       (the answer of the next dialog that asks for a file: the file
//                                  chooser, or the print dialog; none queued: cancel)
//   close                         (the close box: the shell may keep the window open)
//   resize W H | paint | shot FILE | dump FILE | state | rect N
//   clip-in FILE | clip-out FILE  (the file's bytes become what the clipboard holds under the
//                                  system's private format; what it holds there is written to
//                                  the file, an empty file when it holds nothing)
// What the user would see or hear is written as it happens: message boxes, beeps, title
// changes, the opening of the font chooser ("font-dialog"), of a file chooser ("file-dialog
// open" or "file-dialog save") and of the print dialog ("file-dialog print", whose file answer
// names the BMP files of the pages: the first PATH, the next PATH-2, PATH-3, ...), and the end of
// the program ("quit").

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap.h"
#include "platform/bmp.h"
#include "platform/headless/headless.h"
#include "shell/window.h"

namespace orvex::replay {

inline constexpr int32_t kDefaultWidth = 1600;
inline constexpr int32_t kDefaultHeight = 1000;
// The largest client side a script may ask for: both layers and their rasters are made at
// the first size, and beyond this they would not fit in a test machine's memory.
inline constexpr int32_t kLargestSide = 4096;
// A position travels in 16 bits of a button message.
inline constexpr int32_t kLeastCoordinate = -32768;
inline constexpr int32_t kLargestCoordinate = 32767;
inline constexpr int32_t kMostDragSteps = 10000;
inline constexpr int32_t kMostWheelSteps = 1000;

// The face a confirmed font choice names when the script queued none: the headless font.
inline constexpr std::string_view kHeadlessFace = "Headless";

// Exit statuses.
inline constexpr int kRanToEnd = 0;
inline constexpr int kCannotRun = 1;  // a file could not be read or written
inline constexpr int kCannotRead = 2; // a script line or the command line was not understood,
                                      // or presses an element that can take no press

enum class Op : uint8_t {
    Move,
    Down,
    Up,
    Click,
    Drag,
    Wheel,
    Press,
    Topic,
    KeyDown,
    KeyUp,
    Key,
    Type,
    Char,
    Answer,
    Font,
    FontCancel,
    File,
    FileCancel,
    Close,
    Resize,
    Paint,
    Shot,
    Dump,
    State,
    Rect,
    ClipIn,
    ClipOut,
};

// One script line, read: its numbers in order, and its text (typed 1254 bytes, a file name
// or a font face).
struct Command {
    Op op = Op::Paint;
    int32_t line = 0;
    std::array<int32_t, 5> n{};
    std::string text;
};

struct Script {
    std::vector<Command> commands;
    // The first line that could not be read: its number (0: none), text and why.
    int32_t badLine = 0;
    std::string badText;
    std::string reason;
};

// Reads a whole script before anything of it runs.
Script ReadScript(std::string_view text);

// The headless platform of a replay: questions answer Yes and the font chooser confirms the
// headless font unless the script queued otherwise, a file chooser is cancelled unless the
// script queued a file, and everything the user would see or hear is written to `out` as it
// happens.
class ReplayPlatform final : public HeadlessPlatform {
  public:
    explicit ReplayPlatform(std::ostream &out) : out_(out) {}
    MessageAnswer ShowMessage(std::string_view text, std::string_view caption,
                              MessageButtons buttons, const AnswerLabels &labels = {}) override;
    void Beep() override;
    void SetTitle(std::string_view text) override;
    std::optional<FontId> ChooseFont() override;
    std::optional<std::string> ChooseFile(FileChooserMode mode, std::string_view caption,
                                          std::span<const FileType> types,
                                          std::string_view suggestedPath) override;
    bool Print(std::string_view jobName, PageSource &pages) override;
    void Quit() override;

  private:
    std::ostream &out_;
};

// A window driven by script commands. It is created, sized and painted once as the desktop
// does at start-up; there is one at a time, since the shell's state is global. A session that
// ends without the window closed ends as a killed program does: its recovery files stay for
// the next session with the same state directory to find.
class Session {
  public:
    // `stateDirectory` is where the shell keeps its recovery files; empty: nowhere.
    Session(int32_t width, int32_t height, std::ostream &out, std::string stateDirectory = {});
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // Why a command could not run: the exit status it ends a script with, and the reason.
    struct Failure {
        int status = kRanToEnd;
        std::string reason;
    };
    // Runs one command; false, with the reason in `failure`, when a file could not be read or
    // written (kCannotRun) or the command presses an element that can take no press now
    // (kCannotRead).
    bool Run(const Command &command, Failure &failure);
    // Runs a whole script: kRanToEnd, or the status of the first failure, whose reason goes to
    // `err` naming `name` and the line.
    int Play(std::string_view script, std::string_view name, std::ostream &err);

    ReplayPlatform &host() { return host_; }

  private:
    void Deliver(const Command &command);
    // After an event in which the shell moved the pointer, the desktop reports the move.
    void FollowPointer(int32_t setsBefore);
    void Move(int32_t x, int32_t y);
    void WriteState();
    void WriteRect(int32_t element);

    // The session begins as the program's does once its window shows, at the first command
    // that is not an answer queued for what the beginning may ask.
    void Begin();

    std::ostream &out_;
    ReplayPlatform host_;
    WndProc window_;
    bool begun_ = false;
    // Once the window is destroyed no event reaches it any more, as on the desktop.
    bool destroyed_ = false;
};

// What the window shows now: the last picture copied to it over the window's background, at
// the client size, with the open dialog drawn on top.
Bitmap WindowShot(const HeadlessPlatform &host);

using orvex::EncodeBmp;

// The tool: `[--size WIDTHxHEIGHT] [--state-dir DIR] SCRIPT`. With --state-dir the run keeps
// its crash recovery files in DIR (and finds those of an earlier run there); without, none.
int ReplayMain(std::span<const std::string_view> args, std::ostream &out, std::ostream &err);

} // namespace orvex::replay
