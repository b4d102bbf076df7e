/*
 * Exercises the platform's separate services, such as clipboard, cursor, title, dialogs, printing
 * and fonts, against live Qt objects. The fixture gives each test its own recording sink and
 * platform, so a test calls an operation and then looks at the returned value or at what Qt itself
 * now holds. A call that opens a modal dialog blocks until it is answered, so the handler is
 * queued with AnswerNextModal first and the call comes after. The palette and the environment
 * belong to the whole process, and the tests that change them save the old value and put it back.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QPalette>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryDir>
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
    // The sink is declared before the platform because members are built in order and destroyed in
    // reverse: the platform is constructed with it and must not outlive it.
    test::RecordingSink sink;
    QtPlatform qt{sink};
};

TEST_F(Operations, PrivateClipboardFormatCarriesEveryByteValue) {
    // Zero bytes at the start, in the middle and at the end would be lost by anything that treats
    // the block as a C string. 0xFF, 0x80 and 0xFE are not valid UTF-8 here, so a detour through
    // text would change them.
    const std::vector<uint8_t> bytes = {0, 0xFF, 'o', 0, 0x80, 0xFE, 0, 0};
    ASSERT_TRUE(qt.PutClipboard("orvcfn", bytes));
    EXPECT_EQ(qt.GetClipboard("orvcfn"), bytes);
    EXPECT_EQ(qt.GetClipboard("orvcfn"), bytes); // reading leaves it there
    // A name that differs in its last letter, or is empty, finds nothing although the clipboard is
    // full.
    EXPECT_EQ(qt.GetClipboard("orvcfx"), std::nullopt);
    EXPECT_EQ(qt.GetClipboard(""), std::nullopt);
}

TEST_F(Operations, EmptyBlockIsStillThereAndANewBlockReplacesTheOld) {
    ASSERT_TRUE(qt.PutClipboard("orvcfn", {}));
    const auto empty = qt.GetClipboard("orvcfn");
    // An empty block and a missing one are different answers: the first is an optional holding an
    // empty vector, the second is nullopt.
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());

    const std::vector<uint8_t> other = {1, 2, 3};
    // The clipboard holds one block at a time, so putting under a second name also takes away the
    // block stored under the first.
    ASSERT_TRUE(qt.PutClipboard("other", other));
    EXPECT_EQ(qt.GetClipboard("other"), other);
    EXPECT_EQ(qt.GetClipboard("orvcfn"), std::nullopt);
}

TEST_F(Operations, ClipboardFormatIsAPrivateMimeTypeAnotherProgramCanName) {
    // Another Orvex window derives the same type from the same name.
    EXPECT_EQ(ClipboardMimeType("orvcfn"), QStringLiteral("application/x-orvex-orvcfn"));
    // Bytes that cannot stand in a type name are percent-encoded from the code page, not from
    // UTF-8: the space becomes %20, the slash %2F, and ç, the single byte E7, becomes %E7 rather
    // than %C3%A7.
    EXPECT_EQ(ClipboardMimeType(cp("a b/ç")), QStringLiteral("application/x-orvex-a%20b%2F%E7"));
    const std::vector<uint8_t> bytes = {9, 0, 9};
    ASSERT_TRUE(qt.PutClipboard("orvcfn", bytes));
    // Reads through Qt's own clipboard, as another program would, instead of through GetClipboard.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // The length is given because the array has a zero in the middle; the tab character is byte 9.
    EXPECT_EQ(data->data(QStringLiteral("application/x-orvex-orvcfn")), QByteArray("\t\0\t", 3));
}

struct CursorCase {
    CursorShape shape;
    Qt::CursorShape qt;
};

TEST_F(Operations, CursorShapesShowOnTheWindow) {
    // Arrow comes last because it is also a widget's default shape: after Wait, it passes only if
    // the cursor was really set back.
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
    // The view is eight bytes long, five letters and three zeros, so the title must stop at the
    // first zero and not at the view's end.
    qt.SetTitle(std::string_view("Orvex\0\0\0", 8));
    EXPECT_EQ(qt.Window().windowTitle(), QStringLiteral("Orvex"));
}

TEST_F(Operations, WorkAreaAndClientRectHaveRightAndBottomJustOutside) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Right is x plus width, one more than QRect::right() gives: a screen 800 wide at x 0 has
    // right 800, not 799.
    EXPECT_EQ(qt.WorkArea(), (PixelRect{screen.x(), screen.y(), screen.x() + screen.width(),
                                        screen.y() + screen.height()}));
    qt.Window().resize(321, 123);
    EXPECT_EQ(qt.ClientRect(), (PixelRect{0, 0, 321, 123}));
}

TEST_F(Operations, BorderColourIsThePalettesActiveWindowColour) {
    const QPalette saved = QApplication::palette();
    QPalette p = saved;
    p.setColor(QPalette::Active, QPalette::Window, QColor(10, 20, 30));
    // The inactive group gets another colour, so reading the wrong group fails the test.
    p.setColor(QPalette::Inactive, QPalette::Window, QColor(99, 99, 99));
    QApplication::setPalette(p);
    // Red sits in the lowest byte: 10, 20, 30 are 0x0A, 0x14, 0x1E, which pack to 0x1E140A.
    EXPECT_EQ(qt.BorderColour(), 0x1E140Au);
    QApplication::setPalette(saved);
}

// Answers the next message box by its button, after writing down what it showed.
void Answer(QMessageBox::StandardButton button, QString *text, QString *caption) {
    // The handler runs after Answer has returned, so it copies the button and both pointers. The
    // strings they point to must live until the message box has been answered.
    test::AnswerNextModal([=](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        *text = box->text();
        *caption = box->windowTitle();
        // Gives null when the box has no such button, which is how a wrong set of buttons shows
        // up.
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
    // The CR LF pair arrives as one line feed, and the tags stay in the text as typed.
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
        // Exactly two buttons means there is no Cancel for Escape to press, so it has to count as
        // No.
        EXPECT_EQ(box->buttons().size(), 2);
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(qt.ShowMessage("Go on?", "orvx", MessageButtons::YesNo), kAnswerNo);
}

TEST_F(Operations, AYesNoCancelQuestionShowsTheGivenWordsAndEscapeCancels) {
    const std::string yes = cp("Evet"), no = cp("Hayır"), cancel = cp("İptal");
    const AnswerLabels labels{yes, no, cancel};
    for (const auto &[button, answer] :
         std::vector<std::pair<QMessageBox::StandardButton, MessageAnswer>>{
             {QMessageBox::Yes, kAnswerYes},
             {QMessageBox::No, kAnswerNo},
             {QMessageBox::Cancel, kAnswerCancel}}) {
        test::AnswerNextModal([button](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->buttons().size(), 3);
            EXPECT_EQ(box->button(QMessageBox::Yes)->text(), QStringLiteral("Evet"));
            EXPECT_EQ(box->button(QMessageBox::No)->text(), QString::fromUtf8("Hayır"));
            EXPECT_EQ(box->button(QMessageBox::Cancel)->text(), QString::fromUtf8("İptal"));
            box->button(button)->click();
        });
        EXPECT_EQ(qt.ShowMessage("Save?", "Orvex", MessageButtons::YesNoCancel, labels), answer);
    }
    // With a Cancel button present, Escape means Cancel, unlike in the two-button question above.
    test::AnswerNextModal([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    EXPECT_EQ(qt.ShowMessage("Save?", "Orvex", MessageButtons::YesNoCancel, labels), kAnswerCancel);
}

TEST_F(Operations, TheFileChooserOffersTheTypesAndReturnsTheChosenPath) {
    // The pattern follows the type's name in brackets, and the name is decoded from the code page.
    EXPECT_EQ(FileNameFilters(std::vector<FileType>{{cp("Orvex tasarımları"), "*.orvx"}}),
              QStringList{QString::fromUtf8("Orvex tasarımları (*.orvx)")});
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString dir = folder.path();
    const FileType types[] = {{"Orvex designs", "*.orvx"}};
    test::AnswerNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("orvx"));
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Save as"));
        // The name is given without an extension; the default suffix completes it, so "plan" comes
        // back as "plan.orvx".
        dialog->selectFile(dir + QStringLiteral("/plan"));
        // QFileDialog declares accept as protected, so it is called through the base class. The
        // call is virtual and still runs the file dialog's version.
        static_cast<QDialog *>(dialog)->accept(); // the dialog's own accept checks the name
    });
    const std::optional<std::string> chosen =
        qt.ChooseFile(FileChooserMode::Save, "Save as", types, "");
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, (dir + QStringLiteral("/plan.orvx")).toStdString());
    // Dismissing the chooser yields no path at all, not an empty one.
    test::AnswerNextModal([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    EXPECT_EQ(qt.ChooseFile(FileChooserMode::Open, "Open", types, ""), std::nullopt);
}

TEST_F(Operations, TheStateDirectoryLiesUnderXdgStateHomeAndIsMade) {
    // An unset variable reads as a null array and an empty one does not; the restoring step at the
    // end relies on that difference.
    const QByteArray before = qgetenv("XDG_STATE_HOME");
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The "state" folder does not exist yet, so both it and the "orvex" folder inside must be
    // made.
    const QString base = folder.filePath(QStringLiteral("state"));
    qputenv("XDG_STATE_HOME", base.toUtf8());
    EXPECT_EQ(qt.StateDirectory(), (base + QStringLiteral("/orvex")).toStdString());
    EXPECT_TRUE(QDir(base + QStringLiteral("/orvex")).exists());
    // A relative value does not count; the home directory's place is used.
    qputenv("XDG_STATE_HOME", "relative/place");
    EXPECT_EQ(qt.StateDirectory(),
              (QDir::homePath() + QStringLiteral("/.local/state/orvex")).toStdString());
    if (before.isNull())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", before);
}

// Pages of one colour each, counting what the printer asked for.
class PlainPages final : public PageSource {
  public:
    // Keeps the page setup for Page, which sizes its bitmaps from it, so the count has to be asked
    // for before the first page.
    int32_t PageCount(const PageSetup &page) override {
        setup = page;
        return 2;
    }
    Bitmap Page(int32_t index) override {
        ++made;
        // With red in the lowest byte, page 0 is red and page 1 is blue.
        return Bitmap(setup.width, setup.height, index == 0 ? 0x0000FF : 0xFF0000);
    }
    PageSetup setup;
    int32_t made = 0;
};

TEST_F(Operations, ThePrintDialogPrintsTheSourcesPagesWhereTheUserChose) {
    // A folder of its own: suites running side by side never print into one file.
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("print.pdf"));
    test::AnswerNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QPrintDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->printer()->docName(), QStringLiteral("Plan"));
        // Writing a PDF needs no real printer and leaves a file whose pages can be counted.
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(file);
        dialog->done(QDialog::Accepted);
    });
    PlainPages pages;
    EXPECT_TRUE(qt.Print("Plan", pages));
    // Two pages, two calls: no page is made twice.
    EXPECT_EQ(pages.made, 2);
    // Pages of the printer's own pixels, at most 600 to the inch.
    EXPECT_GT(pages.setup.dotsPerInch, 0);
    EXPECT_LE(pages.setup.dotsPerInch, 600);
    // More than five inches across: at 600 dots to the inch, over 3000 pixels.
    EXPECT_GT(pages.setup.width, pages.setup.dotsPerInch * 5);
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The character after "Page" matters, because "/Type /Pages", the node that groups the pages,
    // would otherwise be counted as well.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") +
                  bytes.count("/Type /Page "),
              2);
    pdf.close();

    test::AnswerNextModal([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    PlainPages none;
    // Cancelling returns false before a single page is made.
    EXPECT_FALSE(qt.Print("Plan", none));
    EXPECT_EQ(none.made, 0);
}

TEST_F(Operations, AFontMadeOfAHeightHasAboutThatHeight) {
    const FontId font = qt.MakeFont(60);
    EXPECT_NE(font, kInterfaceFont);
    // The margin is wide because the height of a line depends on the font that the system picks.
    EXPECT_NEAR(qt.Metrics(font).height, 60, 20);
    qt.ReleaseFont(font);
    // Once released, the number names no font and is answered with the interface font's metrics.
    EXPECT_EQ(qt.Metrics(font), qt.Metrics(kInterfaceFont));
}

TEST_F(Operations, QuitEndsTheEventLoopWithCodeZero) {
    // The timer fires only when the event loop is running, so Quit is called from inside Run; a
    // quit before the loop starts would have no effect on it.
    QTimer::singleShot(0, [this] { qt.Quit(); });
    EXPECT_EQ(qt.Run(), 0);
}

} // namespace
} // namespace orvex
