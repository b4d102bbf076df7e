/*
 * Checks the traffic between the main window and the shell in both directions. Qt events are sent
 * to the window, and the recording sink turns what arrives into short text lines that are compared
 * in order. The fixture shows the window and then empties the record, so its tests see only what
 * they cause, while the start-up tests build their own platform to catch the first events. In the
 * other direction, presented pictures are grabbed back from the window and pointer positions are
 * read back. The wheel's counting is also tested by itself, without a window.
 */
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "helpers.h"
#include "platform/qt/qt_platform.h"

namespace orvex {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class MainWindowEvents : public ::testing::Test {
  protected:
    // The order matters: showing brings create, size and paint events, some of them only once the
    // event queue has run. Clearing comes last so that none of these leaks into a test that
    // compares the whole record. A failed wait is fatal here, and the test body is then not run.
    void SetUp() override {
        window().resize(320, 200);
        window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
        QApplication::processEvents();
        sink.events.clear();
    }
    MainWindow &window() { return qt.Window(); }

    test::RecordingSink sink;
    QtPlatform qt{sink};
};

TEST(MainWindowStart, ShowingDeliversCreateThenSizeThenOnePaint) {
    test::RecordingSink sink;
    QtPlatform qt(sink);
    // Constructing the platform tells the shell nothing; create comes with the first showing.
    EXPECT_THAT(sink.events, IsEmpty());
    // Sized before it is shown, so a single size event carries 300 by 180 and no earlier default
    // size is reported.
    qt.Window().resize(300, 180);
    qt.Window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&qt.Window()));
    QApplication::processEvents();
    EXPECT_THAT(sink.events, ElementsAre("create", "size 300 180", "paint"));

    // A resize is followed by a paint of its own, in which the shell lays itself out again.
    sink.events.clear();
    qt.Window().resize(260, 150);
    QApplication::processEvents();
    EXPECT_THAT(sink.events, ElementsAre("size 260 150", "paint"));
}

TEST(MainWindowStart, ShowMaximisedCoversTheWorkAreaAndTakesTheIcon) {
    test::RecordingSink sink;
    QtPlatform qt(sink);
    QImage icon(16, 16, QImage::Format_RGB32);
    icon.fill(Qt::red);
    // The icon is set while the window is still hidden and must be there once it has been shown.
    qt.SetWindowIcon(icon);
    qt.ShowMaximised();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&qt.Window()));
    QApplication::processEvents();
    EXPECT_TRUE(qt.Window().windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(qt.Window().windowIcon().isNull());
    // Stops the test on an empty record, because front() on an empty vector is undefined.
    ASSERT_FALSE(sink.events.empty());
    EXPECT_EQ(sink.events.front(), "create");
    // The frame fills the work area; the client area is what the frame leaves.
    const PixelRect area = qt.WorkArea();
    const QRect frame = qt.Window().frameGeometry();
    // Right and bottom lie just outside the area, so plain differences give the width and height
    // that QRect takes.
    EXPECT_EQ(frame, QRect(area.left, area.top, area.right - area.left, area.bottom - area.top));
    const PixelRect client = qt.ClientRect();
    EXPECT_GT(client.right, 0);
    EXPECT_LE(client.right, frame.width());
    EXPECT_GT(client.bottom, 0);
    EXPECT_LE(client.bottom, frame.height());
}

// A QColor made from a pixel value ignores its alpha and is opaque, so it compares equal to a
// colour given as red, green and blue alone.
QColor PixelAt(const QImage &image, int x, int y) { return QColor(image.pixel(x, y)); }

