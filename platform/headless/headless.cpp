#include "platform/headless/headless.h"

namespace orvex {

MessageAnswer HeadlessPlatform::ShowMessage(std::string_view text, std::string_view caption,
                                            MessageButtons buttons) {
    MessageAnswer answer = kAnswerOk;
    if (buttons == MessageButtons::YesNo) {
        answer = kHeadlessDefaultAnswer;
        if (!answers.empty()) {
            answer = answers.front() == kAnswerYes ? kAnswerYes : kAnswerNo;
            answers.pop_front();
        }
    }
    events.push_back(
        {HeadlessEvent::Kind::Message, std::string(text), std::string(caption), buttons, answer});
    return answer;
}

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

std::optional<FontId> HeadlessPlatform::ChooseFont() {
    ++fontChooserCalls;
    if (fontAnswers.empty())
        return std::nullopt;
    const std::optional<FontSpec> choice = fontAnswers.front();
    fontAnswers.pop_front();
    if (!choice)
        return std::nullopt;
    const FontId id = nextFont_++;
    fonts.emplace(id, *choice);
    return id;
}

void HeadlessPlatform::ReleaseFont(FontId font) { fonts.erase(font); }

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

void HeadlessPlatform::Quit() { quitRequested = true; }

} // namespace orvex
