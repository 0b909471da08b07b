/*
 * Builds a sample update for a city directory: it reads the database, composes SQL statements that
 * would change it, and saves them as an update file without running them. statements() picks the
 * rubric to drop first, because the steps that add filials and change rates must keep clear of it,
 * and appends the drop itself after them. The steps share one CReads, which remembers a failed
 * read, and one list whose order is the order of the statements. Since nothing is executed, every
 * step sees the directory as it was before the update. write() refuses to save a list made after a
 * failed read.
 */
#include "SampleUpdate.h"

#include "cardmodel/OpenStatus.h"
#include "data/Database.h"
#include "data/DirectoryIds.h"
#include "data/FirstFailure.h"
#include "data/HasQuot.h"
#include "data/Vip.h"
#include "update/UpdateFile.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>

namespace CSampleUpdate {
namespace {

// The templates below put no quotes around a lit() argument; the quotes come with the literal.
QString lit(const QString& text) {
    return CDatabase::literal(text);
}

// The directory's reads. The first that fails is kept: a sample made from
// half the rows is no sample of the city.
class CReads {
public:
    // Keeps a reference, so the database must outlive this object.
    explicit CReads(CDatabase& db) : m_db(db) {}

    // After a failed read this still returns whatever was collected, so a short or empty list
    // proves nothing by itself; failure() has to be asked before the statements are used.
    QList<int> ints(const QByteArray& sql) {
        QList<int> out;
        keep(m_db.read(sql, [&](const CDbRow& row) { out << row.toInt(0); }));
        return out;
    }
    // The last row's first column; noRow when there is none.
    int number(const QByteArray& sql, int noRow = 0) {
        const CDbValue<int> value = m_db.readInt(sql);
        // The status is noted here because the plain int returned cannot tell a failed read from a
        // real 0.
        keep(value.status());
        return value.found() ? value.value() : noRow;
    }
    void rows(const QByteArray& sql, const CDatabase::RowCallback& onRow) {
        keep(m_db.read(sql, onRow));
    }
    const CDbStatus& failure() const { return m_failures.failure(); }

private:
    void keep(const CDbStatus& status) { m_failures.keep(status); }

