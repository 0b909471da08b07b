#include "data/DirectoryRanks.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

// The end of the run of digits, or of other characters, that starts at i.
qsizetype runEnd(const QString& s, qsizetype i) {
    const bool digits = s[i].isDigit();
    while (i < s.size() && s[i].isDigit() == digits)
        ++i;
    return i;
}

// Two runs of digits by their value, whatever their length: leading zeros
// are skipped and a longer number is the larger one, so no number overflows.
int compareNumbers(QStringView a, QStringView b) {
    const auto skipZeros = [](QStringView v) {
        qsizetype i = 0;
        while (i + 1 < v.size() && v[i].digitValue() == 0)
            ++i;
        return v.mid(i);
    };
    const QStringView x = skipZeros(a);
    const QStringView y = skipZeros(b);
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    for (qsizetype i = 0; i < x.size(); ++i) {
        if (x[i].digitValue() != y[i].digitValue())
            return x[i].digitValue() < y[i].digitValue() ? -1 : 1;
    }
    return 0;
}

// One run against another: numbers by value; a number against text as if
// it were the character '0', which no run of text starts with, so the order
// stays one order whatever digits a hostile file mixes in.
int compareRuns(QStringView u, QStringView v) {
    const bool uNumber = u[0].isDigit();
    const bool vNumber = v[0].isDigit();
    if (uNumber && vNumber)
        return compareNumbers(u, v);
    if (uNumber != vNumber) {
        const QChar text = uNumber ? v[0] : u[0];
        const int textFirst = text < QLatin1Char('0') ? -1 : 1;
        return uNumber ? -textFirst : textFirst;
    }
    const int c = u.compare(v);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Two folded keys run by run; a key that ends first is the smaller.
int compareFolded(const QString& x, const QString& y) {
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < x.size() && j < y.size()) {
        const qsizetype iEnd = runEnd(x, i);
        const qsizetype jEnd = runEnd(y, j);
        if (const int c =
                compareRuns(QStringView(x).mid(i, iEnd - i), QStringView(y).mid(j, jEnd - j)))
            return c;
        i = iEnd;
        j = jEnd;
    }
    if (i < x.size() || j < y.size())
        return i < x.size() ? 1 : -1;
    return 0;
}

} // namespace

namespace CDirectoryRanks {

QString sortKey(const QString& text) {
    QString k = text.toUpper();
    k.replace(QChar(0x0401), QChar(0x0415));
    return k;
}

int naturalCompare(const QString& a, const QString& b) {
    if (const int c = compareFolded(sortKey(a), sortKey(b)))
        return c;
    // Equal as a reader sees them ("07" and "7"): the stored texts decide.
    return a < b ? -1 : (b < a ? 1 : 0);
}

QString letterIndex(const QString& name) {
    static const QRegularExpression kBreaks(QStringLiteral("[\\s,:\\-]+"));
    QString index;
    for (const QString& w : name.split(kBreaks, Qt::SkipEmptyParts)) {
        if (w.size() < 3 && !w[0].isDigit())
            continue;
        QChar c = w[0].toUpper();
        if (c == QChar(0x0401))
            c = QChar(0x0415);
        if (!index.contains(c))
            index += c;
    }
    return index;
}

void countMembers(DirCity& city) {
    std::vector<int> rubricAt;
    std::vector<int> subAt;
    for (size_t i = 0; i < city.rubrics.size(); ++i) {
        DirRubric& r = city.rubrics[i];
        r.filialCount = 0;
        if (static_cast<int>(rubricAt.size()) <= r.id)
            rubricAt.resize(r.id + 1, -1);
        rubricAt[r.id] = static_cast<int>(i);
    }
    for (size_t i = 0; i < city.subrubrics.size(); ++i) {
        DirSubrubric& s = city.subrubrics[i];
        s.filialCount = 0;
        if (static_cast<int>(subAt.size()) <= s.id)
            subAt.resize(s.id + 1, -1);
        subAt[s.id] = static_cast<int>(i);
    }
    for (const DirFilial& f : city.filials) {
        for (const auto& [rid, rate] : f.rates)
            ++city.rubrics[rubricAt[rid]].filialCount;
        for (int sid : f.subrubrics)
            ++city.subrubrics[subAt[sid]].filialCount;
    }
}

namespace {

// The sort keys of the streets and stations, computed once, by id; `last`
// where an id has none.
std::vector<QString> streetKeys(const DirCity& city, const QString& last) {
    std::vector<QString> streetKey;
    for (const DirStreet& s : city.streets) {
        if (static_cast<int>(streetKey.size()) <= s.id)
            streetKey.resize(s.id + 1, last);
        const QString kind =
            s.kind >= 0 && s.kind < city.streetKinds.size() ? city.streetKinds[s.kind] : QString();
        streetKey[s.id] = s.id == 1 ? last : sortKey(s.name + QLatin1Char(' ') + kind);
    }
    return streetKey;
}

std::vector<QString> metroKeys(const DirCity& city, const QString& last) {
    std::vector<QString> metroKey(1, last);
    for (const DirStation& s : city.stations) {
        if (static_cast<int>(metroKey.size()) <= s.id)
            metroKey.resize(s.id + 1, last);
        metroKey[s.id] = sortKey(s.name);
    }
    return metroKey;
}

// The orders the filials are ranked in, by their index in the city.
struct FilialOrder {
    const DirCity& city;
    const QString& last;
    std::vector<QString> streetKey;
    std::vector<QString> metroKey;

