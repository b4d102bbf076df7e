#pragma once
// The program's one window. Its whole client area shows the last picture presented to it, and
// its events reach the shell's EventSink one at a time, in the desktop's order: create first,
// then size and paint; a key's key-down before the characters it types.

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace orvex {

// The key code of a Qt key; nothing for a key the system has no code for.
std::optional<int32_t> KeyCodeOf(int qtKey);

// Whole notches of the wheel from Qt's angle deltas, in eighths of a degree: 120 to a notch,
// positive away from the user. Parts of a notch are kept until they add up to one.
inline constexpr int32_t kWheelNotch = 120;
class WheelNotches {
  public:
    // The whole notches that the parts given so far add up to, with this one.
    int32_t Add(int32_t delta);

  private:
    int32_t rest_ = 0;
};

class MainWindow : public QWidget {
  public:
    explicit MainWindow(EventSink &sink);

    // Takes a copy of the picture, as a window keeps what was copied to it, and shows it now.
    void ShowPicture(const Bitmap &picture);

  protected:
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;

  private:
    // Delivers create before anything else; false once the window is destroyed.
    bool Live();
    void QueuePaint();
    void DeliverCharacters(const QString &typed);

    EventSink &sink_;
    QImage picture_;
    bool created_ = false;
    bool destroyed_ = false;
    bool paintQueued_ = false;
    WheelNotches wheel_;
};

} // namespace orvex
