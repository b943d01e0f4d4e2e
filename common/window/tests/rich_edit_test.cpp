#include "rich_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTextCursor>

#include "expect_throw_message.h"
#include "messages.h"
#include "platform_error.h"
#include "window_piece_test.h"

namespace quintarel::window {
namespace {

using namespace quintarel::testing;

TEST_F(WindowPieces, RichEditShowsTheGatheredLinesInOneGoAtTheEnd) {
    RichEdit box;
    box.setPlainText("typed");
    box.makeEmpty();
    box.lineSink().replaceAll("Data 8,1");
    box.lineSink().addLine("Data FFFF");
    EXPECT_EQ(utf8(box.toPlainText()), "typed");  // the widget waits for the end
    EXPECT_EQ(box.text(), "Data 8,1\nData FFFF");
    box.showLines();
    EXPECT_EQ(utf8(box.toPlainText()), "Data 8,1\nData FFFF");
    EXPECT_FALSE(box.hasLinesToShow());
    EXPECT_FALSE(box.document()->isUndoAvailable());  // filling is nothing to undo

    // Lines written without emptying first follow what the box shows.
    box.setPlainText("typed\nby hand");
    box.lineSink().addLine("Data 1");
    box.showLines();
    EXPECT_EQ(utf8(box.toPlainText()), "typed\nby hand\nData 1");

    // Emptied and nothing written: no line at all.
    box.makeEmpty();
    box.showLines();
    EXPECT_TRUE(box.toPlainText().isEmpty());
}

TEST_F(WindowPieces, RichEditTextFollowsEveryEditAfterACommandFilledIt) {
    RichEdit box;
    box.makeEmpty();
    box.lineSink().replaceAll("Data 8,1");
    box.lineSink().addLine("Data FFFF");
    box.showLines();
    EXPECT_EQ(box.text(), "Data 8,1\nData FFFF");

    // Typed at the end, as a key press does.
    box.moveCursor(QTextCursor::End);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&box, &press);
    EXPECT_EQ(box.text(), "Data 8,1\nData FFFFa");

    box.textCursor().insertText("\nRem メモ");
    EXPECT_EQ(box.text(), "Data 8,1\nData FFFFa\nRem メモ");
    box.undo();
    EXPECT_EQ(box.text(), utf8(box.toPlainText()));
    box.setPlainText("replaced");
    EXPECT_EQ(box.text(), "replaced");

    // A command that writes without emptying goes on after the edited text.
    box.lineSink().addLine("Data 1");
    box.showLines();
    EXPECT_EQ(utf8(box.toPlainText()), "replaced\nData 1");
    EXPECT_EQ(box.text(), "replaced\nData 1");
}

TEST_F(WindowPieces, RichEditRaisesTheTextBoxErrorWhenFull) {
    RichEdit box;
    box.setCapacity(20);  // counts a line break per line
    box.makeEmpty();
    box.lineSink().addLine("0123456789");
    EXPECT_THROW_MSG(box.lineSink().addLine("0123456789"), PlatformError,
                     messages::LineInsertError);
    box.showLines();
    EXPECT_EQ(utf8(box.toPlainText()), "0123456789");
}

}  // namespace
}  // namespace quintarel::window
