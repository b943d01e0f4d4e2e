// The window pieces both programs share, on their own: the dialogs and boxes
// Qt shows, the picture view, the text box, the command frame.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QFontInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <new>
#include <string>

#include "bmp_writer.h"
#include "dialog_language.h"
#include "expect_throw_message.h"
#include "fake_dialogs.h"
#include "fixtures.h"
#include "form.h"
#include "messages.h"
#include "picture_view.h"
#include "platform_error.h"
#include "program.h"
#include "qt_dialogs.h"
#include "quintarel_version.h"
#include "remembered_folders.h"
#include "rich_edit.h"
#include "start_argument.h"
#include "test_application.h"
#include "text_box_lines.h"
#include "wait_cursor.h"
#include "window_font.h"

namespace quintarel::window {
namespace {

using namespace quintarel::testing;

// Shared base for tests that make widgets; the plain TEST cases use none and need no setup.
class WindowPieces : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite, so testApplication's setup comes before any
    // widget these tests make.
    static void SetUpTestSuite() { testApplication(); }
};

// Runs `inspect` on the modal window once it is open; `inspect` must close it.
void whenModalOpens(std::function<void(QWidget*)> inspect) {
    // The timer has no parent and polls every 10 ms until some modal window appears, so each
    // arming must be followed by a call that opens one; the ticks run in whatever event loop turns
    // while that call blocks.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, inspect] {
        // Until the modal window is shown this is null and the tick does nothing.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopping before inspect means one arming serves exactly one modal window; a window
            // opened later, even by inspect itself, needs its own hook.
            poll->stop();
            poll->deleteLater();
            inspect(modal);
        }
    });
    poll->start(10);
}

// Narrow strings let EXPECT_EQ compare against plain literals and print readable failures;
// toStdString encodes the text as UTF-8.
std::string utf8(const QString& text) { return text.toStdString(); }

// Worked case: "C:\\Tools\\CALBREY.EXE" drops the folder and ".EXE", leaving "CALBREY", then keeps
// "C" and lowers the rest to give "Calbrey"; "calbrey" keeps its lower-case first letter.
TEST(ProgramTitle, IsTheFileNameWithoutExtensionFirstCharacterKeptRestLowered) {
    struct Case {
        const char* executable;
        const char* title;
    } cases[] = {
        {"/work/build/bin/Calbrey", "Calbrey"},
        {"Velorin", "Velorin"},
        {"./VELORIN", "Velorin"},
        {"C:\\Tools\\CALBREY.EXE", "Calbrey"},
        {"calbrey", "calbrey"},
        {"/opt/q/Calbrey.old.exe", "Calbrey.old"},
        {"/opt/q/.hidden", ".hidden"},
    };
    // Each failure names the executable path, so the failing case can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(utf8(programTitle(QString::fromUtf8(c.executable))), c.title) << c.executable;
}

// The first word is the program's own name and is never taken as the file.
TEST(StartArgument, IsTheOneFileNamedAfterTheProgram) {
    EXPECT_EQ(startArgument({"Velorin"}).file, std::nullopt);
    EXPECT_TRUE(startArgument({"Velorin"}).usable);
    EXPECT_EQ(startArgument({"Velorin", "/home/u/sprite 1.bmp"}).file, "/home/u/sprite 1.bmp");
    EXPECT_EQ(startArgument({"Velorin", QString::fromUtf8("絵.bmp")}).file, "絵.bmp");
    // An empty word gives no file, the same as giving none.
    EXPECT_EQ(startArgument({"Velorin", ""}).file, std::nullopt);  // an empty %f
    // Two files cannot both be loaded, so the list is reported unusable rather than one being
    // picked.
    EXPECT_FALSE(startArgument({"Velorin", "a.bmp", "b.bmp"}).usable);
    // format puts the program name into the usage line of either language.
    EXPECT_EQ(messages::format(messages::WindowUsage.en, "Velorin"),
              "usage: Velorin [PICTURE-FILE]");
    EXPECT_EQ(messages::format(messages::WindowUsage.ja, "Velorin"),
              "使い方: Velorin [画像ファイル]");
}

