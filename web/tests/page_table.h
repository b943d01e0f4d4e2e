#pragma once
// The page's side of a window test: the control table it takes (the JSON of
// controls_json), replayed event by event as page.js replays it, and held
// against the window's widgets.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <initializer_list>
#include <map>
#include <string>

#include "controls_json.h"

namespace quintarel::web::testing {

class PageTable {
  public:
    explicit PageTable(const char* window)
        : table_(QJsonDocument::fromJson(QByteArray::fromStdString(controlsJson()))
                     .object()[QString::fromUtf8(window)]
                     .toObject()) {
        // The page's controls start as its HTML makes them: all enabled.
        for (const auto column : table_["columns"].toArray()) enabled_[column.toString()] = true;
    }

    // What the page's apply(event) does.
    void apply(std::initializer_list<const char*> events) {
        for (const char* event : events) {
            const QJsonValue row = table_["events"][QString::fromUtf8(event)];
            ASSERT_TRUE(row.isObject()) << "no row for " << event;
            const QJsonObject switched = row.toObject();
            for (auto it = switched.begin(); it != switched.end(); ++it)
                enabled_[it.key()] = it.value().toBool();
        }
    }

    // Every column's state on the page against the window's widget.
    void expectSameStates(const QWidget& form) const {
        for (const auto& [name, on] : enabled_) {
            const auto* widget = form.findChild<QWidget*>(name);
            ASSERT_NE(widget, nullptr) << name.toStdString();
            EXPECT_EQ(widget->isEnabled(), on) << name.toStdString();
        }
    }

    // The page's controls, in order, are the window's: names and captions.
    void expectSameControls(const QWidget& form) const {
        const auto children = form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        const QJsonArray controls = table_["controls"].toArray();
        ASSERT_EQ(children.size(), controls.size());
        EXPECT_EQ(form.windowTitle(), table_["title"].toString());
        for (qsizetype i = 0; i < children.size(); ++i) {
            const QJsonObject control = controls[i].toObject();
            const QString name = control["name"].toString();
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(children[i]->objectName(), name);
            const QString kind = control["kind"].toString();
            const std::map<QString, const char*> classes{
                {"picture", "quintarel::window::PictureView"},
                {"label", "QLabel"},
                {"button", "QPushButton"},
                {"checkbox", "QCheckBox"},
                {"edit", "QLineEdit"},
                {"textbox", "QPlainTextEdit"}};
            ASSERT_TRUE(classes.contains(kind)) << kind.toStdString();
            EXPECT_TRUE(children[i]->inherits(classes.at(kind))) << kind.toStdString();
            QString shown;
            if (const auto* button = qobject_cast<const QAbstractButton*>(children[i]))
                shown = button->text();
            else if (const auto* label = qobject_cast<const QLabel*>(children[i]))
                shown = label->text();
            else if (const auto* edit = qobject_cast<const QLineEdit*>(children[i]))
                shown = edit->text();
            if (kind == "picture" || kind == "textbox") continue;
            EXPECT_EQ(shown, control["ja"].toString());
        }
    }

    // What a size label shows after loading a picture of that side.
    QString sizeText(const char* label, int side) const {
        return table_["sizeLabels"][QString::fromUtf8(label)].toString() + QString::number(side);
    }

  private:
    QJsonObject table_;
    std::map<QString, bool> enabled_;
};

}  // namespace quintarel::web::testing
