/*
 * Tests the settings dialog: its layout, its options by mouse and keys, and the installing of
 * update files into the directory database. The dialog is modal, so a helper posts the test body
 * to its event loop and then opens it with the menu command. Message boxes are answered from a
 * script that must be set before the dialog asks, and their texts are compared afterwards. The
 * update tests let a run end, fail or be stopped, then query the database to see whether
 * everything or nothing was kept.
 */
#include "settings/SettingsDlg.h"
#include "GuiHarness.h"
#include "UpdateFiles.h"
#include "app/VMDlg.h"
#include "config/SizeW.h"
#include "controls/GrButton.h"
#include "data/Database.h"
#include "listing/ListModel.h"
#include "listing/ListState.h"
#include "platform/InputPanel.h"
#include "settings/UpdateFileChooser.h"
#include "shell/CommandIds.h"
#include "update/UpdateFlow.h"
#include "update/UpdateStop.h"
#include "update/UpdateTexts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>

namespace {

using Answer = IMessageBox::Answer;

// An update runs on from the dialog's own event loop: this waits there for
// its end, which a stop or the time limit bounds.
void waitForEnd(CSettingsDlg* dlg) {
    // An update that has already ended sends no further signal, and waiting for one would last
    // until the time limit.
    if (!dlg->updating())
        return;
    QSignalSpy ended(dlg, &CSettingsDlg::updateEnded);
    // wait() runs an event loop, so the dialog goes on working meanwhile; it gives false after
    // 120000 ms.
    EXPECT_TRUE(ended.wait(120000));
}

void install(CSettingsDlg* dlg, const QString& path) {
    dlg->installUpdate(path);
    waitForEnd(dlg);
}

// Opens the dialog with the menu command and runs body while it is shown;
// the dialog is closed afterwards (once an update it started has ended)
// unless the body ended it.
void withDialog(CVMDlg* main, const std::function<void(CSettingsDlg*)>& body) {
    // Records that the body was reached. A failed ASSERT_TRUE leaves only the lambda, so without
    // this flag the caller could not tell that the body was skipped.
    bool seen = false;
    // onCommand returns only when the dialog is closed, so the body is queued beforehand and runs
    // in the dialog's own loop.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<CSettingsDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        seen = true;
        body(dlg);
        // The dialog refuses to close while an update runs, so reject() has to come after the end.
        waitForEnd(dlg);
        if (dlg->isVisible())
            dlg->reject();
    });
    main->onCommand(CommandIds::ID_SETTINGS);
    EXPECT_TRUE(seen);
}

// The dialog is a window of its own: its picture for a person to look at.
void saveArtifact(QWidget* dlg, const QString& name) {
    // The pictures go below the directory named by the environment variable, or below the
    // temporary directory if it is not set.
    const QString dir = QDir(qEnvironmentVariable("ZORVIK_BINARY_DIR", QDir::tempPath()))
                            .filePath(QStringLiteral("test-artifacts"));
    QDir().mkpath(dir);
    dlg->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// Layout rectangles count from the client area's corner, mouse clicks from the dialog's corner;
// this turns the first into the second.
QPoint at(CSettingsDlg* dlg, const QRect& r) {
    return dlg->clientRect().topLeft() + r.center();
}

// Replaces the file dialog with a fixed answer and counts the questions. It registers itself for
// as long as it lives, so it must outlive the dialog that asks it. Two must not overlap: the
// destructor of either one clears the registration, even if the other has set it since. An empty
// path stands for a cancelled choice.
class CFixedChooser : public IUpdateFileChooser {
public:
    explicit CFixedChooser(QString path) : m_path(std::move(path)) {
        CUpdateFileChooser::setCurrent(this);
    }
    ~CFixedChooser() override { CUpdateFileChooser::setCurrent(nullptr); }
    QString choose(QWidget*) override {
        ++m_asked;
        return m_path;
    }
    int asked() const { return m_asked; }

private:
    QString m_path;
    int m_asked = 0;
};

void fillCity(CFixtureCity& city) {
    // One filial with id 10 and the note "old", in rubric 5 with the number 3: the tests compare
    // the note and the rate with these after an update.
    city.filial({.id = 10, .name = "Аптека", .notes = "old"});
    city.rubric(5, "Аптеки").inRubric(5, 10, 3);
    // Table t starts empty and takes the rows of the update files, so its row count tells how much
    // of an update was kept.
    city.main("create table t(x integer);");
}

// One report of the phaseShown signal: the caption and the number of steps the bar is to cover.
struct Phase {
    QString label;
    int total;
};

} // namespace

