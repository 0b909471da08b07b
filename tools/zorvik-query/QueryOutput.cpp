/*
 * Turns search result rows into text, one tab-separated line per call or a whole JSON array at
 * once. Both look up the name and address by the row's filial id, and the JSON adds telephones,
 * working hours and the open state. The lookups of a row all run first and their statuses are then
 * checked together, so a failure gives back its status and no text.
 */
#include "QueryOutput.h"

#include "cardmodel/CardData.h"
#include "cardmodel/OpenStatus.h"
#include "data/FirstFailure.h"
#include "listing/RowTexts.h"
#include "text/WorkTime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace {

// A number column as a JSON number when it is one; anything else stays text.
QJsonValue number(const QString& text) {
    // Whole numbers are tried first so that large ids do not pass through a double. "12" becomes
    // 12 and "4.50" becomes 4.5, while an empty text fails both tests and stays an empty string.
    bool ok = false;
    const qlonglong whole = text.toLongLong(&ok);
    if (ok)
        return QJsonValue(whole);
    const double real = text.toDouble(&ok);
    return ok ? QJsonValue(real) : QJsonValue(text);
}

QJsonObject hours(const CWorkTime& work) {
    QJsonArray days;
    for (int day = 0; day < CWorkTime::kDays; ++day)
        days.append(work.worksOn(day));
    return {{QStringLiteral("text"), work.cardText()},
            {QStringLiteral("short"), work.hoursText()},
            {QStringLiteral("days"), days}};
}

} // namespace

namespace CQueryOutput {

QString tsvField(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        // The backslash has to be escaped as well, or a real tab and a backslash followed by the
        // letter t would look the same in the output.
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

CDbValue<QString> tsvLine(CDatabase& db, CDbZapis& row) {
    const CDbValue<QString> name = CRowTexts::name(db, row.filialId());
    const CDbValue<QString> address = CRowTexts::address(db, row);
    CDbFirstFailure failures;
    for (const CDbStatus* each : {&name.status(), &address.status()})
        failures.keep(*each);
    if (!failures.ok())
        return {failures.failure(), QString(), false};
    QStringList fields;
    for (const QString& f : {row.m_rate, row.m_vip, row.m_filialId, name.value(), address.value()})
        fields << tsvField(f);
    return {CDbStatus(), fields.join(QLatin1Char('\t')) + QLatin1Char('\n'), true};
}

CDbValue<QString> json(CDatabase& db, CDbZapisArray& rows, const QDateTime& at) {
    QJsonArray list;
    for (CDbZapis& row : rows) {
        const int id = row.filialId();
        const CDbValue<QString> name = CRowTexts::name(db, id);
        const CDbValue<QString> address = CRowTexts::address(db, row);
        const auto phones = CCardData::phones(db, id, row.vip());
        const CDbValue<CWorkTime> workTime = CRowTexts::workTime(db, id);
        const CDbValue<COpenStatus::Week> week = COpenStatus::read(db, id);
        // Collected afresh for each row. One failed read gives up the whole array, including the
        // rows already added, so a caller never gets a shortened list that looks complete.
        CDbFirstFailure failures;
        for (const CDbStatus* each : {&name.status(), &address.status(), &phones.status(),
                                      &workTime.status(), &week.status()})
            failures.keep(*each);
        if (!failures.ok())
            return {failures.failure(), QString(), false};
        // QJsonObject keeps its keys sorted, so the output starts with address whatever the order
        // here. The open flag and the status text use the same moment for every row, so they
        // cannot disagree because time passed during the run.
        list.append(QJsonObject{
            {QStringLiteral("rate"), number(row.m_rate)},
            {QStringLiteral("vip"), number(row.m_vip)},
            {QStringLiteral("filial_id"), number(row.m_filialId)},
            {QStringLiteral("name"), name.value()},
            {QStringLiteral("address"), address.value()},
            {QStringLiteral("telephones"), QJsonArray::fromStringList(phones.value())},
            {QStringLiteral("hours"), hours(workTime.value())},
            {QStringLiteral("open"), week.found()
                                         ? QJsonValue(COpenStatus::isOpen(week.value(), at))
                                         : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("status"),
             week.found() ? COpenStatus::statusText(week.value(), at) : QString()},
        });
    }
    // With no rows this is still a valid, empty array.
    return {CDbStatus(), QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Indented)),
            true};
}

} // namespace CQueryOutput