    CDatabase& m_db;
    CDbFirstFailure m_failures;
};

// Every step-th row, so that the changes spread over the whole city.
int stepFor(int rows, int wanted) {
    // The inner max avoids a division by zero, the outer one keeps the step at 1 or more when
    // there are fewer rows than wanted. The division rounds down, so more rows can match than
    // asked for: 100 rows with 30 wanted give step 3 and 33 matches, which is why the queries also
    // carry a limit. Gaps in the ids can give fewer.
    return std::max(1, rows / std::max(1, wanted));
}

// Used in turn and repeated when there are more new filials than names. These texts and those of
// kHours go through arg() chains that continue after them, so they must not contain "%" followed
// by a digit, or a later arg() would fill it in.
const char* const kNames[] = {
    "Пекарня \"Утро\"",      "Аптека \"Здоровье рядом\"", "Книжный магазин \"Строка\"",
    "Кофейня \"Зерно\"",     "Мастерская \"Каблучок\"",   "Цветы \"Незабудка\"",
    "Копицентр \"Оттиск\"",  "Ветклиника \"Лапа\"",       "Салон оптики \"Линза\"",
    "Химчистка \"Белизна\"",
};

// The whole string, bars included, is stored as work_time and also handed to hoursRows(), so it
// must stay in a form that COpenStatus::rowsFromWorkTime() can read.
const char* const kHours[] = {
    "пн-пт 09:00-21:00, сб-вс 10:00-18:00|9-21|127",
    "пн-пт 10:00-19:00|10-19|31",
    "ежедневно 08:00-23:00|8-23|127",
    "пн-сб 09:00-20:00|9-20|63",
};

// The filial's filial_hours rows for its new work_time, where the city has
// the table (cities made before it have not).
void hoursRows(bool hasTable, int filialId, const QString& workTime, QStringList& out) {
    if (!hasTable)
        return;
    // Deleting first lets the same code serve a filial that already has hours and a new one, for
    // which it removes nothing.
    out << QStringLiteral("delete from filial_hours where filial_id = %1;").arg(filialId);
    QStringList values;
    for (const DirHours& h : COpenStatus::rowsFromWorkTime(workTime))
        values << QStringLiteral("(%1, %2, %3, %4)")
                      .arg(filialId)
                      .arg(h.weekday)
                      .arg(h.from)
                      .arg(h.to);
    // An insert without values would be invalid SQL. When the text yields no rows the delete
    // stands alone, and the filial is left without hours rather than with its old ones.
    if (!values.isEmpty())
        out << QStringLiteral("insert into filial_hours values") + values.join(QLatin1Char(',')) +
                   QLatin1Char(';');
}

bool hasHoursTable(CReads& db) {
    // Asking sqlite_master gives a plain 0 for a missing table, where a select from the table
    // itself would be kept as a failure and spoil the whole sample.
    return db.number("select count(*) from sqlite_master where type = 'table' and name = "
                     "'filial_hours';") > 0;
}

void addFilials(CReads& db, int dropped, const Options& o, QStringList& out) {
    if (o.newFilials <= 0)
        return;
    // The highest ids and sequence numbers are read once and counted on from in memory. The
    // inserts are only text at this point, so reading the maximum again for the next filial would
    // give the same number.
    const int lastFilial = db.number("select max(filial_id) from filial_sprav;");
    const int lastOrg = db.number("select max(org_id) from org_name_sprav;");
    const int lastCoord = db.number("select max(coord_id) from coord_sprav;");
    const int lastAddr = db.number("select max(addr_seq) from filial_sprav;");
    const int lastMetro = db.number("select max(metro_seq) from filial_sprav;");
    const int lastAddrMetro = db.number("select max(addr_metro_seq) from filial_sprav;");
    const QList<int> streets = db.ints("select street_id from streets_sprav where street_id > 1 "
                                       "order by street_id limit 50;");
    // The five fullest rubrics take the new filials. The dropped one is left out, since
    // dropRubric() would delete their rates and their list table again; with -1 nothing is left
    // out.
    const QList<int> rubrics = db.ints(CDatabase::format("select rubrika_id from rubrika_sprav "
                                                         "where rubrika_id <> %d order by "
                                                         "filial_count desc, rubrika_id limit 5;",
                                                         dropped));
    // This position serves a city without coordinates; otherwise the first stored point replaces
    // it.
    double x = 59.93, y = 30.33;
    db.rows(QByteArray("select coord_x, coord_y from coord_sprav order by coord_id limit 1;"),
            [&](const CDbRow& row) {
                x = row.toDouble(0);
                y = row.toDouble(1);
            });
    QList<int> added(rubrics.size(), 0);
    const bool withHours = hasHoursTable(db);
    const int nameCount = static_cast<int>(std::size(kNames));
    for (int i = 1; i <= o.newFilials; ++i) {
        const int id = lastFilial + i;
        const int org = lastOrg + i;
        const int coord = lastCoord + i;
        // A city with no street above id 1 puts its new filials on the blank street.
        const int street =
            streets.isEmpty() ? DirectoryIds::kBlankStreet : streets[i % streets.size()];
        const QString name = QString::fromUtf8(kNames[(i - 1) % nameCount]);
        // The name is numbered last so that it is filled in last, and no later arg() searches its
        // text.
        out << QStringLiteral("insert into org_name_sprav values(%1, %3, '', %2);")
                   .arg(org)
                   .arg(VipRules::number(Vip::Ordinary))
                   .arg(lit(name));
        // The offsets repeat with periods 17 and 13, which share no factor, so 221 filials pass
        // before two fall on the same point. Fixed notation with six decimals keeps exponents out
        // of the SQL.
        out << QStringLiteral("insert into coord_sprav values(%1, %2, %3);")
                   .arg(coord)
                   .arg(x + 0.001 * (i % 17), 0, 'f', 6)
                   .arg(y + 0.002 * (i % 13), 0, 'f', 6);
        // No columns are named, so the values must follow the table's column order. HasQuot::None
        // fits because the names from kNames are stored with both their quotes.
        out << QStringLiteral("insert into filial_sprav values(%1, %2, %3, NULL, %4, '190000', '', "
                              "'', '', %5, %6, %7, %8, %9);")
                   .arg(id)
                   .arg(org)
                   .arg(street)
                   .arg(coord)
                   .arg(HasQuotRules::number(HasQuot::None))
                   .arg(lit(QString::fromUtf8(kHours[i % std::size(kHours)])))
                   .arg(lastAddr + i)
                   .arg(lastMetro + i)
                   .arg(lastAddrMetro + i);
        hoursRows(withHours, id, QString::fromUtf8(kHours[i % std::size(kHours)]), out);
        // The rowid is set to the filial's id, which is what ties the name to its filial.
        out << QStringLiteral("insert into filial_name_sprav(rowid, filial_name, house, korpus, "
                              "office) values(%1, %2, '%3', '', '');")
                   .arg(id)
                   .arg(lit(name))
                   .arg(1 + i % 40);
        // The digits are stored as a decimal fraction with their count beside it, because a number
        // loses its trailing zeros. For i = 10 the digits 4001370 are stored as 0.400137, and the
        // length 7 brings the last 0 back.
        out << QStringLiteral("insert into phone_sprav values(%1, NULL, 0.%2, 7);")
                   .arg(id)
                   .arg(4000000 + 137 * i);
        if (!rubrics.isEmpty()) {
            const int r = static_cast<int>(i % rubrics.size());
            const int rubric = rubrics[r];
            ++added[r];
            out << QStringLiteral("insert into rate_sprav values(%1, %2, 0);").arg(id).arg(rubric);
            // Each rubric has a list table of its own, named by its id, which repeats the filial's
            // sequence numbers. They must equal those written to filial_sprav above.
            out << QStringLiteral("insert into rubrika%1 values(0, 0, %2, %3, %4, %5);")
                       .arg(rubric)
                       .arg(id)
                       .arg(lastAddr + i)
                       .arg(lastMetro + i)
                       .arg(lastAddrMetro + i);
        }
    }
    // filial_count is stored, not computed, so it has to grow with the inserts. Twelve filials
    // over five rubrics add 2, 3, 3, 2 and 2; a rubric that got none needs no statement.
    for (int r = 0; r < rubrics.size(); ++r)
        if (added[r])
            out << QStringLiteral("update rubrika_sprav set filial_count = filial_count + %1 where "
                                  "rubrika_id = %2;")
                       .arg(added[r])
                       .arg(rubrics[r]);
}

void changePhones(CReads& db, const Options& o, QStringList& out) {
    if (o.phoneChanges <= 0)
        return;
    const int rows = db.number("select count(*) from phone_sprav;");
    // Rows are chosen by rowid because a filial can have several telephones, and each update
    // should touch just one. The doubled percent sign comes out of format() as SQL's remainder
    // operator.
    const QList<int> rowids = db.ints(
        CDatabase::format("select rowid from phone_sprav where rowid %% %d = 0 order by rowid "
                          "limit %d;",
                          stepFor(rows, o.phoneChanges), o.phoneChanges));
    int n = 0;
    for (int rowid : rowids) {
        ++n;
        out << QStringLiteral("update phone_sprav set phone_number = 0.%1, phone_length = 7 "
                              "where rowid = %2;")
                   .arg(5000000 + 211 * n)
                   .arg(rowid);
    }
}

void changeHours(CReads& db, const Options& o, QStringList& out) {
    if (o.hourChanges <= 0)
        return;
    const int rows = db.number("select count(*) from filial_sprav;");
    // The remainder is taken of the id itself, not of the row's position. Filials added by this
    // same update are not in the database yet and cannot be chosen.
    const QList<int> filials =
        db.ints(CDatabase::format("select filial_id from filial_sprav where filial_id %% %d = 0 "
                                  "order by filial_id limit %d;",
                                  stepFor(rows, o.hourChanges), o.hourChanges));
    const bool withHours = hasHoursTable(db);
    int n = 0;
    for (int id : filials) {
        const QString text = QString::fromUtf8(kHours[n++ % std::size(kHours)]);
        out << QStringLiteral("update filial_sprav set work_time = %1 where filial_id = %2;")
                   .arg(lit(text))
                   .arg(id);
        // The hours are kept twice, as text and as rows, so both are rewritten from the same
        // string.
        hoursRows(withHours, id, text, out);
    }
}

// The smallest rubric that has filials: a loss that shows without emptying
// the demo city.
int rubricToDrop(CReads& db) {
    // Equal counts are settled by the lower id, so the same directory gives the same choice. The
    // -1 for no such rubric makes dropRubric() do nothing and excludes no row in the other
    // queries.
    return db.number("select rubrika_id from rubrika_sprav where filial_count > 0 order by "
                     "filial_count, rubrika_id limit 1;",
                     -1);
}

void dropRubric(CReads& db, int rubric, QStringList& out) {
    if (rubric < 0)
        return;
    const QList<int> subs = db.ints(
        CDatabase::format("select podrubrika_id from podrubrika_sprav where rubrika_id = %d "
                          "order by podrubrika_id;",
                          rubric));
    // Sub-rubrics go before their rubric: first the links from filials, then the list table each
    // one has. The filials themselves stay in the directory, even those that had no other rubric.
    for (int sub : subs) {
        out << QStringLiteral("delete from filial_podrubrika_sprav where podrubrika_id = %1;")
                   .arg(sub);
        out << QStringLiteral("drop table podrubrika%1;").arg(sub);
    }
    out << QStringLiteral("delete from podrubrika_sprav where rubrika_id = %1;").arg(rubric);
    out << QStringLiteral("delete from rate_sprav where rubrika_id = %1;").arg(rubric);
    out << QStringLiteral("delete from rubrika_sprav where rubrika_id = %1;").arg(rubric);
    out << QStringLiteral("drop table rubrika%1;").arg(rubric);
}

void reRate(CReads& db, int dropped, const Options& o, QStringList& out) {
    if (o.reRates <= 0)
        return;
    struct Rate {
        int filial, rubric, rate;
    };
    // A rate is stored in rate_sprav, in the rubric's list table and in the tables of its
    // sub-rubrics, and all of them must receive the same new value. The dropped rubric is skipped
    // so that no change is spent on rows that disappear.
    QList<Rate> rates;
    const int rows = db.number("select count(*) from rate_sprav;");
    db.rows(CDatabase::format("select filial_id, rubrika_id, rate from rate_sprav where rowid %% "
                              "%d = 0 and rubrika_id <> %d order by rowid limit %d;",
                              stepFor(rows, o.reRates), dropped, o.reRates),
            [&](const CDbRow& row) {
                rates.push_back({row.toInt(0), row.toInt(1), row.toInt(2)});
            });
    for (const Rate& r : rates) {
        // Stays within 0 to 10 for rates that are not negative and always differs from the old
        // value: 5 becomes 8, and 9 becomes 1.
        const int rate = (r.rate + 3) % 11;
        out << QStringLiteral("update rate_sprav set rate = %1 where filial_id = %2 and "
                              "rubrika_id = %3;")
                   .arg(rate)
                   .arg(r.filial)
                   .arg(r.rubric);
        out << QStringLiteral("update rubrika%1 set rate = %2 where filial_id = %3;")
                   .arg(r.rubric)
                   .arg(rate)
                   .arg(r.filial);
        // Limited to sub-rubrics of this rubric, as those the filial has under another rubric
        // follow that rubric's rate.
        const QList<int> subs =
            db.ints(CDatabase::format("select a.podrubrika_id from filial_podrubrika_sprav a, "
                                      "podrubrika_sprav b where a.filial_id = %d and "
                                      "b.podrubrika_id = a.podrubrika_id and b.rubrika_id = %d;",
                                      r.filial, r.rubric));
        for (int sub : subs)
            out << QStringLiteral("update podrubrika%1 set rate = %2 where filial_id = %3;")
                       .arg(sub)
                       .arg(rate)
                       .arg(r.filial);
    }
}

} // namespace

CDbValue<QStringList> statements(CDatabase& directory, const Options& options) {
    QStringList out;
    CReads db(directory);
    const int dropped = rubricToDrop(db);
    addFilials(db, dropped, options, out);
    changePhones(db, options, out);
    changeHours(db, options, out);
    reRate(db, dropped, options, out);
    dropRubric(db, dropped, out);
    // Added whatever the options are, so the list is never empty and the version rises with each
    // update.
    out << QStringLiteral("update preferences set ver = ver + 1;");
    // The list is returned even after a failed read; the status beside it tells the caller whether
    // it may be used.
    return {db.failure(), out, db.failure().ok()};
}

bool write(CDatabase& db, const QString& updateFile, QString* error, const Options& options) {
    const CDbValue<QStringList> made = statements(db, options);
    if (!made.ok()) {
        if (error)
            *error = made.status().message;
        return false;
    }
    QStringList lines = made.value();
    // The count is taken before it is put in front, so it does not include itself: three
    // statements give "3" and then three lines.
    lines.prepend(QString::number(lines.size()));
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // open or write leaves an earlier update file as it was.
    QSaveFile file(updateFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(CUpdateFile::encode(lines)) < 0 ||
        !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool writeForDirectory(const QString& directoryFile, const QString& updateFile, QString* error,
                       const Options& options) {
    CDatabase db;
    // If the directory does not open, the function returns before the update file is touched. The
    // error pointer may be null here, as in write().
    if (!db.open(directoryFile)) {
        if (error)
            *error = db.lastError();
        return false;
    }
    return write(db, updateFile, error, options);
}

} // namespace CSampleUpdate