// Only the help and version words are answered here; anything else yields nothing.
TEST(StartArgument, HelpAndVersionAreAnsweredAloneOnly) {
    using messages::Language;
    const QString title = QStringLiteral("Velorin");
    EXPECT_EQ(commandLineAnswer({"Velorin", "--version"}, title, Language::English),
              "Velorin " QUINTAREL_VERSION "\n");
    EXPECT_EQ(commandLineAnswer({"Velorin", "--help"}, title, Language::English),
              "usage: Velorin [PICTURE-FILE]\n"
              "A picture file given is loaded as if chosen with the load button (画像読込).\n"
              "  --help      print this help and exit\n"
              "  --version   print the version and exit\n");
    // rfind from position 0 only matches at the start, so this checks a prefix of the Japanese
    // help without fixing the rest of it.
    EXPECT_EQ(commandLineAnswer({"Velorin", "-h"}, title, Language::Japanese)
                  ->rfind("使い方: Velorin [画像ファイル]\n画像ファイルを指定すると", 0),
              0u);
    // A picture, nothing, or --help beside another word: the window's own business.
    for (const QStringList& words : {QStringList{"Velorin", "sprite.bmp"}, QStringList{"Velorin"},
                                     QStringList{"Velorin", "--help", "a.bmp"}})
        EXPECT_EQ(commandLineAnswer(words, title, Language::English), std::nullopt)
            << words.join(' ').toStdString();
}

// The save folder follows the loaded picture until text has been saved, then the saved text.
TEST(RememberedFolders, OpenInTheLastPicturesFolderSaveInTheLastSavedToOrElseThatOne) {
    RememberedFolders folders;
    EXPECT_EQ(folders.openFolder(), QDir::currentPath());
    EXPECT_EQ(folders.saveFolder(), QDir::currentPath());
    folders.pictureChosen("/data/sprites/hero.bmp");
    folders.pictureLoaded("/data/sprites/hero.bmp");
    EXPECT_EQ(folders.openFolder(), "/data/sprites");
    EXPECT_EQ(folders.saveFolder(), "/data/sprites");
    folders.pictureChosen("/data/more/typed-but-missing.bmp");  // a typed name counts
    EXPECT_EQ(folders.openFolder(), "/data/more");
    EXPECT_EQ(folders.saveFolder(), "/data/sprites");  // the picture still loaded
    // A loaded picture also moves the open folder, even though it was never chosen in the dialog.
    folders.pictureLoaded("/data/dropped/villain.bmp");
    EXPECT_EQ(folders.openFolder(), "/data/dropped");
    folders.textSaved("/data/listings/hero.rtf");
    EXPECT_EQ(folders.saveFolder(), "/data/listings");
}

// Only membership in the list is checked, since which family is found depends on what is
// installed.
TEST_F(WindowPieces, WindowFontIsTwelvePixelsFromTheFirstInstalledFamily) {
    const QFontInfo resolved(windowFont());
    EXPECT_EQ(resolved.pixelSize(), 12);
    QStringList families;
    for (const char* family : WindowFontFamilies) families << QString::fromUtf8(family);
    EXPECT_TRUE(families.contains(resolved.family())) << utf8(resolved.family());
}

TEST_F(WindowPieces, ErrorBoxHasAStopIconOneOkAndTheGivenTitle) {
    QWidget owner;
    QtDialogs dialogs(&owner);
    QMessageBox::Icon icon{};
    QString title, text;
    QMessageBox::StandardButtons buttons;
    // Armed before errorBox, which blocks until the box closes.
    whenModalOpens([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        icon = box->icon();
        title = box->windowTitle();
        text = box->text();
        buttons = box->standardButtons();
        // Clicking Ok is what lets errorBox return.
        box->button(QMessageBox::Ok)->click();
    });
    dialogs.errorBox("Calbrey", "ﾌｧｲﾙ x.bmp は開けません.");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(utf8(title), "Calbrey");
    EXPECT_EQ(utf8(text), "ﾌｧｲﾙ x.bmp は開けません.");
    EXPECT_EQ(buttons, QMessageBox::Ok);
}

// The caption and text come from the SizeFailure message, passed text first.
TEST_F(WindowPieces, MessageBoxHasNoIconAndOneOk) {
    QWidget owner;
    QtDialogs dialogs(&owner);
    QMessageBox::Icon icon{};
    QString caption, text;
    QMessageBox::StandardButtons buttons;
    bool modal = false;
    whenModalOpens([&](QWidget* shown) {
        auto* box = qobject_cast<QMessageBox*>(shown);
        ASSERT_NE(box, nullptr);
        icon = box->icon();
        caption = box->windowTitle();
        text = box->text();
        buttons = box->standardButtons();
        modal = box->isModal();
        // Read while the box is still open, just before Ok closes it.
        box->button(QMessageBox::Ok)->click();
    });
    dialogs.messageBox(messages::SizeFailure.text, messages::SizeFailure.caption);
    EXPECT_EQ(icon, QMessageBox::NoIcon);
    EXPECT_EQ(utf8(caption), messages::SizeFailure.caption);
    EXPECT_EQ(utf8(text), messages::SizeFailure.text);
    EXPECT_EQ(buttons, QMessageBox::Ok);
    EXPECT_TRUE(modal);
}

