/*
 * Checks the three forms in which a card is handed to other programs: a vCard, a geo: address and
 * plain text. The helpers read a vCard back the way a receiver would: physicalLines() checks and
 * strips the line ends, unfolded() joins continued lines, and unescaped() undoes the backslashes.
 * The tests therefore compare what a reader gets back, as well as the exact output.
 */
#include "cardmodel/ContactShare.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The physical lines of a vCard, each without its CRLF; fails on a bare LF.
QList<QByteArray> physicalLines(const QByteArray& card) {
    EXPECT_TRUE(card.endsWith("\r\n"));
    QList<QByteArray> lines = card.split('\n');
    // A card that ends in a line feed splits into one empty piece too many, which is not a line.
    lines.removeLast();
    for (QByteArray& l : lines) {
        EXPECT_TRUE(l.endsWith('\r')) << l.toStdString();
        l.chop(1);
    }
    return lines;
}

// Undoes folding: a line starting with a blank goes on the one before.
QStringList unfolded(const QByteArray& card) {
    // Lines are joined as octets and decoded afterwards, so joining works the same wherever the
    // fold fell.
    QList<QByteArray> joined;
    for (const QByteArray& l : physicalLines(card)) {
        // Only the one blank that marks the fold is removed; a second blank belongs to the value.
        if (l.startsWith(' ') && !joined.isEmpty())
            joined.last() += l.mid(1);
        else
            joined << l;
    }
    QStringList out;
    for (const QByteArray& l : joined)
        out << QString::fromUtf8(l);
    return out;
}

// Reverses escaped() as a reader of the standard does.
QString unescaped(const QString& v) {
    QString out;
    for (qsizetype i = 0; i < v.size(); ++i) {
        // The character after a backslash is consumed together with it, so an escaped backslash
        // followed by n gives a backslash and an n, not a line break. A lone backslash at the end
        // is kept.
        if (v[i] == QLatin1Char('\\') && i + 1 < v.size()) {
            ++i;
            out += v[i] == QLatin1Char('n') || v[i] == QLatin1Char('N') ? QChar('\n') : v[i];
        } else {
            out += v[i];
        }
    }
    return out;
}

