// Orvex on the desktop: one window, maximised over the work area, whose every event goes to
// the shell's window procedure until the window is closed. `orvex [FILE]` opens the design FILE
// once the window shows.

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QTimer>

#include <optional>

#include "exchange/export.h"
#include "platform/qt/qt_platform.h"
#include "resources/resources.h"
#include "shell/draw.h"
#include "shell/files.h"
#include "shell/window.h"

namespace {

// The program icon, resource 1, in the digit format of the button icons.
QImage ProgramIcon() {
    const orvex::IconPixels pixels = orvex::ReadIcon(orvex::FindResource(1));
    QImage icon(pixels.width, pixels.height, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            if (const std::optional<uint32_t> c = pixels.At(x, y))
                icon.setPixel(x, y,
                              qRgb(static_cast<int>(orvex::RedOf(*c)),
                                   static_cast<int>(orvex::GreenOf(*c)),
                                   static_cast<int>(orvex::BlueOf(*c))));
        }
    }
    return icon;
}

// Qt's own start-up parameters. The program paints pixel for pixel, so the desktop's scaling
// stays out of it; and on Wayland, where no program may move the pointer, the X11 connection
// lets the arrow keys move it.
void PrepareWindowSystem() {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

// The interface is laid out in fixed pixels, for a font whose lines fit its 15-pixel rows; a
// larger desktop font keeps its family at the largest size that fits.
void FitInterfaceFont() {
    constexpr int kLargestPixelSize = 12;
    QFont font = QApplication::font();
    if (QFontInfo(font).pixelSize() > kLargestPixelSize) {
        font.setPixelSize(kLargestPixelSize);
        QApplication::setFont(font);
    }
}

} // namespace

int main(int argc, char **argv) {
    PrepareWindowSystem();
    QApplication app(argc, argv);
    FitInterfaceFont();

    orvex::WndProc wndProc;
    orvex::QtPlatform qt(wndProc);
    orvex::SetPlatform(&qt);
    orvex::InitExchange();
    qt.SetWindowIcon(ProgramIcon());
    orvex::WriteStartTitle();
    qt.SetTitle(orvex::StartTitle());
    qt.ShowMaximised();
    // The file named on the command line, as the file system names it.
    const QStringList args = QCoreApplication::arguments();
    const QByteArray file = args.size() > 1 ? QFile::encodeName(args.at(1)) : QByteArray();
    // The session begins once the window has shown, so that what it asks stands over it.
    QTimer::singleShot(0, &qt.Window(), [&file] {
        orvex::BeginSession(std::string_view(file.constData(), static_cast<size_t>(file.size())));
    });
    const int code = qt.Run();
    orvex::SetPlatform(nullptr);
    return code;
}
