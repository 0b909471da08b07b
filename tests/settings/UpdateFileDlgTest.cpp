/*
 * Drives the update file dialog with key presses, mouse clicks and direct calls, over the device
 * screen of a main window that CGuiHarness starts. Each test starts the harness first, then puts
 * its files under CProgramFolder::path() and opens the dialog on that folder. Results are read
 * back from the dialog itself: the folder, the rows, the dialog result and the chosen path. The
 * last test goes through CQtUpdateFileChooser instead, whose call blocks while its dialog is open,
 * so the steps are queued beforehand.
 */
#include "settings/UpdateFileDlg.h"
#include "GuiHarness.h"
#include "QStringPrinter.h"
#include "app/VMDlg.h"
#include "platform/ProgramFolder.h"
#include "settings/UpdateFileChooser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QStringList rows(const CUpdateFileDlg& dlg) {
    QStringList texts;
    for (int i = 0; i < dlg.list()->count(); ++i)
        texts << dlg.list()->item(i)->text();
    return texts;
}

// Makes an empty file, or empties one that exists; the folder must be there already, since opening
// a file does not create it. A failed ASSERT leaves only this helper, and the calling test runs
// on.
void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

TEST(UpdateFileDlg, ListsFoldersAndUpdatesInsideTheDeviceScreenAtEveryScaleAndTurn) {
    for (const auto& [scale, landscape] : {std::pair{1, false}, {1, true}, {2, false}, {2, true}}) {
        SCOPED_TRACE(QStringLiteral("s%1 %2").arg(scale).arg(landscape).toStdString());
        CGuiHarness h;
        CVMDlg* main = h.start(scale, landscape);
        const QDir data(CProgramFolder::path());
        ASSERT_TRUE(data.mkpath(QStringLiteral("Ёлки")));
        // Holds ".udb" in the middle of its name, so a filter that looked for the letters
        // anywhere, rather than at the end, would list it.
        touch(data.filePath(QStringLiteral("b.UDB.txt")));
        touch(data.filePath(QStringLiteral("весна.udb")));
        touch(data.filePath(QStringLiteral("notes.txt")));

        CUpdateFileDlg dlg(main->deviceScreen(), QString());
        dlg.show();
        QApplication::processEvents();
        // It starts in the data folder: the folders first, then .udb files only.
        EXPECT_EQ(QDir(dlg.folder()), data);
        const QStringList listed = rows(dlg);
        EXPECT_EQ(listed.first(), "..");
        EXPECT_TRUE(listed.contains("Ёлки"));
        EXPECT_TRUE(listed.contains("весна.udb"));
        EXPECT_FALSE(listed.contains("notes.txt"));
        EXPECT_FALSE(listed.contains("b.UDB.txt"));
        // indexOf gives -1 for a missing row, which would pass as "less than"; the contains checks
        // above rule that out.
        EXPECT_LT(listed.indexOf("Ёлки"), listed.indexOf("весна.udb"));

        // A top-level window's geometry is in global coordinates, so the device screen's corner is
        // mapped to global before the two are compared.
        const QRect device(main->deviceScreen()->mapToGlobal(QPoint(0, 0)),
                           main->deviceScreen()->size());
        EXPECT_EQ(dlg.geometry(), device);
        // Only direct children will do here: a widget's geometry is relative to its parent, so a
        // deeper one could not be held against dlg.rect().
        const auto controls = dlg.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* w : controls) {
            if (!w->isVisible())
                continue;
            EXPECT_TRUE(dlg.rect().contains(w->geometry())) << w->objectName().toStdString();
            if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                // A button narrower than the advance of its text would show the label cut off.
                EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()))
                    << b->text().toStdString();
            }
        }
        // Every standard text is Russian.
        for (auto* b : dlg.findChildren<QPushButton*>())
            EXPECT_TRUE(b->text().contains(QRegularExpression(QStringLiteral("[А-Яа-я]"))))
                << b->text().toStdString();
        h.saveArtifact(QStringLiteral("update-chooser"));
    }
}

