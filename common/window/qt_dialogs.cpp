#include "qt_dialogs.h"

#include <QFile>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <exception>

#include "picture_loader.h"
#include "picture_view.h"

namespace quintarel::window {

namespace {

const QStringList PictureFilters = {
    QStringLiteral("すべてのﾌｧｲﾙ (*.bmp;*.ico;*.emf;*.wmf)"),
    QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟ (*.bmp)"),
    QStringLiteral("ｱｲｺﾝ (*.ico)"),
    QStringLiteral("ｴﾝﾊﾝｽ ﾒﾀﾌｧｲﾙ (*.emf)"),
    QStringLiteral("ﾒﾀﾌｧｲﾙ (*.wmf)"),
};
const QString RtfFilter = QStringLiteral("リッチテキストファイル (*.rtf)");

constexpr int PreviewSide = 160;

std::optional<std::string> chosenFile(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    // File names go to the core as the bytes the file system uses.
    return QFile::encodeName(files.first()).toStdString();
}

void prepare(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setWindowModality(Qt::ApplicationModal);
}

}  // namespace

OpenPictureDialog::OpenPictureDialog(QWidget* parent) : QFileDialog(parent) {
    setObjectName(QStringLiteral("OpenPictureDialog1"));
    prepare(*this);
    setAcceptMode(QFileDialog::AcceptOpen);
    setNameFilters(PictureFilters);
    selectNameFilter(PictureFilters.first());
    usePatternsOf(PictureFilters.first());
    connect(this, &QFileDialog::filterSelected, this, &OpenPictureDialog::usePatternsOf);

    auto* preview = new QWidget(this);
    preview->setObjectName(QStringLiteral("Preview"));
    auto* column = new QVBoxLayout(preview);
    column->setContentsMargins(0, 0, 0, 0);
    caption_ = new QLabel(preview);
    caption_->setAlignment(Qt::AlignCenter);
    picture_ = new QLabel(preview);
    picture_->setFixedSize(PreviewSide, PreviewSide);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setFrameShape(QFrame::StyledPanel);
    column->addWidget(caption_);
    column->addWidget(picture_);
    column->addStretch();
    // Qt's own dialog lays itself out in a grid: the preview gets a column of its own.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);

    connect(this, &QFileDialog::currentChanged, this, &OpenPictureDialog::showPreview);
}

void OpenPictureDialog::showPreview(const QString& fileName) {
    picture_->clear();
    caption_->clear();
    WorkingPicture picture;
    try {
        loadPicture(picture, QFile::encodeName(fileName).toStdString());
    } catch (const std::exception&) {
        return;  // not a picture, a folder, or too large to hold: an empty preview
    }
    caption_->setText(QStringLiteral("%1 x %2").arg(picture.width()).arg(picture.height()));
    const QImage image = pictureImage(picture);
    if (image.isNull()) return;
    QPixmap shown = QPixmap::fromImage(image);
    // Larger pictures shrink to fit; smaller ones keep their size.
    if (shown.width() > PreviewSide || shown.height() > PreviewSide)
        shown =
            shown.scaled(PreviewSide, PreviewSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picture_->setPixmap(shown);
}

void OpenPictureDialog::usePatternsOf(const QString& filter) {
    // Qt's own dialog splits a filter's patterns at blanks only, so the first
    // filter's "*.bmp;*.ico;*.emf;*.wmf" would match no file. Its file list
    // takes the patterns split at ";" too, once Qt has applied the filter.
    auto* files = findChild<QFileSystemModel*>();
    if (!files) return;
    const qsizetype open = filter.lastIndexOf(u'(');
    const qsizetype close = filter.lastIndexOf(u')');
    if (open < 0 || close < open) return;
    static const QRegularExpression separators(QStringLiteral("[; ]"));
    files->setNameFilters(
        filter.mid(open + 1, close - open - 1).split(separators, Qt::SkipEmptyParts));
}

QPixmap OpenPictureDialog::previewPixmap() const { return picture_->pixmap(); }

QString OpenPictureDialog::previewCaption() const { return caption_->text(); }

SaveTextDialog::SaveTextDialog(QWidget* parent) : QFileDialog(parent) {
    setObjectName(QStringLiteral("SaveDialog1"));
    prepare(*this);
    setAcceptMode(QFileDialog::AcceptSave);
    setNameFilters({RtfFilter});
    setDefaultSuffix(QString());
    // The save replaces a file only by a complete one, so there is nothing to ask.
    setOption(QFileDialog::DontConfirmOverwrite);
}

QtDialogs::QtDialogs(QWidget* owner) : owner_(owner) {}

QtDialogs::~QtDialogs() {
    // With an owner the dialogs go with it.
    if (!owner_) {
        delete open_;
        delete save_;
    }
}

OpenPictureDialog& QtDialogs::OpenPictureDialog1() {
    if (!open_) open_ = new OpenPictureDialog(owner_);
    return *open_;
}

SaveTextDialog& QtDialogs::SaveDialog1() {
    if (!save_) save_ = new SaveTextDialog(owner_);
    return *save_;
}

std::optional<std::string> QtDialogs::openPicture() { return chosenFile(OpenPictureDialog1()); }

std::optional<std::string> QtDialogs::saveText() { return chosenFile(SaveDialog1()); }

void QtDialogs::messageBox(std::string_view text, std::string_view caption) {
    QMessageBox box(QMessageBox::NoIcon,
                    QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                    QMessageBox::Ok, owner_);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void QtDialogs::errorBox(std::string_view title, std::string_view message) {
    QMessageBox box(QMessageBox::Critical,
                    QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())),
                    QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())),
                    QMessageBox::Ok, owner_);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace quintarel::window
