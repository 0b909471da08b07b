/*
 * Describes lists as plain data that CListSql later turns into statements; no database is touched
 * here. The SQL fragments and CListSql share their aliases: the base table is a, and the join
 * aliases must match those its predicates and order keys spell out. Each opener fills a fresh
 * source, and openAt narrows a copy.
 */
#include "listing/ListSource.h"

namespace {

CListSource rubricTable(const QByteArray& table) {
    CListSource s;
    s.m_kind = ListKind::RubricTable;
    s.m_rate = "a.rate";
    s.m_vip = "a.vip";
    s.m_baseTable = table;
    // Only the parity of vip counts: 3 gives 1 and sorts ahead of 2, which gives 0.
    s.m_leadKey = "a.vip%2 desc";
    return s;
}

// The stored favourites or history, newest first, each filial through its
// organisation's vip.
CListSource stored(const QByteArray& table) {
    CListSource s;
    s.m_kind = ListKind::OwnOrder;
    s.m_rate = "0";
    s.m_vip = "b.org_is_vip";
    s.m_baseTable = table;
    // Inner joins, so a stored filial that the directory lacks drops out of the list.
    s.m_joins = {{"filial_sprav", "f", "a.filial_id = f.filial_id"},
                 {"org_name_sprav", "b", "f.org_id = b.org_id"}};
    s.m_leadKey = "a.seq desc";
    return s;
}

} // namespace

CListSource CListSource::rubric(int rubricId) {
    return rubricTable("st.rubrika" + QByteArray::number(rubricId));
}

CListSource CListSource::subrubric(int subrubricId) {
    return rubricTable("st.podrubrika" + QByteArray::number(subrubricId));
}

CListSource CListSource::keyword(int keywordId) {
    CListSource s;
    s.m_kind = ListKind::Keyword;
    s.m_rate = "0";
    s.m_vip = "o.org_is_vip";
    s.m_baseTable = "filial_sprav";
    // KeywordIs reads b.keyword_id and the keyword order ends with c.filial_name, so b and c
    // cannot be swapped.
    s.m_joins = {{"filial_keyword_sprav", "b", "a.filial_id = b.filial_id"},
                 {"filial_name_sprav", "c", "a.filial_id = c.rowid"},
                 {"org_name_sprav", "o", "a.org_id = o.org_id"}};
    s.m_predicates = {{CListPredicate::Kind::KeywordIs, {}, keywordId, {}, {}}};
    s.m_leadKey = "o.org_is_vip%2 desc";
    return s;
}

CListSource CListSource::favourites() {
    return stored("l.mem_sprav");
}

CListSource CListSource::history() {
    return stored("l.last_sprav");
}

const CListJoin* CListSource::join(const QByteArray& alias) const {
    // The result points into m_joins and lasts only while that list is unchanged.
    for (const CListJoin& j : m_joins)
        if (j.m_alias == alias)
            return &j;
    return nullptr;
}

CListSource CListSource::openAt(int weekday, int minute, bool hoursKnown) const {
    CListSource s = *this;
    // Day and minute are packed into one number: weekday 2 at 10:30 gives 2 * 1440 + 630 = 3510,
    // which CListSql splits again by division and remainder.
    if (hoursKnown)
        s.m_predicates.append(
            {CListPredicate::Kind::OpenAt, {}, weekday * 24 * 60 + minute, {}, {}});
    else
        s.m_predicates.append({CListPredicate::Kind::Nothing, {}, 0, {}, {}});
    return s;
}
