/*
 * Checks that one setDefaultCursor undoes two setWaitCursor calls at once, leaving the application
 * with no override cursor at all.
 */
#include "wait_cursor.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "window_piece_test.h"

namespace quintarel::window {
namespace {

using namespace quintarel::testing;

TEST_F(WindowPieces, WaitCursorIsSetUntilTheDefaultIsSetOnce) {
    EXPECT_FALSE(waitCursorShown());
    setWaitCursor();
    setWaitCursor();
    EXPECT_TRUE(waitCursorShown());
    setDefaultCursor();
    EXPECT_FALSE(waitCursorShown());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace quintarel::window
