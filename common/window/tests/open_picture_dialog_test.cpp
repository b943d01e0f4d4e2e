#include "open_picture_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileSystemModel>
#include <QTest>
#include <string>
#include <vector>

#include "bmp_builder.h"
#include "bmp_writer.h"
#include "fixtures.h"
#include "window_piece_test.h"

namespace quintarel::window {
namespace {

using namespace quintarel::testing;

// A plain metafile of 34 bytes: its header, one set-window-extent record of
// `width` x `height` and the end record.
std::vector<std::uint8_t> claimingWmf(std::uint16_t width, std::uint16_t height) {
    ByteBuilder b;
    b.u16(1).u16(9).u16(0x0300).u32(17).u16(0).u32(5).u16(0);
    b.u32(5).u16(0x020C).u16(height).u16(width);  // parameters stored last first
    b.u32(3).u16(0);
    return b.bytes();
}

// An enhanced metafile whose size comes from its inclusive bounds (the
// frame is empty): its header record and the end record.
std::vector<std::uint8_t> claimingEmf(std::int32_t right, std::int32_t bottom) {
    ByteBuilder b;
    b.u32(1).u32(88).i32(0).i32(0).i32(right).i32(bottom).zeros(16);
    b.u32(0x464D4520).u32(0x10000).u32(108).u32(2).u16(1).u16(0);
    b.zeros(88 - b.size());
    b.u32(14).u32(20).u32(0).u32(16).u32(20);
    return b.bytes();
}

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

TEST_F(WindowPieces, OpenPictureDialogPreviewsAMetafileAsAWhiteAreaMadeAtThePreviewsSize) {
    // The header claims the size: the white area is made shrunk, never at the
    // claimed size first (4 GB for the largest a plain metafile can claim).
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* caption;
        QSize shown;
    };
    const std::vector<Case> cases = {
        {"small.wmf", claimingWmf(40, 30), "40 x 30", {40, 30}},
        {"wide.emf", claimingEmf(299, 99), "300 x 100", {160, 53}},
        {"largest.wmf", claimingWmf(32767, 32767), "32767 x 32767", {160, 160}},
        {"large.emf", claimingEmf(19999, 19999), "20000 x 20000", {160, 160}},
        // Wider than any image Qt can hold: still a white preview.
        {"widest.emf", claimingEmf(2147483646, 0), "2147483647 x 1", {160, 1}},
    };
    TempDir dir;
    OpenPictureDialog dialog;
    for (const Case& c : cases) {
        writeFile(dir.file(c.name), c.bytes);
        dialog.showPreview(QString::fromStdString(dir.file(c.name)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.previewPending(); }, 10000)) << c.name;
        EXPECT_EQ(utf8(dialog.previewCaption()), c.caption) << c.name;
        const QImage shown = dialog.previewPixmap().toImage();
        EXPECT_EQ(shown.size(), c.shown) << c.name;
        if (shown.isNull()) continue;
        EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::white)) << c.name;
        EXPECT_EQ(shown.pixelColor(shown.width() - 1, shown.height() - 1), QColor(Qt::white))
            << c.name;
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