// Compares the layout with fixed rectangles. Scale 2 doubles each scale 1 rectangle, as {25, 58,
// 13, 12} becomes {50, 116, 26, 24}. Landscape moves the rows 40 units to the right and upwards by
// differing amounts, and the picture number depends on the scale alone.
TEST(SettingsLayout, RowsAtBothScalesAndOrientations) {
    const struct {
        int scale;
        bool landscape;
        QRect rateBox, autoSubCaption, button, progress;
        int picture;
    } cases[] = {
        {1,
         false,
         {25, 58, 13, 12},
         {55, 112, 160, 28},
         {25, 190, 190, 25},
         {25, 235, 190, 20},
         327},
        {2,
         false,
         {50, 116, 26, 24},
         {110, 224, 320, 56},
         {50, 380, 380, 50},
         {50, 470, 380, 40},
         328},
        {1, true, {65, 28, 13, 12}, {95, 67, 160, 28}, {65, 117, 190, 25}, {65, 162, 190, 20}, 327},
        {2,
         true,
         {130, 56, 26, 24},
         {190, 134, 320, 56},
         {130, 234, 380, 50},
         {130, 324, 380, 40},
         328},
    };
    for (const auto& c : cases) {
        const CSettingsLayout l = CSettingsLayout::make(c.scale, c.landscape);
        // Names the case in one number: 21 is scale 2 in landscape, 10 is scale 1 in portrait.
        SCOPED_TRACE(c.scale * 10 + c.landscape);
        EXPECT_EQ(l.rateBox, c.rateBox);
        EXPECT_EQ(l.autoSubCaption, c.autoSubCaption);
        EXPECT_EQ(l.updateButton, c.button);
        EXPECT_EQ(l.progress, c.progress);
        EXPECT_EQ(l.updatePicture, c.picture);
        EXPECT_EQ(l.captionFont, 14 * c.scale);
        // One line of the caption is as high as its font: 14 at scale 1, 28 at scale 2.
        EXPECT_EQ(l.firstLine(l.rateCaption).height(), 14 * c.scale);
    }
}

TEST(SettingsDlg, OptionBoxesFlipTheirSettingsAndCaptionsDoNothing) {
    CGuiHarness h;
    CVMDlg* main = h.start();
    // The starting values are read and not assumed, so the flipped value, rate ? 0 : 1, is right
    // for either start.
    const int rate = main->settings().m_showRateAlways;
    const int autoSub = main->settings().m_useAutoSub;
    withDialog(main, [&](CSettingsDlg* dlg) {
        const CSettingsLayout& l = dlg->layout();
        const QRect shown = l.rateBox.translated(dlg->clientRect().topLeft());
        // Only the box itself is grabbed, so a changed picture can come from nothing but the box.
        const QImage before = dlg->grab(shown).toImage();
        QTest::mouseClick(dlg, Qt::LeftButton, {}, at(dlg, l.rateBox));
        EXPECT_EQ(main->settings().m_showRateAlways, rate ? 0 : 1);
        EXPECT_NE(dlg->grab(shown).toImage(), before);
        QTest::mouseClick(dlg, Qt::LeftButton, {}, at(dlg, l.autoSubBox));
        EXPECT_EQ(main->settings().m_useAutoSub, autoSub ? 0 : 1);
        for (const QRect& inert : {l.rateCaption, l.autoSubCaption, l.phaseLabel})
            QTest::mouseClick(dlg, Qt::LeftButton, {}, at(dlg, inert));
        // The captions and the phase label must not act as boxes: both settings still have the
        // value from the single click.
        EXPECT_EQ(main->settings().m_showRateAlways, rate ? 0 : 1);
        EXPECT_EQ(main->settings().m_useAutoSub, autoSub ? 0 : 1);
        EXPECT_EQ(dlg->updateButton()->toolTip(), "Обновление базы данных Zorvik");
        EXPECT_EQ(dlg->updateButton()->text(), "     Обновить базу данных");
        // The progress bar is hidden as long as no update runs.
        EXPECT_FALSE(dlg->progressBar()->isVisible());
        saveArtifact(dlg, "settings-dialog");
    });
    main->settings().m_showRateAlways = rate;
    main->settings().m_useAutoSub = autoSub;
}

TEST(SettingsDlg, EveryControlIsReachedAndSwitchedByKeysWithAVisibleFocus) {
    CGuiHarness h;
    CVMDlg* main = h.start();
    const int rate = main->settings().m_showRateAlways;
    const int autoSub = main->settings().m_useAutoSub;
    // The empty answer lets the update button be pressed again and again: it asks the chooser, and
    // no update begins.
    CFixedChooser chooser{QString()};
    withDialog(main, [&](CSettingsDlg* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Настройки");
        // Without an active window there is no focus widget, and the key helper would have nothing
        // to send to.
        QApplication::setActiveWindow(dlg);
        // Keys go to whichever control has the focus at that moment, so each step below starts
        // where the last one ended.
        const auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = {}) {
            QTest::keyClick(QApplication::focusWidget(), k, m);
            QApplication::processEvents();
        };
        const QRect client = dlg->clientRect();
        const auto frameAround = [&](const QRect& r) {
            // The dotted focus frame stands 2 px outside the control.
            const QImage shot = dlg->grab(client).toImage();
            const QRect f = r.adjusted(-2, -2, 1, 1);
            // Only the frame's top row is examined, and one dark pixel is enough, because a dotted
            // line leaves gaps.
            int dark = 0;
            for (int x = f.left(); x <= f.right(); ++x)
                dark += qGray(shot.pixel(x, f.top())) < 128 ? 1 : 0;
            return dark > 0;
        };
        const CSettingsLayout& l = dlg->layout();
        // The first stop is an option: Space there never starts an update.
        ASSERT_EQ(QApplication::focusWidget(), dlg->rateOption());
        EXPECT_TRUE(frameAround(l.rateBox.united(l.rateCaption)));
        key(Qt::Key_Space);
        EXPECT_EQ(main->settings().m_showRateAlways, rate ? 0 : 1);
        EXPECT_EQ(chooser.asked(), 0);
        key(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), dlg->autoSubOption());
        EXPECT_TRUE(frameAround(l.autoSubBox.united(l.autoSubCaption)));
        // The frame must also leave the control that lost the focus, or two would look focused.
        EXPECT_FALSE(frameAround(l.rateBox.united(l.rateCaption)));
        key(Qt::Key_Return);
        EXPECT_EQ(main->settings().m_useAutoSub, autoSub ? 0 : 1);
        key(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), dlg->updateButton());
        EXPECT_TRUE(frameAround(l.updateButton));
        key(Qt::Key_Space);
        EXPECT_EQ(chooser.asked(), 1);
        key(Qt::Key_Return);
        EXPECT_EQ(chooser.asked(), 2);
        // Return pressed the focused button and did not close the dialog as a default action
        // might.
        EXPECT_TRUE(dlg->isVisible());
        // The arrows walk the same stops.
        key(Qt::Key_Up);
        EXPECT_EQ(QApplication::focusWidget(), dlg->autoSubOption());
        key(Qt::Key_Up);
        EXPECT_EQ(QApplication::focusWidget(), dlg->rateOption());
        key(Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), dlg->autoSubOption());
        key(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), dlg->rateOption());
        key(Qt::Key_Escape);
        // Escape has closed the dialog here, so withDialog finds it hidden and skips its own
        // reject().
        EXPECT_FALSE(dlg->isVisible());
    });
    main->settings().m_showRateAlways = rate;
    main->settings().m_useAutoSub = autoSub;
}

