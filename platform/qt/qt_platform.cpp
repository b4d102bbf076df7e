/*
 * Carries out the core's requests to the desktop with Qt: dialogs are opened over the one main
 * window, and pictures, titles and cursor shapes are handed to it. A QApplication must exist
 * before the platform is built, because the constructor reads its font and creates a widget; Run
 * then blocks until Quit ends the event loop. Font ids are keys of one shared table, and an id not
 * in it stands for the interface font in measuring and drawing alike. Displayed text is converted
 * from the core's code page, while file paths pass as UTF-8 or the file system's own bytes.
 */
#include "platform/qt/qt_platform.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontMetrics>
#include <QIcon>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>

#include "platform/qt/qt_text.h"

namespace orvex {

// interfaceMeasure_ is computed from interfaceFont_, and members are initialised in the order the
// class declares them, so interfaceFont_ has to be declared first.
QtPlatform::QtPlatform(EventSink &sink)
    : window_(std::make_unique<MainWindow>(sink)), interfaceFont_(CrispFont(QApplication::font())),
      interfaceMeasure_(MeasureInterfaceFont(interfaceFont_)) {}

// Defined here because deleting the window through its unique_ptr needs MainWindow as a complete
// type.
QtPlatform::~QtPlatform() = default;

void QtPlatform::SetWindowIcon(const QImage &icon) {
    window_->setWindowIcon(QIcon(QPixmap::fromImage(icon)));
}

// The geometry set before maximising is the size the window goes back to when the user restores
// it.
void QtPlatform::ShowMaximised() {
    const PixelRect area = WorkArea();
    window_->setGeometry(area.left, area.top, area.right - area.left, area.bottom - area.top);
    window_->showMaximized();
}

// Blocks until the event loop ends; after Quit the result is 0.
int QtPlatform::Run() { return QApplication::exec(); }

namespace {

// Message texts break their lines at CR LF or at a lone CR or LF; Qt's labels at LF.
QString MessageText(std::string_view text) {
    QString out = ToQString(UpToZero(text));
    // The pair has to go first: were lone carriage returns replaced before it, "a\r\nb" would
    // become "a\n\nb" and show an empty line.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QChar(u'\r'), QChar(u'\n'));
    return out;
}

} // namespace

MessageAnswer QtPlatform::ShowMessage(std::string_view text, std::string_view caption,
                                      MessageButtons buttons, const AnswerLabels &labels) {
    QMessageBox box(window_.get());
    box.setWindowTitle(ToQString(UpToZero(caption)));
    // Left to detect the format itself, Qt could take a text that looks like markup for rich text
    // and not show it as written.
    box.setTextFormat(Qt::PlainText);
    box.setText(MessageText(text));
    if (buttons == MessageButtons::Ok) {
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        // There is only one answer, so closing the box counts as OK too.
        return kAnswerOk;
    }
    const bool cancellable = buttons == MessageButtons::YesNoCancel;
    box.setStandardButtons(cancellable ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                                       : QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    // An empty label leaves Qt's own word on the button. box.button() gives null for a button the
    // box does not have, so Cancel may be labelled only when the box is cancellable.
    const auto Label = [&box](QMessageBox::StandardButton button, std::string_view label) {
        if (!UpToZero(label).empty())
            box.button(button)->setText(ToQString(UpToZero(label)));
    };
    Label(QMessageBox::Yes, labels.yes);
    Label(QMessageBox::No, labels.no);
    if (cancellable)
        Label(QMessageBox::Cancel, labels.cancel);
    box.exec();
    // A clicked button that is neither Yes nor No, null included, falls through to Cancel or No,
    // so a question is not confirmed by accident.
    const QAbstractButton *clicked = box.clickedButton();
    if (clicked == box.button(QMessageBox::Yes))
        return kAnswerYes;
    // Escape and the close box answer Cancel where there is one, else No.
    if (cancellable && clicked != box.button(QMessageBox::No))
        return kAnswerCancel;
    return kAnswerNo;
}

void QtPlatform::Beep() { QApplication::beep(); }

void QtPlatform::SetCursorShape(CursorShape shape) {
    switch (shape) {
    case CursorShape::Arrow:
        window_->setCursor(Qt::ArrowCursor);
        break;
    case CursorShape::Cross:
        window_->setCursor(Qt::CrossCursor);
        break;
    case CursorShape::Wait:
        window_->setCursor(Qt::WaitCursor);
        break;
    }
}

// The result is relative to the client area's top left corner, so it is negative when the pointer
// is left of or above it.
PixelPoint QtPlatform::PointerPosition() {
    const QPoint p = window_->mapFromGlobal(QCursor::pos(window_->screen()));
    return {p.x(), p.y()};
}

void QtPlatform::SetPointerPosition(PixelPoint p) {
    // The desktop then reports the move as a pointer move of its own.
    QCursor::setPos(window_->screen(), window_->mapToGlobal(QPoint(p.x, p.y)));
}

void QtPlatform::SetTitle(std::string_view title) {
    window_->setWindowTitle(ToQString(UpToZero(title)));
}

PixelRect QtPlatform::WorkArea() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return {};
    const QRect r = screen->availableGeometry();
    // Right and bottom lie one past the last pixel, so they are added up here: for x 0 and width
    // 1600 the right edge is 1600, where QRect::right() would give 1599.
    return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

PixelRect QtPlatform::ClientRect() { return {0, 0, window_->width(), window_->height()}; }

uint32_t QtPlatform::BorderColour() {
    const QColor c = ActiveBorderColour();
    return Rgb(static_cast<uint32_t>(c.red()), static_cast<uint32_t>(c.green()),
               static_cast<uint32_t>(c.blue()));
}

void QtPlatform::Present(const Bitmap &picture) { window_->ShowPicture(picture); }

// Falls back to the interface font for id 0 and for fonts already released. The reference may
// point into fonts_, so it must not be used after ReleaseFont for that id.
const QFont &QtPlatform::FontOf(FontId font) const {
    const auto it = fonts_.find(font);
    return it == fonts_.end() ? interfaceFont_ : it->second;
}

// Makes the same test as FontOf, so a font and the measures chosen for it belong together.
bool QtPlatform::IsInterfaceFont(FontId font) const { return !fonts_.contains(font); }

// The interface font answers from the measurement taken at construction; other fonts are measured
// anew on each call.
TextMetrics QtPlatform::Metrics(FontId font) {
    if (IsInterfaceFont(font))
        return interfaceMeasure_.metrics;
    const QFontMetrics m(FontOf(font));
    return {m.height(), m.averageCharWidth(), m.maxWidth()};
}

void QtPlatform::DrawText(Bitmap &target, const TextRequest &request, std::string_view text) {
    const QFont &font = FontOf(request.font);
    DrawTextInto(target, font,
                 IsInterfaceFont(request.font) ? interfaceMeasure_.lines : LineBoxOf(font), request,
                 text);
}

int32_t QtPlatform::TextWidth(FontId font, std::string_view line) {
    return QFontMetrics(FontOf(font)).horizontalAdvance(ToQString(line));
}

std::optional<FontId> QtPlatform::ChooseFont() {
    // The chooser starts from the interface font, never from an earlier choice.
    bool confirmed = false;
    const QFont chosen = QFontDialog::getFont(&confirmed, QApplication::font(), window_.get());
    if (!confirmed)
        return std::nullopt;
    // MakeFont draws on the same counter, so a released id is not given out again. The counter
    // must not yield 0, or a chosen font would take the place of the interface font.
    const FontId id = nextFont_++;
    fonts_.emplace(id, CrispFont(chosen));
    return id;
}

// Erasing an id that is not in the table does nothing, so releasing the interface font or the same
// font twice has no effect.
void QtPlatform::ReleaseFont(FontId font) { fonts_.erase(font); }

// PutClipboard and GetClipboard both build their type here, so a block is found again under the
// same name. "A b" becomes "application/x-orvex-A%20b"; the percent sign is itself spelt %25,
// which keeps different names from meeting in one type.
QString ClipboardMimeType(std::string_view format) {
    // Bytes a MIME type cannot carry are spelt as %XX.
    QString type = QStringLiteral("application/x-orvex-");
    for (char ch : format) {
        const auto b = static_cast<uint8_t>(ch);
        const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') ||
                           (b >= '0' && b <= '9') || b == '-' || b == '.' || b == '_' || b == '+';
        if (plain)
            type.append(QChar(static_cast<char16_t>(b)));
        else
            type.append(QChar(u'%') + QString::number(b, 16).rightJustified(2, u'0').toUpper());
    }
    return type;
}

bool QtPlatform::PutClipboard(std::string_view format, std::span<const uint8_t> bytes) {
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QString type = ClipboardMimeType(format);
    auto *data = new QMimeData;
    // QByteArray copies the bytes, so the caller's span need not outlive the call.
    data->setData(type, QByteArray(reinterpret_cast<const char *>(bytes.data()),
                                   static_cast<qsizetype>(bytes.size())));
    // The clipboard takes ownership of data, which must not be deleted here.
    clipboard->setMimeData(data);
    // Another program may have taken the clipboard back at once; only what is there counts.
    const QMimeData *now = clipboard->mimeData();
    return now != nullptr && now->hasFormat(type);
}

std::optional<std::vector<uint8_t>> QtPlatform::GetClipboard(std::string_view format) {
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    const QString type = ClipboardMimeType(format);
    if (data == nullptr || !data->hasFormat(type))
        return std::nullopt;
    const QByteArray bytes = data->data(type);
    const auto *first = reinterpret_cast<const uint8_t *>(bytes.constData());
    // A block that is there but empty gives an empty vector, as distinct from nullopt for a
    // missing format.
    return std::vector<uint8_t>(first, first + bytes.size());
}

QStringList FileNameFilters(std::span<const FileType> types) {
    QStringList filters;
    for (const FileType &t : types)
        filters.append(
            ToQString(UpToZero(t.description)) + QStringLiteral(" (") +
            QString::fromUtf8(t.pattern.data(), static_cast<qsizetype>(t.pattern.size())) +
            QStringLiteral(")"));
    return filters;
}

std::optional<std::string> QtPlatform::ChooseFile(FileChooserMode mode, std::string_view title,
                                                  std::span<const FileType> types,
                                                  std::string_view suggestedPath) {
    QFileDialog dialog(window_.get(), ToQString(UpToZero(title)));
    const bool saving = mode == FileChooserMode::Save;
    // In save mode QFileDialog itself asks before an existing file is replaced, which the
    // interface promises.
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = FileNameFilters(types);
    dialog.setNameFilters(filters);
    // "*.orvx" gives the extension a name typed without one takes: that of the type shown, its
    // first pattern's where it has several.
    const auto suffixOf = [&types](qsizetype i) {
        const std::string_view patterns = types[static_cast<size_t>(i)].pattern;
        // With no blank, find gives npos and substr keeps the whole pattern. "*.step *.stp" yields
        // "step"; a pattern such as "*" yields an empty suffix, which adds nothing to the name.
        const std::string_view pattern = patterns.substr(0, patterns.find(' '));
        return pattern.starts_with("*.")
                   ? QString::fromUtf8(pattern.substr(2).data(),
                                       static_cast<qsizetype>(pattern.size() - 2))
                   : QString();
    };
    // suffixOf indexes types unchecked, so an empty list must not reach it.
    if (!types.empty())
        dialog.setDefaultSuffix(suffixOf(0));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, &filters, &suffixOf](const QString &filter) {
                         // A filter that is not in the list gives -1 and leaves the suffix as it
                         // was.
                         if (const qsizetype i = filters.indexOf(filter); i >= 0)
                             dialog.setDefaultSuffix(suffixOf(i));
                     });
    if (!suggestedPath.empty())
        dialog.selectFile(
            QString::fromUtf8(suggestedPath.data(), static_cast<qsizetype>(suggestedPath.size())));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QByteArray path = QFile::encodeName(dialog.selectedFiles().constFirst());
    return std::string(path.constData(), static_cast<size_t>(path.size()));
}

