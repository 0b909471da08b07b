#include "OsmAddress.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

struct KindWord {
    const char* word; // as written in the extract, lower case
    const char* kind; // as the directory writes it
};

// Full words first, then their usual short forms.
const KindWord kKinds[] = {
    {"улица", "ул."},    {"проспект", "пр."},    {"переулок", "пер."}, {"набережная", "наб."},
    {"шоссе", "ш."},     {"бульвар", "бул."},    {"площадь", "пл."},   {"проезд", "пр-д"},
    {"линия", "линия"},  {"дорога", "дор."},     {"аллея", "аллея"},   {"тупик", "туп."},
    {"мост", "мост"},    {"тракт", "тракт"},     {"спуск", "спуск"},   {"просек", "просек"},
    {"квартал", "кв-л"}, {"микрорайон", "мкр."}, {"ул.", "ул."},       {"ул", "ул."},
    {"пр-т", "пр."},     {"просп.", "пр."},      {"пр.", "пр."},       {"пер.", "пер."},
    {"наб.", "наб."},    {"ш.", "ш."},           {"б-р", "бул."},      {"бул.", "бул."},
    {"пл.", "пл."},      {"пр-д", "пр-д"},       {"дор.", "дор."},     {"мкр.", "мкр."},
    {"мкр", "мкр."},
};

} // namespace

namespace COsmAddress {

QString oneLine(const QString& text) {
    static const QRegularExpression kSpace(QStringLiteral("\\s+"));
    return QString(text).replace(kSpace, QStringLiteral(" ")).trimmed();
}

Street splitStreet(const QString& street) {
    QStringList words = oneLine(street).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const KindWord& k : kKinds) {
        const QString word = QString::fromUtf8(k.word);
        for (qsizetype i = 0; i < words.size(); ++i) {
            // A kind word in the middle of a longer name is part of it
            // ("улица Набережная Мойки" keeps "Набережная").
            if (words.size() > 1 && words[i].toLower() == word) {
                words.removeAt(i);
                return {words.join(QLatin1Char(' ')), QString::fromUtf8(k.kind)};
            }
        }
    }
    return {words.join(QLatin1Char(' ')), QString()};
}

QString cardForm(const QString& street) {
    const Street s = splitStreet(street);
    return s.kind.isEmpty() ? s.name : s.name + QLatin1Char(' ') + s.kind;
}

House splitHouse(const QString& housenumber) {
    const QString text = oneLine(housenumber);
    // number with an optional letter, then an optional building part. A
    // corner house is numbered on both its streets: "5/2" is house 5 of one
    // and 2 of the other, one house, no building of it.
    static const QRegularExpression kHouse(
        QStringLiteral("^(\\d+(?:\\s?[А-Яа-яЁёA-Za-z])?(?:/\\d+(?:\\s?[А-Яа-яЁёA-Za-z])?)?)\\s*"
                       "(?:(?:к|к\\.|корп\\.?|корпус|стр\\.?|строение|лит\\.?|литера)\\s*"
                       "([0-9А-Яа-яЁёA-Za-z]+))?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = kHouse.match(text);
    if (!m.hasMatch())
        return {text, QString()};
    QString house = m.captured(1);
    house.remove(QLatin1Char(' '));
    // A letter belongs to the house in capitals: "12а" is "12А".
    return {house.toUpper(), m.captured(2).toUpper()};
}

} // namespace COsmAddress
