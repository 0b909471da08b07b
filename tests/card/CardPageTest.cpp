/*
 * Drives the card page in a running main window through simulated clicks, keys and menu commands,
 * then checks what the page shows, what it asks and what ends up in the databases. The fixture
 * fills a small city, and its open() starts the window at the first card, so a test can still add
 * rows before that. Message boxes take their answers from a script that has to be set before the
 * action that asks; addresses and save dialogs are recorded by objects a test creates first.
 * Stored results are read back by SQL, in places through a second connection that sees only what
 * was committed.
 */
#include "GuiHarness.h"
#include "RecordingLauncher.h"
#include "RecordingSaveDialog.h"
#include "app/VMDlg.h"
#include "card/InfoDlg.h"
#include "cardmodel/ContactShare.h"
#include "controls/GrButton.h"
#include "data/Database.h"
#include "listing/DbZapis.h"
#include "listing/ListModel.h"
#include "platform/Pictures.h"
#include "results/ListCtrlDlg.h"
#include "shell/CommandIds.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <sqlite3.h>

namespace {

constexpr int kBusy = 1;  // a vip 1 filial with every block
constexpr int kPlain = 2; // a vip 0 filial with rubrics near the top

// Shared ground for the tests: two filials that lie in the same rubric 10, helpers that press and
// tap, and a harness whose window is started by the first open().
class CardPageTest : public ::testing::Test {
protected:
    // Only the data is written here; no window exists until open() runs. Tests that need further
    // filials or changed rows add them first, so the first card already reads them.
    void SetUp() override {
        CFixtureCity& c = h.city();
        c.streetPrefix(1, "ул.").street(2, "Садовая", 1).metro(3, "Гостиный двор");
        // The stored name carries just its closing quote, with hasQuot set; the card's text is
        // expected to show the pair, "Ромашка" with a quote on either side, which the share test
        // checks.
        c.filial({.id = kBusy,
                  .name = "Ромашка\"",
                  .streetId = 2,
                  .metroId = 3,
                  .house = "5",
                  .hasQuot = 1,
                  .workTime = "пн-пт 9-18|9-18|31",
                  .site = "www.romashka.ru",
                  .mail = "info@romashka.ru",
                  .orgNotes = "Аптечная сеть."});
        // One number has no code and one has its own. The first is expected with the city's code,
        // (8812)1234500, the second as (812)7654321.
        c.phone(kBusy, std::nullopt, "1234500").phone(kBusy, 812, "7654321");
        c.filial({.id = kPlain, .name = "Оптика", .streetId = 2, .notes = "старая"});
        c.phone(kPlain, std::nullopt, "3000000");
        c.rubric(10, "Аптеки").rubric(20, "Оптика и линзы для глаз");
        // The plain filial's two ratings, 10 and 0, sit at the two ends of the range, so a single
        // press on plus of the first or minus of the second tries to leave it. Rubric 10 holds
        // both filials, which gives the two rows expected when its name is tapped.
        c.inRubric(10, kPlain, 10).inRubric(20, kPlain, 0).inRubric(10, kBusy, 4);
        c.subrubric(21, 20, "Очки").inSubrubric(21, kPlain);
        c.keyword(31, "линзы").filialKeyword(kPlain, 31);
    }