TEST(SettingsDlg, TurningTheDeviceMovesTheButtonAndTheBar) {
    for (const int s : {1, 2}) {
        SCOPED_TRACE(s);
        CGuiHarness h;
        CVMDlg* main = h.start(s, false);
        withDialog(main, [&](CSettingsDlg* dlg) {
            // Taken in portrait and used again after the turn, so the test also requires the
            // client area's corner to stay where it is.
            const QPoint origin = dlg->clientRect().topLeft();
            EXPECT_EQ(dlg->updateButton()->geometry(),
                      CSettingsLayout::make(s, false).updateButton.translated(origin));
            // The device is turned while the modal dialog is open; the events must be handled
            // before the new geometry can be read.
            main->setLandscape(true);
            QApplication::processEvents();
            const QRect client = dlg->clientRect();
            EXPECT_GT(client.width(), client.height());
            const CSettingsLayout wide = CSettingsLayout::make(s, true);
            EXPECT_EQ(dlg->updateButton()->geometry(), wide.updateButton.translated(origin));
            EXPECT_EQ(dlg->progressBar()->geometry(), wide.progress.translated(origin));
        });
    }
}

TEST(SettingsDlg, DamagedFilesAreRejectedAndNothingRuns) {
    // The first line of an update file gives the number of its statements. Zero, an empty line and
    // a word are all refused, although a valid statement follows.
    for (const char* first : {"0", "", "abc"}) {
        SCOPED_TRACE(first);
        CGuiHarness h;
        fillCity(h.city());
        const QString path =
            writeUpdate(h.env().file("d.udb"), {first, "insert into t values(1);"});
        CVMDlg* main = h.start();
        // Only the opening question needs an answer; the second box is the message about the
        // damaged file.
        h.boxes().script({Answer::Yes});
        withDialog(main, [&](CSettingsDlg* dlg) {
            install(dlg, path);
            EXPECT_TRUE(dlg->isVisible());
        });
        ASSERT_EQ(h.boxes().asked().size(), 2);
        EXPECT_EQ(h.boxes().asked()[1].text, CUpdateTexts::damaged(path));
        EXPECT_EQ(h.boxes().asked()[1].icon, IMessageBox::Exclamation);
        // If the program's end had been queued by mistake, it would take effect here, before the
        // check that it did not happen.
        QApplication::processEvents();
        EXPECT_FALSE(main->hasEnded());
        // valueOr(-1) keeps a failed query from passing as an empty table, since -1 differs from
        // the expected 0.
        EXPECT_EQ(main->db().readInt("select count(*) from t;").valueOr(-1), 0);
    }
}

TEST(SettingsDlg, AFileThatCannotBeOpenedIsNamedInTheError) {
    CGuiHarness h;
    CVMDlg* main = h.start();
    const QString missing = h.env().file("gone.udb");
    // The question comes before the file is opened, so even a missing file needs a Yes to reach
    // its error.
    h.boxes().script({Answer::Yes});
    withDialog(main, [&](CSettingsDlg* dlg) { install(dlg, missing); });
    // An assertion and not an expectation, because the next lines index the second box.
    ASSERT_EQ(h.boxes().asked().size(), 2);
    EXPECT_EQ(h.boxes().asked()[1].text, CUpdateTexts::notFound(missing));
    EXPECT_EQ(h.boxes().asked()[1].icon, IMessageBox::Error);
    QApplication::processEvents();
    EXPECT_FALSE(main->hasEnded());
}

TEST(SettingsDlg, NoToTheQuestionChangesNothing) {
    CGuiHarness h;
    fillCity(h.city());
    const QString path = writeUpdate(h.env().file("u.udb"), {"1", "insert into t values(1);"});
    CVMDlg* main = h.start();
    h.boxes().script({Answer::No});
    withDialog(main, [&](CSettingsDlg* dlg) { install(dlg, path); });
    // After No there is no further box, neither an error nor the closing message.
    EXPECT_EQ(h.boxes().texts(), QStringList{CUpdateTexts::kConfirm});
    EXPECT_EQ(main->db().readInt("select count(*) from t;").valueOr(-1), 0);
}