TEST_F(WindowPieces, OpenPictureDialogOffersTheFivePictureFiltersFirstSelected) {
    OpenPictureDialog dialog;
    // The object name is checked as given.
    EXPECT_EQ(utf8(dialog.objectName()), "OpenPictureDialog1");
    const QStringList expected = {
        QString::fromUtf8("すべてのﾌｧｲﾙ (*.bmp;*.ico;*.emf;*.wmf)"),
        QString::fromUtf8("ﾋﾞｯﾄﾏｯﾌﾟ (*.bmp)"), QString::fromUtf8("ｱｲｺﾝ (*.ico)"),
        QString::fromUtf8("ｴﾝﾊﾝｽ ﾒﾀﾌｧｲﾙ (*.emf)"), QString::fromUtf8("ﾒﾀﾌｧｲﾙ (*.wmf)")};
    EXPECT_EQ(dialog.nameFilters(), expected);
    EXPECT_EQ(dialog.selectedNameFilter(), expected.first());
    // The widget dialog is what gives the child widgets, such as "fileTypeCombo", "fileNameEdit"
    // and "treeView", that other tests look up by name; a native dialog has none.
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    // AnyFile lets a name of a file that does not exist be returned, which the typed-name test
    // relies on.
    EXPECT_EQ(dialog.fileMode(), QFileDialog::AnyFile);
}

TEST_F(WindowPieces, OpenPictureDialogListsEveryPictureKindUnderTheFirstFilter) {
    // The first filter's patterns are joined by ";", which Qt's own dialog
    // would take as one pattern that no file matches.
    OpenPictureDialog dialog;
    // The dialog's file list model holds the patterns actually applied to the listed files.
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->nameFilters(), (QStringList{"*.bmp", "*.ico", "*.emf", "*.wmf"}));
    // The user picks the icons, then all picture files again.
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    // setCurrentIndex alone emits neither activated nor textActivated, which a user's pick does,
    // so both are emitted by hand to act as the user.
    const auto choose = [&](int index) {
        types->setCurrentIndex(index);
        emit types->activated(index);
        emit types->textActivated(types->itemText(index));
    };
    // Index 2 is the icon filter, so only "*.ico" stays.
    choose(2);
    EXPECT_EQ(model->nameFilters(), QStringList{"*.ico"});
    // Back on the first filter its ";"-joined text is split into four separate patterns again.
    choose(0);
    EXPECT_EQ(model->nameFilters(), (QStringList{"*.bmp", "*.ico", "*.emf", "*.wmf"}));
}

// Each case waits for the decode to finish before reading the caption and pixmap.
TEST_F(WindowPieces, OpenPictureDialogPreviewsTheSelectedPicture) {
    TempDir dir;
    writeFile(dir.file("red.bmp"), encodeBmp24(filledBitmap(40, 20, Red)));
    writeFile(dir.file("blue.ico"), iconFile(16, Blue));
    writeFile(dir.file("broken.bmp"), std::string_view("BM nonsense"));
    writeFile(dir.file("big.bmp"), encodeBmp24(filledBitmap(640, 320, Green)));
    OpenPictureDialog dialog;
    // showPreview returns before decoding ends, so each call waits up to 10 s for previewPending
    // to clear.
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
    // A 640 x 320 picture scaled to 160 across by 160 / 640 = 1/4 becomes 160 x 80.
    EXPECT_EQ(dialog.previewPixmap().size(), QSize(160, 80));  // shrunk to fit, in proportion

    // Bad bytes, a missing file and a folder (the empty entry stands for the directory path) each
    // leave no pixmap and no caption.
    for (const char* none : {"broken.bmp", "missing.bmp", ""}) {
        preview(none[0] ? dir.file(none) : dir.path().string());
        EXPECT_TRUE(dialog.previewPixmap().isNull()) << none;
        EXPECT_TRUE(dialog.previewCaption().isEmpty()) << none;
    }
}

// A slow decode must not hold up the dialog or override a later selection.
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
    // The second selection comes while the large one is still pending.
    dialog.showPreview(QString::fromStdString(dir.file("small.bmp")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.previewPending(); }, 10000));
    QTest::qWait(50);  // a late result of the large one would arrive by now
    // previewShown fired once, for the small picture only: the large result is dropped, not shown
    // and then replaced.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(utf8(dialog.previewCaption()), "8 x 4");
    EXPECT_EQ(dialog.previewPixmap().size(), QSize(8, 4));
}

