// Calbrey with its real file dialogs on a real X server (scripts/run-under-xvfb
// starts one): a name typed into a dialog and taken with Return, as a user
// does it. Keys and clicks go in through the window system, so that a popup
// left open takes them as it would take a user's.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Gconv.h"
#include "bmp_writer.h"
#include "fixtures.h"
#include "rich_edit.h"
#include "test_application.h"

namespace quintarel {
namespace {

using namespace quintarel::testing;

constexpr int DialogWaitMs = 10000;

// The visible top-level widgets other than `form`, by class and name.
std::vector<std::string> othersOnScreen(const QWidget& form) {
    std::vector<std::string> shown;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != &form && widget->isVisible())
            shown.push_back(std::string(widget->metaObject()->className()) + " " +
                            widget->objectName().toStdString());
    return shown;
}

// A click through the window system on the middle of `control`.
void click(QWidget& form, QWidget& control) {
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                      control.mapTo(&form, control.rect().center()));
}

// A key through the window system, to whichever widget takes keys now.
void press(QWidget& fallback, Qt::Key key) {
    QWindow* window = QGuiApplication::focusWindow();
    QTest::keyClick(window ? window : fallback.window()->windowHandle(), key);
}

class CalbreyOnX : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // A window closed by a test is not the end of the test program.
        testApplication().setQuitOnLastWindowClosed(false);
    }

    void SetUp() override {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs an X server: run through scripts/run-under-xvfb";
        writeFile(
            dir.file("sprite.bmp"),
            encodeBmp24(bitmapFromRows({{White, White, Red, Red, Blue, Blue, Black, Black}})));
        writeFile(dir.file("old.rtf"), std::string_view("{\\rtf1 old}"));
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, DialogWaitMs));
    }

    // Once the next file dialog is on screen, types `path` into its file name
    // field, waits for the suggestion list and presses Return. Gives up (and
    // cancels the dialog) after a bounded wait.
    void typeIntoNextDialog(const QString& path) {
        auto* timer = new QTimer(&form);
        auto* waited = new QElapsedTimer;
        waited->start();
        QObject::connect(timer, &QTimer::timeout, [this, timer, waited, path] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            const bool up = dialog && dialog->windowHandle() && dialog->windowHandle()->isExposed();
            if (!up && waited->elapsed() < DialogWaitMs) return;
            timer->stop();
            timer->deleteLater();
            delete waited;
            if (!up) {
                failures.push_back("no file dialog came up");
                if (dialog) dialog->reject();
                return;
            }
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name) {
                failures.push_back("the dialog has no file name field");
                dialog->reject();
                return;
            }
            name->setFocus();
            QTest::keyClicks(name, path);
            QCompleter* completer = name->completer();
            if (!QTest::qWaitFor([&] { return completer && completer->popup()->isVisible(); },
                                 DialogWaitMs))
                failures.push_back("the suggestion list never showed: nothing to leave behind");
            press(*dialog, Qt::Key_Return);
            // A dialog that did not take the name would otherwise wait for ever.
            if (dialog->isVisible()) {
                failures.push_back("Return did not close the dialog");
                dialog->reject();
            }
        });
        timer->start(20);
    }

    void settle() { QTest::qWait(300); }

    // What the question before closing showed, and the button taken.
    struct Question {
        std::string title, text;
        std::vector<std::string> buttons;
    };

    // Once the next question box is on screen, notes what it shows and clicks
    // the button named `answer` (save, discard, cancel) through the window
    // system. Gives up (rejecting the box) after a bounded wait.
    void answerNextQuestion(const QString& answer) {
        auto* timer = new QTimer(&form);
        auto* waited = new QElapsedTimer;
        waited->start();
        QObject::connect(timer, &QTimer::timeout, [this, timer, waited, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            const bool up = box && box->windowHandle() && box->windowHandle()->isExposed();
            if (!up && waited->elapsed() < DialogWaitMs) return;
            timer->stop();
            timer->deleteLater();
            delete waited;
            if (!up) {
                failures.push_back("no question came up");
                return;
            }
            Question shown{box->windowTitle().toStdString(), box->text().toStdString(), {}};
            for (QAbstractButton* button : box->buttons())
                shown.buttons.push_back(button->text().toStdString());
            questions.push_back(shown);
            auto* chosen = box->findChild<QPushButton*>(answer);
            if (!chosen) {
                failures.push_back("the question has no button " + answer.toStdString());
                box->reject();
                return;
            }
            QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {},
                              chosen->mapTo(box, chosen->rect().center()));
        });
        timer->start(20);
    }

    // Closes the window as a user does: the window manager's Alt+F4, which
    // asks the window to close (it may refuse).
    void closeByWindowManager() {
        form.activateWindow();
        if (!QTest::qWaitForWindowActive(&form, DialogWaitMs))
            failures.push_back("the window did not become active");
        if (QProcess::execute(QStringLiteral("xdotool"),
                              {QStringLiteral("key"), QStringLiteral("alt+F4")}) != 0)
            failures.push_back("xdotool could not press Alt+F4");
        settle();
    }

    std::vector<Question> questions;

    TempDir dir;
    TForm1 form;  // with Qt's own dialogs
    std::vector<std::string> failures;
};

