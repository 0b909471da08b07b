/*
 * Turns the service rows that CCityServices reads into page entries with wrapped names, and turns
 * a stored number into the address that dials it.
 */
#include "cityinfo/CityInfoData.h"

#include "cardmodel/CityServices.h"
#include "text/CardUrls.h"

namespace CCityInfoData {

QList<CCIZapis> load(CDatabase& db, int wrapWidth, const CHyphenWrap::Measure& measure,
                     CDbStatus* status) {
    QList<CCityServices::Service> services;
    const CDbStatus read = CCityServices::read(db, services);
    // Reported before any entry is built; whatever services came back are still returned.
    if (status)
        *status = read;
    QList<CCIZapis> entries;
    for (const CCityServices::Service& s : services) {
        CCIZapis z;
        z.orgId = s.orgId;
        z.name = s.name;
        z.lines = CHyphenWrap::wrap(z.name, wrapWidth, measure);
        for (const QString& phone : s.phones)
            z.phones.append({phone});
        entries.append(z);
    }
    return entries;
}

QUrl dialUrl(const QString& number, const CCityDialling& dialling) {
    const QString text = CCityServices::dialled(number, dialling);
    // Empty text from dialled() becomes a default QUrl, which is invalid.
    return text.isEmpty() ? QUrl() : CCardUrls::telephone(text);
}

} // namespace CCityInfoData
