#pragma once
// The one seam between the core and the outside world. The core asks its platform for the few
// things only a desktop can give (messages, beep, cursor, pointer, title, showing a picture,
// text, the font chooser, the clipboard, quitting); the platform delivers the window's events
// the other way, through an EventSink. Every text crossing this seam is code page 1254; file
// system paths are not text and cross it as the file system names them.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap.h"

namespace orvex {

enum class CursorShape : uint8_t { Arrow, Cross, Wait };

enum class MessageButtons : uint8_t { Ok, YesNo, YesNoCancel };

// The answers of a message box, numbered as the system has always numbered them.
enum MessageAnswer : int32_t { kAnswerOk = 1, kAnswerCancel = 2, kAnswerYes = 6, kAnswerNo = 7 };

// The words on a question's buttons, in the interface language (1254); an empty one is the
// desktop's own word for the answer.
struct AnswerLabels {
    std::string_view yes;
    std::string_view no;
    std::string_view cancel;
};

enum class FileChooserMode : uint8_t { Open, Save };

// A kind of file a chooser offers: its description (1254) and its name pattern, "*.orvx", or
// several separated by blanks, "*.step *.stp", of which the first gives a name its suffix.
struct FileType {
    std::string_view description;
    std::string_view pattern;
};

// Key codes of key-down and key-up events.
enum KeyCode : int32_t {
    kKeyBackspace = 8,
    kKeyTab = 9,
    kKeyEnter = 13,
    kKeyShift = 16,
    kKeyControl = 17,
    kKeyEscape = 27,
    kKeySpace = 32,
    kKeyHome = 36,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
    kKeyDelete = 46,
};

struct TextMetrics {
    int32_t height = 0;       // character height
    int32_t aveCharWidth = 0; // average character width
    int32_t maxCharWidth = 0; // maximum character width
    bool operator==(const TextMetrics &) const = default;
};

// A font as the font chooser describes it; `height` is the character height in pixels.
struct FontSpec {
    std::string face;
    int32_t height = 0;
    int32_t weight = 400;
    bool italic = false;
    bool operator==(const FontSpec &) const = default;
};

// Fonts are named by small numbers; 0 is the interface font, always there.
using FontId = int32_t;
inline constexpr FontId kInterfaceFont = 0;

enum class TextAlign : uint8_t { Left, Centre, Right };

// Text drawing: transparent background, one colour (0x00BBGGRR), lines broken at a carriage
// return, a carriage return with its line feed or a line feed alone, clipped to `clip` and to
// the bitmap. Lines start at `origin`; with TextAlign::Centre each line is centred horizontally
// between clip.left and clip.right, with TextAlign::Right each ends at clip.right, and
// `origin.x` is not used.
struct TextRequest {
    FontId font = kInterfaceFont;
    uint32_t colour = 0;
    PixelPoint origin;
    PixelRect clip;
    TextAlign align = TextAlign::Left;
};

// The printable part of a page of the printer the user chose, in the printer's own pixels.
struct PageSetup {
    int32_t width = 0;
    int32_t height = 0;
    int32_t dotsPerInch = 0;
    bool operator==(const PageSetup &) const = default;
};

// The pages of a print job, made one at a time as the printer takes them.
class PageSource {
  public:
    virtual ~PageSource() = default;
    // How many pages the job has on pages of this setup; 0 prints nothing.
    virtual int32_t PageCount(const PageSetup &page) = 0;
    // Page `index` (0 first), a bitmap of the setup's size laid over the printable part.
    virtual Bitmap Page(int32_t index) = 0;
};

class Platform {
  public:
    virtual ~Platform() = default;

    // A modal box owned by the main window; answers kAnswerOk, or kAnswerYes / kAnswerNo, or
    // with YesNoCancel also kAnswerCancel (which closing the box answers too).
    virtual MessageAnswer ShowMessage(std::string_view text, std::string_view caption,
                                      MessageButtons buttons, const AnswerLabels &labels = {}) = 0;
    virtual void Beep() = 0;
    virtual void SetCursorShape(CursorShape shape) = 0;

