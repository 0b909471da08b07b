#include "search/KeywordCompletion.h"
#include "SearchPageCity.h"
#include "TestEnv.h"
#include "data/Database.h"
#include "data/DirectorySchema.h"

#include <gtest/gtest.h>

namespace {

class KeywordCompletionTest : public ::testing::Test {
protected:
    void SetUp() override {
        {
            CFixtureCity city(m_env.dataDir());
            fillSearchPageCity(city);
            m_path = city.dbPath();
        }
        ASSERT_TRUE(m_db.open(m_path));
    }

    CTestEnv m_env;
    QString m_path;
    CDatabase m_db;
};

struct Case {
    const char* text; // after the change
    int caret;
    const char* expected; // nullptr: the text stays as it is
    int expectedCaret;
};

} // namespace

TEST_F(KeywordCompletionTest, CompletesTheKeywordUnderTheCaret) {
    const Case cases[] = {
        {"б", 1, "банк", 1},
        {"ба", 2, "банк", 2},
        {"бан", 3, "банк", 3},
        {"банко", 5, "банкомат", 5},
        {"бар", 3, "бар", 3},
        // Only the keyword being edited changes; the others and their
        // separators stay around it.
        {"кафе; ба", 8, "кафе; банк", 8},
        {"ба; кафе", 2, "банк; кафе", 2},
        {"кафе;  ба  ; бар", 9, "кафе;  банк  ; бар", 9},
        // Only a keyword that begins with the typed text is proposed: "банк
        // кафе" has a word beginning with "кафе б" but does not begin with it.
        {"кафе б", 6, "кафе б", 6},
        {"банк к", 6, "банк кафе", 6},
        // Nothing found: the typed part stays, the rest of the keyword goes.
        {"щщ", 2, "щщ", 2},
        {"щщx", 2, "щщ", 2},
        // Text that full-text search would read as syntax finds nothing.
        {"о'к\"", 4, "о'к\"", 4},
        // No typed part before the caret: nothing to complete.
        {"банк", 0, nullptr, 0},
        {"кафе; ", 6, nullptr, 0},
    };
    CKeywordCompletion completion(m_db);
    for (const Case& c : cases) {
        const auto edit = completion.complete(QString::fromUtf8(c.text), c.caret, false, {});
        if (!c.expected) {
            EXPECT_FALSE(edit.has_value()) << c.text;
            continue;
        }
        ASSERT_TRUE(edit.has_value()) << c.text;
        EXPECT_EQ(edit->m_text, QString::fromUtf8(c.expected)) << c.text;
        EXPECT_EQ(edit->m_caret, c.expectedCaret) << c.text;
    }
}

TEST_F(KeywordCompletionTest, BackspaceRemovesTheTypedCharacterAndTheProposal) {
    CKeywordCompletion completion(m_db);
    // "банк" with the caret after "бан": Backspace takes the "н".
    const QString restore = CKeywordCompletion::restoreText(QStringLiteral("банк"), 3);
    EXPECT_EQ(restore, QStringLiteral("ба"));
    const auto edit = completion.complete(QStringLiteral("бак"), 2, true, restore);
    ASSERT_TRUE(edit.has_value());
    EXPECT_EQ(edit->m_text, QStringLiteral("ба"));
    EXPECT_EQ(edit->m_caret, 2);

    // Inside the second keyword the first one stays.
    const QString second = CKeywordCompletion::restoreText(QStringLiteral("кафе; банк"), 9);
    EXPECT_EQ(second, QStringLiteral("ба"));
    const auto edit2 = completion.complete(QStringLiteral("кафе; бак"), 8, true, second);
    ASSERT_TRUE(edit2.has_value());
    EXPECT_EQ(edit2->m_text, QStringLiteral("кафе; ба"));
    EXPECT_EQ(edit2->m_caret, 8);

    EXPECT_EQ(CKeywordCompletion::restoreText(QStringLiteral("банк"), 0), QStringLiteral("банк"));
    EXPECT_EQ(CKeywordCompletion::restoreText(QStringLiteral("кафе;   б"), 9), QString());
}

TEST_F(KeywordCompletionTest, DeleteCutsAfterTheCaret) {
    const CKeywordCompletion::Edit cut =
        CKeywordCompletion::cutAfterCaret(QStringLiteral("банк; кафе"), 2);
    EXPECT_EQ(cut.m_text, QStringLiteral("ба"));
    EXPECT_EQ(cut.m_caret, 2);
}

