#include "form.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPalette>
#include <QProxyStyle>
#include <QPushButton>
#include <QStringList>
#include <exception>
#include <new>

#include "messages.h"
#include "picture_view.h"
#include "platform_error.h"
#include "program.h"
#include "qt_dialogs.h"
#include "rich_edit.h"

namespace quintarel::window {

QFont windowFont() {
    QStringList families;
    for (const char* family : WindowFontFamilies) families << QString::fromUtf8(family);
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(WindowFontPixels);
    return font;
}

Label::Label(const QString& caption, QRect place, QWidget* parent)
    : QLabel(parent), given_(place.size()) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
    move(place.topLeft());
    setCaption(caption);
}

void Label::setCaption(const QString& caption) {
    setText(caption);
    const QFontMetrics metrics = fontMetrics();
    resize(std::max(given_.width(), metrics.horizontalAdvance(caption)),
           std::max(given_.height(), metrics.height()));
}

namespace {

// Check boxes with the indicator and gap of the platform the windows were
// drawn for, so that their captions fit the widths the tables give.
class CheckBoxStyle : public QProxyStyle {
  public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        switch (metric) {
            case PM_IndicatorWidth:
            case PM_IndicatorHeight:
                return 13;
            case PM_CheckBoxLabelSpacing:
                return 3;
            default:
                return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
};

QStyle* checkBoxStyle() {
    // One for the whole run: the application deletes it after every window.
    static QStyle* style = [] {
        auto* made = new CheckBoxStyle;
        made->setParent(qApp);
        return made;
    }();
    return style;
}

}  // namespace

Form::Form(const QString& caption, QRect outer, Dialogs* dialogs, QWidget* parent)
    : QWidget(parent), dialogs_(dialogs) {
    if (!dialogs_) {
        ownDialogs_ = std::make_unique<QtDialogs>(this);
        dialogs_ = ownDialogs_.get();
    }
    setWindowTitle(caption);
    setFont(windowFont());
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(WindowColour));
    // A disabled check box's caption is drawn in this; the style's own light
    // grey all but vanishes on silver.
    colours.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x808080));
    setPalette(colours);
    setAutoFillBackground(true);
    setFixedSize(clientSize(outer.size()));
    // A window's position is that of its frame.
    move(outer.topLeft());
}

Form::~Form() = default;

namespace {

template <typename W>
W* placed(W* widget, const char* name, QRect place) {
    widget->setObjectName(QString::fromUtf8(name));
    widget->setGeometry(place);
    return widget;
}

}  // namespace

PictureView* Form::addPictureView(const char* name, QRect place) {
    auto* view = placed(new PictureView(this), name, place);
    view->lower();
    return view;
}

Label* Form::addLabel(const char* name, const QString& caption, QRect place) {
    auto* label = new Label(caption, place, this);
    label->setObjectName(QString::fromUtf8(name));
    return label;
}

QPushButton* Form::addButton(const char* name, const QString& caption, QRect place, bool enabled) {
    auto* button = placed(new QPushButton(caption, this), name, place);
    button->setEnabled(enabled);
    return button;
}

QCheckBox* Form::addCheckBox(const char* name, const QString& caption, QRect place, bool checked) {
    auto* box = placed(new QCheckBox(caption, this), name, place);
    box->setStyle(checkBoxStyle());
    box->setChecked(checked);
    return box;
}

QLineEdit* Form::addEdit(const char* name, const QString& text, QRect place) {
    return placed(new QLineEdit(text, this), name, place);
}

RichEdit* Form::addRichEdit(const char* name, QRect place) {
    auto* box = placed(new RichEdit(this), name, place);
    box->setPlainText(QString::fromUtf8(name));
    return box;
}

void Form::setTabOrder(std::initializer_list<QWidget*> order) {
    QWidget* previous = nullptr;
    for (QWidget* next : order) {
        if (previous) QWidget::setTabOrder(previous, next);
        previous = next;
    }
}

void Form::command(const std::function<void()>& body, const std::function<void()>& afterError) {
    try {
        body();
    } catch (const PlatformError& error) {
        stopped(error.message(), afterError);
        return;
    } catch (const std::bad_alloc&) {
        // Shown like any platform error; the window goes on.
        stopped(messages::OutOfMemory, afterError);
        return;
    } catch (const std::exception& error) {
        // Not expected (running out of memory, say), but shown the same way
        // rather than ending the program.
        stopped(error.what(), afterError);
        return;
    }
    showTextBoxes();
}

void Form::messageBox(std::string_view text, std::string_view caption) {
    showTextBoxes();
    dialogs().messageBox(text, caption);
}

void Form::showTextBoxes() {
    for (RichEdit* box : findChildren<RichEdit*>(Qt::FindDirectChildrenOnly)) box->showLines();
}

void Form::stopped(std::string_view message, const std::function<void()>& afterError) {
    // What was written before the error shows, as it would have line by line.
    try {
        showTextBoxes();
    } catch (const std::exception&) {
    }
    if (afterError) afterError();
    dialogs().errorBox(applicationTitle().toStdString(), withClosingPeriod(message));
}

}  // namespace quintarel::window