TEST_F(CalbreyOnX, DialogsClosedByReturnLeaveNothingOnScreenAndTheNextClickWorks) {
    typeIntoNextDialog(QString::fromStdString(dir.file("sprite.bmp")));
    click(form, *form.Button1);
    settle();
    EXPECT_EQ(failures, std::vector<std::string>{});
    EXPECT_EQ(othersOnScreen(form), std::vector<std::string>{});
    EXPECT_EQ(form.Label1->text().toStdString(), "Width  : 8");
    ASSERT_TRUE(form.Button2->isEnabled());

    // One click makes the listing.
    click(form, *form.Button2);
    settle();
    EXPECT_EQ(form.RichEdit1->toPlainText().toStdString(),
              "Data 8,1\nData FFFFFFFF801F801FFC00FC0080008000");

    // The save dialog the same way; the click after it ticks a box.
    failures.clear();
    typeIntoNextDialog(QString::fromStdString(dir.file("old.rtf")));
    click(form, *form.Button4);
    settle();
    EXPECT_EQ(failures, std::vector<std::string>{});
    EXPECT_EQ(othersOnScreen(form), std::vector<std::string>{});
    EXPECT_NE(readFile(dir.file("old.rtf")).find("Data 8,1"), std::string::npos);
    EXPECT_FALSE(form.Button4->isEnabled());
    click(form, *form.CheckBox2);
    settle();
    EXPECT_FALSE(form.CheckBox2->isChecked());
}

TEST_F(CalbreyOnX, ClosingWithAnUnsavedListingAsksFirst) {
    // scripts/run-under-xvfb starts openbox when it is installed.
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
        GTEST_SKIP() << "needs xdotool and openbox (scripts/install-deps test installs them)";
    form.openPictureFile(dir.file("sprite.bmp"));
    click(form, *form.Button2);
    settle();
    ASSERT_TRUE(form.RichEdit1->holdsUnsavedText());

    // Cancel keeps the window and the listing.
    answerNextQuestion(QStringLiteral("cancel"));
    closeByWindowManager();
    EXPECT_EQ(failures, std::vector<std::string>{});
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, "Calbrey");
    EXPECT_EQ(questions[0].text, "テキストは保存されていません。保存しますか？");
    // In the order the style lays them out.
    std::vector<std::string> buttons = questions[0].buttons;
    std::sort(buttons.begin(), buttons.end());
    EXPECT_EQ(buttons, (std::vector<std::string>{"キャンセル", "保存", "保存しない"}));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.RichEdit1->toPlainText().toStdString(),
              "Data 8,1\nData FFFFFFFF801F801FFC00FC0080008000");

    // Save: the save dialog, then the window closes with the listing saved.
    answerNextQuestion(QStringLiteral("save"));
    typeIntoNextDialog(QString::fromStdString(dir.file("old.rtf")));
    closeByWindowManager();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, DialogWaitMs));
    EXPECT_EQ(failures, std::vector<std::string>{});
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_NE(readFile(dir.file("old.rtf")).find("Data 8,1"), std::string::npos);

    // Saved, nothing is asked.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, DialogWaitMs));
    closeByWindowManager();
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_FALSE(form.isVisible());

    // A new listing, discarded.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, DialogWaitMs));
    // The picture and its listing again; the close is what goes through X.
    form.openPictureFile(dir.file("sprite.bmp"));
    form.Button2->click();
    ASSERT_TRUE(form.RichEdit1->holdsUnsavedText());
    answerNextQuestion(QStringLiteral("discard"));
    closeByWindowManager();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, DialogWaitMs));
    EXPECT_EQ(failures, std::vector<std::string>{});
    EXPECT_EQ(questions.size(), 3u);
}

}  // namespace
}  // namespace quintarel