// Installs one file with and without the user's own changes in the journal. The file overwrites
// note and rating; with a journal the user's values are put back on top of them. The two cases
// also cover both answers to the question whether to delete the file.
TEST(SettingsDlg, UpdateReplaysTheJournalAndEndsTheProgram) {
    const struct {
        bool withJournal;
        Answer deleteAnswer;
    } cases[] = {{true, Answer::No}, {false, Answer::Yes}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.withJournal);
        CGuiHarness h;
        fillCity(h.city());
        if (c.withJournal) {
            // The journal holds a rating of 9 for filial 10 in rubric 5. The doubled quote in the
            // next statement is SQL's way to write one, so the note reads "It's mine".
            h.city().local("insert into rate_change_sprav values(10, 9, 5);");
            h.city().local("insert into notes_change_sprav values(10, 'It''s mine');");
        }
        const QString path =
            writeUpdate(h.env().file("u.udb"), {"3", "insert into t values(1);",
                                                "update filial_sprav set filial_notes = 'new';",
                                                "update rate_sprav set rate = 1;"});
        CVMDlg* main = h.start();
        h.boxes().script({Answer::Yes, c.deleteAnswer});
        QList<Phase> phases;
        withDialog(main, [&](CSettingsDlg* dlg) {
            // Runs at each change of phase and checks that the bar already shows the announced
            // range when the signal arrives.
            QObject::connect(dlg, &CSettingsDlg::phaseShown, dlg, [&](const QString& l, int n) {
                phases.push_back({l, n});
                EXPECT_TRUE(dlg->progressBar()->isVisible());
                EXPECT_EQ(dlg->progressBar()->maximum(), n);
                EXPECT_EQ(dlg->phaseLabel(), l);
            });
            install(dlg, path);
            // A finished update closes the dialog by itself; the body does not.
            EXPECT_FALSE(dlg->isVisible());
            EXPECT_TRUE(dlg->phaseLabel().isEmpty());
        });
        EXPECT_EQ(h.boxes().texts(),
                  (QStringList{CUpdateTexts::kConfirm, CUpdateTexts::kDeleteQuestion,
                               CUpdateTexts::kDone}));
        EXPECT_EQ(h.boxes().asked()[2].icon, IMessageBox::NoIcon);
        QStringList labels;
        for (const Phase& p : phases)
            labels << p.label;
        // The phases for ratings and notes appear only if the journal has such rows.
        if (c.withJournal)
            EXPECT_EQ(labels,
                      (QStringList{CUpdateTexts::kPhaseStructure, CUpdateTexts::kPhaseRatings,
                                   CUpdateTexts::kPhaseNotes}));
        else
            EXPECT_EQ(labels, QStringList{CUpdateTexts::kPhaseStructure});
        // The file is gone after Yes and still there after No.
        EXPECT_EQ(QFile::exists(path), c.deleteAnswer == Answer::No);
        // The program ends through the event loop after the dialog has closed, so the check has to
        // keep handling events until it does.
        QTRY_VERIFY(main->hasEnded());

        CDatabase& db = main->db();
        EXPECT_EQ(db.readInt("select count(*) from t;").valueOr(-1), 1);
        // Without a journal the file's own "new" stays; with one the replayed note replaces it.
        EXPECT_EQ(db.readText("select filial_notes from filial_sprav;").valueOr(QString()),
                  c.withJournal ? "It's mine" : "new");
        // The journal's 9 wins if there is one. Otherwise the value is still the 3 from fillCity,
        // although the file sets rate_sprav to 1.
        EXPECT_EQ(db.readInt("select rate from st.rubrika5;").valueOr(-1), c.withJournal ? 9 : 3);
    }
}

// Another program reads the directory through the whole update: the commit
// cannot be made, so the update says why, leaves the directory and the file
// as they were, offers no deletion and keeps the program running.
TEST(SettingsDlg, AnUpdateThatCannotBeWrittenChangesNothing) {
    CGuiHarness h;
    fillCity(h.city());
    // The version starts at 3 and the file sets it to 4, so the version shows whether the update's
    // own statements were kept.
    h.city().version(3);
    h.city().local("insert into notes_change_sprav values(10, 'mine');");
    const QString path = writeUpdate(h.env().file("u.udb"), {"2", "insert into t values(1);",
                                                             "update preferences set ver = 4;"});
    CVMDlg* main = h.start();
    // SQLite retries a locked database for this long; 20 ms makes the commit fail soon.
    sqlite3_busy_timeout(main->db().handle(), 20);
    sqlite3* other = nullptr;
    sqlite3_open(h.env().file("test.db").toUtf8().constData(), &other);
    // A plain begin takes no lock in SQLite. The select takes the read lock, and the open
    // transaction holds it until the rollback below.
    sqlite3_exec(other, "begin; select count(*) from filial_sprav;", nullptr, nullptr, nullptr);
    // A second Yes is scripted, yet the list of boxes below must contain no question about
    // deleting the file.
    h.boxes().script({Answer::Yes, Answer::Yes});
    withDialog(main, [&](CSettingsDlg* dlg) {
        install(dlg, path);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_TRUE(dlg->phaseLabel().isEmpty());
    });
    const QString message = QStringLiteral(
        "Обновление базы данных не выполнено: база данных занята другой программой. База данных "
        "осталась без изменений, файл обновления сохранён.");
    EXPECT_EQ(h.boxes().texts(), (QStringList{CUpdateTexts::kConfirm, message}));
    EXPECT_EQ(h.boxes().asked()[1].icon, IMessageBox::Error);
    EXPECT_TRUE(QFile::exists(path));
    QApplication::processEvents();
    EXPECT_FALSE(main->hasEnded());
    sqlite3_exec(other, "rollback;", nullptr, nullptr, nullptr);
    // The insert had run before the commit failed, so an empty table shows that it was rolled
    // back; version and note are checked for the same reason.
    EXPECT_EQ(main->db().readInt("select count(*) from t;").valueOr(-1), 0);
    EXPECT_EQ(main->db().readInt("select ver from preferences;").valueOr(-1), 3);
    EXPECT_EQ(main->db().readText("select filial_notes from filial_sprav;").valueOr(QString()),
              "old");

    // Once the other program is gone the same file installs.
    h.boxes().script({Answer::Yes, Answer::No});
    // The second attempt finds the reader's lock released. The notes journal has outlived the
    // failed attempt, so this time "mine" reaches the directory.
    withDialog(main, [&](CSettingsDlg* dlg) { install(dlg, path); });
    EXPECT_EQ(h.boxes().texts().last(), CUpdateTexts::kDone);
    sqlite3_close(other);
    QTRY_VERIFY(main->hasEnded());
    EXPECT_EQ(main->db().readInt("select ver from preferences;").valueOr(-1), 4);
    EXPECT_EQ(main->db().readText("select filial_notes from filial_sprav;").valueOr(QString()),
              "mine");
}