std::string QtPlatform::StateDirectory() {
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // The base directory specification has a relative value ignored.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    const QString dir = base + QStringLiteral("/orvex");
    // mkpath also succeeds when the directory is already there. With the variable unset and a home
    // of /home/u, the result is /home/u/.local/state/orvex.
    if (!QDir().mkpath(dir))
        return {};
    const QByteArray path = QFile::encodeName(dir);
    return std::string(path.constData(), static_cast<size_t>(path.size()));
}

namespace {

// Pages are drawn pixel for pixel; finer than this they would take more memory than they give.
constexpr int kFinestPrintResolution = 600;

} // namespace

bool QtPlatform::Print(std::string_view jobName, PageSource &pages) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(ToQString(UpToZero(jobName)));
    QPrintDialog dialog(&printer, window_.get());
    dialog.setWindowTitle(ToQString(UpToZero(jobName)));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The limit must be set before the resolution is read back below, since the printable size,
    // the page count and the bitmaps all follow from it. At 1200 dots per inch, 8 inches are 9600
    // pixels; at 600 they are 4800, and a page takes a quarter of the memory.
    if (printer.resolution() > kFinestPrintResolution)
        printer.setResolution(kFinestPrintResolution);
    const int dpi = printer.resolution();
    const QRect printable = printer.pageLayout().paintRectPixels(dpi);
    const int32_t count = pages.PageCount({printable.width(), printable.height(), dpi});
    // Leaving before painter.begin means that a job without pages starts nothing on the printer.
    if (count <= 0)
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        // begin has already opened the first page, so three pages need only two calls of newPage.
        if (i > 0 && !printer.newPage())
            return false;
        // QImage uses these pixels in place without copying, so the bitmap must live until the
        // page is drawn. The stride of four bytes times the width relies on rows without padding.
        const Bitmap page = pages.Page(i);
        // The pixels are 0x00BBGGRR: in memory red, green, blue and an unused byte.
        const QImage image(reinterpret_cast<const uchar *>(page.Data()), page.Width(),
                           page.Height(), page.Width() * 4, QImage::Format_RGBX8888);
        painter.drawImage(QPoint(0, 0), image);
    }
    return painter.end();
}

FontId QtPlatform::MakeFont(int32_t height) {
    QFont font = interfaceFont_;
    // Qt refuses a pixel size of 0 or less, so such heights become 1. A size in pixels, unlike one
    // in points, does not depend on the screen's resolution.
    font.setPixelSize(std::max(1, height));
    const FontId id = nextFont_++;
    fonts_.emplace(id, font);
    return id;
}

// Only asks the event loop to end: control returns to the caller first, and Run returns
// afterwards.
void QtPlatform::Quit() { QCoreApplication::exit(0); }

} // namespace orvex
