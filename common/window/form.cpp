#include "form.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QProxyStyle>
#include <QPushButton>
#include <exception>
#include <new>

#include "dropped_file.h"
#include "messages.h"
#include "picture_view.h"
#include "platform_error.h"
#include "program.h"
#include "qt_dialogs.h"
#include "rich_edit.h"
#include "window_font.h"

namespace quintarel::window {

namespace {

// Check boxes with a 13-pixel indicator and a 3-pixel gap before the
// caption, so that each caption fits the width its window gives the box.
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
    setAcceptDrops(true);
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
    button->installEventFilter(this);
    return button;
}

QCheckBox* Form::addCheckBox(const char* name, const QString& caption, QRect place, bool checked) {
    auto* box = placed(new QCheckBox(caption, this), name, place);
    box->setStyle(checkBoxStyle());
    box->setChecked(checked);
    return box;
}

QLineEdit* Form::addEdit(const char* name, const QString& text, QRect place) {
    auto* edit = placed(new QLineEdit(text, this), name, place);
    edit->installEventFilter(this);
    return edit;
}

RichEdit* Form::addRichEdit(const char* name, QRect place) {
    auto* box = placed(new RichEdit(this), name, place);
    box->setPlainText(QString::fromUtf8(name));
    box->markKept();
    box->setTabChangesFocus(true);
    box->viewport()->installEventFilter(this);
    return box;
}

void Form::setTabOrder(std::initializer_list<QWidget*> order) {
    QWidget* previous = nullptr;
    for (QWidget* next : order) {
        if (previous) QWidget::setTabOrder(previous, next);
        previous = next;
    }
}

void Form::openPictureFile(const std::string&) {}

void Form::openChosenPicture() {
    if (const std::optional<std::string> fileName = dialogs().openPicture())
        openPictureFile(*fileName);
}

bool Form::canOpenPicture() const { return false; }

bool Form::saveBeforeClose() { return false; }

void Form::closeEvent(QCloseEvent* event) {
    bool unsaved = false;
    for (RichEdit* box : findChildren<RichEdit*>(Qt::FindDirectChildrenOnly))
        unsaved = unsaved || box->holdsUnsavedText();
    if (!unsaved) {
        event->accept();
        return;
    }
    switch (dialogs().askToSaveBeforeClose(applicationTitle().toStdString())) {
        case UnsavedAnswer::Save:
            // A cancelled save dialog or a failed save keeps the window.
            if (saveBeforeClose())
                event->accept();
            else
                event->ignore();
            return;
        case UnsavedAnswer::Discard:
            event->accept();
            return;
        case UnsavedAnswer::Cancel:
            break;
    }
    event->ignore();
}

namespace {

bool isEnterKey(const QKeyEvent& key) {
    return !key.isAutoRepeat() && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool carriesUrls(QEvent* event) { return static_cast<QDropEvent*>(event)->mimeData()->hasUrls(); }

}  // namespace

bool Form::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            // Qt clicks a push button on Return only inside a dialog; in these
            // windows Return and Enter click the focused button, as Space does.
            if (auto* button = qobject_cast<QPushButton*>(watched);
                button && isEnterKey(*static_cast<QKeyEvent*>(event))) {
                if (button->isEnabled()) button->click();
                return true;
            }
            break;
        // A file dragged over a text box is for the window, not text to insert.
        case QEvent::DragEnter:
        case QEvent::DragMove:
            if (!carriesUrls(event)) break;
            dragMoveEvent(static_cast<QDragMoveEvent*>(event));
            return true;
        case QEvent::Drop:
            if (!carriesUrls(event)) break;
            dropEvent(static_cast<QDropEvent*>(event));
            return true;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

bool Form::takesDrop(const QDropEvent& event) const {
    return canOpenPicture() && droppedFile(event.mimeData()).has_value();
}

void Form::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void Form::dragMoveEvent(QDragMoveEvent* event) {
    // Refused, the cursor shows that the drop is not taken.
    if (takesDrop(*event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void Form::dropEvent(QDropEvent* event) {
    if (!takesDrop(*event)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Loaded once the drop is over, so that the dragging program is not kept
    // waiting by a message box.
    QMetaObject::invokeMethod(
        this,
        [this, file = *droppedFile(event->mimeData())] {
            if (canOpenPicture()) openPictureFile(file);
        },
        Qt::QueuedConnection);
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