// Types `name` into the open file dialog and presses its accept button.
void typeIntoFileDialog(const QString& name) {
    // name is captured by value because the hook runs after this function has returned, and the
    // caller's argument may already be gone.
    whenModalOpens([name](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // "fileNameEdit" and "buttonBox" are the object names Qt gives these children in its
        // widget dialog.
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        edit->setText(name);
        auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
        ASSERT_NE(buttons, nullptr);
        // Choosing the button by accept mode lets one helper serve both the open and the save
        // dialog.
        QPushButton* accept = buttons->button(dialog->acceptMode() == QFileDialog::AcceptOpen
                                                  ? QDialogButtonBox::Open
                                                  : QDialogButtonBox::Save);
        ASSERT_NE(accept, nullptr);
        accept->click();
        // A refusal or a question would leave the dialog open: close it so the test ends.
        QTimer::singleShot(200, [dialog] {
            if (QWidget* still = QApplication::activeModalWidget()) {
                still->close();
                // If the window still open is some other box, closing it leaves the file dialog
                // beneath, so that is rejected too; if it is the file dialog itself, closing is
                // enough.
                if (still != dialog) dialog->reject();
            }
        });
    });
}

// The open dialog accepts a name that exists nowhere.
TEST_F(WindowPieces, OpenDialogReturnsATypedNameThatDoesNotExist) {
    TempDir dir;
    QWidget owner;
    QtDialogs dialogs(&owner);
    // Makes the dialog start in dir, so the bare name typed below resolves there.
    dialogs.folders().pictureChosen(QString::fromStdString(dir.file("earlier.bmp")));
    typeIntoFileDialog("not-there.bmp");
    EXPECT_EQ(dialogs.openPicture(), dir.file("not-there.bmp"));
}

// The folder the next file dialog `ask` shows starts in; the dialog is cancelled.
QString startFolder(const std::function<void()>& ask) {
    // Set before ask, since ask blocks until the dialog closes.
    QString folder;
    whenModalOpens([&](QWidget* modal) {
        // Read before reject, while the dialog still shows its folder.
        folder = qobject_cast<QFileDialog*>(modal)->directory().absolutePath();
        qobject_cast<QFileDialog*>(modal)->reject();
    });
    // Returns only after the hook has rejected the dialog.
    ask();
    return folder;
}

// Each dialog starts where its own kind of file was last handled.
TEST_F(WindowPieces, DialogsStartInTheFoldersLastUsed) {
    TempDir pictures, listings;
    writeFile(pictures.file("a.bmp"), encodeBmp24(filledBitmap(1, 1, Red)));
    QWidget owner;
    QtDialogs dialogs(&owner);
    // The results are discarded; these dialogs are only opened to see where they start and are
    // cancelled.
    const auto openFolder = [&] { return startFolder([&] { (void)dialogs.openPicture(); }); };
    const auto saveFolder = [&] { return startFolder([&] { (void)dialogs.saveText(); }); };
    EXPECT_EQ(openFolder(), QDir::currentPath());  // the first time
    EXPECT_EQ(saveFolder(), QDir::currentPath());

    // A full path is returned as typed, whatever folder the dialog started in.
    typeIntoFileDialog(QString::fromStdString(pictures.file("a.bmp")));  // a full path
    EXPECT_EQ(dialogs.openPicture(), pictures.file("a.bmp"));
    EXPECT_EQ(openFolder(), QString::fromStdString(pictures.path().string()));
    // Without this reported load the save dialog would still start in the current directory, since
    // choosing only moves the open folder.
    dialogs.pictureLoaded(pictures.file("a.bmp"));  // as the window reports it
    EXPECT_EQ(saveFolder(), QString::fromStdString(pictures.path().string()));

    typeIntoFileDialog(QString::fromStdString(listings.file("out.rtf")));
    EXPECT_EQ(dialogs.saveText(), listings.file("out.rtf"));
    // Saving moved the save folder, while the open folder below stays on the pictures.
    EXPECT_EQ(saveFolder(), QString::fromStdString(listings.path().string()));
    EXPECT_EQ(openFolder(), QString::fromStdString(pictures.path().string()));
}