    // The pointer, in client pixels of the main window.
    virtual PixelPoint PointerPosition() = 0;
    virtual void SetPointerPosition(PixelPoint p) = 0;

    virtual void SetTitle(std::string_view title) = 0;
    // The desktop's work area and the window's client rectangle, in pixels.
    virtual PixelRect WorkArea() = 0;
    virtual PixelRect ClientRect() = 0;
    // The desktop colour of an active window border (0x00BBGGRR).
    virtual uint32_t BorderColour() = 0;

    // Copies the whole bitmap to the window at (0, 0); the window shows it until the next one.
    virtual void Present(const Bitmap &picture) = 0;

    virtual TextMetrics Metrics(FontId font) = 0;
    virtual void DrawText(Bitmap &target, const TextRequest &request, std::string_view text) = 0;
    // The width in pixels that DrawText gives one line (no line breaks in it) in the font, as
    // its centring counts it. A platform that cannot measure counts average widths.
    virtual int32_t TextWidth(FontId font, std::string_view line) {
        return Metrics(font).aveCharWidth * static_cast<int32_t>(line.size());
    }
    // Asks the user for a screen font. A confirmed choice is made into a font and named;
    // nothing when the user cancels.
    virtual std::optional<FontId> ChooseFont() = 0;
    virtual void ReleaseFont(FontId font) = 0;

    // One block of bytes under a private clipboard format, found again by the format's name.
    virtual bool PutClipboard(std::string_view format, std::span<const uint8_t> bytes) = 0;
    virtual std::optional<std::vector<uint8_t>> GetClipboard(std::string_view format) = 0;

    // Asks the user for a file to open or to save to, showing the files of `types` (the first
    // type's extension is added to a name typed without one) and starting from
    // `suggestedPath`. The title and descriptions are 1254 text; the paths are the file
    // system's own names (UTF-8 on this system), never 1254 text. Nothing when the user
    // cancels. Choosing an existing file to save to asks first whether to replace it.
    virtual std::optional<std::string> ChooseFile(FileChooserMode mode, std::string_view title,
                                                  std::span<const FileType> types,
                                                  std::string_view suggestedPath) = 0;

    // The user's directory for the program's state that outlives a run (crash recovery), as a
    // file system path, made if it is not there yet; empty when there is none to be had.
    virtual std::string StateDirectory() = 0;

    // Opens the desktop's print dialog for a job of this name, where the user chooses a printer
    // or a PDF file; when the user confirms, prints the source's pages there. False when the
    // user cancels, the job has no page or the printer fails.
    virtual bool Print(std::string_view jobName, PageSource &pages) = 0;

    // The interface font's face at `height` pixels, for text drawn at another resolution than
    // the screen's (printed pages); released with ReleaseFont.
    virtual FontId MakeFont(int32_t height) = 0;

    // Ends the program's event loop.
    virtual void Quit() = 0;
};

// The platform the core talks to; set once by the program, by a test or by a tool.
Platform &platform();
void SetPlatform(Platform *p);

// The window's events, delivered one at a time by the platform to the shell.
class EventSink {
  public:
    virtual ~EventSink() = default;
    virtual void OnCreate() = 0;
    virtual void OnPaint() = 0;
    virtual void OnSize(int32_t width, int32_t height) = 0;
    virtual void OnDestroy() = 0;
    virtual void OnKeyDown(int32_t key) = 0;
    virtual void OnKeyUp(int32_t key) = 0;
    virtual void OnChar(uint8_t character) = 0;
    virtual void OnPointerMove(int32_t x, int32_t y) = 0;
    virtual void OnLeftDown(int32_t x, int32_t y) = 0;
    virtual void OnLeftUp(int32_t x, int32_t y) = 0;
    // The user asks to close the window (close box, system menu, Alt+F4): true lets it close,
    // which then delivers destroy; false keeps it open.
    virtual bool OnCloseRequest() = 0;
    // The mouse wheel turned by whole notches at client pixel (x, y): positive away from the
    // user, negative toward. A sink that has no use for the wheel ignores it.
    virtual void OnWheel(int32_t /*x*/, int32_t /*y*/, int32_t /*steps*/) {}
};

} // namespace orvex
