#include "cardmodel/CityServices.h"

#include "data/Database.h"
#include "text/CardUrls.h"
#include "text/DbTexts.h"

#include <algorithm>

namespace CCityServices {

CDbStatus read(CDatabase& db, QList<Service>& out) {
    out.clear();
    CDbStatus names = db.read(QByteArray(kNamesSql), [&out](const CDbRow& row) {
        out.append({row.toInt(0), row.text(1), {}});
    });
    if (!names.ok())
        return names;
    // The telephones are read once the names are in, so no statement runs
    // inside another one's row callback.
    for (Service& s : out) {
        CDbStatus phones = db.read(CDatabase::format(kPhonesSql, s.orgId),
                                   [&s](const CDbRow& row) { s.phones << row.text(0); });
        if (!phones.ok())
            return phones;
    }
    return {};
}

QString dialled(const QString& number, const CCityDialling& dialling) {
    // The code alone is no number to call.
    if (!std::any_of(number.begin(), number.end(), [](QChar c) { return c.isDigit(); }))
        return {};
    const QString text = dialling.dialled(number);
    return CCardUrls::telephone(text).isValid() ? text : QString();
}

QString nothingToShow() {
    return QStringLiteral("Нет сведений о городских службах");
}

QString notRead(const CDbStatus& status) {
    return QStringLiteral("Сведения о городских службах не прочитаны: %1.")
        .arg(CReadTexts::cause(status));
}

} // namespace CCityServices
