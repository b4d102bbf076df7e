/*
 * Plays the part of a desktop without a screen or a user. Answers to questions, font choosers and
 * file dialogs are taken from queues filled beforehand, and an empty queue gives a default answer
 * or a cancel. What the program does is kept in members such as the event list, the dialog list
 * and the counters, where it can be looked up afterwards. Fonts are kept by id and turned into a
 * style at each use, and text goes through the built-in glyph font.
 */
#include "platform/headless/headless.h"

#include <filesystem>
#include <fstream>

#include "platform/bmp.h"

namespace orvex {

// A message with only an OK button takes nothing from the queue, so queued answers meet only real
// questions.
MessageAnswer HeadlessPlatform::ShowMessage(std::string_view text, std::string_view caption,
                                            MessageButtons buttons, const AnswerLabels &labels) {
    MessageAnswer answer = kAnswerOk;
    if (buttons == MessageButtons::YesNo) {
        answer = kHeadlessDefaultAnswer;
        if (!answers.empty()) {
            // A queued answer that the buttons do not offer is mapped to one they do: here
            // anything but yes counts as no.
            answer = answers.front() == kAnswerYes ? kAnswerYes : kAnswerNo;
            answers.pop_front();
        }
    } else if (buttons == MessageButtons::YesNoCancel) {
        answer = kHeadlessDefaultCancelAnswer;
        if (!answers.empty()) {
            // OK is not among these three buttons, so it becomes cancel; other answers pass
            // unchanged.
            answer = answers.front() == kAnswerOk ? kAnswerCancel : answers.front();
            answers.pop_front();
        }
    }
    events.push_back({HeadlessEvent::Kind::Message, std::string(text), std::string(caption),
                      buttons, answer, std::string(labels.yes), std::string(labels.no),
                      std::string(labels.cancel)});
    return answer;
}

// Records a default-made event, which BeepCount finds only as long as Beep is the default kind of
// HeadlessEvent.
void HeadlessPlatform::Beep() { events.push_back({}); }

std::vector<HeadlessEvent> HeadlessPlatform::Messages() const {
    std::vector<HeadlessEvent> out;
    for (const HeadlessEvent &e : events)
        if (e.kind == HeadlessEvent::Kind::Message)
            out.push_back(e);
    return out;
}

int32_t HeadlessPlatform::BeepCount() const {
    int32_t n = 0;
    for (const HeadlessEvent &e : events)
        n += e.kind == HeadlessEvent::Kind::Beep ? 1 : 0;
    return n;
}

void HeadlessPlatform::SetCursorShape(CursorShape shape) { cursor = shape; }

PixelPoint HeadlessPlatform::PointerPosition() { return pointer; }

// Counts each call, even one that leaves the pointer where it was.
void HeadlessPlatform::SetPointerPosition(PixelPoint p) {
    pointer = p;
    ++pointerSets;
}

void HeadlessPlatform::SetTitle(std::string_view text) { title = std::string(text); }

PixelRect HeadlessPlatform::WorkArea() { return workArea; }

PixelRect HeadlessPlatform::ClientRect() { return clientRect; }

uint32_t HeadlessPlatform::BorderColour() { return kHeadlessBorderColour; }

void HeadlessPlatform::Present(const Bitmap &picture) {
    lastPicture = picture;
    ++presentCount;
}

// An unknown or released id is no error: it gives the default style, 13 pixels high.
FontStyle HeadlessPlatform::StyleOfFont(FontId font) const {
    const auto it = fonts.find(font);
    return it == fonts.end() ? FontStyle{} : StyleOf(it->second);
}

TextMetrics HeadlessPlatform::Metrics(FontId font) { return MetricsOf(StyleOfFont(font)); }

void HeadlessPlatform::DrawText(Bitmap &target, const TextRequest &request, std::string_view text) {
    DrawGlyphText(target, StyleOfFont(request.font), request, text);
}

int32_t HeadlessPlatform::TextWidth(FontId font, std::string_view line) {
    return LineWidth(StyleOfFont(font), line);
}

// An empty queue and a queued empty choice both mean cancel, but only the second uses up an entry.
std::optional<FontId> HeadlessPlatform::ChooseFont() {
    ++fontChooserCalls;
    if (fontAnswers.empty())
        return std::nullopt;
    const std::optional<FontSpec> choice = fontAnswers.front();
    fontAnswers.pop_front();
    if (!choice)
        return std::nullopt;
    // The counter is shared with MakeFont and never goes back, so a released id is not handed out
    // again.
    const FontId id = nextFont_++;
    fonts.emplace(id, *choice);
    return id;
}

void HeadlessPlatform::ReleaseFont(FontId font) { fonts.erase(font); }

// Replaces the bytes of this format only; other formats stay.
bool HeadlessPlatform::PutClipboard(std::string_view format, std::span<const uint8_t> bytes) {
    clipboard.insert_or_assign(std::string(format),
                               std::vector<uint8_t>(bytes.begin(), bytes.end()));
    return true;
}

std::optional<std::vector<uint8_t>> HeadlessPlatform::GetClipboard(std::string_view format) {
    const auto it = clipboard.find(format);
    if (it == clipboard.end())
        return std::nullopt;
    return it->second;
}

// ChooseFile and Print share this queue, so answers must be queued in the order of the calls.
std::optional<std::string> HeadlessPlatform::TakeFileAnswer() {
    if (fileAnswers.empty())
        return std::nullopt;
    // Moved out first, because pop_front destroys the element.
    std::optional<std::string> answer = std::move(fileAnswers.front());
    fileAnswers.pop_front();
    return answer;
}

std::optional<std::string> HeadlessPlatform::ChooseFile(FileChooserMode mode,
                                                        std::string_view caption,
                                                        std::span<const FileType>,
                                                        std::string_view suggestedPath) {
    // Taken before the dialog is recorded, so that the record holds the answer too.
    std::optional<std::string> answer = TakeFileAnswer();
    fileDialogs.push_back({mode == FileChooserMode::Open ? "open" : "save", std::string(caption),
                           std::string(suggestedPath), answer});
    return answer;
}

std::string HeadlessPlatform::StateDirectory() {
    if (stateDirectory.empty())
        return {};
    std::error_code ec;
    // The error is not examined here; the directory check below decides, and an empty string
    // reports failure.
    std::filesystem::create_directories(stateDirectory, ec);
    return std::filesystem::is_directory(stateDirectory, ec) ? stateDirectory : std::string();
}

// Writes each page as a BMP file. With the answer "out" and three pages the files are "out",
// "out-2" and "out-3".
bool HeadlessPlatform::Print(std::string_view jobName, PageSource &pages) {
    std::optional<std::string> answer = TakeFileAnswer();
    fileDialogs.push_back({"print", std::string(jobName), {}, answer});
    // Reset before the cancel check, so a cancelled job shows 0 pages.
    printedPages = 0;
    if (!answer)
        return false;
    const int32_t count = pages.PageCount(pageSetup);
    for (int32_t i = 0; i < count; ++i) {
        const std::vector<uint8_t> bytes = EncodeBmp(pages.Page(i));
        const std::string path = i == 0 ? *answer : *answer + "-" + std::to_string(i + 1);
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char *>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // Also catches a file that could not be opened. Pages already written stay on disk and
        // stay counted.
        if (!file.flush())
            return false;
        ++printedPages;
    }
    // A job without pages counts as failed.
    return count > 0;
}

// The height is stored as given; StyleOf clamps it at use.
FontId HeadlessPlatform::MakeFont(int32_t height) {
    const FontId id = nextFont_++;
    fonts.emplace(id, FontSpec{"Headless", height});
    return id;
}

void HeadlessPlatform::Quit() { quitRequested = true; }

} // namespace orvex