TEST(SettingsDlg, TheButtonAsksForAFileAndABigCountShowsItsTrueRange) {
    CGuiHarness h;
    fillCity(h.city());
    // More than 16 bits of statements; the user stops the update once its
    // phase shows.
    QStringList lines{"70000"};
    for (int i = 0; i < 70000; ++i)
        lines << QStringLiteral("insert into t values(1);");
    const QString path = writeUpdate(h.env().file("big.udb"), lines);
    CVMDlg* main = h.start();
    h.boxes().script({Answer::Yes});
    int range = 0;
    {
        // The block ends this chooser's life before the next one is made; otherwise its destructor
        // would unregister its successor.
        CFixedChooser cancelled{QString()};
        withDialog(main, [&](CSettingsDlg* dlg) {
            QTest::mouseClick(dlg->updateButton(), Qt::LeftButton);
            EXPECT_EQ(cancelled.asked(), 1);
        });
        // A cancelled choice ends the matter before the first question is asked.
        EXPECT_TRUE(h.boxes().asked().isEmpty());
    }
    CFixedChooser chooser(path);
    withDialog(main, [&](CSettingsDlg* dlg) {
        // While an update runs the same button stops it, so this click, made inside the signal
        // handler, is the user's stop.
        QObject::connect(dlg, &CSettingsDlg::phaseShown, dlg, [&](const QString&, int n) {
            EXPECT_EQ(n, 70000);
            range = dlg->progressBar()->maximum();
            QTest::mouseClick(dlg->updateButton(), Qt::LeftButton);
        });
        QTest::mouseClick(dlg->updateButton(), Qt::LeftButton);
    });
    EXPECT_EQ(range, 70000);
    // No row is left, however many statements ran before the stop took hold.
    EXPECT_EQ(main->db().readInt("select count(*) from t;").valueOr(-1), 0);
    EXPECT_EQ(h.boxes().texts(),
              (QStringList{CUpdateTexts::kConfirm,
                           CUpdateTexts::stopped(CUpdateTexts::kPhaseStructure, 0, true)}));
}

// Mixes three statements that are refused with one that is allowed. Refused lines do not end the
// update: it reports them, installs the rest and still replays the user's notes.
TEST(SettingsDlg, AnUpdateReachesTheDirectoryOnlyAndTheUsersDataStays) {
    CGuiHarness h;
    fillCity(h.city());
    // A row of the user's own data in the local database, which the file's first statement tries
    // to delete.
    h.city().local("insert into mem_sprav values(10, 1, 0);");
    h.city().local("insert into notes_change_sprav values(10, 'It''s mine');");
    const QString path = writeUpdate(
        h.env().file("u.udb"),
        {"4", "delete from l.mem_sprav;", "rollback; drop table l.notes_change_sprav; commit;",
         "select fts3_tokenizer('simple', x'4141414141414141');", "insert into t values(1);"});
    CVMDlg* main = h.start();
    h.boxes().script({Answer::Yes, Answer::No});
    withDialog(main, [&](CSettingsDlg* dlg) { install(dlg, path); });
    // The three refused lines are named before the update counts as done.
    const QStringList texts = h.boxes().texts();
    // Question, report of the errors, question about deletion, closing message.
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[0], CUpdateTexts::kConfirm);
    EXPECT_TRUE(texts[1].startsWith(
        QStringLiteral("Обновление установлено, но строк файла с ошибкой: 3.\nСтрока 2: ")))
        << texts[1].toStdString();
    EXPECT_EQ(h.boxes().asked()[1].icon, IMessageBox::Exclamation);
    EXPECT_EQ(texts.mid(2), (QStringList{CUpdateTexts::kDeleteQuestion, CUpdateTexts::kDone}));
    QTRY_VERIFY(main->hasEnded());
    CDatabase& db = main->db();
    EXPECT_EQ(db.readInt("select count(*) from t;").valueOr(-1), 1);
    // The row set up in the local database is still there.
    EXPECT_EQ(db.readInt("select count(*) from l.mem_sprav;").valueOr(-1), 1);
    // The note can only come from the notes journal, so the refused drop of that table had no
    // effect.
    EXPECT_EQ(db.readText("select filial_notes from filial_sprav;").valueOr(QString()),
              "It's mine");
}