    // Shows a filial's card and returns the page. Scale and orientation count only when this call
    // starts the window; later calls reuse the running one whatever is passed.
    CInfoDlg* open(int filialId, int vip, int scale = 1, bool landscape = false) {
        // A null pointer is the sign that no window runs. The closing test sets it back to null
        // after stopping the harness, and the next open() then starts a new run on the same
        // folder.
        if (!main)
            main = h.start(scale, landscape);
        main->cardPage()->openFilial(filialId, VipRules::fromNumber(vip));
        // The window of the previous show goes only at a deferred delete.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        return main->cardPage();
    }
    CInfoDlg* card() const { return main->cardPage(); }
    // Gives null when the window has no such child, which the failed-read test relies on to show
    // that the note and the rating buttons are absent.
    template <class T> T* find(const QString& name) const { return main->findChild<T*>(name); }
    // The fatal assertion leaves only this helper: after a missing button is reported the calling
    // test goes on with its next line.
    void click(const QString& button) {
        auto* b = find<CGrButton>(button);
        ASSERT_NE(b, nullptr) << button.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // A tap on the sheet, given in sheet co-ordinates.
    void tap(const QPoint& sheetPoint) {
        // The sheet scrolls inside the window, so its current vertical offset is added to reach
        // the window's own co-ordinates; x needs no change.
        QTest::mouseClick(card()->window(), Qt::LeftButton, {},
                          sheetPoint + QPoint(0, card()->sheetOffset()));
    }
    // Reads one number through the program's own connection. A read that gives no value yields -1,
    // which cannot be mistaken for a count of 0 or a rating of 0.
    int stored(const char* sql) { return main->db().readInt(QByteArray(sql)).valueOr(-1); }

    CGuiHarness h;
    CVMDlg* main = nullptr;
};

// A press beyond either end leaves the value as it was and does not count as a change, so going
// back asks nothing and leads straight to the list.
TEST_F(CardPageTest, RatingsStayWithinTheirRange) {
    open(kPlain, 0);
    ASSERT_EQ(card()->data().m_rubrics.size(), 2);
    click("cardRatingPlus0");  // "Аптеки" at 10
    click("cardRatingMinus1"); // the other at 0
    EXPECT_EQ(card()->data().m_rubrics[0].rating, 10);
    EXPECT_EQ(card()->data().m_rubrics[1].rating, 0);
    EXPECT_FALSE(card()->ratingsChanged());
    main->back();
    EXPECT_TRUE(h.boxes().asked().isEmpty());
    EXPECT_EQ(main->currentPage(), main->listPage());
}

// Takes the three answers in turn: Cancel stays on the card with the new rating, No leaves and
// drops it, Yes leaves and stores it.
TEST_F(CardPageTest, ChangedRatingAsksBeforeBack) {
    open(kPlain, 0);
    click("cardRatingMinus0");
    EXPECT_TRUE(card()->ratingsChanged());

    h.boxes().script({IMessageBox::Cancel});
    main->back();
    ASSERT_EQ(h.boxes().texts(), QStringList{"Сохранить изменения?"});
    EXPECT_EQ(h.boxes().asked()[0].icon, IMessageBox::Question);
    EXPECT_EQ(h.boxes().asked()[0].buttons, IMessageBox::YesNoCancel);
    EXPECT_EQ(main->currentPage(), card());
    // Cancel gives up the leaving, not the edit: the 9 is still on the card, so the next back()
    // asks again without another press.
    EXPECT_EQ(card()->data().m_rubrics[0].rating, 9);

    h.boxes().script({IMessageBox::No});
    main->back();
    EXPECT_EQ(main->currentPage(), main->listPage());
    EXPECT_EQ(stored("select count(*) from l.rate_change_sprav;"), 0);
    // Reopening reads the rating afresh; the 10 shows that No left the stored value alone and that
    // the page did not keep its own 9.
    open(kPlain, 0);
    EXPECT_EQ(card()->data().m_rubrics[0].rating, 10);

    click("cardRatingMinus0");
    h.boxes().script({IMessageBox::Yes});
    main->back();
    EXPECT_EQ(main->currentPage(), main->listPage());
    // Committed: another connection sees journal and directory.
    CDatabase other;
    ASSERT_TRUE(other.open(h.env().file("test.db")));
    EXPECT_TRUE(other.attachDefaults(h.env().dataDir()).ok());
    // One rating was changed, yet two rows are expected in the journal, as many as the card has
    // rubrics; the row of rubric 10 holds the new 9.
    EXPECT_EQ(other.readInt("select count(*) from l.rate_change_sprav;").valueOr(-1), 2);
    EXPECT_EQ(
        other.readInt("select rate from l.rate_change_sprav where rubrika_id = 10;").valueOr(-1),
        9);
    EXPECT_EQ(other.readInt("select rate from rate_sprav where filial_id = 2 and rubrika_id = 10;")
                  .valueOr(-1),
              9);
    // The same rating is also kept in the rubric's own table, here rubrika10. Journal, rate_sprav
    // and this table must agree after a save, or the list and the card would show different
    // numbers.
    EXPECT_EQ(other.readInt("select rate from st.rubrika10 where filial_id = 2;").valueOr(-1), 9);
    EXPECT_TRUE(other.endStanding().ok());
}

// Runs two notes through the same card. The first has apostrophes, which would end an SQL string
// literal if they were not escaped or bound; the second has 300 characters, of which 255 are kept.
TEST_F(CardPageTest, NotesAreStoredAsTypedAndCut) {
    const QString texts[] = {QStringLiteral("Д'Артаньян: звонить до 18'00"),
                             QString(300, QChar(u'ж'))};
    for (const QString& text : texts) {
        open(kPlain, 0);
        auto* note = find<QPlainTextEdit>("cardNote");
        ASSERT_NE(note, nullptr);
        // In the second round this compares against the note saved by the first, so it also shows
        // that reopening brings the new text.
        EXPECT_EQ(note->toPlainText(), card()->data().m_note);
        note->setPlainText(text);
        h.boxes().script({IMessageBox::Yes});
        main->back();
        EXPECT_EQ(main->currentPage(), main->listPage());
        // left(255) returns a shorter text whole, so one expectation serves both notes: the first
        // must come back complete, the second cut.
        EXPECT_EQ(main->db()
                      .readText("select filial_notes from filial_sprav where filial_id = 2;")
                      .valueOr(QString()),
                  text.left(255));
        EXPECT_EQ(main->db()
                      .readText("select notes from l.notes_change_sprav where filial_id = 2;")
                      .valueOr(QString()),
                  text.left(255));
    }
    // Two saves of the same filial leave one journal row: the later note takes the place of the
    // earlier one instead of being added beside it.
    EXPECT_EQ(stored("select count(*) from l.notes_change_sprav;"), 1);
    open(kPlain, 0);
    EXPECT_EQ(find<QPlainTextEdit>("cardNote")->toPlainText(), QString(255, QChar(u'ж')));
}

// A stored note the editor shows differently (CR LF line ends, more than
// 255 characters, an emoji across the cut) is no edit: no question, and the
// stored text stays exactly as it was.
TEST_F(CardPageTest, AnUntouchedCardNeverAsks) {
    // The emoji takes two UTF-16 units, at positions 254 and 255. A cut to 255 units would keep
    // the first half alone, so this note tells a plain cut from one that respects the pair.
    const QString notes[] = {QStringLiteral("строка 1\r\nстрока 2\r\n"), QString(300, QChar(u'ж')),
                             QString(254, QLatin1Char('x')) + QStringLiteral("😀 и дальше")};
    for (int i = 0; i < 3; ++i)
        h.city().filial({.id = 50 + i, .name = "Заметки", .notes = notes[i]});
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        open(50 + i, 0);
        // No question is expected. The scripted Yes makes a mistaken one harmful on purpose: it
        // would save the editor's version, and the comparison with the stored text below would
        // fail too.
        h.boxes().script({IMessageBox::Yes});
        main->back();
        EXPECT_TRUE(h.boxes().asked().isEmpty());
        EXPECT_EQ(main->currentPage(), main->listPage());
        EXPECT_EQ(main->db()
                      .readText(CDatabase::format(
                          "select filial_notes from filial_sprav where filial_id = %d;", 50 + i))
                      .valueOr(QString()),
                  notes[i]);
        // Leaving by Home or the window's close asks nothing either.
        open(50 + i, 0);
        // The card is opened again because back() has already left it; Home is a second way out
        // and has to reach the same verdict that nothing was edited.
        main->onCommand(CommandIds::ID_HOME);
        EXPECT_TRUE(h.boxes().asked().isEmpty());
    }
    EXPECT_EQ(stored("select count(*) from l.notes_change_sprav;"), 0);
    // A real edit of the emoji note is cut before the emoji, not through it.
    open(52, 0);
    // The added character makes the editor's text differ from what it first showed, which is what
    // turns the note into an edit. The 255-unit limit falls inside the emoji, so the stored text
    // ends after the 254 letters before it.
    find<QPlainTextEdit>("cardNote")->setPlainText(notes[2] + QStringLiteral("!"));
    h.boxes().script({IMessageBox::Yes});
    main->back();
    EXPECT_EQ(h.boxes().texts(), QStringList{"Сохранить изменения?"});
    EXPECT_EQ(main->db()
                  .readText("select filial_notes from filial_sprav where filial_id = 52;")
                  .valueOr(QString()),
              QString(254, QLatin1Char('x')));
}

// Closing the window with a typed note asks first; a termination signal,
// where nobody can be asked, saves as "Да" would. The runs follow each other
// on the same folder, so each types its own word and takes one more point.
TEST_F(CardPageTest, ClosingWithATypedNote) {
    // The expected ratings build on each other: cancel and no leave the stored 10, yes takes one
    // point and stores 9, and the signal run starts from that 9 and stores 8. Reordering the rows
    // would change the numbers.
    const struct {
        const char* name;
        IMessageBox::Answer answer; // AnswerOk: ended by a signal
        bool ends;
        bool saved;
        int rate; // stored afterwards
    } cases[] = {{"cancel", IMessageBox::Cancel, false, false, 10},
                 {"no", IMessageBox::No, true, false, 10},
                 {"yes", IMessageBox::Yes, true, true, 9},
                 {"signal", IMessageBox::AnswerOk, true, true, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous round stopped the harness, so the old pointer must not be used; null makes
        // open() start a new window.
        main = nullptr;
        open(kPlain, 0);
        const QString word = QString::fromLatin1(c.name);
        auto* note = find<QPlainTextEdit>("cardNote");
        ASSERT_NE(note, nullptr);
        // Typing adds to the note already there, so the checks look for the word and not for an
        // exact text. A word of its own in each run keeps one saved earlier from passing for this
        // one.
        QTest::keyClicks(note, word);
        click("cardRatingMinus0");
        h.boxes().script({c.answer});
        // The number of questions so far is kept, since what matters is how many this ending adds:
        // one for a close, none for a signal.
        const int asked = h.boxes().asked().size();
        if (c.answer == IMessageBox::AnswerOk) {
            main->endOnSignal();
            EXPECT_EQ(h.boxes().asked().size(), asked);
        } else {
            main->close();
            ASSERT_EQ(h.boxes().asked().size(), asked + 1);
            EXPECT_EQ(h.boxes().texts().last(), "Сохранить изменения?");
        }
        EXPECT_EQ(main->hasEnded(), c.ends);
        // After Cancel the window has to be fully usable again: still visible, still on the card,
        // with the typed word in the note.
        if (!c.ends) {
            EXPECT_EQ(main->currentPage(), card());
            EXPECT_TRUE(main->isVisible());
            EXPECT_TRUE(note->toPlainText().contains(word));
        }
        // The program is stopped before the files are opened, so the new connection reads what a
        // later start would find and nothing held in memory by this run.
        h.stop();
        CDatabase db;
        ASSERT_TRUE(db.open(h.env().file("test.db")));
        EXPECT_TRUE(db.attachDefaults(h.env().dataDir()).ok());
        EXPECT_EQ(db.readText("select filial_notes from filial_sprav where filial_id = 2;")
                      .valueOr(QString())
                      .contains(word),
                  c.saved);
        EXPECT_EQ(db.readInt("select rate from rate_sprav where filial_id = 2 and rubrika_id = 10;")
                      .valueOr(-1),
                  c.rate);
    }
}

// Another program holds the directory: the save says so, the card keeps
// what the user typed, and nothing is half-written; once the other program
// is gone the same card saves.
TEST_F(CardPageTest, ASaveThatCannotBeWrittenKeepsTheEdits) {
    open(kPlain, 0);
    // Shortens the program's wait for a busy database to 20 ms, so the refused save comes back
    // quickly.
    sqlite3_busy_timeout(main->db().handle(), 20);
    auto* note = find<QPlainTextEdit>("cardNote");
    note->setPlainText(QStringLiteral("моя заметка"));
    click("cardRatingMinus0");
    sqlite3* other = nullptr;
    sqlite3_open(h.env().file("test.db").toUtf8().constData(), &other);
    // A plain begin takes no lock by itself; the select does, and the open transaction keeps that
    // shared lock. The program can go on reading, but cannot commit its change to the file.
    sqlite3_exec(other, "begin; select count(*) from filial_sprav;", nullptr, nullptr, nullptr);

    h.boxes().script({IMessageBox::Yes});
    main->back();
    // Two boxes come from one back(): the question answered with Yes, then the message that the
    // save failed.
    ASSERT_EQ(h.boxes().texts().size(), 2);
    EXPECT_EQ(h.boxes().texts()[1],
              QStringLiteral("Изменения не сохранены: база данных занята другой программой. "
                             "Попробуйте сохранить ещё раз."));
    EXPECT_EQ(h.boxes().asked()[1].icon, IMessageBox::Exclamation);
    EXPECT_EQ(main->currentPage(), card());
    EXPECT_EQ(note->toPlainText(), QStringLiteral("моя заметка"));
    EXPECT_EQ(card()->data().m_rubrics[0].rating, 9);
    // The journals live in another file than the held directory. Their being empty shows that a
    // save counts for all the databases together or for none.
    EXPECT_EQ(stored("select count(*) from l.rate_change_sprav;"), 0);
    EXPECT_EQ(stored("select count(*) from l.notes_change_sprav;"), 0);
    EXPECT_EQ(main->db()
                  .readText("select filial_notes from filial_sprav where filial_id = 2;")
                  .valueOr(QString()),
              QStringLiteral("старая"));

    // Favourites are refused the same way while local.db is held.
    sqlite3* local = nullptr;
    sqlite3_open(h.env().file("local.db").toUtf8().constData(), &local);
    sqlite3_exec(local, "begin; select count(*) from mem_sprav;", nullptr, nullptr, nullptr);
    // The command fails with its own message, and the menu stays the one for a card that is not a
    // favourite, since it follows what was stored.
    main->onCommand(CommandIds::ID_ADD_FAVOURITE);
    EXPECT_EQ(h.boxes().texts().last(),
              QStringLiteral("Не удалось добавить в \"Избранное\": база данных занята другой "
                             "программой."));
    EXPECT_EQ(main->menuBarId(), CommandIds::kMenuCard);
    // Closing a connection rolls back its open transaction, so local.db is free again without a
    // separate statement.
    sqlite3_close(local);

    sqlite3_exec(other, "rollback;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The card is not opened again in between: the note and the 9 saved now are the ones kept
    // since the refused attempt.
    h.boxes().script({IMessageBox::Yes});
    main->back();
    EXPECT_EQ(main->currentPage(), main->listPage());
    EXPECT_EQ(stored("select count(*) from l.notes_change_sprav;"), 1);
    EXPECT_EQ(main->db()
                  .readText("select filial_notes from filial_sprav where filial_id = 2;")
                  .valueOr(QString()),
              QStringLiteral("моя заметка"));
    EXPECT_EQ(stored("select rate from st.rubrika10 where filial_id = 2;"), 9);
}

// Follows the links drawn on the sheet to the list and back, with an unsaved note in the way for
// part of it.
TEST_F(CardPageTest, RubricAndKeywordTaps) {
    open(kPlain, 0);
    // Taken as a copy, so the same place can be tapped again further down after other taps and
    // questions. One entry in widths means the name stands on a single line.
    const CCardSheet::EntryPlace first = card()->sheet().rubricPlaces()[0].name;
    ASSERT_EQ(first.widths.size(), 1);
    // Right of the short name, still inside the rubric's rectangle.
    tap(QPoint(first.tap.left() + first.widths[0] + 6, first.tap.top() + 4));
    EXPECT_EQ(main->currentPage(), card());

    // A keyword after a note change asks first; Cancel keeps the card.
    find<QPlainTextEdit>("cardNote")->setPlainText(QStringLiteral("новая"));
    h.boxes().script({IMessageBox::Cancel});
    tap(card()->sheet().keywordPlaces()[0].tap.topLeft() + QPoint(2, 3));
    // The count of one covers the tap beside the name as well: it neither opened a list nor asked
    // anything.
    EXPECT_EQ(h.boxes().asked().size(), 1);
    EXPECT_EQ(main->currentPage(), card());

    h.boxes().script({IMessageBox::No});
    tap(first.tap.topLeft() + QPoint(2, 4));
    EXPECT_EQ(main->currentPage(), main->listPage());
    EXPECT_EQ(main->listPage()->returnPage(), card());
    // Both filials lie in the first rubric, hence two rows; the keyword tapped later belongs to
    // the plain filial alone and gives one.
    ASSERT_EQ(main->listModel().rows().fullRows().size(), 2);

    // Back from the list brings the same card again.
    card()->restoreFromHistory();
    main->switchPage(main->listPage(), card());
    EXPECT_EQ(card()->filialId(), kPlain);
    tap(card()->sheet().keywordPlaces()[0].tap.topLeft() + QPoint(2, 3));
    EXPECT_EQ(main->currentPage(), main->listPage());
    ASSERT_EQ(main->listModel().rows().fullRows().size(), 1);
    EXPECT_EQ(main->listModel().rows().fullRows()[0].filialId(), kPlain);
}

TEST_F(CardPageTest, LauncherGetsTheRightAddresses) {
    // The recorder is handed to nobody; creating it is what makes it receive the addresses, so it
    // has to exist before the first click and outlive the last.
    CRecordingLauncher launcher;
    open(kBusy, 1);
    click("cardDial1");
    click("cardDial0");
    tap(card()->sheet().siteArea().topLeft() + QPoint(3, 3));
    tap(card()->sheet().mailArea().topLeft() + QPoint(3, 3));
    EXPECT_EQ(launcher.opened(),
              (QList<QUrl>{QUrl("tel:(812)7654321"), QUrl("tel:(8812)1234500"),
                           QUrl("http://www.romashka.ru"), QUrl("mailto:info@romashka.ru")}));
}

TEST_F(CardPageTest, ServiceNumbersAreShownAndDialledAsWritten) {
    // An emergency service listed as a filial: its short numbers stored
    // without a code, beside a number of the city.
    constexpr int kService = 3;
    h.city().filial({.id = kService, .name = "Единая дежурная служба", .streetId = 2});
    h.city()
        .phone(kService, std::nullopt, "112")
        .phone(kService, std::nullopt, "01")
        .phone(kService, std::nullopt, "3094455");
    CRecordingLauncher launcher;
    open(kService, 1);
    // Of three numbers stored without a code only the seven-digit one gains the city's; 112 and 01
    // stay as they are, in the text and in the tel: address, because a code in front would make
    // them other numbers.
    EXPECT_EQ(card()->data().m_phones, (QStringList{"112", "01", "(8812)3094455"}));
    for (const char* b : {"cardDial0", "cardDial1", "cardDial2"})
        click(QString::fromLatin1(b));
    EXPECT_EQ(launcher.opened(),
              (QList<QUrl>{QUrl("tel:112"), QUrl("tel:01"), QUrl("tel:(8812)3094455")}));
}

// The addresses are drawn like any other site, but a tap on one with a javascript: or file: scheme
// hands nothing to the launcher.
TEST_F(CardPageTest, LauncherRefusesOtherSchemes) {
    h.city().main("update filial_sprav set site_addr = 'javascript:alert(1)' where filial_id = 1;");
    h.city().main("update filial_sprav set site_addr = 'file:///etc/passwd' where filial_id = 2;");
    CRecordingLauncher launcher;
    for (int f : {kBusy, kPlain}) {
        open(f, 1);
        // Without a site area on the sheet the tap would hit nothing and the empty record below
        // would prove nothing.
        ASSERT_FALSE(card()->sheet().siteArea().isEmpty());
        tap(card()->sheet().siteArea().topLeft() + QPoint(3, 3));
    }
    EXPECT_TRUE(launcher.opened().isEmpty());
}

// The Меню's share entries: the contact as text, a vCard file through the
// save dialog (a cancel writes nothing), and the place as a geo: address.
TEST_F(CardPageTest, ShareTheContact) {
    // The first number comes out as the latitude: the row 59.93, 30.33 becomes
    // geo:59.930000,30.330000, with six decimals in the vCard and in the map address alike.
    h.city().main("insert into coord_sprav values(7, 59.93, 30.33);");
    h.city().main("update filial_sprav set coord_id = 7 where filial_id = 1;");
    CRecordingLauncher launcher;
    open(kBusy, 1);
    main->onCommand(CommandIds::ID_COPY_CONTACT);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), CContactShare::text(card()->data()));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("\"Ромашка\"\n"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("card.vcf"));
    {
        // Each recorder lives in its own block, so the first is gone before the second one takes
        // over the dialog.
        CRecordingSaveDialog cancelled{QString()};
        main->onCommand(CommandIds::ID_SAVE_VCARD);
        // The shown name "Ромашка" has quotes on both sides; the suggested file name carries an
        // underscore in place of each.
        EXPECT_EQ(cancelled.offered(), QStringList{"_Ромашка_.vcf"});
    }
    EXPECT_FALSE(QFile::exists(path));
    {
        CRecordingSaveDialog chosen{path};
        main->onCommand(CommandIds::ID_SAVE_VCARD);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray v = file.readAll();
    // vCard lines end in CR LF, so the file is compared as raw bytes; reading it as text could
    // hide a wrong line end.
    EXPECT_TRUE(v.startsWith("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:\"Ромашка\"\r\n"));
    EXPECT_TRUE(v.contains("\r\nGEO:geo:59.930000,30.330000\r\n"));
    EXPECT_TRUE(v.contains("\r\nURL:http://www.romashka.ru\r\n"));

    main->onCommand(CommandIds::ID_OPEN_OTHER_MAP);
    ASSERT_EQ(launcher.opened().size(), 1);
    EXPECT_EQ(launcher.opened()[0].scheme(), QStringLiteral("geo"));
    EXPECT_TRUE(launcher.opened()[0].toString().startsWith("geo:59.930000,30.330000?q="));
}

TEST_F(CardPageTest, FavouriteCommandsSwitchTheMenu) {
    open(kBusy, 1);
    EXPECT_EQ(main->menuBarId(), CommandIds::kMenuCard);
    main->onCommand(CommandIds::ID_ADD_FAVOURITE);
    EXPECT_EQ(main->menuBarId(), CommandIds::kMenuCardFavourite);
    EXPECT_EQ(stored("select count(*) from l.mem_sprav where filial_id = 1;"), 1);
    // The menu changed at once after the command; opening the card again checks that it is also
    // chosen from the stored favourite and not merely remembered.
    open(kBusy, 1);
    EXPECT_EQ(main->menuBarId(), CommandIds::kMenuCardFavourite);
    main->onCommand(CommandIds::ID_REMOVE_FAVOURITE);
    EXPECT_EQ(main->menuBarId(), CommandIds::kMenuCard);
    EXPECT_EQ(stored("select count(*) from l.mem_sprav;"), 0);
}

TEST_F(CardPageTest, BackPopsTheCardHistory) {
    open(kBusy, 1);
    main->back();
    open(kPlain, 0);
    // Two cards were opened with one back() between them, so a single entry means that the first
    // back() took its own entry away; the second one empties the history.
    ASSERT_EQ(card()->history().size(), 1);
    main->back();
    EXPECT_TRUE(card()->history().isEmpty());
}

TEST_F(CardPageTest, ScrollingMovesTheControls) {
    open(kBusy, 1);
    auto* bar = find<QScrollBar>("cardScroll");
    ASSERT_NE(bar, nullptr);
    // The note's place at the top of the card is the reference: one step of 20 has to move the
    // control by exactly as much as the sheet, or it would drift off its frame.
    const QRect note = find<QPlainTextEdit>("cardNote")->geometry();
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(card()->scrollPosition(), 20);
    EXPECT_EQ(find<QPlainTextEdit>("cardNote")->geometry(), note.translated(0, -20));
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(card()->scrollPosition(), 0);
    EXPECT_EQ(find<QPlainTextEdit>("cardNote")->geometry(), note);
}

TEST_F(CardPageTest, KeysScrollTheCard) {
    open(kBusy, 1);
    auto* bar = find<QScrollBar>("cardScroll");
    const int last = bar->maximum();
    // The steps below go down to 40 and expect round numbers; a card that could scroll no further
    // than that would stop them short.
    ASSERT_GT(last, 60);
    // A page step ends at the bottom when the card is shorter than a full page, so the smaller of
    // the two is expected.
    const int page = std::min(card()->sheet().layout().scrollPage, last);
    const struct {
        Qt::Key key;
        int position;
    } steps[] = {{Qt::Key_Down, 20},  {Qt::Key_Down, 40}, {Qt::Key_Up, 20},
                 {Qt::Key_End, last}, {Qt::Key_Home, 0},  {Qt::Key_PageDown, page},
                 {Qt::Key_PageUp, 0}, {Qt::Key_Up, 0}};
    QWidget* w = card()->window();
    w->setFocus();
    const QRect note = find<QPlainTextEdit>("cardNote")->geometry();
    // Each step starts where the one before ended. The last presses Up at position 0 and expects
    // to stay there. Page, scroll bar and controls are compared every time, since they could part
    // company.
    for (const auto& step : steps) {
        QTest::keyClick(w, step.key);
        EXPECT_EQ(card()->scrollPosition(), step.position) << step.key;
        EXPECT_EQ(bar->sliderPosition(), step.position) << step.key;
        EXPECT_EQ(find<QPlainTextEdit>("cardNote")->geometry(), note.translated(0, -step.position));
    }
    // A focused button passes the page keys on to the card.
    auto* dial = find<CGrButton>("cardDial0");
    dial->setFocus();
    QTest::keyClick(dial, Qt::Key_PageDown);
    EXPECT_EQ(card()->scrollPosition(), page);
}

TEST_F(CardPageTest, TabVisitsEveryActionAndEnterOrSpaceActs) {
    CRecordingLauncher launcher;
    // This card has nine stops. A null in the table stands for a stop drawn on the sheet, which
    // has no widget of its own: the window keeps the Qt focus and focusStop() tells which item is
    // meant.
    open(kBusy, 1);
    QWidget* w = card()->window();
    w->setFocus();
    // In screen order: the map (in the address block), dial 0, dial 1, site,
    // e-mail, the rubric, its minus and plus, the note; then round again.
    const char* const widgets[] = {"cardMap",  "cardDial0", "cardDial1",        nullptr,
                                   nullptr,    nullptr,     "cardRatingMinus0", "cardRatingPlus0",
                                   "cardNote", "cardMap"};
    for (int i = 0; i < static_cast<int>(std::size(widgets)); ++i) {
        // The key goes to whichever widget has the focus now, as a real key press would. Ten
        // presses go once round: the tenth has i = 9, and 9 % 9 = 0 is the map again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(card()->focusStop(), i % 9) << i;
        if (widgets[i])
            EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(widgets[i])) << i;
        else
            EXPECT_EQ(QApplication::focusWidget(), w) << i;
        // A focused button is scrolled into view with its focus frame.
        if (widgets[i] && QApplication::focusWidget() != find<QWidget>("cardNote")) {
            // Button geometry is relative to the card's window, so it can be held against that
            // window's height. The three extra pixels leave room for the focus frame.
            const QRect framed = QApplication::focusWidget()->geometry().adjusted(-3, -3, 3, 3);
            EXPECT_GE(framed.top(), 0) << i;
            EXPECT_LT(framed.bottom(), w->height()) << i;
        }
    }
    // Going backwards from stop 0 wraps to the last stop, the note. The four Tabs after it run 0,
    // 1, 2, 3 and end on the site link.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>("cardNote"));

    // The focus is drawn: the sheet around the focused site link changes.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(card()->focusStop(), 3);
    QApplication::processEvents();
    // The picture is taken while the site link has the focus; the next Tab moves on to the e-mail
    // link, and the same area is taken again without it.
    const QImage focused = h.grab();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    // Two shifts bring the area into the picture of the main window: the sheet's offset within the
    // card, then the card's place within the window.
    const QRect site = card()->sheet().siteArea().translated(0, card()->sheetOffset() +
                                                                    w->mapTo(main, QPoint()).y());
    EXPECT_NE(focused.copy(site.adjusted(-2, -2, 2, 2)),
              h.grab().copy(site.adjusted(-2, -2, 2, 2)));

    // Enter on the e-mail link, Space on a dial button, Enter on a rating.
    ASSERT_EQ(card()->focusStop(), 4);
    // The e-mail link is drawn on the sheet, so Return is sent to the window, which passes it to
    // the current stop; the dial and plus buttons get their keys themselves.
    QTest::keyClick(w, Qt::Key_Return);
    auto* dial = find<CGrButton>("cardDial1");
    dial->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dial, Qt::Key_Space);
    ASSERT_EQ(launcher.opened().size(), 2);
    EXPECT_EQ(launcher.opened()[0].scheme(), "mailto");
    EXPECT_EQ(launcher.opened()[1].scheme(), "tel");
    // This rubric starts at 4, away from both ends, so one press is certain to have room to raise
    // it.
    const int rating = card()->data().m_rubrics[0].rating;
    auto* plus = find<CGrButton>("cardRatingPlus0");
    plus->setFocus(Qt::TabFocusReason);
    QTest::keyClick(plus, Qt::Key_Return);
    EXPECT_EQ(card()->data().m_rubrics[0].rating, rating + 1);
    EXPECT_TRUE(card()->ratingsChanged());
    EXPECT_EQ(QApplication::focusWidget(), plus);
}

