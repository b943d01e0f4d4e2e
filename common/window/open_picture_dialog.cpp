#include "open_picture_dialog.h"

#include <QFile>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <exception>
#include <string>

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

constexpr int PreviewSide = 160;

struct Preview {
    QImage image;  // null: nothing to show
    QString caption;
};

// Runs on the decoder's thread: only QImage, no pixmaps or widgets.
Preview makePreview(const std::string& fileName) {
    WorkingPicture picture;
    try {
        loadPicture(picture, fileName);
    } catch (const std::exception&) {
        return {};  // not a picture, a folder, or too large to hold: an empty preview
    }
    // Larger pictures shrink to fit; smaller ones keep their size.
    return {pictureImage(picture, QSize(PreviewSide, PreviewSide)),
            QStringLiteral("%1 x %2").arg(picture.width()).arg(picture.height())};
}

}  // namespace

OpenPictureDialog::OpenPictureDialog(QWidget* parent) : FileDialog(parent) {
    setObjectName(QStringLiteral("OpenPictureDialog1"));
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

    // One picture at a time: a newer selection drops the ones still waiting.
    decoder_.setMaxThreadCount(1);
    connect(this, &QFileDialog::currentChanged, this, &OpenPictureDialog::showPreview);
}

OpenPictureDialog::~OpenPictureDialog() {
    // A decoding still running reports to this dialog: let it finish first.
    decoder_.clear();
    decoder_.waitForDone();
}

void OpenPictureDialog::showPreview(const QString& fileName) {
    picture_->clear();
    caption_->clear();
    const std::uint64_t selection = ++selection_;
    decoder_.clear();
    const std::string name = QFile::encodeName(fileName).toStdString();
    decoder_.start([this, selection, name] {
        Preview preview = makePreview(name);
        QMetaObject::invokeMethod(
            this, [this, selection, preview] { take(selection, preview.image, preview.caption); },
            Qt::QueuedConnection);
    });
}

void OpenPictureDialog::take(std::uint64_t selection, const QImage& image, const QString& caption) {
    if (selection != selection_) return;  // another file is selected by now
    shown_ = selection;
    caption_->setText(caption);
    if (!image.isNull()) picture_->setPixmap(QPixmap::fromImage(image));
    emit previewShown();
}

bool OpenPictureDialog::previewPending() const { return shown_ != selection_; }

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

}  // namespace quintarel::window