// Stops an update in four ways in the middle of a statement and checks that the directory is
// unchanged. Each way has its own ending: the time limit and the user's stop leave a message and
// an open dialog, the signal closes the dialog without a message.
TEST(SettingsDlg, StoppedUpdatesLeaveTheDirectoryAsItWas) {
    // The time limit, the program's end (a signal), and the user's own stop:
    // the update button, which reads "Остановить обновление" meanwhile, or
    // Escape.
    enum Stop { TimeLimit, Signal, Button, Escape };
    for (const Stop how : {TimeLimit, Signal, Button, Escape}) {
        SCOPED_TRACE(how);
        CGuiHarness h;
        fillCity(h.city());
        // The second statement counts a recursion without an end, so only a stop can finish it.
        // The first has inserted a row by then, which the stop must take back.
        const QString path =
            writeUpdate(h.env().file("u.udb"),
                        {"2", "insert into t values(1);",
                         "with recursive c(n) as (select 1 union all select n + 1 from c) "
                         "select count(*) from c;"});
        CVMDlg* main = h.start();
        h.boxes().script({Answer::Yes});
        // A stop request from another thread while the statement runs, as a
        // signal would make it.
        std::thread stopper;
        QString captionWhileRunning;
        withDialog(main, [&](CSettingsDlg* dlg) {
            if (how == TimeLimit)
                dlg->setStepTimeLimit(std::chrono::milliseconds(200));
            else if (how == Signal)
                stopper = std::thread([] {
                    // The delay gives the update time to enter the endless statement, so the
                    // request meets it at work.
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    CUpdateStop::requestProgramEnd();
                });
            else
                QTimer::singleShot(300, dlg, [&, dlg] {
                    // The caption is noted while the update runs, since the button has its usual
                    // text again afterwards.
                    captionWhileRunning = dlg->updateButton()->text();
                    // Other input meanwhile goes nowhere.
                    QTest::mouseClick(dlg, Qt::LeftButton, {}, at(dlg, dlg->layout().rateBox));
                    if (how == Button)
                        QTest::mouseClick(dlg->updateButton(), Qt::LeftButton);
                    else
                        QTest::keyClick(dlg, Qt::Key_Escape);
                });
            // Read before the update starts; the click on the rate box in the middle of the run
            // must not flip it.
            const int showRate = main->settings().m_showRateAlways;
            install(dlg, path);
            EXPECT_EQ(main->settings().m_showRateAlways, showRate);
            // Over the time limit or by the user's stop the user is told and
            // may go on; a stop request closes the dialog, and the program's
            // own path ends it.
            EXPECT_EQ(dlg->isVisible(), how != Signal);
            // Whatever the kind of stop, the dialog returns to rest: no phase caption, the usual
            // button text and an enabled button.
            EXPECT_TRUE(dlg->phaseLabel().isEmpty());
            EXPECT_EQ(dlg->updateButton()->text(), "     Обновить базу данных");
            EXPECT_TRUE(dlg->updateButton()->isEnabled());
        });
        // Only the signal case has started a thread. A std::thread that is destroyed while still
        // joinable would terminate the whole test program.
        if (stopper.joinable())
            stopper.join();
        // The request is not bound to a dialog or a harness, so without clearing it the next
        // update would be stopped as well.
        CUpdateStop::clearProgramEnd();
        // The signal case adds nothing to this list: the question stays the only box.
        QStringList expected{CUpdateTexts::kConfirm};
        if (how == TimeLimit)
            expected << CUpdateTexts::stopped(CUpdateTexts::kPhaseStructure, 1);
        if (how == Button || how == Escape) {
            expected << CUpdateTexts::stopped(CUpdateTexts::kPhaseStructure, 0, true);
            EXPECT_EQ(captionWhileRunning, "     Остановить обновление");
        }
        EXPECT_EQ(h.boxes().texts(), expected);
        EXPECT_EQ(main->db().readInt("select count(*) from t;").valueOr(-1), 0);
        // SQLite's own check of the database's structure answers "ok" if it finds no damage.
        EXPECT_EQ(main->db().readText("pragma integrity_check;").valueOr(QString()), "ok");
        if (how != Signal) {
            // The next update is not stopped by the last one's stop.
            const QString next =
                writeUpdate(h.env().file("n.udb"), {"1", "insert into t values(2);"});
            h.boxes().script({Answer::Yes, Answer::No});
            withDialog(main, [&](CSettingsDlg* dlg) { install(dlg, next); });
            EXPECT_EQ(h.boxes().texts().last(), CUpdateTexts::kDone);
            QTRY_VERIFY(main->hasEnded());
            // The count of 1 is the new file's row alone; a leftover of the stopped update would
            // make it 2.
            EXPECT_EQ(main->db().readInt("select count(*) from t;").valueOr(-1), 1);
        }
    }
}

