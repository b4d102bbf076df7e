#pragma once
// The in-memory platform that tests, tools and benchmarks run on. Everything it does is
// deterministic: its text is the built-in bitmap font, its messages and beeps are written to
// a log instead of shown, the answers to questions and to the font chooser come from queues a
// test or a script fills, and the last picture put in the "window" is kept to be looked at.
//
// Its state is public so that a test can set up a situation and read back what happened.

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/font.h"
#include "platform/platform.h"

namespace orvex {

// The interface font: the built-in font at its own size. These never change.
inline constexpr int32_t kHeadlessFontHeight = 13;
inline constexpr int32_t kHeadlessFontAveWidth = 5;
inline constexpr int32_t kHeadlessFontMaxWidth = 10;
inline constexpr TextMetrics kHeadlessInterfaceMetrics = {
    kHeadlessFontHeight, kHeadlessFontAveWidth, kHeadlessFontMaxWidth};
static_assert(kHeadlessFontHeight == kGlyphCellHeight);
static_assert(kHeadlessFontAveWidth == kGlyphXWidth + kGlyphSpacing);
static_assert(kHeadlessFontMaxWidth == kGlyphMaxWidth + kGlyphSpacing);

// What a fresh headless platform answers before a test sets anything.
inline constexpr PixelRect kHeadlessDefaultWorkArea = {0, 0, 1600, 932};
inline constexpr PixelRect kHeadlessDefaultClient = {0, 0, 1600, 900};
// The border colour of the classic desktop, (212, 208, 200).
inline constexpr uint32_t kHeadlessBorderColour = Rgb(212, 208, 200);
// The answer to a Yes/No question when the queue is empty; a Yes/No/Cancel question is
// cancelled then, which leaves everything as it was.
inline constexpr MessageAnswer kHeadlessDefaultAnswer = kAnswerNo;
inline constexpr MessageAnswer kHeadlessDefaultCancelAnswer = kAnswerCancel;
// The page of the printer a print dialog chooses: A4 at 150 dots per inch, all of it printable.
inline constexpr PageSetup kHeadlessDefaultPage = {1240, 1754, 150};

// One opening of a file chooser (or of another dialog that takes a queued file answer): what
// kind it was ("open", "save", ...), its title and suggested path as given, and the answer it
// returned (nothing: cancelled).
struct HeadlessFileDialog {
    std::string kind;
    std::string title;
    std::string suggested;
    std::optional<std::string> answer;
    bool operator==(const HeadlessFileDialog &) const = default;
};

// One entry of the log of what the user would have seen or heard, in order.
struct HeadlessEvent {
    enum class Kind : uint8_t { Message, Beep };
    Kind kind = Kind::Beep;
    // For a message: its text and caption (1254 bytes as given), its buttons, their words and
    // the answer the box returned.
    std::string text;
    std::string caption;
    MessageButtons buttons = MessageButtons::Ok;
    MessageAnswer answer = kAnswerOk;
    std::string yes, no, cancel;
    bool operator==(const HeadlessEvent &) const = default;
};

class HeadlessPlatform : public Platform {
  public:
    // ---- the platform's operations ------------------------------------------------------------
    MessageAnswer ShowMessage(std::string_view text, std::string_view caption,
                              MessageButtons buttons, const AnswerLabels &labels = {}) override;
    void Beep() override;
    void SetCursorShape(CursorShape shape) override;
    PixelPoint PointerPosition() override;
    void SetPointerPosition(PixelPoint p) override;
    void SetTitle(std::string_view title) override;
    PixelRect WorkArea() override;
    PixelRect ClientRect() override;
    uint32_t BorderColour() override;
    void Present(const Bitmap &picture) override;
    // Per font: the interface font's metrics are kHeadlessInterfaceMetrics; a chosen font's
    // follow from its height (see StyleOf); a font not (or no longer) made answers as the
    // interface font and draws with it.
    TextMetrics Metrics(FontId font) override;
    void DrawText(Bitmap &target, const TextRequest &request, std::string_view text) override;
    // The line's width in the built-in font of `font`, as DrawText centres it (LineWidth).
    int32_t TextWidth(FontId font, std::string_view line) override;
    // Takes the next answer from `fontAnswers`: a FontSpec confirms and makes a new font
    // (numbered 1, 2, 3, ..., never reused); nullopt or an empty queue cancels.
    std::optional<FontId> ChooseFont() override;
    // Releasing the interface font or a font not made does nothing.
    void ReleaseFont(FontId font) override;
    // One block per format name; a put replaces the block of its name only.
    bool PutClipboard(std::string_view format, std::span<const uint8_t> bytes) override;
    std::optional<std::vector<uint8_t>> GetClipboard(std::string_view format) override;
    // Takes the next file answer (TakeFileAnswer) and logs the chooser in `fileDialogs`.
    std::optional<std::string> ChooseFile(FileChooserMode mode, std::string_view caption,
                                          std::span<const FileType> types,
                                          std::string_view suggestedPath) override;
    // `stateDirectory`, made if it is not there; empty while a test has set none, so that
    // nothing is written outside the test's own directories.
    std::string StateDirectory() override;
    // The print dialog takes the next file answer and is logged in `fileDialogs` as "print"
    // with the job's name as its title. A path prints on pages of `pageSetup`, written as BMP
    // files: the first page to the path, the next ones to PATH-2, PATH-3, ...; nothing cancels.
    bool Print(std::string_view jobName, PageSource &pages) override;
    // A font of the built-in glyphs at the height, as a chosen one would be.
    FontId MakeFont(int32_t height) override;
    void Quit() override;

