#pragma once
// The ways a window opens a picture: chosen in the open dialog, named on
// the command line, dropped onto the window. All must end alike.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <string>

#include "drop_events.h"
#include "fake_dialogs.h"
#include "form.h"

namespace quintarel::window::testing {

enum OpeningWay { ByDialog, ByStartArgument, ByDrop };
inline constexpr OpeningWay OpeningWays[] = {ByDialog, ByStartArgument, ByDrop};

// Opens `file` in `form` the way given; `loadButton` opens the dialog,
// which `answers` answers.
inline void openBy(OpeningWay way, Form& form, QAbstractButton& loadButton,
                   quintarel::testing::FakeDialogs& answers, const std::string& file) {
    switch (way) {
        case ByDialog:
            answers.openAnswers.push_back(file);
            loadButton.click();
            break;
        case ByStartArgument:
            form.openPictureFile(file);
            break;
        case ByDrop:
            EXPECT_TRUE(dropFile(form, file).dropped);
            break;
    }
}

}  // namespace quintarel::window::testing
