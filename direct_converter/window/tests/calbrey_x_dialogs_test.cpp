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
#include <QPointer>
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

// Every wait for a state is bounded by this; a dialog is closed by the guard
// (and the test fails) once it has been up for DialogLimitMs, so that no
// failure holds its caller's exec() until the harness's timeout.
constexpr int DialogWaitMs = 10000;
constexpr int DialogLimitMs = 25000;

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
        guardAgainstDialogsLeftOpen();
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, DialogWaitMs));
    }

    // Waits (at most DialogWaitMs) until `done`; otherwise notes `failure`.
    bool waitUntil(const std::function<bool()>& done, const std::string& failure) {
        if (QTest::qWaitFor(done, DialogWaitMs)) return true;
        failures.push_back(failure);
        return false;
    }

    // Once a modal dialog of type T is up (exposed and active, so that keys
    // and clicks reach it), calls `handle` with it; notes `missing` when none
    // comes up in time. The dialog closes within a bounded time whatever
    // `handle` does: the guard below rejects one left open.
    template <typename T>
    void whenNextUp(const std::string& missing, std::function<void(T*)> handle) {
        auto* timer = new QTimer(&form);
        auto* waited = new QElapsedTimer;
        waited->start();
        QObject::connect(timer, &QTimer::timeout, [this, timer, waited, missing, handle] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            const bool up = dialog && dialog->windowHandle() &&
                            dialog->windowHandle()->isExposed() && dialog->isActiveWindow();
            if (!up && waited->elapsed() < DialogWaitMs) return;
            // Stopped first: handle() waits for events, this timer's among them.
            timer->stop();
            timer->deleteLater();
            delete waited;
            if (!up) {
                failures.push_back(missing);
                if (dialog) dialog->reject();
                return;
            }
            const QPointer<T> alive(dialog);
            handle(dialog);
            if (alive && alive->isVisible() &&
                !waitUntil([&] { return !alive || !alive->isVisible(); },
                           std::string(T::staticMetaObject.className()) + " did not close"))
                alive->reject();
        });
        timer->start(20);
    }

    // Once the next file dialog is on screen, types `path` into its file name
    // field, waits for the suggestion list and presses Return, which is to
    // close the dialog.
    void typeIntoNextDialog(const QString& path) {
        whenNextUp<QFileDialog>("no file dialog came up", [this, path](QFileDialog* dialog) {
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name) {
                failures.push_back("the dialog has no file name field");
                dialog->reject();
                return;
            }
            name->setFocus();
            if (!waitUntil([&] { return name->hasFocus(); },
                           "the file name field did not take the focus")) {
                dialog->reject();
                return;
            }
            QTest::keyClicks(name, path);
            QCompleter* completer = name->completer();
            // The list on screen and the window system's keys going to it.
            const auto listUp = [&] {
                QWidget* popup = completer ? completer->popup() : nullptr;
                return popup && popup->isVisible() && popup->windowHandle() &&
                       popup->windowHandle()->isExposed() &&
                       QApplication::activePopupWidget() == popup;
            };
            waitUntil(listUp, "the suggestion list never showed: nothing to leave behind");
            press(*dialog, Qt::Key_Return);
            if (!waitUntil([&] { return !dialog->isVisible(); }, "Return did not close the dialog"))
                dialog->reject();
        });
    }

    // What the question before closing showed, and the button taken.
    struct Question {
        std::string title, text;
        std::vector<std::string> buttons;
    };

    // Once the next question box is on screen, notes what it shows and clicks
    // the button named `answer` (save, discard, cancel) through the window
    // system.
    void answerNextQuestion(const QString& answer) {
        whenNextUp<QMessageBox>("no question came up", [this, answer](QMessageBox* box) {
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
    }

    // Whatever goes wrong, no dialog stays up for longer than DialogLimitMs.
    void guardAgainstDialogsLeftOpen() {
        auto* guard = new QTimer(&form);
        auto* since = new QElapsedTimer;
        QObject::connect(&form, &QObject::destroyed, [since] { delete since; });
        QObject::connect(guard, &QTimer::timeout, [this, since] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal != guarded) {
                guarded = modal;
                since->start();
                return;
            }
            if (!modal || since->elapsed() < DialogLimitMs) return;
            failures.push_back(std::string(modal->metaObject()->className()) +
                               " left open: closed by the guard");
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        });
        guard->start(100);
    }

    // Closes the window as a user does: the window manager's Alt+F4, which
    // asks the window to close (it may refuse). Returns once `over` holds.
    void closeByWindowManager(const std::function<bool()>& over) {
        form.activateWindow();
        // The window manager closes the window it holds active, which it
        // settles after Qt does (a question just closed, say).
        const auto activeForWindowManager = [&] {
            QProcess active;
            active.start(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")});
            return form.isActiveWindow() && active.waitForFinished(DialogWaitMs) &&
                   active.readAllStandardOutput().trimmed() == QByteArray::number(form.winId());
        };
        if (!waitUntil(activeForWindowManager, "the window manager did not make the window active"))
            return;
        if (QProcess::execute(QStringLiteral("xdotool"),
                              {QStringLiteral("key"), QStringLiteral("alt+F4")}) != 0) {
            failures.push_back("xdotool could not press Alt+F4");
            return;
        }
        waitUntil([&] { return !QApplication::activeModalWidget() && over(); },
                  "Alt+F4 did not end as expected");
    }

    bool closed() const { return !form.isVisible(); }

    QPointer<QWidget> guarded;
    std::vector<Question> questions;

    TempDir dir;
    TForm1 form;  // with Qt's own dialogs
    std::vector<std::string> failures;
};

