#pragma once
// What the window pieces' tests share: the one application, a look at the
// modal window once it opens, and typing a name into an open file dialog.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "test_application.h"

namespace quintarel::window {

class WindowPieces : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { quintarel::testing::testApplication(); }
};

// Runs `inspect` on the modal window once it is open; `inspect` must close it.
inline void whenModalOpens(const std::function<void(QWidget*)>& inspect) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, inspect] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            inspect(modal);
        }
    });
    poll->start(10);
}

inline std::string utf8(const QString& text) { return text.toStdString(); }

// Types `name` into the open file dialog and presses its accept button.
inline void typeIntoFileDialog(const QString& name) {
    whenModalOpens([name](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        edit->setText(name);
        auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
        ASSERT_NE(buttons, nullptr);
        QPushButton* accept = buttons->button(dialog->acceptMode() == QFileDialog::AcceptOpen
                                                  ? QDialogButtonBox::Open
                                                  : QDialogButtonBox::Save);
        ASSERT_NE(accept, nullptr);
        // A refusal or a question opens a box over the dialog, inside the click:
        // close it then. The dialogs are kept from one showing to the next, so
        // nothing may reach the dialog once the click is over: the next showing
        // is another test step's.
        auto clicking = std::make_shared<bool>(true);
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [poll, clicking, dialog] {
            if (!*clicking) {
                poll->stop();
                poll->deleteLater();
                return;
            }
            QWidget* box = QApplication::activeModalWidget();
            if (box != nullptr && box != dialog) box->close();
        });
        poll->start(50);
        accept->click();
        *clicking = false;
        // Refused, the dialog is still open: close it so the test ends.
        if (dialog->isVisible()) dialog->reject();
    });
}

}  // namespace quintarel::window