    FilialOrder(const DirCity& c, const QString& l)
        : city(c), last(l), streetKey(streetKeys(c, l)), metroKey(metroKeys(c, l)) {}

    const QString& keyOf(const std::vector<QString>& keys, int id) const {
        return id > 0 && id < static_cast<int>(keys.size()) ? keys[id] : last;
    }

    bool addrLess(int a, int b) const {
        const DirFilial& x = city.filials[a];
        const DirFilial& y = city.filials[b];
        if (x.streetId != y.streetId) {
            const QString& kx = keyOf(streetKey, x.streetId);
            const QString& ky = keyOf(streetKey, y.streetId);
            if (kx != ky)
                return lastAware(kx, ky) < 0;
        }
        if (const int c = naturalCompare(x.house, y.house))
            return c < 0;
        if (const int c = naturalCompare(x.korpus, y.korpus))
            return c < 0;
        if (x.name != y.name)
            return x.name < y.name;
        return x.id < y.id;
    }

    // Streets and stations in natural order; the key of "none" after all.
    int lastAware(const QString& x, const QString& y) const {
        if (x == last || y == last)
            return x == y ? 0 : (x == last ? 1 : -1);
        // The keys are folded already.
        if (const int c = compareFolded(x, y))
            return c;
        return x < y ? -1 : (y < x ? 1 : 0);
    }

    int metroCmp(int a, int b) const {
        return lastAware(keyOf(metroKey, city.filials[a].metroId),
                         keyOf(metroKey, city.filials[b].metroId));
    }
};

} // namespace

void rankFilials(DirCity& city) {
    const int n = static_cast<int>(city.filials.size());
    const QString last(QChar(0xFFFF));
    const FilialOrder by(city, last);
    std::vector<int> order(n);
    const auto rank = [&](auto less, int DirFilial::*field) {
        for (int i = 0; i < n; ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), less);
        for (int i = 0; i < n; ++i)
            city.filials[order[i]].*field = i + 1;
    };
    rank([&](int a, int b) { return by.addrLess(a, b); }, &DirFilial::addrSeq);
    rank(
        [&](int a, int b) {
            if (const int c = by.metroCmp(a, b))
                return c < 0;
            const DirFilial& x = city.filials[a];
            const DirFilial& y = city.filials[b];
            return x.name != y.name ? x.name < y.name : x.id < y.id;
        },
        &DirFilial::metroSeq);
    rank(
        [&](int a, int b) {
            if (const int c = by.metroCmp(a, b))
                return c < 0;
            return by.addrLess(a, b);
        },
        &DirFilial::addrMetroSeq);
}

} // namespace CDirectoryRanks