TEST(SettingsDlg, AFifoOrADeviceIsRefusedAndNothingHangs) {
    CGuiHarness h;
    fillCity(h.city());
    const QString fifo = h.env().file("pipe.udb");
    // The pipe has no writer. Opening it for reading in the ordinary way would block until one
    // came, so the refusal has to come first.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    CVMDlg* main = h.start();
    // /dev/zero is the opposite case: it opens at once, but it yields bytes without an end and
    // without a line break.
    for (const QString& path : {fifo, QStringLiteral("/dev/zero")}) {
        h.boxes().script({Answer::Yes});
        withDialog(main, [&](CSettingsDlg* dlg) {
            install(dlg, path);
            EXPECT_TRUE(dlg->isVisible());
        });
        ASSERT_FALSE(h.boxes().asked().isEmpty());
        // Only the last box is compared, as the same harness serves both paths.
        EXPECT_EQ(h.boxes().asked().last().text, CUpdateTexts::notRegular(path));
        EXPECT_EQ(h.boxes().asked().last().icon, IMessageBox::Error);
    }
    QApplication::processEvents();
    EXPECT_FALSE(main->hasEnded());
}

// A file installed before is asked about; No installs nothing, Yes installs
// it once more.
TEST(SettingsDlg, TheSameUpdateAgainIsAskedAbout) {
    CGuiHarness h;
    fillCity(h.city());
    const QString path = writeUpdate(h.env().file("u.udb"), {"1", "insert into t values(1);"});
    CVMDlg* main = h.start();
    {
        // The first installation goes through the flow directly, without dialog or boxes, to leave
        // the file recorded as installed.
        CUpdateFlow flow(main->db());
        ASSERT_EQ(flow.prepare(path).outcome, CUpdateFlow::Outcome::Installed);
        ASSERT_EQ(flow.install(false).outcome, CUpdateFlow::Outcome::Installed);
    }
    // Yes to the usual question, then No to the one about installing again.
    h.boxes().script({Answer::Yes, Answer::No});
    withDialog(main, [&](CSettingsDlg* dlg) {
        install(dlg, path);
        EXPECT_TRUE(dlg->isVisible());
    });
    EXPECT_EQ(h.boxes().texts(),
              (QStringList{CUpdateTexts::kConfirm,
                           "Это обновление уже установлено. Установить ещё раз?"}));
    EXPECT_EQ(main->db().readInt("select count(*) from t;").valueOr(-1), 1);

    // Yes to the question, Yes to installing again, and No to deleting the file.
    h.boxes().script({Answer::Yes, Answer::Yes, Answer::No});
    withDialog(main, [&](CSettingsDlg* dlg) { install(dlg, path); });
    EXPECT_EQ(h.boxes().texts().last(), CUpdateTexts::kDone);
    QTRY_VERIFY(main->hasEnded());
    // The same insert has now run twice, so the second installation really repeated the
    // statements.
    EXPECT_EQ(main->db().readInt("select count(*) from t;").valueOr(-1), 2);
}

// The update runs beside the dialog's own event loop: installUpdate returns
// at once, and a timer set after it fires while the worker still runs; its
// Escape stops the update, which is told as before.
TEST(SettingsDlg, TheDialogsOwnLoopRunsWhileTheUpdateWorks) {
    CGuiHarness h;
    fillCity(h.city());
    const QString path =
        writeUpdate(h.env().file("u.udb"), {"2", "insert into t values(1);",
                                            "with recursive c(n) as (select 1 union all select n + "
                                            "1 from c) select count(*) from c;"});
    CVMDlg* main = h.start();
    h.boxes().script({Answer::Yes});
    bool returnedWhileRunning = false;
    bool timerWhileRunning = false;
    // withDialog and install are not used here, because they wait for the update's end, and this
    // test needs the moments before it.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<CSettingsDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        // With no helper to close the dialog, the end of the update does it. The queued connection
        // lets the code that sends the signal finish first.
        QObject::connect(dlg, &CSettingsDlg::updateEnded, dlg, &CSettingsDlg::reject,
                         Qt::QueuedConnection);
        dlg->installUpdate(path);
        // The second statement does not end by itself, so an update that ran inside the call would
        // not have come back here.
        returnedWhileRunning = dlg->updating();
        // Fires from the dialog's loop, so being reached with the update still running shows that
        // the loop is not blocked.
        QTimer::singleShot(0, dlg, [&, dlg] {
            timerWhileRunning = dlg->updating();
            // Closing is held off until the update has returned.
            dlg->reject();
            EXPECT_TRUE(dlg->isVisible());
            // Unlike the direct reject() before it, the key asks the update to stop; its end then
            // closes the dialog.
            QTest::keyClick(dlg, Qt::Key_Escape);
        });
    });
    main->onCommand(CommandIds::ID_SETTINGS);
    // These flags can be read here because onCommand returns only once the dialog has closed.
    EXPECT_TRUE(returnedWhileRunning);
    EXPECT_TRUE(timerWhileRunning);
    EXPECT_EQ(h.boxes().texts(),
              (QStringList{CUpdateTexts::kConfirm,
                           CUpdateTexts::stopped(CUpdateTexts::kPhaseStructure, 0, true)}));
    EXPECT_EQ(main->db().readInt("select count(*) from t;").valueOr(-1), 0);
    EXPECT_FALSE(main->hasEnded());
}