// The suggestion popup must close with the dialog, whether it was accepted or rejected.
TEST_F(WindowPieces, FileDialogTakesItsSuggestionListAlongWhenItCloses) {
    TempDir dir;
    writeFile(dir.file("sprite.bmp"), encodeBmp24(filledBitmap(1, 1, Red)));
    // Each pass uses a fresh dialog, once closed by accepting and once by rejecting.
    for (int result : {QDialog::Accepted, QDialog::Rejected}) {
        OpenPictureDialog dialog;
        dialog.setDirectory(QString::fromStdString(dir.path().string()));
        dialog.show();
        // The dialog must be the active window for the typed keys to reach its name field.
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        QCompleter* completer = name->completer();
        ASSERT_NE(completer, nullptr);
        // Suggestions come from the file list, which is filled in the background.
        auto* files = dialog.findChild<QTreeView*>("treeView");
        ASSERT_NE(files, nullptr);
        // The model fills its rows in the background, and the completer has nothing to suggest
        // before they arrive.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return files->model()->rowCount(files->rootIndex()) > 0; }, 10000));
        name->setFocus();
        // "sp" matches sprite.bmp, which opens the popup.
        QTest::keyClicks(name, "sp");  // the list as typing shows it
        ASSERT_TRUE(QTest::qWaitFor([&] { return completer->popup()->isVisible(); }, 10000));
        dialog.done(result);
        // The popup must be hidden once done has closed the dialog; the pass is named on failure.
        EXPECT_FALSE(completer->popup()->isVisible()) << result;
    }
}

// The detail view's size and type columns must be wide enough for what they show.
TEST_F(WindowPieces, FileDialogShowsSizeAndTypeUncut) {
    TempDir dir;
    writeFile(dir.file("sprite.bmp"), encodeBmp24(filledBitmap(16, 16, Red)));
    OpenPictureDialog dialog;
    dialog.setDirectory(QString::fromStdString(dir.path().string()));
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    auto* details = dialog.findChild<QTreeView*>("treeView");
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return details->model()->rowCount(details->rootIndex()) > 0; }, 10000));
    // Gives layout work that is still pending a moment to run before widths are read.
    QTest::qWait(50);
    // Each column is at least as wide as the widest entry's size hint, so no text is cut.
    for (int column : {1, 2})
        EXPECT_GE(details->header()->sectionSize(column),
                  static_cast<QAbstractItemView*>(details)->sizeHintForColumn(column))
            << column;
}

// The side bar must fit its longest place name once Japanese texts are in use.
TEST_F(WindowPieces, FileDialogSideBarShowsItsPlacesUncut) {
    // "コンピュータ" under Japanese texts, where they are installed.
    useDialogLanguage(QLocale(QLocale::Japanese, QLocale::Japan));
    OpenPictureDialog dialog;
    dialog.show();
    auto* sidebar = dialog.findChild<QListView*>("sidebar");
    auto* splitter = dialog.findChild<QSplitter*>("splitter");
    ASSERT_NE(sidebar, nullptr);
    ASSERT_NE(splitter, nullptr);
    QTest::qWait(50);
    // The visible width must hold the widest entry in full.
    EXPECT_GE(sidebar->viewport()->width(), sidebar->sizeHintForColumn(0));
    // Puts English texts back so later tests see the usual strings.
    useEnglishDialogs();
}

// The translation is switched application-wide, as the texts read through translate show.
TEST_F(WindowPieces, DialogsUseQtsJapaneseTextsOnlyUnderAJapaneseLocale) {
    const auto lookIn = [] { return QCoreApplication::translate("QFileDialog", "Look in:"); };
    // A German locale returns false and the texts stay English.
    EXPECT_FALSE(useDialogLanguage(QLocale(QLocale::German, QLocale::Germany)));
    EXPECT_EQ(lookIn(), "Look in:");
    // false here means no Japanese translation was found, so the rest cannot be checked.
    if (!useDialogLanguage(QLocale(QLocale::Japanese, QLocale::Japan)))
        GTEST_SKIP() << "Qt's Japanese translation (qt6-translations-l10n) is not installed";
    EXPECT_NE(lookIn(), "Look in:");
    // useEnglishDialogs undoes the switch for the rest of the suite.
    useEnglishDialogs();
    EXPECT_EQ(lookIn(), "Look in:");
}

// The save dialog returns typed names as they are and never asks before replacing.
TEST_F(WindowPieces, SaveDialogOffersRtfOnlyAddsNothingAndAsksNothing) {
    TempDir dir;
    writeFile(dir.file("old.rtf"), std::string_view("yesterday"));
    QWidget owner;
    QtDialogs dialogs(&owner);
    SaveTextDialog& dialog = dialogs.saveDialog();
    EXPECT_EQ(utf8(dialog.objectName()), "SaveDialog1");
    EXPECT_EQ(dialog.nameFilters(),
              QStringList{QString::fromUtf8("リッチテキストファイル (*.rtf)")});
    // With no default suffix a name typed without ".rtf" stays without it.
    EXPECT_TRUE(dialog.defaultSuffix().isEmpty());
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    // This option is why typing an existing name returns at once with no question box.
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_FALSE(dialog.testOption(QFileDialog::ReadOnly));
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);

    // Makes the save dialog start in dir, so the typed names resolve there.
    dialogs.folders().textSaved(QString::fromStdString(dir.file("earlier.rtf")));
    typeIntoFileDialog("listing");  // no suffix is added
    EXPECT_EQ(dialogs.saveText(), dir.file("listing"));
    typeIntoFileDialog("old.rtf");  // replaced without a question
    EXPECT_EQ(dialogs.saveText(), dir.file("old.rtf"));
}