// "+" and "-" move the rating of the rubric that holds the focus (its name
// or either button), within 0 to 10, and nothing else; the note keeps them as
// text. The plain card's stops: dial 0, "Аптеки" (at 10) with its minus and
// plus, the other rubric (at 0) with its minus and plus, its sub-rubric, the
// keyword, the note.
TEST_F(CardPageTest, PlusAndMinusKeysMoveTheFocusedRating) {
    open(kPlain, 0);
    QWidget* w = card()->window();
    w->setFocus();
    // Tab round the ring to the stop.
    const auto focusOn = [&](int stop) {
        // The ring has ten stops, so twelve Tabs reach each existing one from anywhere; the
        // longest way here, from 6 round to 5, takes nine. The bound ends the search for a stop
        // that does not exist, and the caller's assertion reports it.
        for (int i = 0; i < 12 && card()->focusStop() != stop; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return card()->focusStop() == stop;
    };
    // The ratings carry over from row to row, so the order matters: first and second are the
    // values of the two rubrics after the key. The rows where nothing should happen repeat the
    // values of the row above.
    const struct {
        int stop;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int first, second;
    } steps[] = {
        {2, Qt::Key_Minus, {}, 9, 0},                 // minus button
        {2, Qt::Key_Plus, {}, 10, 0},                 // "+" on the minus button raises
        {3, Qt::Key_Plus, {}, 10, 0},                 // already 10
        {1, Qt::Key_Minus, Qt::KeypadModifier, 9, 0}, // the rubric's name, keypad "-"
        {6, Qt::Key_Minus, {}, 9, 0},                 // already 0
        {5, Qt::Key_Plus, Qt::ShiftModifier, 9, 1},   // Shift+"=" gives "+"
        {0, Qt::Key_Plus, {}, 9, 1},                  // a dial button: no rating
        {7, Qt::Key_Minus, {}, 9, 1},                 // a sub-rubric: no rating
        {5, Qt::Key_Plus, Qt::ControlModifier, 9, 1}, // Ctrl+"+" is not a rating key
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "stop " << step.stop << " key " << step.key);
        ASSERT_TRUE(focusOn(step.stop));
        QTest::keyClick(QApplication::focusWidget(), step.key, step.modifiers);
        EXPECT_EQ(card()->data().m_rubrics[0].rating, step.first);
        EXPECT_EQ(card()->data().m_rubrics[1].rating, step.second);
        // Changing a rating must not move the focus, or a second press of the same key would land
        // on another stop.
        EXPECT_EQ(card()->focusStop(), step.stop);
    }
    EXPECT_TRUE(card()->ratingsChanged());
    // The note takes "+" as text.
    ASSERT_TRUE(focusOn(9));
    auto* note = find<QPlainTextEdit>("cardNote");
    ASSERT_EQ(QApplication::focusWidget(), note);
    QTest::keyClicks(note, QStringLiteral("+"));
    EXPECT_TRUE(note->toPlainText().contains(QLatin1Char('+')));
    // The second rating is still the 1 it had before: the plus typed into the note went into the
    // text only.
    EXPECT_EQ(card()->data().m_rubrics[1].rating, 1);
}

