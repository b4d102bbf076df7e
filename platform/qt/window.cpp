#include "platform/qt/window.h"

#include <QCloseEvent>
#include <QCursor>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QWheelEvent>

#include <cstring>

#include "platform/cp1254.h"
#include "platform/qt/qt_text.h"

namespace orvex {

std::optional<int32_t> KeyCodeOf(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Backspace:
        return kKeyBackspace;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return kKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kKeyEnter;
    case Qt::Key_Shift:
        return kKeyShift;
    case Qt::Key_Control:
        return kKeyControl;
    case Qt::Key_Escape:
        return kKeyEscape;
    case Qt::Key_Space:
        return kKeySpace;
    case Qt::Key_Home:
        return kKeyHome;
    case Qt::Key_Left:
        return kKeyLeft;
    case Qt::Key_Up:
        return kKeyUp;
    case Qt::Key_Right:
        return kKeyRight;
    case Qt::Key_Down:
        return kKeyDown;
    case Qt::Key_Delete:
        return kKeyDelete;
    default:
        break;
    }
    // Letters and digits are named by their upper-case character, in Qt as in the system.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey;
    return std::nullopt;
}

MainWindow::MainWindow(EventSink &sink) : sink_(sink) {
    // The program paints every pixel itself; Qt has nothing to clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Composed characters (dead keys, input methods) arrive as committed text.
    setAttribute(Qt::WA_InputMethodEnabled);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void MainWindow::ShowPicture(const Bitmap &picture) {
    const int w = picture.Width();
    const int h = picture.Height();
    if (w == 0 || h == 0) {
        picture_ = QImage();
    } else {
        if (picture_.width() != w || picture_.height() != h)
            picture_ = QImage(w, h, QImage::Format_RGBX8888);
        const auto *source = reinterpret_cast<const uchar *>(picture.Data());
        const size_t rowBytes = static_cast<size_t>(w) * 4;
        for (int y = 0; y < h; ++y)
            std::memcpy(picture_.scanLine(y), source + static_cast<size_t>(y) * rowBytes, rowBytes);
    }
    if (isVisible())
        repaint();
}

bool MainWindow::focusNextPrevChild(bool) {
    // Tab is a key like any other for the program, never a move of the focus.
    return false;
}

void MainWindow::paintEvent(QPaintEvent *e) {
    QPainter painter(this);
    const QRect shown(0, 0, picture_.width(), picture_.height());
    if (!picture_.isNull())
        painter.drawImage(QPoint(0, 0), picture_);
    // Beyond the picture the window shows its background, the active border colour.
    const QColor background = ActiveBorderColour();
    for (const QRect &r : QRegion(e->rect()).subtracted(QRegion(shown)))
        painter.fillRect(r, background);
}

bool MainWindow::Live() {
    if (!created_) {
        created_ = true;
        sink_.OnCreate();
    }
    return !destroyed_;
}

// The shell paints outside Qt's paint events: its paint presents a picture, which repaints the
// window, and Qt cannot repaint from inside a paint. Requests made before it runs merge into one.
void MainWindow::QueuePaint() {
    if (paintQueued_)
        return;
    paintQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            paintQueued_ = false;
            if (!destroyed_)
                sink_.OnPaint();
        },
        Qt::QueuedConnection);
}

void MainWindow::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    if (Live())
        QueuePaint();
}

void MainWindow::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    if (!Live())
        return;
    sink_.OnSize(e->size().width(), e->size().height());
    QueuePaint();
}

void MainWindow::closeEvent(QCloseEvent *e) {
    // The shell may keep the window open (unsaved changes the user wants to keep working on).
    if (created_ && !destroyed_ && !sink_.OnCloseRequest()) {
        e->ignore();
        return;
    }
    e->accept();
    if (created_ && !destroyed_) {
        destroyed_ = true;
        sink_.OnDestroy();
    }
}

void MainWindow::DeliverCharacters(const QString &typed) {
    for (char32_t c : typed.toUcs4())
        if (HasCp1254(c))
            sink_.OnChar(UnicodeToCp1254(c));
}

void MainWindow::keyPressEvent(QKeyEvent *e) {
    if (!Live())
        return;
    const std::optional<int32_t> code = KeyCodeOf(e->key());
    if (code)
        sink_.OnKeyDown(*code);
    // Alt with a key is a command to the desktop, not typing; AltGr (Ctrl with Alt) types.
    const Qt::KeyboardModifiers mods = e->modifiers();
    if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier))
        return;
    // Enter and Backspace type their control characters whatever text the keyboard gives;
    // Delete types nothing.
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        sink_.OnChar(13);
        break;
    case Qt::Key_Backspace:
        sink_.OnChar(8);
        break;
    case Qt::Key_Delete:
        break;
    default:
        DeliverCharacters(e->text());
        break;
    }
}

void MainWindow::keyReleaseEvent(QKeyEvent *e) {
    // A held key repeats its key-down only; it is released once, when it is let go.
    if (e->isAutoRepeat() || !Live())
        return;
    if (const std::optional<int32_t> code = KeyCodeOf(e->key()))
        sink_.OnKeyUp(*code);
}

void MainWindow::inputMethodEvent(QInputMethodEvent *e) {
    if (Live())
        DeliverCharacters(e->commitString());
    e->accept();
}

QVariant MainWindow::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImHints:
        return static_cast<int>(Qt::ImhNoPredictiveText);
    case Qt::ImCursorRectangle:
        return QRect(mapFromGlobal(QCursor::pos()), QSize(1, 1));
    default:
        return QWidget::inputMethodQuery(query);
    }
}

void MainWindow::mouseMoveEvent(QMouseEvent *e) {
    if (!Live())
        return;
    const QPoint p = e->position().toPoint();
    sink_.OnPointerMove(p.x(), p.y());
}

void MainWindow::mousePressEvent(QMouseEvent *e) {
    if (e->button() != Qt::LeftButton || !Live())
        return;
    const QPoint p = e->position().toPoint();
    sink_.OnLeftDown(p.x(), p.y());
}

// The program knows no double click: the second press is a press like the first.
void MainWindow::mouseDoubleClickEvent(QMouseEvent *e) { mousePressEvent(e); }

void MainWindow::mouseReleaseEvent(QMouseEvent *e) {
    if (e->button() != Qt::LeftButton || !Live())
        return;
    const QPoint p = e->position().toPoint();
    sink_.OnLeftUp(p.x(), p.y());
}

int32_t WheelNotches::Add(int32_t delta) {
    // A turn the other way starts counting again, so that a notch is never spent undoing the
    // rest of one in the other direction.
    if ((delta > 0 && rest_ < 0) || (delta < 0 && rest_ > 0))
        rest_ = 0;
    rest_ += delta;
    const int32_t notches = rest_ / kWheelNotch;
    rest_ -= notches * kWheelNotch;
    return notches;
}

void MainWindow::wheelEvent(QWheelEvent *e) {
    e->accept();
    if (!Live())
        return;
    // Touchpads send a notch in many small parts; only whole notches reach the program.
    const int32_t notches = wheel_.Add(e->angleDelta().y());
    if (notches == 0)
        return;
    const QPoint p = e->position().toPoint();
    sink_.OnWheel(p.x(), p.y(), notches);
}

} // namespace orvex
