/*
 * Puts one filial's ratings and note into the journal tables under the l. prefix and into the
 * directory tables, sending all statements through the shared m_write. The save methods return
 * nothing, so a caller learns of a failure from commit(), which must come last. For the journal, a
 * row count first decides between update and insert. The CLocalHistory functions work apart from
 * that save: one looks for l.last_time, the other creates it through a CDbWrite of its own.
 */
#include "data/LocalEdits.h"

#include "data/Database.h"
#include "data/Statement.h"

CLocalEdits::CLocalEdits(CDatabase& db) : m_db(db), m_write(db) {}

QString CLocalEdits::cutNote(const QString& text) {
    if (text.size() <= kNoteMaxLength)
        return text;
    // The character at index 254 is the last one that would be kept. If it is the first half of a
    // surrogate pair, its partner at 255 would be lost, so 254 characters are kept instead of 255.
    const bool splitsPair = text.at(kNoteMaxLength - 1).isHighSurrogate();
    return text.left(splitsPair ? kNoteMaxLength - 1 : kNoteMaxLength);
}

void CLocalEdits::saveRatings(int filialId, const QList<Rating>& ratings,
                              const QList<int>& brandIds) {
    for (const Rating& r : ratings) {
        int n = 0;
        if (!m_write.readInt(CDatabase::format("select count(filial_id) from "
                                               "l.rate_change_sprav where filial_id = %d "
                                               "and rubrika_id = %d;",
                                               filialId, r.rubricId),
                             n))
            return;
        // The choice rests on this count and not on a unique key in the journal. Without it a
        // second save of the same rubric would add a second row.
        if (n != 0)
            m_write.exec(CDatabase::format("update l.rate_change_sprav set rate = %d where "
                                           "filial_id = %d and rubrika_id = %d;",
                                           r.rate, filialId, r.rubricId));
        else
            m_write.exec(CDatabase::format("insert into l.rate_change_sprav values (%d, %d, %d);",
                                           filialId, r.rate, r.rubricId));
        m_write.exec(CDatabase::format(
            "update rate_sprav set rate = %d where filial_id = %d and rubrika_id = %d;", r.rate,
            filialId, r.rubricId));
        // The list tables are copies for fast listing; a rubric may have none.
        m_write.execIfTable(CDatabase::format(
            "update rubrika%d set rate = %d where filial_id = %d;", r.rubricId, r.rate, filialId));
        for (int sub : r.subrubricIds)
            m_write.execIfTable(CDatabase::format(
                "update podrubrika%d set rate = %d where filial_id = %d;", sub, r.rate, filialId));
    }
    // This has to follow the loop above: the subquery reads rate_sprav, which must already hold
    // the new ratings.
    for (int brand : brandIds)
        m_write.execIfTable(CDatabase::format(
            "update podrubrika%d set rate = (select rate from rate_sprav where filial_id = %d and "
            "rubrika_id = (select rubrika_id from podrubrika_sprav where podrubrika_id = %d limit "
            "1) limit 1) where filial_id = %d;",
            brand, filialId, brand, filialId));
}

void CLocalEdits::saveNote(int filialId, const QString& note) {
    int n = 0;
    if (!m_write.readInt(
            CDatabase::format(
                "select count(filial_id) from l.notes_change_sprav where filial_id = %d;",
                filialId),
            n))
        return;
    if (n != 0) {
        CStatement st(m_db, "update l.notes_change_sprav set notes = ?1 where filial_id = ?2;");
        m_write.run(st.bind(1, note).bind(2, filialId));
    } else {
        // The values go in by column position, filial first, so the bind order is the reverse of
        // the update's.
        CStatement st(m_db, "insert into l.notes_change_sprav values (?1, ?2);");
        m_write.run(st.bind(1, filialId).bind(2, note));
    }
    CStatement st(m_db, "update filial_sprav set filial_notes = ?1 where filial_id = ?2;");
    m_write.run(st.bind(1, note).bind(2, filialId));
}

CDbStatus CLocalEdits::commit() {
    return m_write.finish();
}

namespace CLocalHistory {

CDbValue<bool> keepsViewedTime(CDatabase& db) {
    const CDbValue<int> count = db.readInt(QByteArray(
        "select count(*) from l.sqlite_master where type = 'table' and name = 'last_time';"));
    return {count.status(), count.value() > 0, count.found()};
}

CDbStatus addTimeTable(CDatabase& db) {
    const CDbValue<bool> kept = keepsViewedTime(db);
    // One return serves two cases: a failed lookup passes its error on, and a table already
    // present gives ok without a write.
    if (!kept.ok() || kept.value())
        return kept.status();
    CDbWrite w(db);
    w.exec(QByteArray("create table l.last_time(filial_id integer primary key, viewed integer);"));
    return w.finish();
}

} // namespace CLocalHistory
