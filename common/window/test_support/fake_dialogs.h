#pragma once
// Stands in for the user at the dialogs: answers are queued in advance, and
// every box shown is recorded.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialogs.h"

namespace quintarel::testing {

struct ShownBox {
    enum Kind { Message, Error, UnsavedQuestion } kind;
    std::string text;     // the message
    std::string caption;  // the caption, or the error box's title
    bool operator==(const ShownBox&) const = default;
};

class FakeDialogs : public window::Dialogs {
  public:
    // Each dialog takes the next queued answer; none queued means cancelled.
    std::deque<std::optional<std::string>> openAnswers;
    std::deque<std::optional<std::string>> saveAnswers;
    // The answers to the question before closing; none queued means cancel.
    std::deque<window::UnsavedAnswer> closeAnswers;
    std::vector<ShownBox> boxes;
    // Runs while a box is "open", to look at the window behind it.
    std::function<void()> whileBoxOpen;

    std::optional<std::string> openPicture() override { return next(openAnswers); }
    std::optional<std::string> saveText() override { return next(saveAnswers); }
    void messageBox(std::string_view text, std::string_view caption) override {
        boxes.push_back({ShownBox::Message, std::string(text), std::string(caption)});
        if (whileBoxOpen) whileBoxOpen();
    }
    void errorBox(std::string_view title, std::string_view message) override {
        boxes.push_back({ShownBox::Error, std::string(message), std::string(title)});
        if (whileBoxOpen) whileBoxOpen();
    }

    window::UnsavedAnswer askToSaveBeforeClose(std::string_view title) override {
        boxes.push_back({ShownBox::UnsavedQuestion, "", std::string(title)});
        if (closeAnswers.empty()) return window::UnsavedAnswer::Cancel;
        const window::UnsavedAnswer answer = closeAnswers.front();
        closeAnswers.pop_front();
        return answer;
    }

  private:
    static std::optional<std::string> next(std::deque<std::optional<std::string>>& answers) {
        if (answers.empty()) return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace quintarel::testing
