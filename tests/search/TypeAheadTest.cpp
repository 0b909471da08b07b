/*
 * Feeds characters one by one to a CTypeAhead over a small list and checks the selected index and
 * the remembered prefix after each. The prefix carries over between characters, so the steps of a
 * run depend on their order. The last test calls the stateless findPrefix instead.
 */
#include "search/TypeAhead.h"

#include <gtest/gtest.h>

namespace {
// The first two entries share their first letter, so one more character is needed to reach the
// second.
const QStringList kMetro = {QStringLiteral("Автово"), QStringLiteral("Адмиралтейская"),
                            QStringLiteral("Гостиный двор")};

struct Step {
    QChar typed;
    int selected; // -1: selection unchanged
    const char* prefix;
};

// One matcher serves all the steps; n only names the failing step.
void run(CTypeAhead::Rules rules, std::initializer_list<Step> steps) {
    CTypeAhead t(rules);
    int n = 0;
    for (const Step& s : steps) {
        EXPECT_EQ(t.type(s.typed, kMetro), s.selected) << "step " << n;
        EXPECT_EQ(t.prefix(), QString::fromUtf8(s.prefix)) << "step " << n;
        ++n;
    }
}
} // namespace

TEST(TypeAhead, SelectsTheFirstEntryBeginningWithTheTypedCharacters) {
    run(CTypeAhead::EditingRules, {{QChar(u'а'), 0, "а"},
                                   {QChar(u'д'), 1, "ад"},
                                   // An unmatched letter that begins no entry either.
                                   {QChar(u'ж'), -1, ""},
                                   {QChar(u'Г'), 2, "Г"},
                                   {QChar(u'о'), 2, "Го"}});
}

TEST(TypeAhead, AnUnmatchedLetterStartsAgainFromItself) {
    // "Аг" begins no entry, but "г" alone begins entry 2, so the prefix becomes "г".
    run(CTypeAhead::EditingRules, {{QChar(u'А'), 0, "А"}, {QChar(u'г'), 2, "г"}});
}

TEST(TypeAhead, DotAndBackspaceEditThePrefix) {
    // An empty prefix begins every entry: the first one is chosen.
    run(CTypeAhead::EditingRules, {{QChar(u'а'), 0, "а"},
                                   {QChar(u'д'), 1, "ад"},
                                   {CTypeAhead::kBackspace, 0, "а"},
                                   {QChar(u'.'), 0, ""},
                                   {QChar(u'г'), 2, "г"}});
}

TEST(TypeAhead, RubricListTypesDotAndBackspaceLikeCharacters) {
    // Here the dot makes "а.", which matches nothing, and "." alone matches nothing either: the
    // selection stays and the prefix empties.
    run(CTypeAhead::PlainRules, {{QChar(u'а'), 0, "а"},
                                 {QChar(u'.'), -1, ""},
                                 {QChar(u'а'), 0, "а"},
                                 {CTypeAhead::kBackspace, -1, ""}});
}

TEST(TypeAhead, CaseAndYoDoNotMatter) {
    const QStringList streets = {QStringLiteral("Ёлочная ул."), QStringLiteral("Зелёная ул."),
                                 QStringLiteral("Зеленина ул.")};
    const struct {
        const char* typed;
        int found;
    } cases[] = {{"ел", 0}, {"ЁЛ", 0}, {"зелё", 1}, {"ЗЕЛЕН", 1}, {"зеленИ", 2}, {"ж", -1}};
    // "ЗЕЛЕН" gives 1 because ё counts as е and the first match wins; the further "И" rules that
    // entry out and gives 2.
    for (const auto& c : cases)
        EXPECT_EQ(CTypeAhead::findPrefix(streets, QString::fromUtf8(c.typed)), c.found) << c.typed;
}