TEST_F(MainWindowEvents, PresentedPictureShowsUntilTheNextAndTheRestShowsTheBorderColour) {
    // Each quarter has its own colour, so a picture that is mirrored, turned or has its channels
    // swapped cannot pass. It is smaller than the 320 by 200 window, which leaves border to the
    // right and below.
    Bitmap picture(200, 100, Rgb(10, 20, 30));
    picture.FillRect({100, 0, 200, 50}, Rgb(250, 0, 0));
    picture.FillRect({0, 50, 100, 100}, Rgb(0, 240, 0));
    picture.FillRect({100, 50, 200, 100}, Rgb(0, 0, 230));
    qt.Present(picture);

    QImage shown = window().grab().toImage();
    EXPECT_EQ(PixelAt(shown, 5, 5), QColor(10, 20, 30));
    EXPECT_EQ(PixelAt(shown, 150, 10), QColor(250, 0, 0));
    EXPECT_EQ(PixelAt(shown, 20, 90), QColor(0, 240, 0));
    // The picture's last pixel: drawing it one column or row short would show the border here.
    EXPECT_EQ(PixelAt(shown, 199, 99), QColor(0, 0, 230));
    const uint32_t border = qt.BorderColour();
    // The border colour is one packed number and is taken apart into channels for Qt.
    const QColor background(static_cast<int>(RedOf(border)), static_cast<int>(GreenOf(border)),
                            static_cast<int>(BlueOf(border)));
    // Column 250 is right of the picture, and row 150 in the next check is below it.
    EXPECT_EQ(PixelAt(shown, 250, 50), background);
    EXPECT_EQ(PixelAt(shown, 50, 150), background);

    // The window keeps its own copy: drawing on into the bitmap shows only when presented.
    picture.FillRect({0, 0, 200, 100}, Rgb(90, 90, 90));
    shown = window().grab().toImage();
    EXPECT_EQ(PixelAt(shown, 5, 5), QColor(10, 20, 30));
    qt.Present(picture);
    shown = window().grab().toImage();
    EXPECT_EQ(PixelAt(shown, 5, 5), QColor(90, 90, 90));
    EXPECT_EQ(PixelAt(shown, 150, 10), QColor(90, 90, 90));

    // Presenting never asks the shell to paint.
    EXPECT_THAT(sink.events, IsEmpty());
}

TEST_F(MainWindowEvents, PictureLargerThanTheWindowShowsItsTopLeftPart) {
    Bitmap picture(400, 300, Rgb(1, 2, 3));
    picture.FillRect({300, 0, 400, 300}, Rgb(200, 100, 50));
    picture.FillRect({0, 150, 300, 300}, Rgb(50, 100, 200));
    qt.Present(picture);
    const QImage shown = window().grab().toImage();
    // The last pixel before both coloured bands. If the picture were centred it would move by 40
    // and 50, and this point would show picture pixel 339,199, which lies in a band.
    EXPECT_EQ(PixelAt(shown, 299, 149), QColor(1, 2, 3));
    EXPECT_EQ(PixelAt(shown, 319, 20), QColor(200, 100, 50));
    EXPECT_EQ(PixelAt(shown, 10, 199), QColor(50, 100, 200));
}