// The grey background keeps any pixel not drawn by the view from looking white.
TEST_F(WindowPieces, PictureViewDrawsEachKindAtItsNaturalSize) {
    QWidget window;
    window.resize(400, 300);
    window.setStyleSheet("background: rgb(192, 192, 192)");
    PictureView view(&window);
    // Larger than every picture, so each size check shows the view shrank to fit the picture.
    view.setGeometry(0, 0, 320, 224);

    // Every channel distinct, so that a swapped order shows.
    const WorkingPicture bitmap =
        bitmapFromRows({{rgb(0x102030), rgb(0xFF0000)}, {rgb(0x00FF00), rgb(0x0000FF)}});
    view.showPicture(&bitmap);
    // The view now has the bitmap's own size, not the one set above.
    EXPECT_EQ(view.size(), QSize(2, 2));
    QImage drawn = view.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(0, 0), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(drawn.pixelColor(1, 0), QColor(0xFF, 0, 0));
    EXPECT_EQ(drawn.pixelColor(0, 1), QColor(0, 0xFF, 0));
    EXPECT_EQ(drawn.pixelColor(1, 1), QColor(0, 0, 0xFF));

    const auto iconBytes = iconFile(16, Red);
    const WorkingPicture icon = WorkingPicture::icon(16, 16, iconBytes);
    view.showPicture(&icon);
    EXPECT_EQ(view.size(), QSize(16, 16));
    EXPECT_EQ(view.grab().toImage().pixelColor(8, 8), QColor(255, 0, 0));

    // A metafile given only its size and no bytes is still drawn as a white area that size.
    const WorkingPicture metafile = WorkingPicture::metafile(30, 10, {});
    view.showPicture(&metafile);
    EXPECT_EQ(view.size(), QSize(30, 10));
    drawn = view.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(drawn.pixelColor(29, 9), QColor(Qt::white));
}

// Writing into the picture alone is not enough; refresh makes the view draw the change.
TEST_F(WindowPieces, PictureViewShowsPixelsWrittenByACommand) {
    WorkingPicture bitmap = filledBitmap(4, 4, Black);
    PictureView view;
    view.showPicture(&bitmap);
    bitmap.writePixel(2, 1, White);
    view.refresh();
    EXPECT_EQ(view.grab().toImage().pixelColor(2, 1), QColor(Qt::white));
}

// Lines sent to lineSink are gathered, and the widget changes only when showLines runs.
TEST_F(WindowPieces, RichEditShowsTheGatheredLinesInOneGoAtTheEnd) {
    RichEdit box;
    box.setPlainText("typed");
    // makeEmpty marks that the gathered lines replace the contents at showLines; without it they
    // are added after what is shown.
    box.makeEmpty();
    box.lineSink().replaceAll("Data 8,1");
    box.lineSink().addLine("Data FFFF");
    EXPECT_EQ(utf8(box.toPlainText()), "typed");  // the widget waits for the end
    // text() already gives the gathered lines joined by "\n" while the widget still shows "typed".
    EXPECT_EQ(box.text(), "Data 8,1\nData FFFF");
    box.showLines();
    EXPECT_EQ(utf8(box.toPlainText()), "Data 8,1\nData FFFF");
    // showLines leaves nothing pending, and the fill adds no undo step.
    EXPECT_FALSE(box.hasLinesToShow());
    EXPECT_FALSE(box.document()->isUndoAvailable());  // filling is nothing to undo

    // Lines written without emptying first follow what the box shows.
    box.setPlainText("typed\nby hand");
    // No makeEmpty came first, so this line goes after the hand-typed text.
    box.lineSink().addLine("Data 1");
    box.showLines();
    EXPECT_EQ(utf8(box.toPlainText()), "typed\nby hand\nData 1");

    // Emptied and nothing written: no line at all.
    box.makeEmpty();
    box.showLines();
    // Emptied with nothing gathered gives an empty box, not one blank line.
    EXPECT_TRUE(box.toPlainText().isEmpty());
}

