#include "data/LocalEdits.h"

#include "data/Database.h"
#include "data/Statement.h"

void CLocalEdits::saveRatings(CDatabase& db, int filialId, const QList<Rating>& ratings,
                              const QList<int>& brandIds) {
    for (const Rating& r : ratings) {
        const int n = db.queryInt(CDatabase::format("select count(filial_id) from "
                                                    "l.rate_change_sprav where filial_id = %d and "
                                                    "rubrika_id = %d;",
                                                    filialId, r.rubricId),
                                  0);
        if (n != 0)
            db.exec(CDatabase::format("update l.rate_change_sprav set rate = %d where filial_id = "
                                      "%d and rubrika_id = %d;",
                                      r.rate, filialId, r.rubricId));
        else
            db.exec(CDatabase::format("insert into l.rate_change_sprav values (%d, %d, %d);",
                                      filialId, r.rate, r.rubricId));
        db.exec(CDatabase::format(
            "update rate_sprav set rate = %d where filial_id = %d and rubrika_id = %d;", r.rate,
            filialId, r.rubricId));
        db.exec(CDatabase::format("update rubrika%d set rate = %d where filial_id = %d;",
                                  r.rubricId, r.rate, filialId));
        for (int sub : r.subrubricIds)
            db.exec(CDatabase::format("update podrubrika%d set rate = %d where filial_id = %d;",
                                      sub, r.rate, filialId));
    }
    for (int brand : brandIds)
        db.exec(CDatabase::format(
            "update podrubrika%d set rate = (select rate from rate_sprav where filial_id = %d and "
            "rubrika_id = (select rubrika_id from podrubrika_sprav where podrubrika_id = %d limit "
            "1) limit 1) where filial_id = %d;",
            brand, filialId, brand, filialId));
}

void CLocalEdits::saveNote(CDatabase& db, int filialId, const QString& note) {
    const int n = db.queryInt(
        CDatabase::format("select count(filial_id) from l.notes_change_sprav where filial_id = %d;",
                          filialId),
        0);
    if (n != 0) {
        CStatement st(db, "update l.notes_change_sprav set notes = ?1 where filial_id = ?2;");
        st.bind(1, note).bind(2, filialId).run();
    } else {
        CStatement st(db, "insert into l.notes_change_sprav values (?1, ?2);");
        st.bind(1, filialId).bind(2, note).run();
    }
    CStatement st(db, "update filial_sprav set filial_notes = ?1 where filial_id = ?2;");
    st.bind(1, note).bind(2, filialId).run();
}

void CLocalEdits::commit(CDatabase& db) {
    db.commit();
}
