/*
 * Runs one search-box query and writes its rows as tab-separated lines or as a JSON array. Both
 * forms are built in a single pass, and the JSON replaces the lines at the end if it was asked
 * for. The query's result goes back to the caller, who must check its status: after a failed
 * search both texts are empty.
 */
#include "BoxOutput.h"

#include "QueryOutput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace CBoxOutput {

COneBoxResult print(CDatabase& db, const QString& text, int limit, bool json, QString& out,
                    QString& note) {
    out.clear();
    note.clear();
    COneBoxQuery query(db);
    COneBoxResult result = query.run(text, limit);
    if (!result.status.ok())
        return result;
    if (result.fallback == OneBoxFallback::Layout)
        note = QStringLiteral("searched in the other keyboard layout: ") + result.searched;
    else if (result.fallback == OneBoxFallback::Typo)
        note = QStringLiteral("searched instead: ") + result.searched;
    QJsonArray list;
    for (const COneBoxRow& row : result.rows) {
        const QString kind = QString::fromLatin1(COneBoxQuery::kindName(row.kind));
        const QString detail = row.kind == OneBoxKind::Street ? row.house : row.phone;
        out += QStringList{kind, QString::number(row.id), CQueryOutput::tsvField(row.name),
                           CQueryOutput::tsvField(row.address), CQueryOutput::tsvField(detail)}
                   .join(QLatin1Char('\t')) +
               QLatin1Char('\n');
        // The texts go in unescaped here, since the JSON writer does its own escaping and
        // tsvField() would double the backslashes.
        list.append(QJsonObject{{QStringLiteral("kind"), kind},
                                {QStringLiteral("id"), row.id},
                                {QStringLiteral("name"), row.name},
                                {QStringLiteral("address"), row.address},
                                {QStringLiteral("detail"), detail}});
    }
    if (json)
        out = QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Indented));
    return result;
}

} // namespace CBoxOutput
