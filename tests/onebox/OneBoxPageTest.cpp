/*
 * Drives the search page inside the full main window with synthetic key events and compares the
 * text of its rows. The fixture fills the city before the window starts; a test then types, lets
 * the event loop turn and reads the rows back. The turn matters, because a search is put off until
 * the loop runs and rows read earlier would belong to the previous text. Two tests also leave for
 * the card or the list page and check that the typed text is still there on return.
 */
#include "GuiHarness.h"
#include "SearchCity.h"
#include "app/VMDlg.h"
#include "card/InfoDlg.h"
#include "onebox/OneBoxDlg.h"
#include "results/ListCtrlDlg.h"
#include "start/StartDlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One key event per character, carrying the character, as the on-screen
// keyboard sends them.
void typeText(QWidget* target, const QString& text) {
    // QLineEdit inserts the event's text, so Key_unknown is enough for Cyrillic letters too.
    // sendEvent delivers before it returns, so the loop does not turn between letters.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

// Rows come in list order, so comparing the result checks the ranking as well as the content.
QStringList shown(const COneBoxDlg* page) {
    QStringList out;
    for (int i = 0; i < page->rowList()->count(); ++i)
        out << page->rowList()->item(i)->text();
    return out;
}

class OneBoxPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        fillSearchCity(m_h.city());
        m_main = m_h.start();
    }
    COneBoxDlg* page() const { return m_main->oneBoxPage(); }

    CGuiHarness m_h;
    CVMDlg* m_main = nullptr;
};

// Typing on the start page opens the box's page with the letter; every
// further letter asks for one search, and letters typed before the event
// loop turns make only one.
TEST_F(OneBoxPageTest, TypingLetterByLetterUpdatesTheRows) {
    QTest::keyClick(m_main->startPage()->window(), Qt::Key_R); // no letter of a name
    QApplication::processEvents();
    ASSERT_EQ(m_main->currentPage(), page());
    QLineEdit* box = page()->box();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), "r");
    // The opening "r" would otherwise stay in front and make the first query "rр" instead of "р".
    box->clear();
    const struct {
        const char* letter;
        QStringList rows;
    } steps[] = {
        {"р",
         {"РОМАШКА\nОрганизация: Невский пр., 12",
          "Ромашка\nОрганизация: ст. м. Гостиный двор, Садовая ул., 7, корп.2"}},
        {"о",
         {"РОМАШКА\nОрганизация: Невский пр., 12",
          "Ромашка\nОрганизация: ст. м. Гостиный двор, Садовая ул., 7, корп.2"}},
        {"с", {"Ничего не найдено"}},
    };
    // The box is not cleared between steps, so the queries grow: "р", "ро", "рос". The last one
    // matches no name.
    for (const auto& s : steps) {
        typeText(box, QString::fromUtf8(s.letter));
        QApplication::processEvents();
        EXPECT_EQ(shown(page()), s.rows) << box->text().toStdString();
    }
    box->clear();
    // The counter is read after clear() with no loop turn in between, so nine characters, and
    // whatever clearing asks for, must come to one run.
    const int before = page()->searchesRun();
    typeText(box, QStringLiteral("садовая 7"));
    QApplication::processEvents();
    EXPECT_EQ(page()->searchesRun(), before + 1);
    EXPECT_EQ(shown(page()), QStringList{"Садовая ул., дом 7\nУлица"});
}

TEST_F(OneBoxPageTest, EnterOpensTheCardAndBackKeepsTheText) {
    page()->open(m_main->startPage(), QString());
    typeText(page()->box(), QStringLiteral("ика"));
    QApplication::processEvents();
    // value() gives an empty string for a missing row, so a short list fails the comparison
    // instead of crashing.
    EXPECT_EQ(shown(page()).value(0), "Ика\nБренд");
    // Down to the filial, Enter opens its card.
    page()->rowList()->setCurrentRow(1);
    // The key goes to the box and not to the list, so the page has to take the current row from
    // the list itself.
    QTest::keyClick(page()->box(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(m_main->currentPage(), m_main->cardPage());
    m_main->back();
    QApplication::processEvents();
    ASSERT_EQ(m_main->currentPage(), page());
    EXPECT_EQ(page()->box()->text(), "ика");
    EXPECT_EQ(shown(page()).value(1), "Ика\nОрганизация: ст. м. Сенная площадь, Садовая ул., 7");
    // An empty box shows what was searched; the list clears.
    page()->box()->selectAll();
    QTest::keyClick(page()->box(), Qt::Key_Backspace);
    QApplication::processEvents();
    EXPECT_EQ(shown(page()), (QStringList{"ика", "Очистить последние поиски"}));
    // With one remembered query in row 0, the clearing command is row 1. Enter goes to the list
    // this time, and afterwards the command row is gone as well.
    page()->rowList()->setCurrentRow(1);
    QTest::keyClick(page()->rowList(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(shown(page()).isEmpty());
}

TEST_F(OneBoxPageTest, RubricOpensItsListAndCtrlFComesBack) {
    page()->open(m_main->startPage(), QString());
    QTest::keyClicks(page()->box(), QStringLiteral("rfat")); // "кафе" typed in Latin
    QApplication::processEvents();
    ASSERT_GE(shown(page()).size(), 2);
    EXPECT_EQ(shown(page()).value(0), "Показано для «кафе» (другая раскладка)");
    EXPECT_EQ(shown(page()).value(1), "Кафе\nРубрика");
    // No row is chosen here: Enter has to pass over the notice in row 0 and open the rubric in row
    // 1.
    QTest::keyClick(page()->box(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(m_main->currentPage(), m_main->listPage());
    QTest::keyClick(m_main, Qt::Key_F, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_EQ(m_main->currentPage(), page());
    // The box keeps the letters as typed, not the "кафе" they were converted to for the search.
    EXPECT_EQ(page()->box()->text(), "rfat");
}

} // namespace
