#pragma once

#include "FixtureCity.h"
#include "QStringPrinter.h"

// A small directory with the streets, stations, rubrics, keywords and
// telephones that the search examples name.
//
//  id name              street metro house korpus office vip phones
//   1 Ромашка            345    3     7     2      -      0  (none) 3456789
//   2 РОМАШКА            346    -     12    -      -      1  (8812) 1230000
//   3 Ика                345    4     7     -      15     0  (812) 3456001
//   4 О^Кей              346    -     1     -      15     1  (813) 1234567
//   5 Кафе Not Found     345    3     0     -      -      0  (none) 1239876
//   6 Ландыш" (quoted)   1      3     -     -      -      2
//   7 Аптека             345    -     7     3      -      0
//
// rubric 12: 1 (rate 5, vip 1), 3 (rate 7), 5 (rate 2); sub-rubric 5: 1, 3;
// brand 9: 3, 4; keywords 17 банк (2, 4), 42 кафе (1, 3), 5 банк кафе (5).
inline void fillSearchCity(CFixtureCity& city) {
    // One transaction per file: a commit per row would make every test wait
    // for the disk.
    city.main("begin;");
    city.st("begin;");
    city.streetPrefix(0, "").streetPrefix(1, "ул.").streetPrefix(2, "пр.");
    city.street(1, "", 0).street(345, "Садовая", 1).street(346, "Невский", 2);
    city.metro(3, "Гостиный двор").metro(4, "Сенная площадь");
    auto f = [&](int id, const QString& name, int street, std::optional<int> metro,
                 const QString& house, const QString& korpus, const QString& office, int vip) {
        CFixtureCity::Filial x;
        x.id = id;
        x.name = name;
        x.streetId = street;
        x.metroId = metro;
        x.house = house;
        x.korpus = korpus;
        x.office = office;
        x.orgVip = vip;
        x.addrSeq = 100 - id;
        x.metroSeq = id;
        x.addrMetroSeq = 50 + (id % 3);
        return x;
    };
    city.filial(f(1, "Ромашка", 345, 3, "7", "2", "", 0));
    city.filial(f(2, "РОМАШКА", 346, std::nullopt, "12", "", "", 1));
    city.filial(f(3, "Ика", 345, 4, "7", "", "15", 0));
    city.filial(f(4, "О^Кей", 346, std::nullopt, "1", "", "15", 1));
    city.filial(f(5, "Кафе Not Found", 345, 3, "0", "", "", 0));
    CFixtureCity::Filial quoted = f(6, "Ландыш\"", 1, 3, "", "", "", 2);
    quoted.hasQuot = 1;
    city.filial(quoted);
    city.filial(f(7, "Аптека", 345, std::nullopt, "7", "3", "", 0));

    city.phone(1, std::nullopt, "3456789");
    city.phone(2, 8812, "1230000");
    city.phone(3, 812, "3456001");
    city.phone(4, 813, "1234567");
    city.phone(5, std::nullopt, "1239876");

    city.rubric(12, "Кафе").subrubric(5, 12, "Кофейни").subrubric(9, 12, "Ика", true);
    city.inRubric(12, 1, 5, 1).inRubric(12, 3, 7, 0).inRubric(12, 5, 2, 0);
    city.inSubrubric(5, 1, 5, 1).inSubrubric(5, 3, 7, 0);
    city.inSubrubric(9, 3, 7, 0).inSubrubric(9, 4, 0, 1);

    city.keyword(5, "банк кафе").keyword(17, "банк").keyword(42, "кафе");
    city.filialKeyword(2, 17).filialKeyword(4, 17);
    city.filialKeyword(1, 42).filialKeyword(3, 42);
    city.filialKeyword(5, 5);
    city.main("commit;");
    city.st("commit;");
}
