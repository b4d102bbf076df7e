/*
 * Checks the services QtPlatform offers besides drawing and input: clipboard, cursor, title,
 * geometry, border colour, message boxes and leaving the event loop. Each test gets a platform
 * object of its own, but the clipboard and the palette belong to the whole application, so what a
 * test leaves there reaches the next one unless it is replaced or put back. A message box blocks
 * its caller, so its answer has to be arranged beforehand; AnswerNextModal then gives it from a
 * timer that runs in the dialog's own event loop.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QPalette>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "helpers.h"
#include "platform/cp1254.h"
#include "platform/qt/qt_platform.h"

namespace orvex {
namespace {

class Operations : public ::testing::Test {
  protected:
    // Declared before qt, which is constructed from it: the sink is built first and destroyed
    // last.
    test::RecordingSink sink;
    QtPlatform qt{sink};
};

TEST_F(Operations, PrivateClipboardFormatCarriesEveryByteValue) {
    // Zeros at the start, inside and at the end would be lost if the block were handled as a C
    // string, and 0xFF and 0xFE cannot occur in UTF-8 text.
    const std::vector<uint8_t> bytes = {0, 0xFF, 'o', 0, 0x80, 0xFE, 0, 0};
    ASSERT_TRUE(qt.PutClipboard("orvcfn", bytes));
    EXPECT_EQ(qt.GetClipboard("orvcfn"), bytes);
    EXPECT_EQ(qt.GetClipboard("orvcfn"), bytes); // reading leaves it there
    EXPECT_EQ(qt.GetClipboard("orvcfx"), std::nullopt);
    EXPECT_EQ(qt.GetClipboard(""), std::nullopt);
}

TEST_F(Operations, EmptyBlockIsStillThereAndANewBlockReplacesTheOld) {
    ASSERT_TRUE(qt.PutClipboard("orvcfn", {}));
    const auto empty = qt.GetClipboard("orvcfn");
    // Having a value and being empty are checked apart, because a format that is not there gives
    // nullopt instead.
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());

    const std::vector<uint8_t> other = {1, 2, 3};
    ASSERT_TRUE(qt.PutClipboard("other", other));
    EXPECT_EQ(qt.GetClipboard("other"), other);
    EXPECT_EQ(qt.GetClipboard("orvcfn"), std::nullopt);
}

TEST_F(Operations, ClipboardFormatIsAPrivateMimeTypeAnotherProgramCanName) {
    // Another Orvex window derives the same type from the same name.
    EXPECT_EQ(ClipboardMimeType("orvcfn"), QStringLiteral("application/x-orvex-orvcfn"));
    // The escapes are made from code-page bytes: ç is the one byte E7 here, where UTF-8 would have
    // given %C3%A7. The slash must be escaped because it separates the two halves of a MIME type.
    EXPECT_EQ(ClipboardMimeType(cp("a b/ç")), QStringLiteral("application/x-orvex-a%20b%2F%E7"));
    const std::vector<uint8_t> bytes = {9, 0, 9};
    ASSERT_TRUE(qt.PutClipboard("orvcfn", bytes));
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // The explicit length of 3 keeps the bytes after the zero; the tab is the byte 9.
    EXPECT_EQ(data->data(QStringLiteral("application/x-orvex-orvcfn")), QByteArray("\t\0\t", 3));
}

struct CursorCase {
    CursorShape shape;
    Qt::CursorShape qt;
};

TEST_F(Operations, CursorShapesShowOnTheWindow) {
    const CursorCase cases[] = {{CursorShape::Cross, Qt::CrossCursor},
                                {CursorShape::Wait, Qt::WaitCursor},
                                {CursorShape::Arrow, Qt::ArrowCursor}};
    for (const CursorCase &c : cases) {
        qt.SetCursorShape(c.shape);
        EXPECT_EQ(qt.Window().cursor().shape(), c.qt);
    }
}

TEST_F(Operations, TitleIsShownInUnicodeUpToItsFirstZeroByte) {
    qt.SetTitle(cp("Adsız - Orvex"));
    EXPECT_EQ(qt.Window().windowTitle(), QString::fromUtf8("Adsız - Orvex"));
    // Five letters and three zeros make the 8 bytes; without the length the view would stop at the
    // first zero by itself and test nothing.
    qt.SetTitle(std::string_view("Orvex\0\0\0", 8));
    EXPECT_EQ(qt.Window().windowTitle(), QStringLiteral("Orvex"));
}

TEST_F(Operations, WorkAreaAndClientRectHaveRightAndBottomJustOutside) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Right is x plus width. QRect::right() would be one less, so it is not used here.
    EXPECT_EQ(qt.WorkArea(), (PixelRect{screen.x(), screen.y(), screen.x() + screen.width(),
                                        screen.y() + screen.height()}));
    qt.Window().resize(321, 123);
    EXPECT_EQ(qt.ClientRect(), (PixelRect{0, 0, 321, 123}));
}

TEST_F(Operations, BorderColourIsThePalettesActiveWindowColour) {
    const QPalette saved = QApplication::palette();
    QPalette p = saved;
    p.setColor(QPalette::Active, QPalette::Window, QColor(10, 20, 30));
    // The inactive colour differs so that a lookup in the wrong colour group fails the test.
    p.setColor(QPalette::Inactive, QPalette::Window, QColor(99, 99, 99));
    QApplication::setPalette(p);
    // Red is the lowest byte: 10, 20, 30 are 0x0A, 0x14, 0x1E, read from right to left.
    EXPECT_EQ(qt.BorderColour(), 0x1E140Au);
    QApplication::setPalette(saved);
}

// Answers the next message box by its button, after writing down what it showed.
void Answer(QMessageBox::StandardButton button, QString *text, QString *caption) {
    // The pointers are copied into the callback, which runs later, so the strings they point to
    // must live until the message box has closed.
    test::AnswerNextModal([=](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        *text = box->text();
        *caption = box->windowTitle();
        QAbstractButton *b = box->button(button);
        ASSERT_NE(b, nullptr);
        b->click();
    });
}

TEST_F(Operations, MessageBoxShowsTheTextAndAnswersByTheButtonPressed) {
    QString text;
    QString caption;
    Answer(QMessageBox::Ok, &text, &caption);
    EXPECT_EQ(
        qt.ShowMessage(cp("Çizgi seçiniz.\r\n<b>İki</b>"), cp("orvx - uyarı"), MessageButtons::Ok),
        kAnswerOk);
    // The line break arrives as a single line feed, and the tags stay in the text as they were
    // given.
    EXPECT_EQ(text, QString::fromUtf8("Çizgi seçiniz.\n<b>İki</b>"));
    EXPECT_EQ(caption, QString::fromUtf8("orvx - uyarı"));

    Answer(QMessageBox::Yes, &text, &caption);
    EXPECT_EQ(qt.ShowMessage("Go on?", "orvx", MessageButtons::YesNo), kAnswerYes);
    EXPECT_EQ(text, QStringLiteral("Go on?"));
    Answer(QMessageBox::No, &text, &caption);
    EXPECT_EQ(qt.ShowMessage("Go on?", "orvx", MessageButtons::YesNo), kAnswerNo);
}

TEST_F(Operations, MessageBoxWithYesAndNoHasNoOtherButtonsAndEscapeAnswersNo) {
    test::AnswerNextModal([](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->buttons().size(), 2);
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(qt.ShowMessage("Go on?", "orvx", MessageButtons::YesNo), kAnswerNo);
}

TEST_F(Operations, QuitEndsTheEventLoopWithCodeZero) {
    // The timer fires once Run is turning the event loop, so Quit is called from inside the loop
    // it has to end.
    QTimer::singleShot(0, [this] { qt.Quit(); });
    EXPECT_EQ(qt.Run(), 0);
}

} // namespace
} // namespace orvex
