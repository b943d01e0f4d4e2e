#pragma once
// Checks a window's components against a list of what each should be:
// creation order, names, kinds, places, captions and first states.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <span>
#include <string>
#include <vector>

namespace quintarel::window::testing {

struct ComponentRow {
    const char* name;
    const char* kind;  // the class name
    QRect place;
    const char* caption;  // a label's or button's caption, a text box's text
    bool enabled;
    bool checked;
};

// Whether the style leaves room for the whole caption beside the indicator
// or inside the button's bevel.
inline bool captionFits(const QAbstractButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const bool box = qobject_cast<const QCheckBox*>(&button) != nullptr;
    const QRect room = button.style()->subElementRect(
        box ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &option, &button);
    return room.width() >= button.fontMetrics().horizontalAdvance(button.text());
}

inline void expectComponents(const QWidget& form, std::span<const ComponentRow> table) {
    // Made in this order, so each lies above the ones before it.
    const auto children = form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(static_cast<std::size_t>(children.size()), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const ComponentRow& c = table[i];
        QWidget* widget = children[static_cast<qsizetype>(i)];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(widget->objectName().toStdString(), c.name);
        EXPECT_STREQ(widget->metaObject()->className(), c.kind);
        QString caption;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // In its place; larger only where the font at hand needs it.
            EXPECT_EQ(label->pos(), c.place.topLeft());
            EXPECT_GE(label->width(), c.place.width());
            EXPECT_GE(label->height(), c.place.height());
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
            EXPECT_GE(label->height(), label->fontMetrics().height());
            caption = label->text();
        } else {
            EXPECT_EQ(widget->geometry(), c.place);
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            EXPECT_TRUE(captionFits(*button)) << "caption cut off";
            caption = button->text();
        }
        if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) caption = text->toPlainText();
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) caption = edit->text();
        EXPECT_EQ(caption.toStdString(), c.caption);
        EXPECT_EQ(widget->isEnabled(), c.enabled);
        if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            EXPECT_EQ(box->isChecked(), c.checked);
        }
    }
}

// The window's own controls in the order Tab visits them, from `first`.
inline std::vector<std::string> tabOrder(const QWidget& form, QWidget* first) {
    std::vector<std::string> order;
    QWidget* widget = first;
    do {
        if (widget->parentWidget() == &form && (widget->focusPolicy() & Qt::TabFocus))
            order.push_back(widget->objectName().toStdString());
        widget = widget->nextInFocusChain();
    } while (widget != first);
    return order;
}

}  // namespace quintarel::window::testing