// After a command has filled the box, text() follows every later edit, whether typed, inserted,
// undone or replaced.
TEST_F(WindowPieces, RichEditTextFollowsEveryEditAfterACommandFilledIt) {
    RichEdit box;
    box.makeEmpty();
    box.lineSink().replaceAll("Data 8,1");
    box.lineSink().addLine("Data FFFF");
    box.showLines();
    EXPECT_EQ(box.text(), "Data 8,1\nData FFFF");

    // Typed at the end, as a key press does.
    box.moveCursor(QTextCursor::End);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    // sendEvent delivers the key at once, so text() can be checked right after.
    QApplication::sendEvent(&box, &press);
    EXPECT_EQ(box.text(), "Data 8,1\nData FFFFa");

    box.textCursor().insertText("\nRem メモ");
    EXPECT_EQ(box.text(), "Data 8,1\nData FFFFa\nRem メモ");
    // After undo, text() still equals what the widget shows.
    box.undo();
    EXPECT_EQ(box.text(), utf8(box.toPlainText()));
    box.setPlainText("replaced");
    EXPECT_EQ(box.text(), "replaced");

    // A command that writes without emptying goes on after the edited text.
    box.lineSink().addLine("Data 1");
    box.showLines();
    EXPECT_EQ(utf8(box.toPlainText()), "replaced\nData 1");
    EXPECT_EQ(box.text(), "replaced\nData 1");
}

// addLine throws the text box error once the capacity would be passed.
TEST_F(WindowPieces, RichEditRaisesTheTextBoxErrorWhenFull) {
    RichEdit box;
    // Worked numbers: the first line takes 10 characters plus a break, 11; a second would reach
    // 22, more than 20, so it throws.
    box.setCapacity(20);  // counts a line break per line
    box.makeEmpty();
    box.lineSink().addLine("0123456789");
    EXPECT_THROW_MSG(box.lineSink().addLine("0123456789"), PlatformError,
                     messages::LineInsertError);
    // The refused line is not shown; the one that fit is.
    box.showLines();
    EXPECT_EQ(utf8(box.toPlainText()), "0123456789");
}

// Cursor calls do not pile up: a single setDefaultCursor undoes two setWaitCursor calls.
TEST_F(WindowPieces, WaitCursorIsSetUntilTheDefaultIsSetOnce) {
    EXPECT_FALSE(waitCursorShown());
    setWaitCursor();
    setWaitCursor();
    EXPECT_TRUE(waitCursorShown());
    setDefaultCursor();
    EXPECT_FALSE(waitCursorShown());
    // No override cursor is left on the application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A window of the smallest kind, to run commands in the shared frame.
class OneBoxForm : public Form {
  public:
    // The outer rectangle is 200 x 150 at (10, 20), and dialogs is where every box the form shows
    // ends up.
    explicit OneBoxForm(Dialogs& dialogs) : Form("Test", QRect(10, 20, 200, 150), &dialogs) {
        RichEdit1 = addRichEdit("RichEdit1", {0, 0, 100, 50});
        Button1 = addButton("Button1", "Go", {100, 0, 50, 25}, true);
    }
    using Form::command;
    using Form::messageBox;
    // The members are public so the tests can reach the edit and the button directly.
    RichEdit* RichEdit1;
    QPushButton* Button1;
};

TEST_F(WindowPieces, FormIsAFixedSilverWindowWithItsClientAreaInsideTheFrame) {
    FakeDialogs dialogs;
    OneBoxForm form(dialogs);
    // Worked numbers: 200 x 150 outside less 8 across and 27 down for frame and caption gives 192
    // x 123.
    EXPECT_EQ(form.size(), QSize(192, 123));  // 200 x 150 less the frame and caption
    // Equal minimum and maximum size mean the window cannot be resized.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(form.pos(), QPoint(10, 20));
    EXPECT_EQ(utf8(form.windowTitle()), "Test");
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(form.font().pixelSize(), 12);
    // A freshly added rich edit shows its own name as its text.
    EXPECT_EQ(utf8(form.RichEdit1->toPlainText()), "RichEdit1");
}

// A command stopped by PlatformError shows its gathered lines, runs the after-error step, and only
// then opens the error box.
TEST_F(WindowPieces, CommandStoppedByAnErrorShowsItsLinesThenTheErrorBox) {
    FakeDialogs dialogs;
    OneBoxForm form(dialogs);
    std::string shownBehindBox;
    bool afterErrorRanFirst = false;
    bool afterErrorRan = false;
    // Records what the edit shows, and whether the after-error step has run, at the moment the box
    // opens.
    dialogs.whileBoxOpen = [&] {
        shownBehindBox = utf8(form.RichEdit1->toPlainText());
        afterErrorRanFirst = afterErrorRan;
    };
    form.command(
        [&] {
            form.RichEdit1->makeEmpty();
            form.RichEdit1->lineSink().replaceAll("Data 16,16");
            form.Button1->setEnabled(false);
            throw PlatformError(messages::NotABitmap);
        },
        [&] { afterErrorRan = true; });
    // Exactly one box, the error box, was shown.
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    // The title comes from the name the program was started as.
    EXPECT_EQ(dialogs.boxes[0],
              (ShownBox{ShownBox::Error, std::string(messages::NotABitmap) + ".", "Calbrey"}));
    // The lines gathered before the throw are already shown behind the box.
    EXPECT_EQ(shownBehindBox, "Data 16,16");
    EXPECT_TRUE(afterErrorRanFirst);
    // Nothing the command did before the throw is undone.
    EXPECT_FALSE(form.Button1->isEnabled());  // what the command changed stays changed
}

// Worked rule: '7' (0x37) sorts after '.' (0x2E) and gets one; a blank (0x20), a comma (0x2C) and
// '.' itself do not sort after it, so nothing is added.
TEST_F(WindowPieces, ErrorBoxAddsThePeriodOnlyAfterACharacterThatSortsAfterIt) {
    FakeDialogs dialogs;
    OneBoxForm form(dialogs);
    struct Case {
        std::string message, shown;
    } cases[] = {
        {"ﾌｧｲﾙ a.rtf を作成できません", "ﾌｧｲﾙ a.rtf を作成できません."},
        {"'x' は整数ではありません", "'x' は整数ではありません."},
        {"ends in a digit 7", "ends in a digit 7."},
        {"already ends.", "already ends."},
        {"ends in a blank ", "ends in a blank "},
        {"ends in a comma,", "ends in a comma,"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so boxes[0] is always that case's box.
        dialogs.boxes.clear();
        form.command([&] { throw PlatformError(c.message); });
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].text, c.shown);
    }
}