// One key stroke and the full record expected from it. An empty list means that the shell hears
// nothing.
struct KeyCase {
    Qt::Key key;
    const char *text; // UTF-8, as the keyboard types it
    std::vector<std::string> events;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

TEST_F(MainWindowEvents, KeysArriveWithTheirCodesAndTypedCharacters) {
    // Key codes and characters are separate events. Enter and Backspace type a character even when
    // Qt supplies no text, while Delete supplies one that is not passed on. A letter outside ASCII
    // arrives as its code page byte, so ş is 254 and € is 128; 中 has no such byte and is dropped.
    // Control turns A into character 1. Alt alone suppresses the character, but Control with Alt,
    // which is how AltGr can arrive, still types the @. The Alt key itself is not reported in any
    // of these cases.
    const KeyCase cases[] = {
        {Qt::Key_Left, "", {"key-down 37", "key-up 37"}},
        {Qt::Key_Up, "", {"key-down 38", "key-up 38"}},
        {Qt::Key_Right, "", {"key-down 39", "key-up 39"}},
        {Qt::Key_Down, "", {"key-down 40", "key-up 40"}},
        {Qt::Key_Return, "\r", {"key-down 13", "char 13", "key-up 13"}},
        {Qt::Key_Enter, "", {"key-down 13", "char 13", "key-up 13"}},
        {Qt::Key_Backspace, "", {"key-down 8", "char 8", "key-up 8"}},
        {Qt::Key_Tab, "\t", {"key-down 9", "char 9", "key-up 9"}},
        {Qt::Key_Escape, "\x1b", {"key-down 27", "char 27", "key-up 27"}},
        {Qt::Key_Shift, "", {"key-down 16", "key-up 16"}},
        {Qt::Key_Control, "", {"key-down 17", "key-up 17"}},
        {Qt::Key_Delete, "\x7f", {"key-down 46", "key-up 46"}},
        {Qt::Key_Space, " ", {"key-down 32", "char 32", "key-up 32"}},
        {Qt::Key_Home, "", {"key-down 36", "key-up 36"}},
        {Qt::Key_A, "a", {"key-down 65", "char 97", "key-up 65"}},
        {Qt::Key_7, "7", {"key-down 55", "char 55", "key-up 55"}},
        {Qt::Key_unknown, "ş", {"char 254"}},
        {Qt::Key_unknown, "€", {"char 128"}},
        {Qt::Key_unknown, "中", {}},
        {Qt::Key_F5, "", {}},
        {Qt::Key_A,
         "\x01",
         {"key-down 17", "key-down 65", "char 1", "key-up 65", "key-up 17"},
         Qt::ControlModifier},
        {Qt::Key_A, "a", {"key-down 65", "key-up 65"}, Qt::AltModifier},
        {Qt::Key_Return, "\r", {"key-down 13", "key-up 13"}, Qt::AltModifier},
        {Qt::Key_unknown,
         "@",
         {"key-down 17", "char 64", "key-up 17"},
         Qt::ControlModifier | Qt::AltModifier},
    };
    for (const KeyCase &c : cases) {
        // The cases share one sink, so each starts from an empty record.
        sink.events.clear();
        QTest::sendKeyEvent(QTest::Click, &window(), c.key, QString::fromUtf8(c.text), c.modifiers);
        EXPECT_THAT(sink.events, ElementsAreArray(c.events)) << c.text << " key " << c.key;
    }
}

TEST_F(MainWindowEvents, HeldKeyRepeatsItsKeyDownAndIsReleasedOnce) {
    auto send = [this](QEvent::Type type, bool repeat) {
        // The last argument marks the event as an automatic repeat, which is what separates a held
        // key from a new stroke.
        QKeyEvent e(type, Qt::Key_Right, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(&window(), &e);
    };
    send(QEvent::KeyPress, false);
    // The desktop's key repeat: each repeat comes as a release and a press, both repeats.
    for (int i = 0; i < 3; ++i) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    send(QEvent::KeyRelease, false);
    // One press and three repeats make four key-downs. The three releases marked as repeats are
    // swallowed, and only the real one gives a key-up.
    EXPECT_THAT(sink.events, ElementsAre("key-down 39", "key-down 39", "key-down 39", "key-down 39",
                                         "key-up 39"));
}

TEST_F(MainWindowEvents, ComposedTextIsTypedCharacterByCharacter) {
    QInputMethodEvent e;
    // An input method delivers finished text without key strokes, so only characters are expected:
    // â is 226, ğ is 240, x is 120, and 中 is skipped without stopping the rest.
    e.setCommitString(QString::fromUtf8("âğ中x"));
    QApplication::sendEvent(&window(), &e);
    EXPECT_THAT(sink.events, ElementsAre("char 226", "char 240", "char 120"));
}

// Mouse events as the desktop delivers them. (Qt itself drops a move to where the pointer
// already is, so these bypass its pointer tracking.)
void SendMouse(QWidget &w, QEvent::Type type, Qt::MouseButton button, QPoint at) {
    // Qt reports the buttons held after the event, so a release no longer includes its own button.
    // Moves sent from here have none held.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : button;
    QMouseEvent e(type, QPointF(at), QPointF(w.mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

TEST_F(MainWindowEvents, PointerMovesAndLeftButtonArriveInClientPixels) {
    SendMouse(window(), QEvent::MouseMove, Qt::NoButton, {30, 40});
    SendMouse(window(), QEvent::MouseButtonPress, Qt::LeftButton, {50, 60});
    SendMouse(window(), QEvent::MouseButtonRelease, Qt::LeftButton, {57, 68});
    // The right button is pressed and released as well, and neither may appear in the record.
    SendMouse(window(), QEvent::MouseButtonPress, Qt::RightButton, {70, 80});
    SendMouse(window(), QEvent::MouseButtonRelease, Qt::RightButton, {70, 80});
    EXPECT_THAT(sink.events, ElementsAre("move 30 40", "down 50 60", "up 57 68"));
}

TEST_F(MainWindowEvents, DragMovesArriveBetweenPressAndRelease) {
    // Goes through QTest's own pointer handling, unlike SendMouse, so the move happens with the
    // button really held down.
    QTest::mousePress(&window(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 60));
    QTest::mouseMove(&window(), QPoint(55, 66));
    QTest::mouseRelease(&window(), Qt::LeftButton, Qt::NoModifier, QPoint(57, 68));
    EXPECT_THAT(sink.events, ElementsAre("down 50 60", "move 55 66", "up 57 68"));
}

TEST_F(MainWindowEvents, DoubleClickIsTwoPresses) {
    // Qt sends a double-click event in place of the second press. It must be reported as an
    // ordinary press, or the second release would have no press before it.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
        SendMouse(window(), type, Qt::LeftButton, {12, 34});
    EXPECT_THAT(sink.events, ElementsAre("down 12 34", "up 12 34", "down 12 34", "up 12 34"));
}

void SendWheel(QWidget &w, QPoint at, QPoint angleDelta) {
    // Only the angle is filled in and the pixel distance stays empty. Qt counts the angle in
    // eighths of a degree, and the usual notch of 15 degrees is 120.
    QWheelEvent e(QPointF(at), QPointF(w.mapToGlobal(at)), QPoint(), angleDelta, Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&w, &e);
}

TEST_F(MainWindowEvents, WheelArrivesInWholeNotchesWherePartsAddUp) {
    // One notch away, two toward, then a touchpad's small parts: three eighths of a notch
    // each, so the third part completes one and the rest waits.
    SendWheel(window(), {30, 40}, {0, 120});
    SendWheel(window(), {31, 41}, {0, -240});
    // Three parts of 45 make 135: the first two give 45 and 90 and report nothing, the third
    // completes a notch of 120 and leaves 15 waiting. The notch is reported at the position where
    // it was completed.
    for (int i = 0; i < 3; ++i)
        SendWheel(window(), {32, 42}, {0, 45});
    // Sideways scrolling is no notch of the wheel.
    SendWheel(window(), {33, 43}, {120, 0});
    EXPECT_THAT(sink.events, ElementsAre("wheel 30 40 1", "wheel 31 41 -2", "wheel 32 42 1"));
}

TEST(WheelNotches, PartsAddUpAndATurnTheOtherWayStartsAgain) {
    WheelNotches w;
    // Half a notch is kept and not rounded, so the second half completes it.
    EXPECT_EQ(w.Add(60), 0);
    EXPECT_EQ(w.Add(60), 1);
    // 370 is three notches of 120 with 10 left over.
    EXPECT_EQ(w.Add(370), 3);
    // 10 left over; a turn toward the user forgets it.
    EXPECT_EQ(w.Add(-110), 0);
    // The total is now -120. Had the 10 been kept, it would be only -110 and no notch would come.
    EXPECT_EQ(w.Add(-10), -1);
    EXPECT_EQ(w.Add(-119), 0);
    // The turn back drops the -119 and starts at 119, so one more unit makes 120. Without the
    // reset the two would cancel out and the last call would return 0.
    EXPECT_EQ(w.Add(119), 0);
    EXPECT_EQ(w.Add(1), 1);
}

TEST_F(MainWindowEvents, ClosingAsksTheShellThenDestroysOnceAndNothingFollows) {
    // The shell is asked first and told of the end after it agrees. The key, the click and the
    // second close that follow must add nothing to the record.
    window().close();
    QApplication::processEvents();
    QTest::keyClick(&window(), Qt::Key_Left);
    QTest::mouseClick(&window(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    window().close();
    EXPECT_THAT(sink.events, ElementsAre("close-request", "destroy"));
}

TEST_F(MainWindowEvents, ACloseTheShellRefusesKeepsTheWindowOpenAndLive) {
    // The sink now refuses, so close() reports false and no destroy event follows.
    sink.letClose = false;
    EXPECT_FALSE(window().close());
    EXPECT_TRUE(window().isVisible());
    // Shows that the refused close did not silence the window: a key still gets through as a press
    // and a release.
    QTest::keyClick(&window(), Qt::Key_Left);
    EXPECT_THAT(sink.events, ElementsAre("close-request", "key-down 37", "key-up 37"));
}

TEST_F(MainWindowEvents, PointerSetInClientPixelsReadsBackAndMovesThePointer) {
    qt.SetPointerPosition({40, 30});
    EXPECT_EQ(qt.PointerPosition(), (PixelPoint{40, 30}));
    // The move reaches the shell through the event queue, so the queue has to run before the
    // record is checked.
    QApplication::processEvents();
    EXPECT_THAT(sink.events, ElementsAre("move 40 30"));
    // Another place, different in both coordinates, reads back at once without the event queue
    // being run.
    qt.SetPointerPosition({7, 150});
    EXPECT_EQ(qt.PointerPosition(), (PixelPoint{7, 150}));
}

} // namespace
} // namespace orvex