TEST_F(CardPageTest, BothScalesAndOrientations) {
    for (int scale : {1, 2}) {
        for (bool landscape : {false, true}) {
            // A harness is started with one scale and orientation, so each of the four
            // combinations gets its own, with its own small city, and the fixture's window is not
            // used.
            CGuiHarness g;
            CFixtureCity& c = g.city();
            c.streetPrefix(1, "ул.").street(2, "Садовая", 1).metro(3, "Гостиный двор");
            c.filial({.id = 1,
                      .name = "Аптека",
                      .streetId = 2,
                      .metroId = 3,
                      .house = "5",
                      .site = "www.a.ru"});
            c.phone(1, std::nullopt, "1234500");
            CVMDlg* m = g.start(scale, landscape);
            m->cardPage()->openFilial(1, Vip::First);
            QApplication::processEvents();
            const QRect bar = m->findChild<QScrollBar*>("cardScroll")->geometry();
            // Layout positions are given for scale 1 and multiplied: the bar stands at 225 in
            // portrait, 450 at scale 2, and at 305 or 610 in landscape.
            EXPECT_EQ(bar.left(), (landscape ? 305 : 225) * scale);
            EXPECT_EQ(m->cardPage()->sheet().layout().landscape, landscape);
            g.saveArtifact(
                QStringLiteral("card_s%1_%2").arg(scale).arg(landscape ? "land" : "port"));
            // The caption cell colour at the telephone block.
            const QImage screen = g.grab();
            const QRect dial = m->cardPage()->sheet().dialRects()[0];
            // The probe stays close to the left edge, clear of the caption's letters, and below
            // the first dial button: at scale 2 it is 6 pixels in and 52 below.
            const QPoint probe(3 * scale, dial.bottom() + 26 * scale);
            EXPECT_EQ(screen.pixelColor(probe), QColor(214, 235, 255)) << scale << landscape;

            // The focus frame on the dial button: solid, two pixels per scale,
            // a pixel clear of the button, in the highlight colour.
            QWidget* w = m->cardPage()->window();
            w->setFocus();
            QTest::keyClick(w, Qt::Key_Tab);
            // The map button, at the sheet's left edge, shows the focus in
            // its own picture: a border in the highlight colour.
            auto* map = m->findChild<CGrButton*>("cardMap");
            ASSERT_EQ(QApplication::focusWidget(), map);
            EXPECT_EQ(map->currentFrame(), 2);
            const QImage mapLook = map->render();
            // Looks at the middle of the top edge, one scaled pixel down, which lies within the
            // border at both scales.
            EXPECT_EQ(mapLook.pixelColor(mapLook.width() / 2, scale),
                      w->palette().color(QPalette::Active, QPalette::Highlight));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(map->currentFrame(), 0);
            ASSERT_EQ(QApplication::focusWidget(), m->findChild<QWidget*>("cardDial0"));
            QApplication::processEvents();
            const QImage framed = g.grab();
            auto* dialButton = m->findChild<CGrButton*>("cardDial0");
            // The handset picture at its own size: one frame of the strip.
            const QImage strip = CPictures::load(m->cardPage()->sheet().layout().bmpDial, scale);
            // The loaded picture holds two frames side by side, so the button is half as wide and
            // just as high; any other size would mean the handset was stretched.
            EXPECT_EQ(dialButton->size(), QSize(strip.width() / 2, strip.height()));
            const QRect button = dialButton->geometry().translated(w->mapTo(m, QPoint()));
            const QColor highlight = w->palette().color(QPalette::Active, QPalette::Highlight);
            const int y = button.center().y();
            // At scale 1 the frame covers the columns 3 and 2 left of the button and leaves column
            // 1 clear; at scale 2 it covers 6 to 3 and leaves 2 and 1. The check after the loop
            // holds the clear column next to the frame.
            for (int x = button.left() - 3 * scale; x < button.left() - scale; ++x)
                EXPECT_EQ(framed.pixelColor(x, y), highlight) << x << " " << scale << landscape;
            EXPECT_NE(framed.pixelColor(button.left() - scale, y), highlight);
            for (int yy = button.top() - 3 * scale; yy < button.top() - scale; ++yy)
                EXPECT_EQ(framed.pixelColor(button.center().x(), yy), highlight) << yy;
            g.saveArtifact(
                QStringLiteral("card_focus_s%1_%2").arg(scale).arg(landscape ? "land" : "port"));
        }
    }
}

