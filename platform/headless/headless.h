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
// The answer to a Yes/No question when the queue is empty.
inline constexpr MessageAnswer kHeadlessDefaultAnswer = kAnswerNo;

// One entry of the log of what the user would have seen or heard, in order.
struct HeadlessEvent {
    enum class Kind : uint8_t { Message, Beep };
    Kind kind = Kind::Beep;
    // For a message: its text and caption (1254 bytes as given), its buttons and the answer
    // the box returned.
    std::string text;
    std::string caption;
    MessageButtons buttons = MessageButtons::Ok;
    MessageAnswer answer = kAnswerOk;
    bool operator==(const HeadlessEvent &) const = default;
};

class HeadlessPlatform : public Platform {
  public:
    // ---- the platform's operations ------------------------------------------------------------
    MessageAnswer ShowMessage(std::string_view text, std::string_view caption,
                              MessageButtons buttons) override;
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
    void Quit() override;

    // ---- what a test sets -------------------------------------------------------------------
    // Answers of Yes/No boxes, taken from the front; kHeadlessDefaultAnswer when empty. A
    // queued answer other than kAnswerYes counts as kAnswerNo. OK boxes take nothing.
    void QueueAnswer(MessageAnswer answer) { answers.push_back(answer); }
    void QueueFont(const FontSpec &font) { fontAnswers.emplace_back(font); }
    void QueueFontCancel() { fontAnswers.emplace_back(std::nullopt); }

    std::deque<MessageAnswer> answers;
    std::deque<std::optional<FontSpec>> fontAnswers;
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
    int32_t pointerSets = 0;          // calls of SetPointerPosition
    int32_t fontChooserCalls = 0;     // times the font chooser was opened
    std::map<FontId, FontSpec> fonts; // the chosen fonts made and not yet released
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