TEST(UpdateFileDlg, KeysWalkTheFoldersAndChooseAFile) {
    CGuiHarness h;
    CVMDlg* main = h.start();
    const QDir data(CProgramFolder::path());
    ASSERT_TRUE(data.mkpath(QStringLiteral("новое")));
    touch(data.filePath(QStringLiteral("новое/город.udb")));

    CUpdateFileDlg dlg(main->deviceScreen(), QString());
    dlg.show();
    // Key presses below go to the application's focus widget, which needs an active window; the
    // assertion after it also proves that the list has the focus from the start.
    QApplication::setActiveWindow(&dlg);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), dlg.list());
    const auto key = [&](Qt::Key k) {
        // The focus widget is asked for again at each press, so keys follow the focus if opening a
        // folder moves it.
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    };
    // Down to the folder, Enter opens it.
    while (dlg.list()->currentItem() && dlg.list()->currentItem()->text() != "новое")
        key(Qt::Key_Down);
    key(Qt::Key_Return);
    // Compared as QDir, so that two spellings of one folder, such as with and without a trailing
    // slash, count as equal.
    EXPECT_EQ(QDir(dlg.folder()), QDir(data.filePath(QStringLiteral("новое"))));
    // Backspace goes back up, with the cursor on the folder just left.
    key(Qt::Key_Backspace);
    EXPECT_EQ(QDir(dlg.folder()), data);
    ASSERT_TRUE(dlg.list()->currentItem());
    EXPECT_EQ(dlg.list()->currentItem()->text(), "новое");
    key(Qt::Key_Return);
    // Files come after folders, so End lands on the only file in the folder.
    key(Qt::Key_End);
    EXPECT_EQ(dlg.list()->currentItem()->text(), "город.udb");
    key(Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.chosenPath(), data.filePath(QStringLiteral("новое/город.udb")));
}

TEST(UpdateFileDlg, ATapOpensAFolderButOnlyMarksAFileAndEscapeCancels) {
    CGuiHarness h;
    CVMDlg* main = h.start(2, false);
    const QDir data(CProgramFolder::path());
    touch(data.filePath(QStringLiteral("a.udb")));
    CUpdateFileDlg dlg(main->deviceScreen(), QString());
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QApplication::processEvents();
    QListWidget* list = dlg.list();
    const auto tap = [&](const QString& text) {
        // Exactly one row must match; on a miss the ASSERT leaves the lambda without a click, not
        // the test.
        const auto found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to
        // the list widget around it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(found.first()).center());
        QApplication::processEvents();
    };
    tap(QStringLiteral("a.udb"));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(list->currentItem()->text(), "a.udb");
    tap(QStringLiteral(".."));
    // cleanPath folds the step up, so "/a/b/.." is compared as "/a".
    EXPECT_EQ(QDir(dlg.folder()), QDir(QDir::cleanPath(data.filePath(QStringLiteral("..")))));
    // The places bring the data folder back in one tap.
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("placeData")), Qt::LeftButton);
    EXPECT_EQ(QDir(dlg.folder()), data);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    // A file was marked earlier in this test, yet a cancelled dialog must hand out no path.
    EXPECT_TRUE(dlg.chosenPath().isEmpty());
}

TEST(UpdateFileDlg, TheRealChooserRemembersTheFolderOfTheLastFile) {
    CGuiHarness h;
    CVMDlg* main = h.start();
    const QDir data(CProgramFolder::path());
    ASSERT_TRUE(data.mkpath(QStringLiteral("sub")));
    touch(data.filePath(QStringLiteral("sub/x.udb")));
    CQtUpdateFileChooser chooser;
    QString second;
    // The zero timer is queued before choose() and fires inside the dialog's own event loop, where
    // the dialog is the active modal widget. Set after choose(), it would never run, because that
    // call returns only when the dialog closes.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<CUpdateFileDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        dlg->openFolder(data.filePath(QStringLiteral("sub")));
        // The last row is x.udb, as the files are listed after the folder rows.
        dlg->list()->setCurrentRow(dlg->list()->count() - 1);
        dlg->accept();
    });
    EXPECT_EQ(chooser.choose(main->deviceScreen()), data.filePath(QStringLiteral("sub/x.udb")));
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<CUpdateFileDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        // Read while the dialog is still open, since choose() returns only a path, and that is
        // empty after reject().
        second = dlg->folder();
        dlg->reject();
    });
    EXPECT_TRUE(chooser.choose(main->deviceScreen()).isEmpty());
    EXPECT_EQ(QDir(second), QDir(data.filePath(QStringLiteral("sub"))));
}
