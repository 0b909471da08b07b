#include "map/MapHeading.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// One unit per character: the cases read as the lines they expect.
int byLength(const QString& text) {
    return static_cast<int>(text.size());
}

const QChar kNbsp(QChar::Nbsp);

QString nb(const char* text) {
    return QString::fromUtf8(text).replace(QLatin1Char('~'), kNbsp);
}

// The heading is laid out as the name, the address and the telephones, each
// on lines of its own, and never ends a line between a house (building,
// flat...) abbreviation and its number.
TEST(MapHeadingTest, LinesPerPartAndNumbersKeptWithTheirAbbreviation) {
    const struct {
        const char* summary;
        int width;
        QStringList lines; // "~" stands for the non-breaking blank
    } cases[] = {
        {"Аптека; Адрес: Садовая ул., д. 21; Телефон: (8812)1234500",
         30,
         {nb("Аптека"), nb("Адрес: Садовая ул., д.~21"), nb("Телефон: (8812)1234500")}},
        // Where "д." would end the line, it goes down with its number.
        {"Аптека; Адрес: Садовая ул., д. 21",
         22,
         {nb("Аптека"), nb("Адрес: Садовая ул.,"), nb("д.~21")}},
        {"Склад; Адрес: Заводская ул., д. 3, корп. 2, кв. 14",
         18,
         {nb("Склад"), nb("Адрес: Заводская"), nb("ул., д.~3,"), nb("корп.~2, кв.~14")}},
        // The card's own form has no blank after "д.": it stays one word.
        {"Кафе; Адрес: Ленина ул., д.6",
         8,
         {nb("Кафе"), nb("Адрес:"), nb("Ленина"), nb("ул., д.6")}},
        // A "; " of the name itself is no part boundary.
        {"Кафе; бар; Адрес: Мира ул.", 40, {nb("Кафе; бар"), nb("Адрес: Мира ул.")}},
        // Another language and no address: the name and the telephones.
        {"Café Müller; Телефон: +49(30)1234567",
         40,
         {nb("Café Müller"), nb("Телефон: +49(30)1234567")}},
        {"", 40, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.summary);
        EXPECT_EQ(CMapHeading::lines(QString::fromUtf8(c.summary), c.width, byLength), c.lines);
    }
}

// A word wider than the line is hyphenated, and no line is wider than the
// heading.
TEST(MapHeadingTest, AWordWiderThanTheLineIsHyphenated) {
    const QString name = QStringLiteral("Электротехническоеоборудование");
    const QStringList lines =
        CMapHeading::lines(name + QStringLiteral("; Адрес: Мира ул., д. 1"), 12, byLength);
    ASSERT_GE(lines.size(), 4);
    for (const QString& line : lines)
        EXPECT_LE(line.size(), 12) << line.toStdString();
    QString joined;
    for (const QString& line : lines.mid(0, lines.size() - 2))
        joined += line.endsWith(QLatin1Char('-')) ? line.chopped(1) : line;
    EXPECT_TRUE(joined.startsWith(name.left(10))) << joined.toStdString();
    EXPECT_EQ(lines.last(), nb("ул., д.~1"));
}

} // namespace
