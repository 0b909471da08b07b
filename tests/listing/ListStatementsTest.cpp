/*
 * Pins the exact SQL text produced for searches, for lists opened directly, and for the pages,
 * counts and fill of a streamed list. Three tables hold inputs with their expected statements, and
 * one test goes through them all. The search cases need a database, because what the builder
 * writes depends on the directory it is given; the test therefore makes one fixture without the
 * folded names and one with them, and runs each half of the search table against its own. The
 * other two tables are compared without a database. The list statements are compared as text here
 * and not run.
 */
#include "FixtureCity.h"
#include "SearchCity.h"
#include "TestEnv.h"
#include "data/Database.h"
#include "data/DirectorySchema.h"
#include "listing/ListSql.h"
#include "listing/QueryBuilder.h"

#include <gtest/gtest.h>

// The statements the lists run, character for character, as the directory
// has always run them: a search's whole statement and its match set for
// every kind of list and mix of criteria, over a directory with and without
// the folded names, and the lists the pages open by id.

namespace {

// A ticked text field. The text goes in raw, so blanks, quotes and separators reach the builder as
// typed; an unticked field has to be spelled out as {false, ...}, as the "unchecked" cases do.
CSearchCriteria::Text on(const QString& text) {
    return {true, text};
}
// A ticked choice whose text is just the digits of the id. The expected conditions use the id
// alone (street_id=345), so the text is filler; the "street no entry" cases are written out by
// hand with their own text and the id -1.
CSearchCriteria::Choice pick(int id) {
    return {true, QString::number(id), id};
}
// A ticked rubric, sub-rubric or brand. The id ends up inside a table name, as in st.rubrika12 or
// st.podrubrika5, not in a where condition.
CSearchCriteria::Selection sel(int id) {
    return {true, id};
}

// One search case: criteria and sort keys go in; statement, kind and match set are expected out.
// The two texts are plain pointers so that null can stand for an outcome of its own, and the two
// nulls act differently: a null statement ends the case early, while a null match set is itself
// compared with the result.
struct SearchStatements {
    // Used only in the failure trace. The same label occurs once in each half of the table, so the
    // test adds "folded" to tell the two apart.
    const char* what;
    // Which of the two fixtures the case belongs to. With the folded names, alias b is
    // filial_fold_sprav instead of filial_name_sprav, and a name becomes one lower-case term:
    // "Ромашка" gives 'ромашка*' rather than four alternatives joined by OR. Apart from that and
    // the keyword ids, the two halves expect the same text.
    bool folded;
    // Designators must be written in the member order of CSearchCriteria, as C++20 requires. That
    // order does not decide the order of the where conditions, which comes from the builder:
    // keywords, street, metro, full text, phone and last the 0 for a text with nothing searchable
    // in it.
    CSearchCriteria criteria;
    // Sort keys as an integer, read back with SortKeys::fromInt. In the expected tails 1 is set in
    // every case and adds no column, 4 asks for rating, 8 for address and 16 for metro. So 13 is
    // 1+4+8 and gives a.rate desc, a.addr_seq, while 29 is 1+4+8+16 and gives a.rate desc,
    // a.addr_metro_seq, because address and metro together use one combined column.
    int sortBits;
    // The complete text, from select to the closing semicolon. Double spaces and the space before
    // a comma belong to it: the pieces of the tail bring their own spacing, so "desc ,  a.rate
    // desc" has to stay as it is. A space lost where a literal is split over two lines makes the
    // test fail.
    const char* statement; // null: nothing is filled in
    // Follows from the criteria: a rubric, sub-rubric or brand makes the list a RubricTable, read
    // from that table in st with its rate; without one it is Filials, read from filial_sprav with
    // a constant 0 as the rate. The kind then decides the tail: RubricTable ends with a.rowid,
    // while Filials ends with b.filial_name and drops the rating key, as sort 5 shows in the
    // apostrophe case.
    ListKind kind;
    // Selects the ids of the matching filials, without order, distinct or semicolon. A single
    // full-text condition reads b.rowid straight from the name table; a phone, a street, keywords
    // or a 0 condition needs the join with filial_sprav and selects a.filial_id. Even ";;", which
    // leaves no condition at all, takes the joined form.
    const char* matchSet; // null: the list is not streamed
};

// The first half runs without folded names, the second repeats the same criteria with them. In a
// name an apostrophe becomes ^, quotes are dropped, and NOT is lower case even in the upper-case
// variant, because the full-text engine reads a capital NOT as an operator. In an office the
// apostrophe is doubled for the SQL literal: 1'5 gives 1''5. A name next to a house is bracketed,
// so that the house applies to all of the name's alternatives. "***" counts as filled in and adds
// 0, which matches nothing; blanks count as not filled in.
const SearchStatements kSearches[] = {
    {"name",
     false,
     {.m_name = on("Ромашка")},
     1,
     "select distinct 0, o.org_is_vip, a.filial_id from filial_sprav a inner join org_name_sprav o "
     "on (a.org_id = o.org_id) inner join filial_name_sprav b on (a.filial_id = b.rowid) where "
     "filial_name match 'ромашка* OR Ромашка* OR ромашка* OR РОМАШКА*' order by o.org_is_vip%2 "
     "desc , b.filial_name;",
     ListKind::Filials,
     "select b.rowid from filial_name_sprav b where filial_name match 'ромашка* OR Ромашка* OR "
     "ромашка* OR РОМАШКА*'"},
    {"name with apostrophe and operator word",
     false,
     {.m_name = on("o'neil NOT \"x\"")},
     5,
     "select distinct 0, o.org_is_vip, a.filial_id from filial_sprav a inner join org_name_sprav o "
     "on (a.org_id = o.org_id) inner join filial_name_sprav b on (a.filial_id = b.rowid) where "
     "filial_name match 'o^neil not x* OR O^neil not x* OR o^neil not x* OR O^NEIL not X*' order "
     "by o.org_is_vip%2 desc , b.filial_name;",
     ListKind::Filials,
     "select b.rowid from filial_name_sprav b where filial_name match 'o^neil not x* OR O^neil not "
     "x* OR o^neil not x* OR O^NEIL not X*'"},
    {"house",
     false,
     {.m_house = on("7")},
     9,
     "select distinct 0, o.org_is_vip, a.filial_id from filial_sprav a inner join org_name_sprav o "
     "on (a.org_id = o.org_id) inner join filial_name_sprav b on (a.filial_id = b.rowid) where "
     "house match '7*' order by o.org_is_vip%2 desc ,  a.addr_seq, b.filial_name;",
     ListKind::Filials,
     "select b.rowid from filial_name_sprav b where house match '7*'"},
    {"house korpus office",
     false,
     {.m_house = on("7"), .m_korpus = on("2"), .m_office = on("1'5")},
     17,
     "select distinct 0, o.org_is_vip, a.filial_id from filial_sprav a inner join org_name_sprav o "
     "on (a.org_id = o.org_id) inner join filial_name_sprav b on (a.filial_id = b.rowid) where "
     "house match '7* korpus:2* office:1''5*' order by o.org_is_vip%2 desc ,  a.metro_seq, "
     "b.filial_name;",
     ListKind::Filials,
     "select b.rowid from filial_name_sprav b where house match '7* korpus:2* office:1''5*'"},
    {"name house office",
     false,
     {.m_name = on("Ика"), .m_house = on("7"), .m_office = on("15")},
     25,
     "select distinct 0, o.org_is_vip, a.filial_id from filial_sprav a inner join org_name_sprav o "
     "on (a.org_id = o.org_id) inner join filial_name_sprav b on (a.filial_id = b.rowid) where "
     "filial_name match '(ика* OR Ика* OR ика* OR ИКА*) house:7* office:15*' order by "
     "o.org_is_vip%2 desc ,  a.addr_metro_seq, b.filial_name;",
     ListKind::Filials,
     "select b.rowid from filial_name_sprav b where filial_name match '(ика* OR Ика* OR ика* OR "
     "ИКА*) house:7* office:15*'"},
    {"name nothing searchable, house",
     false,
     {.m_name = on("***"), .m_house = on("7")},
     1,
     "select distinct 0, o.org_is_vip, a.filial_id from filial_sprav a inner join org_name_sprav o "
     "on (a.org_id = o.org_id) inner join filial_name_sprav b on (a.filial_id = b.rowid) where "
     "house match '7*' and 0 order by o.org_is_vip%2 desc , b.filial_name;",
     ListKind::Filials,
     "select a.filial_id from filial_sprav a inner join filial_name_sprav b on (a.filial_id = "
     "b.rowid) where house match '7*' and 0"},
    {"house nothing searchable",
     false,
     {.m_house = on("!!")},
     1,
     "select distinct 0, o.org_is_vip, a.filial_id from filial_sprav a inner join org_name_sprav o "
     "on (a.org_id = o.org_id) inner join filial_name_sprav b on (a.filial_id = b.rowid) where 0 "
     "order by o.org_is_vip%2 desc , b.filial_name;",
     ListKind::Filials,
     "select a.filial_id from filial_sprav a inner join filial_name_sprav b on (a.filial_id = "
     "b.rowid) where 0"},
    {"rubric",
     false,
     {.m_rubric = sel(12)},
     5,
     "select distinct a.rate, a.vip, a.filial_id from st.rubrika12 a order by a.vip%2 desc ,  "
     "a.rate desc, a.rowid;",
     ListKind::RubricTable,
     nullptr},
    {"sub-rubric",
     false,
     {.m_subrubric = sel(5)},
     13,
     "select distinct a.rate, a.vip, a.filial_id from st.podrubrika5 a order by a.vip%2 desc ,  "
     "a.rate desc,  a.addr_seq, a.rowid;",
     ListKind::RubricTable,
     nullptr},
    {"brand",
     false,
     {.m_brand = sel(9)},
     1,
     "select distinct a.rate, a.vip, a.filial_id from st.podrubrika9 a order by a.vip%2 desc , "
     "a.rowid;",
     ListKind::RubricTable,
     nullptr},
    {"sub-rubric and brand",
     false,
     {.m_subrubric = sel(5), .m_brand = sel(9)},
     29,
     "select distinct a.rate, a.vip, a.filial_id from st.podrubrika5 a inner join st.podrubrika9 "
     "a1 on (a.filial_id = a1.filial_id) order by a.vip%2 desc ,  a.rate desc,  a.addr_metro_seq, "
     "a.rowid;",
     ListKind::RubricTable,
     nullptr},
    {"rubric and street",
     false,
     {.m_street = pick(345), .m_rubric = sel(12)},
     1,
     "select distinct a.rate, a.vip, a.filial_id from st.rubrika12 a inner join filial_sprav c on "
     "(a.filial_id = c.filial_id) where street_id=345 order by a.vip%2 desc , a.rowid;",
     ListKind::RubricTable,
     nullptr},
    {"rubric and house",
     false,
     {.m_house = on("7"), .m_rubric = sel(12)},
     21,
     "select distinct a.rate, a.vip, a.filial_id from st.rubrika12 a inner join filial_name_sprav "
     "b on (a.filial_id = b.rowid) where house match '7*' order by a.vip%2 desc ,  a.rate desc,  "
     "a.metro_seq, a.rowid;",
     ListKind::RubricTable,
     nullptr},
    {"rubric, street, metro, name",
     false,
     {.m_name = on("Ика"), .m_street = pick(345), .m_metro = pick(4), .m_rubric = sel(12)},
     1,
     "select distinct a.rate, a.vip, a.filial_id from st.rubrika12 a inner join filial_sprav c on "
     "(a.filial_id = c.filial_id) inner join filial_name_sprav b on (c.filial_id = b.rowid) where "
     "street_id=345 and metro_id=4 and filial_name match 'ика* OR Ика* OR ика* OR ИКА*' order by "
     "a.vip%2 desc , a.rowid;",
     ListKind::RubricTable,
     nullptr},
    {"rubric and keywords",
     false,
     {.m_rubric = sel(12), .m_keywords = on("банк")},
     5,
     "select distinct a.rate, a.vip, a.filial_id from st.rubrika12 a inner join "
     "filial_keyword_sprav a2 on (a.filial_id = a2.filial_id) where a2.keyword_id in (17) order by "
     "a.vip%2 desc ,  a.rate desc, a.rowid;",
     ListKind::RubricTable,
     nullptr},
    {"keywords",
     false,
     {.m_keywords = on("банк; кафе")},
     1,
     "select distinct 0, o.org_is_vip, a.filial_id from filial_sprav a inner join org_name_sprav o "
     "on (a.org_id = o.org_id) inner join filial_name_sprav b on (a.filial_id = b.rowid) inner "
     "join filial_keyword_sprav a2 on (a.filial_id = a2.filial_id) where a2.keyword_id in (17, 42) "
     "order by o.org_is_vip%2 desc , b.filial_name;",
     ListKind::Filials,
     "select a.filial_id from filial_sprav a inner join filial_name_sprav b on (a.filial_id = "
     "b.rowid) inner join filial_keyword_sprav a2 on (a.filial_id = a2.filial_id) where "
     "a2.keyword_id in (17, 42)"},
    {"keywords none found",
     false,
     {.m_keywords = on("нет такого")},
     9,
     "select distinct 0, o.org_is_vip, a.filial_id from filial_sprav a inner join org_name_sprav o "
     "on (a.org_id = o.org_id) inner join filial_name_sprav b on (a.filial_id = b.rowid) inner "
     "join filial_keyword_sprav a2 on (a.filial_id = a2.filial_id) where a2.keyword_id in () order "
     "by o.org_is_vip%2 desc ,  a.addr_seq, b.filial_name;",
     ListKind::Filials,
     "select a.filial_id from filial_sprav a inner join filial_name_sprav b on (a.filial_id = "
     "b.rowid) inner join filial_keyword_sprav a2 on (a.filial_id = a2.filial_id) where "
     "a2.keyword_id in ()"},
    {"keywords only separators",
     false,
     {.m_keywords = on(";;")},
     1,
     "select distinct 0, o.org_is_vip, a.filial_id from filial_sprav a inner join org_name_sprav o "
     "on (a.org_id = o.org_id) inner join filial_name_sprav b on (a.filial_id = b.rowid) order by "
     "o.org_is_vip%2 desc , b.filial_name;",
     ListKind::Filials,
     "select a.filial_id from filial_sprav a inner join filial_name_sprav b on (a.filial_id = "
     "b.rowid)"},
    {"street and metro",
     false,
     {.m_street = pick(345), .m_metro = pick(3)},
     17,
     "select distinct 0, o.org_is_vip, a.filial_id from filial_sprav a inner join org_name_sprav o "
     "on (a.org_id = o.org_id) inner join filial_name_sprav b on (a.filial_id = b.rowid) where "
     "street_id=345 and metro_id=3 order by o.org_is_vip%2 desc ,  a.metro_seq, b.filial_name;",
     ListKind::Filials,
     "select a.filial_id from filial_sprav a inner join filial_name_sprav b on (a.filial_id = "
     "b.rowid) where street_id=345 and metro_id=3"},
    {"street no entry",
     false,
     {.m_street = {true, "Нет", -1}},
     1,
     "select distinct 0, o.org_is_vip, a.filial_id from filial_sprav a inner join org_name_sprav o "
     "on (a.org_id = o.org_id) inner join filial_name_sprav b on (a.filial_id = b.rowid) where "
     "street_id=-1 order by o.org_is_vip%2 desc , b.filial_name;",
     ListKind::Filials,
     "select a.filial_id from filial_sprav a inner join filial_name_sprav b on (a.filial_id = "
     "b.rowid) where street_id=-1"},
    {"phone",
     false,
     {.m_phone = on("(812)3456")},
     1,
     "select distinct 0, o.org_is_vip, a.filial_id from filial_sprav a inner join org_name_sprav o "
     "on (a.org_id = o.org_id) inner join filial_name_sprav b on (a.filial_id = b.rowid) where "
     "a.filial_id in (select p.filial_id from phone_search_sprav p) order by o.org_is_vip%2 desc , "
     "b.filial_name;",
     ListKind::Filials,
     "select a.filial_id from filial_sprav a inner join filial_name_sprav b on (a.filial_id = "
     "b.rowid) where a.filial_id in (select p.filial_id from phone_search_sprav p)"},
    {"phone and name",
     false,
     {.m_name = on("Ика"), .m_phone = on("(812)3456")},
     9,
     "select distinct 0, o.org_is_vip, a.filial_id from filial_sprav a inner join org_name_sprav o "
     "on (a.org_id = o.org_id) inner join filial_name_sprav b on (a.filial_id = b.rowid) where "
     "filial_name match 'ика* OR Ика* OR ика* OR ИКА*' and a.filial_id in (select p.filial_id from "
     "phone_search_sprav p) order by o.org_is_vip%2 desc ,  a.addr_seq, b.filial_name;",
     ListKind::Filials,
     "select a.filial_id from filial_sprav a inner join filial_name_sprav b on (a.filial_id = "
     "b.rowid) where filial_name match 'ика* OR Ика* OR ика* OR ИКА*' and a.filial_id in (select "
     "p.filial_id from phone_search_sprav p)"},
    {"everything",
     false,
     {.m_name = on("Ромашка"),
      .m_street = pick(345),
      .m_house = on("7"),
      .m_korpus = on("2"),
      .m_metro = pick(3),
      .m_phone = on("3456789"),
      .m_subrubric = sel(5),
      .m_keywords = on("кафе")},
     29,
     "select distinct a.rate, a.vip, a.filial_id from st.podrubrika5 a inner join "
     "filial_keyword_sprav a2 on (a.filial_id = a2.filial_id) inner join filial_sprav c on "
     "(a.filial_id = c.filial_id) inner join filial_name_sprav b on (c.filial_id = b.rowid) where "
     "a2.keyword_id in (42) and street_id=345 and metro_id=3 and filial_name match '(ромашка* OR "
     "Ромашка* OR ромашка* OR РОМАШКА*) house:7* korpus:2*' and a.filial_id in (select p.filial_id "
     "from phone_search_sprav p) order by a.vip%2 desc ,  a.rate desc,  a.addr_metro_seq, a.rowid;",
     ListKind::RubricTable,
     nullptr},
    {"keywords, phone, name none",
     false,
     {.m_name = on("--"), .m_phone = on("3456789"), .m_keywords = on("кафе")},
     1,
     "select distinct 0, o.org_is_vip, a.filial_id from filial_sprav a inner join org_name_sprav o "
     "on (a.org_id = o.org_id) inner join filial_name_sprav b on (a.filial_id = b.rowid) inner "
     "join filial_keyword_sprav a2 on (a.filial_id = a2.filial_id) where a2.keyword_id in (42) and "
     "a.filial_id in (select p.filial_id from phone_search_sprav p) and 0 order by o.org_is_vip%2 "
     "desc , b.filial_name;",
     ListKind::Filials,
     "select a.filial_id from filial_sprav a inner join filial_name_sprav b on (a.filial_id = "
     "b.rowid) inner join filial_keyword_sprav a2 on (a.filial_id = a2.filial_id) where "
     "a2.keyword_id in (42) and a.filial_id in (select p.filial_id from phone_search_sprav p) and "
     "0"},
    {"unchecked", false, {.m_name = {false, "x"}}, 1, nullptr, {}, nullptr},
    {"name blank", false, {.m_name = on("  ")}, 1, nullptr, {}, nullptr},
    {"name",
     true,
     {.m_name = on("Ромашка")},
     1,
     "select distinct 0, o.org_is_vip, a.filial_id from filial_sprav a inner join org_name_sprav o "
     "on (a.org_id = o.org_id) inner join filial_fold_sprav b on (a.filial_id = b.rowid) where "
     "filial_name match 'ромашка*' order by o.org_is_vip%2 desc , b.filial_name;",
     ListKind::Filials,
     "select b.rowid from filial_fold_sprav b where filial_name match 'ромашка*'"},
    {"name with apostrophe and operator word",
     true,
     {.m_name = on("o'neil NOT \"x\"")},
     5,
     "select distinct 0, o.org_is_vip, a.filial_id from filial_sprav a inner join org_name_sprav o "
     "on (a.org_id = o.org_id) inner join filial_fold_sprav b on (a.filial_id = b.rowid) where "
     "filial_name match 'o^neil not x*' order by o.org_is_vip%2 desc , b.filial_name;",
     ListKind::Filials,
     "select b.rowid from filial_fold_sprav b where filial_name match 'o^neil not x*'"},
    {"house",
     true,
     {.m_house = on("7")},
     9,
     "select distinct 0, o.org_is_vip, a.filial_id from filial_sprav a inner join org_name_sprav o "
     "on (a.org_id = o.org_id) inner join filial_fold_sprav b on (a.filial_id = b.rowid) where "
     "house match '7*' order by o.org_is_vip%2 desc ,  a.addr_seq, b.filial_name;",
     ListKind::Filials,
     "select b.rowid from filial_fold_sprav b where house match '7*'"},
    {"house korpus office",
     true,
     {.m_house = on("7"), .m_korpus = on("2"), .m_office = on("1'5")},
     17,
     "select distinct 0, o.org_is_vip, a.filial_id from filial_sprav a inner join org_name_sprav o "
     "on (a.org_id = o.org_id) inner join filial_fold_sprav b on (a.filial_id = b.rowid) where "
     "house match '7* korpus:2* office:1''5*' order by o.org_is_vip%2 desc ,  a.metro_seq, "
     "b.filial_name;",
     ListKind::Filials,
     "select b.rowid from filial_fold_sprav b where house match '7* korpus:2* office:1''5*'"},
    {"name house office",
     true,
     {.m_name = on("Ика"), .m_house = on("7"), .m_office = on("15")},
     25,
     "select distinct 0, o.org_is_vip, a.filial_id from filial_sprav a inner join org_name_sprav o "
     "on (a.org_id = o.org_id) inner join filial_fold_sprav b on (a.filial_id = b.rowid) where "
     "filial_name match '(ика*) house:7* office:15*' order by o.org_is_vip%2 desc ,  "
     "a.addr_metro_seq, b.filial_name;",
     ListKind::Filials,
     "select b.rowid from filial_fold_sprav b where filial_name match '(ика*) house:7* "
     "office:15*'"},
    {"name nothing searchable, house",
     true,
     {.m_name = on("***"), .m_house = on("7")},
     1,
     "select distinct 0, o.org_is_vip, a.filial_id from filial_sprav a inner join org_name_sprav o "
     "on (a.org_id = o.org_id) inner join filial_fold_sprav b on (a.filial_id = b.rowid) where "
     "house match '7*' and 0 order by o.org_is_vip%2 desc , b.filial_name;",
     ListKind::Filials,
     "select a.filial_id from filial_sprav a inner join filial_fold_sprav b on (a.filial_id = "
     "b.rowid) where house match '7*' and 0"},
    {"house nothing searchable",
     true,
     {.m_house = on("!!")},
     1,
     "select distinct 0, o.org_is_vip, a.filial_id from filial_sprav a inner join org_name_sprav o "
     "on (a.org_id = o.org_id) inner join filial_fold_sprav b on (a.filial_id = b.rowid) where 0 "
     "order by o.org_is_vip%2 desc , b.filial_name;",
     ListKind::Filials,
     "select a.filial_id from filial_sprav a inner join filial_fold_sprav b on (a.filial_id = "
     "b.rowid) where 0"},
    {"rubric",
     true,
     {.m_rubric = sel(12)},
     5,
     "select distinct a.rate, a.vip, a.filial_id from st.rubrika12 a order by a.vip%2 desc ,  "
     "a.rate desc, a.rowid;",
     ListKind::RubricTable,
     nullptr},
    {"sub-rubric",
     true,
     {.m_subrubric = sel(5)},
     13,
     "select distinct a.rate, a.vip, a.filial_id from st.podrubrika5 a order by a.vip%2 desc ,  "
     "a.rate desc,  a.addr_seq, a.rowid;",
     ListKind::RubricTable,
     nullptr},
    {"brand",
     true,
     {.m_brand = sel(9)},
     1,
     "select distinct a.rate, a.vip, a.filial_id from st.podrubrika9 a order by a.vip%2 desc , "
     "a.rowid;",
     ListKind::RubricTable,
     nullptr},
    {"sub-rubric and brand",
     true,
     {.m_subrubric = sel(5), .m_brand = sel(9)},
     29,
     "select distinct a.rate, a.vip, a.filial_id from st.podrubrika5 a inner join st.podrubrika9 "
     "a1 on (a.filial_id = a1.filial_id) order by a.vip%2 desc ,  a.rate desc,  a.addr_metro_seq, "
     "a.rowid;",
     ListKind::RubricTable,
     nullptr},
    {"rubric and street",
     true,
     {.m_street = pick(345), .m_rubric = sel(12)},
     1,
     "select distinct a.rate, a.vip, a.filial_id from st.rubrika12 a inner join filial_sprav c on "
     "(a.filial_id = c.filial_id) where street_id=345 order by a.vip%2 desc , a.rowid;",
     ListKind::RubricTable,
     nullptr},
    {"rubric and house",
     true,
     {.m_house = on("7"), .m_rubric = sel(12)},
     21,
     "select distinct a.rate, a.vip, a.filial_id from st.rubrika12 a inner join filial_fold_sprav "
     "b on (a.filial_id = b.rowid) where house match '7*' order by a.vip%2 desc ,  a.rate desc,  "
     "a.metro_seq, a.rowid;",
     ListKind::RubricTable,
     nullptr},
    {"rubric, street, metro, name",
     true,
     {.m_name = on("Ика"), .m_street = pick(345), .m_metro = pick(4), .m_rubric = sel(12)},
     1,
     "select distinct a.rate, a.vip, a.filial_id from st.rubrika12 a inner join filial_sprav c on "
     "(a.filial_id = c.filial_id) inner join filial_fold_sprav b on (c.filial_id = b.rowid) where "
     "street_id=345 and metro_id=4 and filial_name match 'ика*' order by a.vip%2 desc , a.rowid;",
     ListKind::RubricTable,
     nullptr},
    {"rubric and keywords",
     true,
     {.m_rubric = sel(12), .m_keywords = on("банк")},
     5,
     "select distinct a.rate, a.vip, a.filial_id from st.rubrika12 a inner join "
     "filial_keyword_sprav a2 on (a.filial_id = a2.filial_id) where a2.keyword_id in () order by "
     "a.vip%2 desc ,  a.rate desc, a.rowid;",
     ListKind::RubricTable,
     nullptr},
    {"keywords",
     true,
     {.m_keywords = on("банк; кафе")},
     1,
     "select distinct 0, o.org_is_vip, a.filial_id from filial_sprav a inner join org_name_sprav o "
     "on (a.org_id = o.org_id) inner join filial_fold_sprav b on (a.filial_id = b.rowid) inner "
     "join filial_keyword_sprav a2 on (a.filial_id = a2.filial_id) where a2.keyword_id in () order "
     "by o.org_is_vip%2 desc , b.filial_name;",
     ListKind::Filials,
     "select a.filial_id from filial_sprav a inner join filial_fold_sprav b on (a.filial_id = "
     "b.rowid) inner join filial_keyword_sprav a2 on (a.filial_id = a2.filial_id) where "
     "a2.keyword_id in ()"},
    {"keywords none found",
     true,
     {.m_keywords = on("нет такого")},
     9,
     "select distinct 0, o.org_is_vip, a.filial_id from filial_sprav a inner join org_name_sprav o "
     "on (a.org_id = o.org_id) inner join filial_fold_sprav b on (a.filial_id = b.rowid) inner "
     "join filial_keyword_sprav a2 on (a.filial_id = a2.filial_id) where a2.keyword_id in () order "
     "by o.org_is_vip%2 desc ,  a.addr_seq, b.filial_name;",
     ListKind::Filials,
     "select a.filial_id from filial_sprav a inner join filial_fold_sprav b on (a.filial_id = "
     "b.rowid) inner join filial_keyword_sprav a2 on (a.filial_id = a2.filial_id) where "
     "a2.keyword_id in ()"},
    {"keywords only separators",
     true,
     {.m_keywords = on(";;")},
     1,
     "select distinct 0, o.org_is_vip, a.filial_id from filial_sprav a inner join org_name_sprav o "
     "on (a.org_id = o.org_id) inner join filial_fold_sprav b on (a.filial_id = b.rowid) order by "
     "o.org_is_vip%2 desc , b.filial_name;",
     ListKind::Filials,
     "select a.filial_id from filial_sprav a inner join filial_fold_sprav b on (a.filial_id = "
     "b.rowid)"},
    {"street and metro",
     true,
     {.m_street = pick(345), .m_metro = pick(3)},
     17,
     "select distinct 0, o.org_is_vip, a.filial_id from filial_sprav a inner join org_name_sprav o "
     "on (a.org_id = o.org_id) inner join filial_fold_sprav b on (a.filial_id = b.rowid) where "
     "street_id=345 and metro_id=3 order by o.org_is_vip%2 desc ,  a.metro_seq, b.filial_name;",
     ListKind::Filials,
     "select a.filial_id from filial_sprav a inner join filial_fold_sprav b on (a.filial_id = "
     "b.rowid) where street_id=345 and metro_id=3"},
    {"street no entry",
     true,
     {.m_street = {true, "Нет", -1}},
     1,
     "select distinct 0, o.org_is_vip, a.filial_id from filial_sprav a inner join org_name_sprav o "
     "on (a.org_id = o.org_id) inner join filial_fold_sprav b on (a.filial_id = b.rowid) where "
     "street_id=-1 order by o.org_is_vip%2 desc , b.filial_name;",
     ListKind::Filials,
     "select a.filial_id from filial_sprav a inner join filial_fold_sprav b on (a.filial_id = "
     "b.rowid) where street_id=-1"},
    {"phone",
     true,
     {.m_phone = on("(812)3456")},
     1,
     "select distinct 0, o.org_is_vip, a.filial_id from filial_sprav a inner join org_name_sprav o "
     "on (a.org_id = o.org_id) inner join filial_fold_sprav b on (a.filial_id = b.rowid) where "
     "a.filial_id in (select p.filial_id from phone_search_sprav p) order by o.org_is_vip%2 desc , "
     "b.filial_name;",
     ListKind::Filials,
     "select a.filial_id from filial_sprav a inner join filial_fold_sprav b on (a.filial_id = "
     "b.rowid) where a.filial_id in (select p.filial_id from phone_search_sprav p)"},
    {"phone and name",
     true,
     {.m_name = on("Ика"), .m_phone = on("(812)3456")},
     9,
     "select distinct 0, o.org_is_vip, a.filial_id from filial_sprav a inner join org_name_sprav o "
     "on (a.org_id = o.org_id) inner join filial_fold_sprav b on (a.filial_id = b.rowid) where "
     "filial_name match 'ика*' and a.filial_id in (select p.filial_id from phone_search_sprav p) "
     "order by o.org_is_vip%2 desc ,  a.addr_seq, b.filial_name;",
     ListKind::Filials,
     "select a.filial_id from filial_sprav a inner join filial_fold_sprav b on (a.filial_id = "
     "b.rowid) where filial_name match 'ика*' and a.filial_id in (select p.filial_id from "
     "phone_search_sprav p)"},
    {"everything",
     true,
     {.m_name = on("Ромашка"),
      .m_street = pick(345),
      .m_house = on("7"),
      .m_korpus = on("2"),
      .m_metro = pick(3),
      .m_phone = on("3456789"),
      .m_subrubric = sel(5),
      .m_keywords = on("кафе")},
     29,
     "select distinct a.rate, a.vip, a.filial_id from st.podrubrika5 a inner join "
     "filial_keyword_sprav a2 on (a.filial_id = a2.filial_id) inner join filial_sprav c on "
     "(a.filial_id = c.filial_id) inner join filial_fold_sprav b on (c.filial_id = b.rowid) where "
     "a2.keyword_id in () and street_id=345 and metro_id=3 and filial_name match '(ромашка*) "
     "house:7* korpus:2*' and a.filial_id in (select p.filial_id from phone_search_sprav p) order "
     "by a.vip%2 desc ,  a.rate desc,  a.addr_metro_seq, a.rowid;",
     ListKind::RubricTable,
     nullptr},
    {"keywords, phone, name none",
     true,
     {.m_name = on("--"), .m_phone = on("3456789"), .m_keywords = on("кафе")},
     1,
     "select distinct 0, o.org_is_vip, a.filial_id from filial_sprav a inner join org_name_sprav o "
     "on (a.org_id = o.org_id) inner join filial_fold_sprav b on (a.filial_id = b.rowid) inner "
     "join filial_keyword_sprav a2 on (a.filial_id = a2.filial_id) where a2.keyword_id in () and "
     "a.filial_id in (select p.filial_id from phone_search_sprav p) and 0 order by o.org_is_vip%2 "
     "desc , b.filial_name;",
     ListKind::Filials,
     "select a.filial_id from filial_sprav a inner join filial_fold_sprav b on (a.filial_id = "
     "b.rowid) inner join filial_keyword_sprav a2 on (a.filial_id = a2.filial_id) where "
     "a2.keyword_id in () and a.filial_id in (select p.filial_id from phone_search_sprav p) and 0"},
    {"unchecked", true, {.m_name = {false, "x"}}, 1, nullptr, {}, nullptr},
    {"name blank", true, {.m_name = on("  ")}, 1, nullptr, {}, nullptr},
};

// One list opened directly, with one set of sort keys. It holds a ready CListSource instead of
// criteria, so neither builder nor database is involved, and it has no match set field because the
// test expects none for any of these lists.
struct OpenerStatements {
    const char* what;
    CListSource source;
    // Same numbering as in the search cases. Each source is listed with 1, 5, 9, 17, 25 and 29:
    // name alone, then with rating, address, metro, address and metro, and all of them.
    int sortBits;
    // The kind has to fit the aliases of the base statement. In a keyword list the name table is
    // c, so the Keyword tail ends in c.filial_name; in a searched list it is b, and the Filials
    // tail ends in b.filial_name.
    ListKind kind;
    // There is no distinct here, unlike in the searches, where a condition such as keyword_id in
    // (17, 42) can bring the same filial in twice.
    const char* statement;
};

// Rows that repeat a text pin down which keys a list ignores. A keyword list has no rating, so 5
// gives the text of 1, and 29 that of 25. Favourites and history keep a.seq desc for all six key
// sets and differ from each other only in the table, l.mem_sprav against l.last_sprav. Their text
// ends in a semicolon and a space, the tail of OwnOrder being a single space. A rubric or
// sub-rubric gives six different texts.
const OpenerStatements kOpeners[] = {
    {"rubric 12", CListSource::rubric(12), 1, ListKind::RubricTable,
     "select a.rate, a.vip, a.filial_id from st.rubrika12 a order by a.vip%2 desc , a.rowid;"},
    {"rubric 12", CListSource::rubric(12), 5, ListKind::RubricTable,
     "select a.rate, a.vip, a.filial_id from st.rubrika12 a order by a.vip%2 desc ,  a.rate desc, "
     "a.rowid;"},
    {"rubric 12", CListSource::rubric(12), 9, ListKind::RubricTable,
     "select a.rate, a.vip, a.filial_id from st.rubrika12 a order by a.vip%2 desc ,  a.addr_seq, "
     "a.rowid;"},
    {"rubric 12", CListSource::rubric(12), 17, ListKind::RubricTable,
     "select a.rate, a.vip, a.filial_id from st.rubrika12 a order by a.vip%2 desc ,  a.metro_seq, "
     "a.rowid;"},
    {"rubric 12", CListSource::rubric(12), 25, ListKind::RubricTable,
     "select a.rate, a.vip, a.filial_id from st.rubrika12 a order by a.vip%2 desc ,  "
     "a.addr_metro_seq, a.rowid;"},
    {"rubric 12", CListSource::rubric(12), 29, ListKind::RubricTable,
     "select a.rate, a.vip, a.filial_id from st.rubrika12 a order by a.vip%2 desc ,  a.rate desc,  "
     "a.addr_metro_seq, a.rowid;"},
    {"sub-rubric 5", CListSource::subrubric(5), 1, ListKind::RubricTable,
     "select a.rate, a.vip, a.filial_id from st.podrubrika5 a order by a.vip%2 desc , a.rowid;"},
    {"sub-rubric 5", CListSource::subrubric(5), 5, ListKind::RubricTable,
     "select a.rate, a.vip, a.filial_id from st.podrubrika5 a order by a.vip%2 desc ,  a.rate "
     "desc, a.rowid;"},
    {"sub-rubric 5", CListSource::subrubric(5), 9, ListKind::RubricTable,
     "select a.rate, a.vip, a.filial_id from st.podrubrika5 a order by a.vip%2 desc ,  a.addr_seq, "
     "a.rowid;"},
    {"sub-rubric 5", CListSource::subrubric(5), 17, ListKind::RubricTable,
     "select a.rate, a.vip, a.filial_id from st.podrubrika5 a order by a.vip%2 desc ,  "
     "a.metro_seq, a.rowid;"},
    {"sub-rubric 5", CListSource::subrubric(5), 25, ListKind::RubricTable,
     "select a.rate, a.vip, a.filial_id from st.podrubrika5 a order by a.vip%2 desc ,  "
     "a.addr_metro_seq, a.rowid;"},
    {"sub-rubric 5", CListSource::subrubric(5), 29, ListKind::RubricTable,
     "select a.rate, a.vip, a.filial_id from st.podrubrika5 a order by a.vip%2 desc ,  a.rate "
     "desc,  a.addr_metro_seq, a.rowid;"},
    {"keyword 17", CListSource::keyword(17), 1, ListKind::Keyword,
     "select 0, o.org_is_vip, a.filial_id from filial_sprav a inner join filial_keyword_sprav b on "
     "(a.filial_id = b.filial_id) inner join filial_name_sprav c on (a.filial_id = c.rowid) inner "
     "join org_name_sprav o on (a.org_id = o.org_id) where b.keyword_id = 17 order by "
     "o.org_is_vip%2 desc , c.filial_name;"},
    {"keyword 17", CListSource::keyword(17), 5, ListKind::Keyword,
     "select 0, o.org_is_vip, a.filial_id from filial_sprav a inner join filial_keyword_sprav b on "
     "(a.filial_id = b.filial_id) inner join filial_name_sprav c on (a.filial_id = c.rowid) inner "
     "join org_name_sprav o on (a.org_id = o.org_id) where b.keyword_id = 17 order by "
     "o.org_is_vip%2 desc , c.filial_name;"},
    {"keyword 17", CListSource::keyword(17), 9, ListKind::Keyword,
     "select 0, o.org_is_vip, a.filial_id from filial_sprav a inner join filial_keyword_sprav b on "
     "(a.filial_id = b.filial_id) inner join filial_name_sprav c on (a.filial_id = c.rowid) inner "
     "join org_name_sprav o on (a.org_id = o.org_id) where b.keyword_id = 17 order by "
     "o.org_is_vip%2 desc ,  a.addr_seq, c.filial_name;"},
    {"keyword 17", CListSource::keyword(17), 17, ListKind::Keyword,
     "select 0, o.org_is_vip, a.filial_id from filial_sprav a inner join filial_keyword_sprav b on "
     "(a.filial_id = b.filial_id) inner join filial_name_sprav c on (a.filial_id = c.rowid) inner "
     "join org_name_sprav o on (a.org_id = o.org_id) where b.keyword_id = 17 order by "
     "o.org_is_vip%2 desc ,  a.metro_seq, c.filial_name;"},
    {"keyword 17", CListSource::keyword(17), 25, ListKind::Keyword,
     "select 0, o.org_is_vip, a.filial_id from filial_sprav a inner join filial_keyword_sprav b on "
     "(a.filial_id = b.filial_id) inner join filial_name_sprav c on (a.filial_id = c.rowid) inner "
     "join org_name_sprav o on (a.org_id = o.org_id) where b.keyword_id = 17 order by "
     "o.org_is_vip%2 desc ,  a.addr_metro_seq, c.filial_name;"},
    {"keyword 17", CListSource::keyword(17), 29, ListKind::Keyword,
     "select 0, o.org_is_vip, a.filial_id from filial_sprav a inner join filial_keyword_sprav b on "
     "(a.filial_id = b.filial_id) inner join filial_name_sprav c on (a.filial_id = c.rowid) inner "
     "join org_name_sprav o on (a.org_id = o.org_id) where b.keyword_id = 17 order by "
     "o.org_is_vip%2 desc ,  a.addr_metro_seq, c.filial_name;"},
    {"favourites", CListSource::favourites(), 1, ListKind::OwnOrder,
     "select 0, b.org_is_vip, a.filial_id from l.mem_sprav a inner join filial_sprav f on "
     "(a.filial_id = f.filial_id) inner join org_name_sprav b on (f.org_id = b.org_id) order by "
     "a.seq desc; "},
    {"favourites", CListSource::favourites(), 5, ListKind::OwnOrder,
     "select 0, b.org_is_vip, a.filial_id from l.mem_sprav a inner join filial_sprav f on "
     "(a.filial_id = f.filial_id) inner join org_name_sprav b on (f.org_id = b.org_id) order by "
     "a.seq desc; "},
    {"favourites", CListSource::favourites(), 9, ListKind::OwnOrder,
     "select 0, b.org_is_vip, a.filial_id from l.mem_sprav a inner join filial_sprav f on "
     "(a.filial_id = f.filial_id) inner join org_name_sprav b on (f.org_id = b.org_id) order by "
     "a.seq desc; "},
    {"favourites", CListSource::favourites(), 17, ListKind::OwnOrder,
     "select 0, b.org_is_vip, a.filial_id from l.mem_sprav a inner join filial_sprav f on "
     "(a.filial_id = f.filial_id) inner join org_name_sprav b on (f.org_id = b.org_id) order by "
     "a.seq desc; "},
    {"favourites", CListSource::favourites(), 25, ListKind::OwnOrder,
     "select 0, b.org_is_vip, a.filial_id from l.mem_sprav a inner join filial_sprav f on "
     "(a.filial_id = f.filial_id) inner join org_name_sprav b on (f.org_id = b.org_id) order by "
     "a.seq desc; "},
    {"favourites", CListSource::favourites(), 29, ListKind::OwnOrder,
     "select 0, b.org_is_vip, a.filial_id from l.mem_sprav a inner join filial_sprav f on "
     "(a.filial_id = f.filial_id) inner join org_name_sprav b on (f.org_id = b.org_id) order by "
     "a.seq desc; "},
    {"history", CListSource::history(), 1, ListKind::OwnOrder,
     "select 0, b.org_is_vip, a.filial_id from l.last_sprav a inner join filial_sprav f on "
     "(a.filial_id = f.filial_id) inner join org_name_sprav b on (f.org_id = b.org_id) order by "
     "a.seq desc; "},
    {"history", CListSource::history(), 5, ListKind::OwnOrder,
     "select 0, b.org_is_vip, a.filial_id from l.last_sprav a inner join filial_sprav f on "
     "(a.filial_id = f.filial_id) inner join org_name_sprav b on (f.org_id = b.org_id) order by "
     "a.seq desc; "},
    {"history", CListSource::history(), 9, ListKind::OwnOrder,
     "select 0, b.org_is_vip, a.filial_id from l.last_sprav a inner join filial_sprav f on "
     "(a.filial_id = f.filial_id) inner join org_name_sprav b on (f.org_id = b.org_id) order by "
     "a.seq desc; "},
    {"history", CListSource::history(), 17, ListKind::OwnOrder,
     "select 0, b.org_is_vip, a.filial_id from l.last_sprav a inner join filial_sprav f on "
     "(a.filial_id = f.filial_id) inner join org_name_sprav b on (f.org_id = b.org_id) order by "
     "a.seq desc; "},
    {"history", CListSource::history(), 25, ListKind::OwnOrder,
     "select 0, b.org_is_vip, a.filial_id from l.last_sprav a inner join filial_sprav f on "
     "(a.filial_id = f.filial_id) inner join org_name_sprav b on (f.org_id = b.org_id) order by "
     "a.seq desc; "},
    {"history", CListSource::history(), 29, ListKind::OwnOrder,
     "select 0, b.org_is_vip, a.filial_id from l.last_sprav a inner join filial_sprav f on "
     "(a.filial_id = f.filial_id) inner join org_name_sprav b on (f.org_id = b.org_id) order by "
     "a.seq desc; "},
};

// The statements of a streamed page and of its match set, by rank column,
// walk and direction.
struct StreamStatements {
    // The column of list_order that the page is ordered by. It supplies the returned value r, the
    // bound and the order and, on a walk, the end of the index name, as in
    // idx_list_order_name_rank.
    const char* rank;
    // Chooses the table that leads the join. True walks list_order along the index of the rank and
    // keeps the rows found in temp.list_match; false starts from the match table, looks up the
    // rank of each filial and sorts. SQLite does not reorder the tables of a cross join, so the
    // leading table is the one read first.
    bool walk;
    // Forward takes ranks above ?1 in rising order, backward takes ranks below ?1 in falling
    // order. The bound is exclusive both ways, so a row whose rank is passed as ?1 is not returned
    // again. A backward page also comes out in falling order, because the outer select sorts by
    // p.r desc.
    bool forward;
    // Takes three parameters: the bounding rank, the limit and the offset. The limit sits in the
    // inner select, so the joins that fetch the organisation's vip start from at most ?2 filials.
    // The outer order by is needed because SQL promises no order for a join without one. The rank
    // and its storage type follow the three usual list columns.
    const char* page;
};

// Two of the four combinations of walk and direction, each with a different rank column. The plus
// in order by +k.addr_metro_rank makes it an expression, which keeps SQLite from using an index
// for that ordering. The walk does the opposite and names its index with indexed by, so the
// statement fails to prepare if that index is missing or cannot be used.
const StreamStatements kStreams[] = {
    {"name_rank", true, true,
     "select 0, o.org_is_vip, a.filial_id, p.r, typeof(p.r) from (select k.filial_id as id, "
     "k.name_rank as r from main.list_order k indexed by idx_list_order_name_rank cross join "
     "temp.list_match m on (m.filial_id = k.filial_id) where k.name_rank > ?1 order by "
     "k.name_rank limit ?2 offset ?3) p cross join filial_sprav a on (a.filial_id = p.id) cross "
     "join org_name_sprav o on (a.org_id = o.org_id) order by p.r;"},
    {"addr_metro_rank", false, false,
     "select 0, o.org_is_vip, a.filial_id, p.r, typeof(p.r) from (select k.filial_id as id, "
     "k.addr_metro_rank as r from temp.list_match m cross join main.list_order k on (k.filial_id "
     "= m.filial_id) where k.addr_metro_rank < ?1 order by +k.addr_metro_rank desc limit ?2 "
     "offset ?3) p cross join filial_sprav a on (a.filial_id = p.id) cross join org_name_sprav o "
     "on (a.org_id = o.org_id) order by p.r desc;"},
};

// Inputs that depend on the directory run inside the folded loop, the rest once after it. A
// failing ASSERT ends the whole test, later tables included, and guards the steps that the
// following lines rely on; the texts are compared with EXPECT, so one run can report several
// changed statements.
TEST(ListStatements, EveryListRunsTheStatementsItAlwaysRan) {
    // Two passes, each on a fresh directory. The builder is not told which half is running; it
    // gets only the database and the criteria, so the difference in its text has to come from the
    // directory.
    for (const bool folded : {false, true}) {
        // The declarations follow their dependencies: city lives in the data directory of env, and
        // db, declared last, is destroyed first, before the fixture it has open.
        CTestEnv env;
        CFixtureCity city{env.dataDir()};
        // The unfolded cases count on the keywords of this directory: банк resolves to 17 and кафе
        // to 42.
        fillSearchCity(city);
        // Runs after the city is filled and before the database is opened, so the fold tables are
        // in place when the builder gets to work. This step is the only difference between the two
        // directories.
        if (folded)
            city.main(CDirectorySchema::foldTablesSql());
        CDatabase db;
        ASSERT_TRUE(db.open(city.dbPath()));
        ASSERT_TRUE(db.attachDefaults(city.dir()).ok());
        for (const SearchStatements& c : kSearches) {
            // Many cases of the other half would fail here, since their texts name the other
            // full-text table. A new case has to be added twice, once for each value of folded, to
            // be covered in both.
            if (c.folded != folded)
                continue;
            SCOPED_TRACE(std::string(c.what) + (folded ? ", folded" : ""));
            // Keywords are split at semicolons and replaced by their ids: "банк; кафе" gives in
            // (17, 42), an unknown word gives in (), which SQLite accepts and which matches
            // nothing, and ";;" adds neither join nor condition. The folded cases expect in () for
            // банк and кафе as well. A phone number does not show in the text: "(812)3456" and
            // "3456789" give the same subselect on phone_search_sprav, so these cases cannot tell
            // one number from another.
            const CSearchQuery q = CQueryBuilder(db).build(c.criteria);
            // Having nothing filled in is not a failure: "unchecked" and "name blank" must pass
            // this line too and are told apart only by the next one.
            ASSERT_TRUE(q.m_failure.ok());
            // Here the null statement is the expectation. "unchecked" and "name blank" must report
            // nothing filled in, and the other cases must not, even "!!" and ";;", which hold
            // nothing to search for but are filled in.
            ASSERT_EQ(q.m_nothingFilled, c.statement == nullptr);
            // With nothing filled in there is no list to compare, and the empty kind {} of those
            // rows is not looked at.
            if (!c.statement)
                continue;
            // For "rubric" with sort 5 the base ends in "order by a.vip%2 desc" and the tail adds
            // " ,  a.rate desc, a.rowid;". The left side is a string object, so contents are
            // compared and not pointers; the right side cannot be null after the check above.
            EXPECT_EQ(CListSql::statement(q.m_source, SortKeys::fromInt(c.sortBits)), c.statement);
            EXPECT_EQ(q.m_source.m_kind, c.kind);
            // An empty optional means that the list is not streamed, which holds for the searches
            // with a rubric, sub-rubric or brand.
            const std::optional<QByteArray> match = CListSql::matchSet(q.m_source);
            // Both sides turn their absent form, nullopt or null, into the same marker. A match
            // set that appears or vanishes unexpectedly then fails with readable text, and a null
            // pointer is not compared.
            EXPECT_EQ(match.value_or("(none)"), c.matchSet ? c.matchSet : "(none)");
        }
    }
    // These sources are made without a directory, so one pass is enough. The keyword lists join
    // filial_name_sprav whether or not a directory has the fold tables.
    for (const OpenerStatements& c : kOpeners) {
        SCOPED_TRACE(std::string(c.what) + ", sort " + std::to_string(c.sortBits));
        EXPECT_EQ(CListSql::statement(c.source, SortKeys::fromInt(c.sortBits)), c.statement);
        EXPECT_EQ(c.source.m_kind, c.kind);
        // No opener has a match set, not even a keyword list, although a search by keywords has
        // one: the search is of kind Filials, the opened list of kind Keyword.
        EXPECT_EQ(CListSql::matchSet(c.source), std::nullopt);
    }
    for (const StreamStatements& c : kStreams)
        EXPECT_EQ(CListSql::rankedPage(c.rank, c.walk, c.forward), c.page) << c.rank;
    // True counts the whole match table; false counts the list_order rows whose filial is in it. A
    // ranked page joins both tables, so a match without a list_order row is on no page, and only
    // the second form leaves it out of the count.
    EXPECT_EQ(CListSql::matchCount(true), "select count(*) from temp.list_match;");
    EXPECT_EQ(CListSql::matchCount(false),
              "select count(*) from main.list_order k where k.filial_id in temp.list_match;");
    // The match set goes in word for word between the insert and a closing semicolon, which is why
    // the match sets above carry none. "or ignore" skips an id that breaks a unique key instead of
    // failing. A match set can hold repeats, since a filial with both keywords 17 and 42 comes out
    // of the join twice.
    EXPECT_EQ(CListSql::fillMatchTable("select b.rowid from filial_name_sprav b where house "
                                       "match '7*'"),
              "insert or ignore into temp.list_match select b.rowid from filial_name_sprav b "
              "where house match '7*';");
}

} // namespace