TEST_F(KeywordCompletionTest, TypedTextIsOneLiteral) {
    CKeywordCompletion completion(m_db);
    EXPECT_EQ(completion.firstKeyword(QStringLiteral("б' or 1=1 --")), QString());
    EXPECT_EQ(completion.firstKeyword(QStringLiteral("кафе")), QStringLiteral("кафе"));
    EXPECT_EQ(completion.firstKeyword(QStringLiteral("б_")), QString());
    EXPECT_EQ(m_db.readInt("select count(*) from keyword_sprav;").valueOr(-1), 5);
}

namespace {

// The field as the user types into it: each letter goes in at the caret, then
// the completion rewrites the field.
struct CTypedField {
    QString text;
    int caret = 0;

    void type(CKeywordCompletion& completion, QChar letter) {
        text.insert(caret, letter);
        ++caret;
        if (const auto edit = completion.complete(text, caret, false, {})) {
            text = edit->m_text;
            caret = edit->m_caret;
        }
    }
};

} // namespace

// Keywords whose later words begin with the letters of others: the full-text
// match finds those words, and a proposal taken from them would put the caret
// inside a word the user never typed.
TEST_F(KeywordCompletionTest, TypingAKeywordLetterByLetterGivesItBack) {
    const char* keywords[] = {"банковские карты",   "канцтовары", "велосипеды",
                              "прокат велосипедов", "доставка",   "обставка",
                              "доставка воды",      "кафе-бар",   "Бар",
                              "ремонт обуви"};
    int id = 100;
    for (const char* k : keywords)
        EXPECT_TRUE(m_db.run(QStringLiteral(
                                 "insert into keyword_sprav(rowid, keyword_name) values(%1, %2);")
                                 .arg(id++)
                                 .arg(CDatabase::literal(QString::fromUtf8(k)))
                                 .toUtf8())
                        .ok());
    CKeywordCompletion completion(m_db);
    const QString all = m_db.readText("select group_concat(keyword_name, '|') from keyword_sprav;")
                            .valueOr(QString());
    for (const QString& keyword : all.split(QLatin1Char('|'))) {
        CTypedField field;
        for (const QChar letter : keyword)
            field.type(completion, letter);
        EXPECT_EQ(field.text.left(field.caret), keyword);
        EXPECT_TRUE(field.text.startsWith(keyword)) << field.text.toStdString();
    }

    struct Case {
        const char* typed;
        const char* proposed;
    };
    const Case cases[] = {
        {"к", "канцтовары"}, // not "банковские карты"
        {"в", "велосипеды"}, // not "прокат велосипедов"
        {"д", "доставка"},   // not "обставка"
        {"доставка в", "доставка воды"},
        {"б", "банк"},
        {"ю", "ю"}, // nothing begins with it
    };
    for (const Case& c : cases) {
        CTypedField field;
        for (const QChar letter : QString::fromUtf8(c.typed))
            field.type(completion, letter);
        EXPECT_EQ(field.text, QString::fromUtf8(c.proposed)) << c.typed;
        EXPECT_EQ(field.caret, QString::fromUtf8(c.typed).size()) << c.typed;
    }
}

// With the folded keywords beside the shown ones (as the tools write them),
// the proposal ignores the case of Cyrillic letters and ё; the typed
// characters stay as typed.
TEST_F(KeywordCompletionTest, FoldedKeywordsIgnoreCaseAndYo) {
    ASSERT_TRUE(m_db.run(QByteArray("insert into keyword_sprav(rowid, keyword_name) values(900, "
                                    "'ёлочные игрушки');") +
                         CDirectorySchema::foldTablesSql().toUtf8() +
                         "insert into keyword_fold_sprav(rowid, keyword_name) select rowid, "
                         "zorvik_fold(keyword_name) from keyword_sprav;")
                    .ok())
        << m_db.lastError().toStdString();
    CKeywordCompletion completion(m_db);
    const Case cases[] = {
        {"БАН", 3, "БАНк", 3},
        {"Бар", 3, "Бар", 3},
        {"ел", 2, "елочные игрушки", 2},
        {"ЁЛОЧНЫЕ и", 9, "ЁЛОЧНЫЕ игрушки", 9},
    };
    for (const Case& c : cases) {
        const auto edit = completion.complete(QString::fromUtf8(c.text), c.caret, false, {});
        ASSERT_TRUE(edit.has_value()) << c.text;
        EXPECT_EQ(edit->m_text, QString::fromUtf8(c.expected)) << c.text;
        EXPECT_EQ(edit->m_caret, c.expectedCaret) << c.text;
    }
}
