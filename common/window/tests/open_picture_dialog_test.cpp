#include "open_picture_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileSystemModel>
#include <QTest>
#include <string>

#include "bmp_writer.h"
#include "fixtures.h"
#include "window_piece_test.h"

namespace quintarel::window {
namespace {

using namespace quintarel::testing;

TEST_F(WindowPieces, OpenPictureDialogOffersTheFivePictureFiltersFirstSelected) {
    OpenPictureDialog dialog;
    EXPECT_EQ(utf8(dialog.objectName()), "OpenPictureDialog1");
    const QStringList expected = {
        QString::fromUtf8("すべてのﾌｧｲﾙ (*.bmp;*.ico;*.emf;*.wmf)"),
        QString::fromUtf8("ﾋﾞｯﾄﾏｯﾌﾟ (*.bmp)"), QString::fromUtf8("ｱｲｺﾝ (*.ico)"),
        QString::fromUtf8("ｴﾝﾊﾝｽ ﾒﾀﾌｧｲﾙ (*.emf)"), QString::fromUtf8("ﾒﾀﾌｧｲﾙ (*.wmf)")};
    EXPECT_EQ(dialog.nameFilters(), expected);
    EXPECT_EQ(dialog.selectedNameFilter(), expected.first());
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog.fileMode(), QFileDialog::AnyFile);
}

TEST_F(WindowPieces, OpenPictureDialogListsEveryPictureKindUnderTheFirstFilter) {
    // The first filter's patterns are joined by ";", which Qt's own dialog
    // would take as one pattern that no file matches.
    OpenPictureDialog dialog;
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->nameFilters(), (QStringList{"*.bmp", "*.ico", "*.emf", "*.wmf"}));
    // The user picks the icons, then all picture files again.
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    const auto choose = [&](int index) {
        types->setCurrentIndex(index);
        emit types->activated(index);
        emit types->textActivated(types->itemText(index));
    };
    choose(2);
    EXPECT_EQ(model->nameFilters(), QStringList{"*.ico"});
    choose(0);
    EXPECT_EQ(model->nameFilters(), (QStringList{"*.bmp", "*.ico", "*.emf", "*.wmf"}));
}

TEST_F(WindowPieces, OpenPictureDialogPreviewsTheSelectedPicture) {
    TempDir dir;
    writeFile(dir.file("red.bmp"), encodeBmp24(filledBitmap(40, 20, Red)));
    writeFile(dir.file("blue.ico"), iconFile(16, Blue));
    writeFile(dir.file("broken.bmp"), std::string_view("BM nonsense"));
    writeFile(dir.file("big.bmp"), encodeBmp24(filledBitmap(640, 320, Green)));
    OpenPictureDialog dialog;
    const auto preview = [&](const std::string& file) {
        dialog.showPreview(QString::fromStdString(file));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.previewPending(); }, 10000));
    };

    preview(dir.file("red.bmp"));
    EXPECT_EQ(utf8(dialog.previewCaption()), "40 x 20");
    QImage shown = dialog.previewPixmap().toImage();
    EXPECT_EQ(shown.size(), QSize(40, 20));  // smaller than the preview: as it is
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(255, 0, 0));

    preview(dir.file("blue.ico"));
    EXPECT_EQ(utf8(dialog.previewCaption()), "16 x 16");
    EXPECT_EQ(dialog.previewPixmap().toImage().pixelColor(3, 3), QColor(0, 0, 255));

    preview(dir.file("big.bmp"));
    EXPECT_EQ(utf8(dialog.previewCaption()), "640 x 320");
    EXPECT_EQ(dialog.previewPixmap().size(), QSize(160, 80));  // shrunk to fit, in proportion

    for (const char* none : {"broken.bmp", "missing.bmp", ""}) {
        preview(none[0] ? dir.file(none) : dir.path().string());
        EXPECT_TRUE(dialog.previewPixmap().isNull()) << none;
        EXPECT_TRUE(dialog.previewCaption().isEmpty()) << none;
    }
}

TEST_F(WindowPieces, OpenPictureDialogPreviewsAwayFromItsThreadAndShowsOnlyTheLastSelection) {
    TempDir dir;
    writeFile(dir.file("large.bmp"), encodeBmp24(filledBitmap(1024, 1024, Green)));
    writeFile(dir.file("small.bmp"), encodeBmp24(filledBitmap(8, 4, Red)));
    OpenPictureDialog dialog;
    int shown = 0;
    QObject::connect(&dialog, &OpenPictureDialog::previewShown, [&] { ++shown; });

    // The user moves on before the large picture is decoded.
    dialog.showPreview(QString::fromStdString(dir.file("large.bmp")));
    EXPECT_TRUE(dialog.previewPending());  // selecting returned at once
    EXPECT_TRUE(dialog.previewCaption().isEmpty());
    dialog.showPreview(QString::fromStdString(dir.file("small.bmp")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.previewPending(); }, 10000));
    QTest::qWait(50);  // a late result of the large one would arrive by now
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(utf8(dialog.previewCaption()), "8 x 4");
    EXPECT_EQ(dialog.previewPixmap().size(), QSize(8, 4));
}

}  // namespace
}  // namespace quintarel::window
