#include "data/DirectoryRanks.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

int leadingNumber(const QString& s) {
    int n = 0;
    for (const QChar c : s) {
        if (!c.isDigit() || n > 100000000)
            break;
        n = n * 10 + c.digitValue();
    }
    return n;
}

} // namespace

namespace CDirectoryRanks {

QString sortKey(const QString& text) {
    QString k = text.toUpper();
    k.replace(QChar(0x0401), QChar(0x0415));
    return k;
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
    std::vector<int> houseNum;

    FilialOrder(const DirCity& c, const QString& l)
        : city(c), last(l), streetKey(streetKeys(c, l)), metroKey(metroKeys(c, l)),
          houseNum(c.filials.size()) {
        for (size_t i = 0; i < houseNum.size(); ++i)
            houseNum[i] = leadingNumber(city.filials[i].house);
    }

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
                return kx < ky;
        }
        if (houseNum[a] != houseNum[b])
            return houseNum[a] < houseNum[b];
        if (x.house != y.house)
            return x.house < y.house;
        if (x.korpus != y.korpus)
            return x.korpus < y.korpus;
        if (x.name != y.name)
            return x.name < y.name;
        return x.id < y.id;
    }

    int metroCmp(int a, int b) const {
        const QString& x = keyOf(metroKey, city.filials[a].metroId);
        const QString& y = keyOf(metroKey, city.filials[b].metroId);
        return x < y ? -1 : (y < x ? 1 : 0);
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