// A thousand ratings and a thousand notes, in a script the user would not
// type, are all replayed: each phase shows its full range and its bar
// reaches the end.
TEST(SettingsDlg, AThousandRatingsAndNotesAreReplayed) {
    CGuiHarness h;
    fillCity(h.city());
    // Writes 1000 ratings for the same filial and rubric, each 1 + n % 9 and thus between 1 and 9.
    // They are replayed over one another, so the last one decides.
    h.city().local("insert into rate_change_sprav with recursive c(n) as (select 1 union all "
                   "select n + 1 from c where n < 1000) select 10, 1 + n % 9, 5 from c;");
    h.city().local("insert into notes_change_sprav with recursive c(n) as (select 1 union all "
                   "select n + 1 from c where n < 1000) select 10, 'ملاحظة ' || n from c;");
    const QString path = writeUpdate(h.env().file("u.udb"), {"1", "insert into t values(1);"});
    CVMDlg* main = h.start();
    h.boxes().script({Answer::Yes, Answer::No});
    QList<Phase> phases;
    // Keeps the highest bar value for each phase caption, so resetting the bar for the next phase
    // does not lose it.
    QMap<QString, int> reached;
    withDialog(main, [&](CSettingsDlg* dlg) {
        QString current;
        QObject::connect(dlg, &CSettingsDlg::phaseShown, dlg, [&](const QString& l, int n) {
            // The caption is noted first, so that the bar values that follow are credited to the
            // right phase.
            current = l;
            phases.push_back({l, n});
        });
        QObject::connect(dlg->progressBar(), &QProgressBar::valueChanged, dlg,
                         [&](int v) { reached[current] = qMax(reached.value(current), v); });
        install(dlg, path);
    });
    EXPECT_EQ(h.boxes().texts(), (QStringList{CUpdateTexts::kConfirm, CUpdateTexts::kDeleteQuestion,
                                              CUpdateTexts::kDone}));
    ASSERT_EQ(phases.size(), 3);
    EXPECT_EQ(phases[1].label, CUpdateTexts::kPhaseRatings);
    EXPECT_EQ(phases[2].label, CUpdateTexts::kPhaseNotes);
    // Skips the first phase, which covers the file's single statement and not the journal.
    for (const Phase& p : phases.mid(1)) {
        EXPECT_EQ(p.total, 1000);
        EXPECT_EQ(reached.value(p.label), 1000) << p.label.toStdString();
    }
    QTRY_VERIFY(main->hasEnded());
    CDatabase& db = main->db();
    EXPECT_EQ(db.readInt("select count(*) from t;").valueOr(-1), 1);
    // The last of the thousand notes has remained, with its Arabic text intact.
    EXPECT_EQ(db.readText("select filial_notes from filial_sprav;").valueOr(QString()),
              "ملاحظة 1000");
    // The last row has n = 1000: 1000 % 9 is 1, and 1 + 1 gives 2.
    EXPECT_EQ(db.readInt("select rate from st.rubrika5;").valueOr(-1), 2);
}

// "Экранная клавиатура при переходе в поле" stands below the update's rows
// inside the dialog at every scale and orientation; a tap on its box or
// Space on it (Tab reaches it after the update button) flips
// KeyboardOnFocus, and the keyboard follows it once the dialog is closed.
TEST(SettingsDlg, KeyboardOptionBelowTheUpdateFlipsKeyboardOnFocus) {
    for (const auto& [scale, landscape] : {std::pair{1, false}, {1, true}, {2, false}, {2, true}}) {
        SCOPED_TRACE(testing::Message() << "s" << scale << (landscape ? "l" : "p"));
        const CSettingsLayout l = CSettingsLayout::make(scale, landscape);
        // The client area is 240 x 294 at scale 1 in portrait and 320 x 214 in landscape; scale 2
        // doubles both sides.
        const QRect client(0, 0, (landscape ? 320 : 240) * scale,
                           ((landscape ? 240 : 320) - 26) * scale);
        const QRect option = l.keyboardBox.united(l.keyboardCaption);
        EXPECT_TRUE(client.contains(option));
        for (const QRect& other :
             {l.rateCaption, l.autoSubCaption, l.updateButton, l.phaseLabel, l.progress})
            EXPECT_FALSE(option.intersects(other));
        // The caption needs room for two lines of its font.
        EXPECT_GE(l.keyboardCaption.height(), 2 * l.captionFont);
    }
    CGuiHarness h;
    CVMDlg* main = h.start();
    // The steps below count on this start: a flag at 1 would turn each expected value round.
    ASSERT_EQ(main->settings().m_keyboardOnFocus, 0);
    EXPECT_FALSE(main->inputPanel()->opensOnFocus());
    withDialog(main, [&](CSettingsDlg* dlg) {
        QApplication::setActiveWindow(dlg);
        QTest::mouseClick(dlg, Qt::LeftButton, {}, at(dlg, dlg->layout().keyboardBox));
        EXPECT_EQ(main->settings().m_keyboardOnFocus, 1);
        // The caption is no box.
        QTest::mouseClick(dlg, Qt::LeftButton, {}, at(dlg, dlg->layout().keyboardCaption));
        EXPECT_EQ(main->settings().m_keyboardOnFocus, 1);
        // The focus is set straight on the update button, so a single Tab shows which control
        // comes next.
        dlg->updateButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), dlg->keyboardOption());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_EQ(main->settings().m_keyboardOnFocus, 0);
        // The second press turns the option on again, so the dialog closes with 1 and the panel
        // has a change to follow.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_EQ(main->settings().m_keyboardOnFocus, 1);
    });
    EXPECT_TRUE(main->inputPanel()->opensOnFocus());
    main->settings().m_keyboardOnFocus = 0;
}