TEST_F(CalbreyOnX, DialogsClosedByReturnLeaveNothingOnScreenAndTheNextClickWorks) {
    typeIntoNextDialog(QString::fromStdString(dir.file("sprite.bmp")));
    click(form, *form.Button1);
    // A list left behind would stay: what is still up after the wait shows.
    waitUntil([&] { return othersOnScreen(form).empty(); }, "a window stayed on screen");
    EXPECT_EQ(failures, std::vector<std::string>{});
    EXPECT_EQ(othersOnScreen(form), std::vector<std::string>{});
    EXPECT_EQ(form.Label1->text().toStdString(), "Width  : 8");
    ASSERT_TRUE(form.Button2->isEnabled());

    // One click makes the listing.
    click(form, *form.Button2);
    EXPECT_EQ(form.RichEdit1->toPlainText().toStdString(),
              "Data 8,1\nData FFFFFFFF801F801FFC00FC0080008000");

    // The save dialog the same way; the click after it ticks a box.
    failures.clear();
    typeIntoNextDialog(QString::fromStdString(dir.file("old.rtf")));
    click(form, *form.Button4);
    waitUntil([&] { return othersOnScreen(form).empty(); }, "a window stayed on screen");
    EXPECT_EQ(failures, std::vector<std::string>{});
    EXPECT_EQ(othersOnScreen(form), std::vector<std::string>{});
    EXPECT_NE(readFile(dir.file("old.rtf")).find("Data 8,1"), std::string::npos);
    EXPECT_FALSE(form.Button4->isEnabled());
    click(form, *form.CheckBox2);
    EXPECT_FALSE(form.CheckBox2->isChecked());
}

TEST_F(CalbreyOnX, ClosingWithAnUnsavedListingAsksFirst) {
    // scripts/run-under-xvfb starts openbox when it is installed.
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
        GTEST_SKIP() << "needs xdotool and openbox (scripts/install-deps test installs them)";
    form.openPictureFile(dir.file("sprite.bmp"));
    click(form, *form.Button2);
    ASSERT_TRUE(form.RichEdit1->holdsUnsavedText());

    // Cancel keeps the window and the listing.
    answerNextQuestion(QStringLiteral("cancel"));
    closeByWindowManager([&] { return questions.size() == 1; });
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
    closeByWindowManager([&] { return closed(); });
    EXPECT_EQ(failures, std::vector<std::string>{});
    ASSERT_TRUE(closed());  // the steps below start from a closed window
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_NE(readFile(dir.file("old.rtf")).find("Data 8,1"), std::string::npos);

    // Saved, nothing is asked.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, DialogWaitMs));
    closeByWindowManager([&] { return closed(); });
    EXPECT_EQ(questions.size(), 2u);
    ASSERT_TRUE(closed());

    // A new listing, discarded.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, DialogWaitMs));
    // The picture and its listing again; the close is what goes through X.
    form.openPictureFile(dir.file("sprite.bmp"));
    form.Button2->click();
    ASSERT_TRUE(form.RichEdit1->holdsUnsavedText());
    answerNextQuestion(QStringLiteral("discard"));
    closeByWindowManager([&] { return closed(); });
    EXPECT_TRUE(closed());
    EXPECT_EQ(failures, std::vector<std::string>{});
    EXPECT_EQ(questions.size(), 3u);
}

}  // namespace
}  // namespace quintarel
