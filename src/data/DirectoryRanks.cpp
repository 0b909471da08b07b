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

void rankFilials(DirCity& city) {
    const int n = static_cast<int>(city.filials.size());
    const QString last(QChar(0xFFFF));
    // Keys computed once, by id.
    std::vector<QString> streetKey;
    for (const DirStreet& s : city.streets) {
        if (static_cast<int>(streetKey.size()) <= s.id)
            streetKey.resize(s.id + 1, last);
        const QString kind =
            s.kind >= 0 && s.kind < city.streetKinds.size() ? city.streetKinds[s.kind] : QString();
        streetKey[s.id] = s.id == 1 ? last : sortKey(s.name + QLatin1Char(' ') + kind);
    }
    std::vector<QString> metroKey(1, last);
    for (const DirStation& s : city.stations) {
        if (static_cast<int>(metroKey.size()) <= s.id)
            metroKey.resize(s.id + 1, last);
        metroKey[s.id] = sortKey(s.name);
    }
    const auto keyOf = [&](const std::vector<QString>& keys, int id) -> const QString& {
        return id > 0 && id < static_cast<int>(keys.size()) ? keys[id] : last;
    };
    std::vector<int> houseNum(n);
    for (int i = 0; i < n; ++i)
        houseNum[i] = leadingNumber(city.filials[i].house);

    const auto addrLess = [&](int a, int b) {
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
    };
    const auto metroCmp = [&](int a, int b) {
        const QString& x = keyOf(metroKey, city.filials[a].metroId);
        const QString& y = keyOf(metroKey, city.filials[b].metroId);
        return x < y ? -1 : (y < x ? 1 : 0);
    };
    std::vector<int> order(n);
    const auto rank = [&](auto less, int DirFilial::*field) {
        for (int i = 0; i < n; ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), less);
        for (int i = 0; i < n; ++i)
            city.filials[order[i]].*field = i + 1;
    };
    rank(addrLess, &DirFilial::addrSeq);
    rank(
        [&](int a, int b) {
            if (const int c = metroCmp(a, b))
                return c < 0;
            const DirFilial& x = city.filials[a];
            const DirFilial& y = city.filials[b];
            return x.name != y.name ? x.name < y.name : x.id < y.id;
        },
        &DirFilial::metroSeq);
    rank(
        [&](int a, int b) {
            if (const int c = metroCmp(a, b))
                return c < 0;
            return addrLess(a, b);
        },
        &DirFilial::addrMetroSeq);
}

} // namespace CDirectoryRanks
