#pragma once
// The desktop platform on Qt 6 Widgets: one main window whose events go to the shell, Qt's
// message boxes and font dialog, the clipboard, the cursor and text drawn with Qt's fonts.
// A QApplication must exist before it is made and outlive it.

#include <QFont>
#include <QImage>

#include <map>
#include <memory>

#include "platform/platform.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/window.h"

namespace orvex {

class QtPlatform final : public Platform {
  public:
    explicit QtPlatform(EventSink &sink);
    ~QtPlatform() override;
    QtPlatform(const QtPlatform &) = delete;
    QtPlatform &operator=(const QtPlatform &) = delete;

    void SetWindowIcon(const QImage &icon);
    // Places the window over the work area and shows it maximised; this delivers create, size
    // and the first paint.
    void ShowMaximised();
    // Runs the event loop until Quit; answers the loop's exit code.
    int Run();
    MainWindow &Window() { return *window_; }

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
    TextMetrics Metrics(FontId font) override;
    void DrawText(Bitmap &target, const TextRequest &request, std::string_view text) override;
    int32_t TextWidth(FontId font, std::string_view line) override;
    std::optional<FontId> ChooseFont() override;
    void ReleaseFont(FontId font) override;
    bool PutClipboard(std::string_view format, std::span<const uint8_t> bytes) override;
    std::optional<std::vector<uint8_t>> GetClipboard(std::string_view format) override;
    std::optional<std::string> ChooseFile(FileChooserMode mode, std::string_view title,
                                          std::span<const FileType> types,
                                          std::string_view suggestedPath) override;
    // $XDG_STATE_HOME/orvex, or ~/.local/state/orvex where that is not set.
    std::string StateDirectory() override;
    bool Print(std::string_view jobName, PageSource &pages) override;
    FontId MakeFont(int32_t height) override;
    void Quit() override;

  private:
    // The font a number names; the interface font for 0 and for a number no longer in use.
    const QFont &FontOf(FontId font) const;
    // Whether a number names the interface font: 0, or a number naming no chosen font.
    bool IsInterfaceFont(FontId font) const;

    std::unique_ptr<MainWindow> window_;
    QFont interfaceFont_;
    InterfaceFontMeasure interfaceMeasure_;
    std::map<FontId, QFont> fonts_;
    FontId nextFont_ = kInterfaceFont + 1;
};

// The MIME type under which a private clipboard format's bytes travel between programs.
QString ClipboardMimeType(std::string_view format);

// The name filters of a file chooser for `types`: "Orvex designs (*.orvx)".
QStringList FileNameFilters(std::span<const FileType> types);

} // namespace orvex