// A card whose reads fail says why in place of its content, in the words of
// a list that failed, and offers nothing to press or edit (a note typed over
// one that did not read would replace it); once the directory reads again,
// so does the card.
TEST_F(CardPageTest, AFailedReadSaysWhyInsteadOfHalfACard) {
    // Each case has a statement that breaks the schema and one that undoes it, so the cases can
    // follow each other on one database. The view keeps the table's name but leaves out
    // phone_length, so there the read fails on a column and not on a table.
    const struct {
        const char* what;
        const char* breaks;
        const char* mends;
        const char* says;
    } cases[] = {
        {"a table missing", "alter table org_name_sprav rename to gone;",
         "alter table gone rename to org_name_sprav;",
         "Поиск не выполнен: в базе данных нет таблицы org_name_sprav."},
        {"a column missing", "alter table metro_sprav rename column metro_name to gone;",
         "alter table metro_sprav rename column gone to metro_name;",
         "Поиск не выполнен: в базе данных нет столбца b.metro_name."},
        {"a view in place of the table",
         "alter table phone_sprav rename to phones; create view phone_sprav as select "
         "filial_id, phone_code, phone_number from phones;",
         "drop view phone_sprav; alter table phones rename to phone_sprav;",
         "Поиск не выполнен: в базе данных нет столбца a.phone_length."},
        {"a rubric list's names missing", "alter table rubrika_sprav rename to gone;",
         "alter table gone rename to rubrika_sprav;",
         "Поиск не выполнен: в базе данных нет таблицы rubrika_sprav."},
    };
    // This first open also starts the window, without which there would be no connection for the
    // loop to run its statements on.
    open(kPlain, 0);
    main->back();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(main->db().run(QByteArray(c.breaks)).ok());
        open(kPlain, 0);
        EXPECT_EQ(card()->failureText(), QString::fromUtf8(c.says));
        // Parts that could still be read are left out as well: with only the name table gone, the
        // phones and rubrics are expected empty too.
        EXPECT_TRUE(card()->data().m_displayName.isEmpty());
        EXPECT_TRUE(card()->data().m_phones.isEmpty());
        EXPECT_TRUE(card()->data().m_rubrics.isEmpty());
        EXPECT_EQ(find<QPlainTextEdit>("cardNote"), nullptr);
        EXPECT_EQ(find<CGrButton>("cardRatingPlus0"), nullptr);
        EXPECT_FALSE(card()->window()->grab().isNull());

        // Nothing was shown to change, so nothing is asked going back.
        main->back();
        EXPECT_TRUE(h.boxes().asked().isEmpty());
        ASSERT_TRUE(main->db().run(QByteArray(c.mends)).ok());
        // The same filial is read again in the same run, so neither the failure text nor the empty
        // content may linger once the schema is whole.
        open(kPlain, 0);
        EXPECT_TRUE(card()->failureText().isEmpty());
        EXPECT_EQ(card()->data().m_rubrics.size(), 2);
        EXPECT_NE(find<QPlainTextEdit>("cardNote"), nullptr);
        main->back();
    }
}

} // namespace