    // ---- what a test sets -------------------------------------------------------------------
    // Answers of questions, taken from the front. A Yes/No box answers kHeadlessDefaultAnswer
    // when the queue is empty and counts a queued answer other than kAnswerYes as kAnswerNo; a
    // Yes/No/Cancel box answers kHeadlessDefaultCancelAnswer when it is empty and counts a
    // queued kAnswerOk as kAnswerCancel. OK boxes take nothing.
    void QueueAnswer(MessageAnswer answer) { answers.push_back(answer); }
    void QueueFont(const FontSpec &font) { fontAnswers.emplace_back(font); }
    void QueueFontCancel() { fontAnswers.emplace_back(std::nullopt); }
    // Answers of the next dialogs that ask for a file: a path, or nothing to cancel.
    void QueueFile(std::string path) { fileAnswers.emplace_back(std::move(path)); }
    void QueueFileCancel() { fileAnswers.emplace_back(std::nullopt); }
    // The next file answer, taken from the front; nothing (cancel) when the queue is empty.
    std::optional<std::string> TakeFileAnswer();

    std::deque<MessageAnswer> answers;
    std::deque<std::optional<FontSpec>> fontAnswers;
    std::deque<std::optional<std::string>> fileAnswers;
    std::string stateDirectory;
    PageSetup pageSetup = kHeadlessDefaultPage;
    PixelRect workArea = kHeadlessDefaultWorkArea;
    PixelRect clientRect = kHeadlessDefaultClient;
    PixelPoint pointer;

    // ---- what a test reads back -------------------------------------------------------------
    std::vector<HeadlessEvent> events; // every message box and beep, in order
    std::vector<HeadlessEvent> Messages() const;
    int32_t BeepCount() const;
    void ClearLog() { events.clear(); }

    CursorShape cursor = CursorShape::Arrow;
    std::string title;
    int32_t pointerSets = 0;                     // calls of SetPointerPosition
    int32_t fontChooserCalls = 0;                // times the font chooser was opened
    std::vector<HeadlessFileDialog> fileDialogs; // every file chooser opened, in order
    int32_t printedPages = 0;                    // pages written by the last print
    std::map<FontId, FontSpec> fonts;            // the chosen fonts made and not yet released
    std::map<std::string, std::vector<uint8_t>, std::less<>> clipboard;
    Bitmap lastPicture; // a copy of the last picture presented
    int32_t presentCount = 0;
    bool quitRequested = false;

    // The drawing style of a font as DrawText uses it.
    FontStyle StyleOfFont(FontId font) const;

  private:
    FontId nextFont_ = 1;
};

} // namespace orvex
