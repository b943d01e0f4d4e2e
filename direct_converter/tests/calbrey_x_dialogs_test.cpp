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
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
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
    static void SetUpTestSuite() { testApplication(); }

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

}  // namespace
}  // namespace quintarel
