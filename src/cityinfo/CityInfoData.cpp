#include "cityinfo/CityInfoData.h"

#include "core/CardUrls.h"
#include "data/Database.h"

#include <QRegularExpression>

namespace CCityInfoData {

QList<CCIZapis> load(CDatabase& db, int wrapWidth, const CHyphenWrap::Measure& measure) {
    QList<CCIZapis> entries;
    db.exec(QByteArray(kNamesSql), [&entries](const CDbRow& row) {
        CCIZapis z;
        z.orgId = row.toInt(0);
        z.name = row.text(1);
        entries.append(z);
    });
    // The telephones are read once the names are in, so no statement runs
    // inside another one's row callback.
    for (CCIZapis& z : entries) {
        z.lines = CHyphenWrap::wrap(z.name, wrapWidth, measure);
        db.exec(CDatabase::format(kPhonesSql, z.orgId),
                [&z](const CDbRow& row) { z.phones.append({row.text(0)}); });
    }
    return entries;
}

QUrl dialUrl(const QString& number, const CCityDialling& dialling) {
    // The code alone is no number to call.
    if (!number.contains(QRegularExpression(QStringLiteral("[0-9]"))))
        return {};
    static const QRegularExpression kWhole(QStringLiteral("^(\\+|8[0-9]{10}$)"));
    if (kWhole.match(number).hasMatch() || (!dialling.russian() && number.size() <= 3))
        return CCardUrls::telephone(number);
    return CCardUrls::telephone(dialling.ownPrefix() + number);
}

} // namespace CCityInfoData
