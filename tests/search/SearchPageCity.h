#pragma once

#include "FixtureCity.h"
#include "QStringPrinter.h"

// A small directory for the search form:
//   streets 3 (a placeholder id), 101 Садовая ул., 102 Невский пр.;
//   stations 1 Автово, 2 Адмиралтейская, 3 Гостиный двор, 4 (blank);
//   rubric 12 Кафе with sub-rubrics 50 Кофейни, 51 Пиццерии and brand 70
//   Шоколадница; rubric 13 Банки with sub-rubric 60 Ипотека and brand 71 Сбер;
//   keywords банк, банкомат, бар, кафе, "банк кафе";
//   filials 1 and 2 (Ромашка) meet every criterion below, 3 (Ромашка) is on
//   another street:
//   name Ромашка, Садовая, house 7, korpus 2, office 15, Адмиралтейская,
//   phone (812)3456..., Кафе, Кофейни, Шоколадница, keyword кафе.
inline void fillSearchPageCity(CFixtureCity& city) {
    city.main("begin;");
    city.st("begin;");
    city.streetPrefix(1, "ул.").streetPrefix(2, "пр.");
    city.street(3, "Заглушка", 1).street(101, "Садовая", 1).street(102, "Невский", 2);
    city.metro(1, "Автово").metro(2, "Адмиралтейская").metro(3, "Гостиный двор").metro(4, " ");
    auto filial = [&](int id, int street, int vip) {
        CFixtureCity::Filial f;
        f.id = id;
        f.name = "Ромашка";
        f.streetId = street;
        f.metroId = 2;
        f.house = "7";
        f.korpus = "2";
        f.office = "15";
        f.orgVip = vip;
        return f;
    };
    city.filial(filial(1, 101, 0)).filial(filial(2, 101, 1)).filial(filial(3, 102, 0));
    for (int id = 1; id <= 3; ++id)
        city.phone(id, 812, QStringLiteral("345600%1").arg(id));
    city.rubric(12, "Кафе").rubric(13, "Банки");
    city.subrubric(50, 12, "Кофейни")
        .subrubric(51, 12, "Пиццерии")
        .subrubric(70, 12, "Шоколадница", true);
    city.subrubric(60, 13, "Ипотека").subrubric(71, 13, "Сбер", true);
    for (int id = 1; id <= 3; ++id) {
        city.inRubric(12, id, 0, id == 2 ? 1 : 0);
        city.inSubrubric(50, id, 0, id == 2 ? 1 : 0);
        city.inSubrubric(70, id, 0, id == 2 ? 1 : 0);
        city.filialKeyword(id, 42);
    }
    city.keyword(17, "банк").keyword(18, "банкомат").keyword(19, "бар").keyword(42, "кафе");
    city.keyword(5, "банк кафе");
    city.main("commit;");
    city.st("commit;");
}
