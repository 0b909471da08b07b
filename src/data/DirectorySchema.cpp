/*
 * Builds the SQL text that creates the tables and indexes of a directory's databases; nothing is
 * opened or run here, the caller executes what it gets. A caller makes tables first, puts the rows
 * in, and asks for the indexes afterwards, which is why the two come from separate functions.
 * Column order is part of the contract, because CDirectoryWriter fills most tables by position
 * with "values(?, ...)". The functions that take a prefix or a family build names from their
 * arguments, the others return fixed text.
 */
#include "data/DirectorySchema.h"

namespace CDirectorySchema {

// Plain "create table" fails where a table exists already, so this text is meant for a new file. A
// column added here needs a matching question mark and bind in the writer: filial_sprav has 14
// columns and its insert 14 parameters.
QString mainTablesSql() {
    // phone_number holds the digits as a fraction, and phone_length says how many there were,
    // since a fraction drops trailing zeros: "1230" is kept as 0.123 with length 4.
    return QStringLiteral(
        "create table filial_sprav(filial_id integer primary key, org_id integer, "
        "street_id integer, metro_id integer, coord_id integer, filial_index text, "
        "site_addr text, mail_addr text, filial_notes text, has_quot integer, work_time text, "
        "addr_seq integer, metro_seq integer, addr_metro_seq integer);\n"
        "create virtual table filial_name_sprav using fts3(filial_name, house, korpus, office);\n"
        "create table org_name_sprav(org_id integer primary key, org_name text, org_notes text, "
        "org_is_vip integer);\n"
        "create table streets_sprav(street_id integer primary key, street_name text, "
        "street_prefix integer);\n"
        "create table street_prefix_sprav(street_prefix_id integer primary key, "
        "street_prefix_name text);\n"
        "create table metro_sprav(metro_id integer primary key, metro_name text);\n"
        "create table phone_sprav(filial_id integer, phone_code integer, phone_number real, "
        "phone_length integer);\n"
        "create table coord_sprav(coord_id integer primary key, coord_x real, coord_y real);\n"
        "create table rubrika_sprav(rubrika_id integer primary key, rubrika_name text, "
        "filial_count integer, rubrika_name_index text);\n"
        "create table podrubrika_sprav(podrubrika_id integer primary key, rubrika_id integer, "
        "podrubrika_name text, filial_count integer, pdrubrika_is_brand integer);\n"
        "create table filial_podrubrika_sprav(filial_id integer, podrubrika_id integer);\n"
        "create table rate_sprav(filial_id integer, rubrika_id integer, rate integer);\n"
        "create virtual table keyword_sprav using fts3(keyword_name);\n"
        "create table filial_keyword_sprav(filial_id integer, keyword_id integer);\n"
        "create table cityinfo_name_sprav(org_id integer primary key, org_name text);\n"
        "create table cityinfo_phone_sprav(org_id integer, org_phone text);\n"
        "create table preferences(ver integer);\n");
}

// The columns repeat those of filial_name_sprav and keyword_sprav, so the two sets have to change
// together.
QString foldTablesSql() {
    return QStringLiteral(
        "create virtual table filial_fold_sprav using fts3(filial_name, house, korpus, office);\n"
        "create virtual table keyword_fold_sprav using fts3(keyword_name);\n");
}

// Run after the rows are in, so that loading does not update twelve indexes with each insert.
// idx_rate_filial starts with filial_id, so it serves both a filial's ratings as a whole and its
// rating in one rubric.
QString mainIndexesSql() {
    return QStringLiteral(
        "create index idx_filial_org on filial_sprav(org_id);\n"
        "create index idx_filial_street on filial_sprav(street_id);\n"
        "create index idx_filial_metro on filial_sprav(metro_id);\n"
        "create index idx_phone_number on phone_sprav(phone_number);\n"
        "create index idx_phone_filial on phone_sprav(filial_id);\n"
        "create index idx_podrubrika_rubrika on podrubrika_sprav(rubrika_id);\n"
        "create index idx_fps_filial on filial_podrubrika_sprav(filial_id);\n"
        "create index idx_fps_podrubrika on filial_podrubrika_sprav(podrubrika_id);\n"
        "create index idx_rate_filial on rate_sprav(filial_id, rubrika_id);\n"
        "create index idx_fks_filial on filial_keyword_sprav(filial_id);\n"
        "create index idx_fks_keyword on filial_keyword_sprav(keyword_id);\n"
        "create index idx_cityinfo_phone on cityinfo_phone_sprav(org_id);\n");
}

// "if not exists" lets this run again over a file in use without touching its rows. One arg() call
// replaces every %1, so "l." gives l.mem_sprav, l.last_sprav and so on. The prefix becomes SQL as
// it stands and must be a schema name, not typed text.
QString localTablesSql(const QString& prefix) {
    return QStringLiteral(
               "create table if not exists %1mem_sprav(filial_id integer, seq integer, vip "
               "integer);\n"
               "create table if not exists %1last_sprav(filial_id integer, vip integer, seq "
               "integer);\n"
               "create table if not exists %1notes_change_sprav(filial_id integer, notes text);\n"
               "create table if not exists %1rate_change_sprav(filial_id integer, rate integer, "
               "rubrika_id integer);\n"
               "create table if not exists %1onebox_recent(typed text primary key, seq "
               "integer);\n")
        .arg(prefix);
}

QString sourceTableSql() {
    return QStringLiteral(
        "create table filial_source(filial_id integer primary key, source text);\n");
}

QString aboutTableSql() {
    return QStringLiteral("create table directory_about(city text, data_date text);\n");
}

QString localeTableSql() {
    return QStringLiteral("create table directory_locale(language text, country text, region "
                          "text);\n");
}

// There is no primary key because filial_id repeats: the writer adds a row for each DirHours of a
// filial.
QString hoursTableSql() {
    return QStringLiteral("create table filial_hours(filial_id integer, weekday integer, "
                          "from_minute integer, to_minute integer);\n");
}

QString hoursIndexSql() {
    return QStringLiteral("create index idx_hours_filial on filial_hours(filial_id);\n");
}

// The first arg() fills %1 and %2, the second the remaining %3: "st.", "rubrika" and 12 give
// st.rubrika12. The three rank columns repeat those of filial_sprav, so a list can be sorted
// without a join.
QString staticTableSql(const QString& prefix, const QString& family, int id) {
    return QStringLiteral("create table %1%2%3(rate integer, vip integer, filial_id integer, "
                          "addr_seq integer, metro_seq integer, addr_metro_seq integer);\n")
        .arg(prefix, family)
        .arg(id);
}

// SQLite takes the schema name on the index, not on the table after "on", and looks for the table
// in that same schema. So "st.", "podrubrika" and 7 give "create index st.idx_podrubrika7_filial
// on podrubrika7(filial_id);".
QString staticIndexSql(const QString& prefix, const QString& family, int id) {
    return QStringLiteral("create index %1idx_%2%3_filial on %2%3(filial_id);\n")
        .arg(prefix, family)
        .arg(id);
}

} // namespace CDirectorySchema