// A box opened in the middle of a command shows only the lines gathered so far; the rest appear
// when the command ends.
TEST_F(WindowPieces, CommandThatEndsShowsItsLinesAndAnyOtherFailureIsShownNotThrown) {
    FakeDialogs dialogs;
    OneBoxForm form(dialogs);
    std::string shownBehindBox;
    dialogs.whileBoxOpen = [&] { shownBehindBox = utf8(form.RichEdit1->toPlainText()); };
    form.command([&] {
        form.RichEdit1->makeEmpty();
        form.RichEdit1->lineSink().replaceAll("Data 1,1");
        // Shows the lines gathered so far before this box opens, so the box sees "Data 1,1"
        // without the later line.
        form.messageBox("text", "caption");
        form.RichEdit1->lineSink().addLine("Data FFFF");
    });
    EXPECT_EQ(shownBehindBox, "Data 1,1");
    // The line added after the box appears once the command ends.
    EXPECT_EQ(utf8(form.RichEdit1->toPlainText()), "Data 1,1\nData FFFF");

    dialogs.boxes.clear();
    // Any other exception, such as bad_alloc, is caught by command and shown in an error box
    // instead of escaping.
    EXPECT_NO_THROW(form.command([] { throw std::bad_alloc(); }));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].kind, ShownBox::Error);
}

// Running out of memory is reported like a PlatformError, with its own message and the after-error
// step.
TEST_F(WindowPieces, RunningOutOfMemoryIsShownAsAPlatformErrorAndTheWindowGoesOn) {
    FakeDialogs dialogs;
    OneBoxForm form(dialogs);
    bool afterErrorRan = false;
    form.command(
        [&] {
            form.RichEdit1->makeEmpty();
            form.RichEdit1->lineSink().replaceAll("Data 1,1");
            throw std::bad_alloc();
        },
        [&] { afterErrorRan = true; });
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0], (ShownBox{ShownBox::Error, "メモリが足りません.", "Calbrey"}));
    EXPECT_TRUE(afterErrorRan);
    // The lines gathered before the throw stay shown.
    EXPECT_EQ(utf8(form.RichEdit1->toPlainText()), "Data 1,1");

    // The next command runs as usual.
    form.command([&] { form.RichEdit1->lineSink().addLine("Data FFFF"); });
    // Still one box: the next command added no error, and its line goes after the kept one since
    // it did not empty the box.
    EXPECT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(utf8(form.RichEdit1->toPlainText()), "Data 1,1\nData FFFF");
}

}  // namespace
}  // namespace quintarel::window