TEST(ContactShare, EscapingGivesBackTheValue) {
    const struct {
        const char* value;
        const char* escaped;
    } cases[] = {
        {"Кафе, бар; кухня", "Кафе\\, бар\\; кухня"},
        {"C:\\путь", "C:\\\\путь"},
        {"две\nстроки", "две\\nстроки"},
        {"две\r\nстроки", "две\\nстроки"},
        {"таб\tуляция", "таб уляция"},
        {"\\,;", "\\\\\\,\\;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const QString e = CContactShare::escaped(QString::fromUtf8(c.value));
        EXPECT_EQ(e.toStdString(), c.escaped);
        // Escaping is not fully reversible: CRLF becomes a plain line feed and a tab becomes a
        // space. The round trip is compared with the value after those two changes.
        const QString plain = QString::fromUtf8(c.value)
                                  .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                  .replace(QLatin1Char('\t'), QLatin1Char(' '));
        EXPECT_EQ(unescaped(e), plain);
    }
}

// Lines of at most 75 octets, cut between characters, that unfold to the
// line given: ASCII, two-byte Cyrillic, four-byte signs, and the edges.
TEST(ContactShare, FoldingKeepsOctetsAndCharacters) {
    const QString cyrillic = QStringLiteral("FN:") + QString(60, QChar(0x0416));
    QString emoji = QStringLiteral("NOTE:");
    for (int i = 0; i < 40; ++i)
        emoji += QString::fromUcs4(U"\U0001F600", 1);
    // "FN:" and 72 letters are exactly 75 octets and fit, while 73 need a fold. "FN:" leaves 72
    // octets, or 36 Cyrillic letters, but "FN:a" leaves 71, so the cut must come one octet early,
    // at 74. After "NOTE:" 17 four-octet signs fit, for 73 octets.
    const QString lines[] = {
        QStringLiteral("FN:short"),
        QStringLiteral("FN:") + QString(72, QLatin1Char('a')),
        QStringLiteral("FN:") + QString(73, QLatin1Char('a')),
        cyrillic,
        emoji,
        QStringLiteral("FN:a") + QString(100, QChar(0x0416)),
    };
    for (const QString& line : lines) {
        SCOPED_TRACE(line.toStdString());
        const QByteArray f = CContactShare::folded(line);
        for (const QByteArray& l : physicalLines(f)) {
            EXPECT_LE(l.size(), 75);
            // Decoding half a character puts a replacement sign in its place, so encoding it again
            // gives different octets.
            EXPECT_TRUE(QString::fromUtf8(l).toUtf8() == l) << "cut inside a character";
        }
        EXPECT_EQ(unfolded(f), QStringList{line});
    }
    // The last line carries its CRLF too: one for 75 octets, two for 76.
    EXPECT_EQ(CContactShare::folded(QString(75, QLatin1Char('x'))).count("\r\n"), 1);
    EXPECT_EQ(CContactShare::folded(QString(76, QLatin1Char('x'))).count("\r\n"), 2);
}

TEST(ContactShare, VCardHoldsEveryFieldInTheGrammar) {
    CCardData card;
    card.m_displayName = QStringLiteral("Кафе \"Ромашка\", бар; гриль");
    card.m_orgName = QStringLiteral("ООО \"Ромашка\"");
    card.m_address = QStringLiteral("190068, Садовая ул., д.12, корп.2");
    card.m_phones = {QStringLiteral("(8812)1234567"), QStringLiteral("+49(30)123456")};
    card.m_site = QStringLiteral("www.romashka.example");
    card.m_mail = QStringLiteral("info@romashka.example");
    const QByteArray v = CContactShare::vcard(card, CContactShare::Place{59.9262, 30.318});
    const QStringList lines = unfolded(v);
    // contentline = name *(";" param) ":" value
    static const QRegularExpression kLine(QStringLiteral("^[A-Za-z0-9-]+(;[^:]*)?:.*$"));
    for (const QString& l : lines)
        EXPECT_TRUE(kLine.match(l).hasMatch()) << l.toStdString();
    EXPECT_EQ(lines, QStringList({"BEGIN:VCARD", "VERSION:4.0",
                                  "FN:Кафе \"Ромашка\"\\, бар\\; гриль", "ORG:ООО \"Ромашка\"",
                                  "ADR:;;190068\\, Садовая ул.\\, д.12\\, корп.2;;;;",
                                  "TEL;VALUE=text:(8812)1234567", "TEL;VALUE=text:+49(30)123456",
                                  "URL:http://www.romashka.example", "EMAIL:info@romashka.example",
                                  "GEO:geo:59.926200,30.318000", "END:VCARD"}));

    // Without a place or contacts only what there is.
    CCardData bare;
    bare.m_displayName = QStringLiteral("Локон");
    EXPECT_EQ(unfolded(CContactShare::vcard(bare, std::nullopt)),
              QStringList({"BEGIN:VCARD", "VERSION:4.0", "FN:Локон", "END:VCARD"}));
}

TEST(ContactShare, GeoUriAndText) {
    EXPECT_EQ(
        CContactShare::geoUri({59.9262, 30.318}, QStringLiteral("Кофе & Ко")),
        QStringLiteral("geo:59.926200,30.318000?q=%D0%9A%D0%BE%D1%84%D0%B5%20%26%20%D0%9A%D0%BE"));
    // With an empty label the q parameter is left out altogether.
    EXPECT_EQ(CContactShare::geoUri({-33.5, -70.25}, QString()),
              QStringLiteral("geo:-33.500000,-70.250000"));
    CCardData card;
    card.m_displayName = QStringLiteral("Озерки");
    card.m_address = QStringLiteral("Садовая ул., д.12");
    card.m_phones = {QStringLiteral("(8812)1234567")};
    card.m_hours = QStringLiteral("круглосуточно");
    card.m_site = QStringLiteral("https://ozerki.example");
    // Fields that are empty add no line, and a site that already has its scheme is left unchanged.
    EXPECT_EQ(CContactShare::text(card),
              QStringLiteral("Озерки\nСадовая ул., д.12\nТел.: (8812)1234567\nРежим работы: "
                             "круглосуточно\nhttps://ozerki.example"));
}

} // namespace
