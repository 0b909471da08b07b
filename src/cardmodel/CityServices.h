#pragma once

#include "data/CityDialling.h"
#include "data/DbStatus.h"

#include <QList>
#include <QString>
#include <QStringList>

class CDatabase;

// The city-wide services of the directory with their telephones, in the
// table's own order: what the city information page lists and
// zorvik-query --services prints, read by the same statements.
namespace CCityServices {
inline constexpr const char* kNamesSql = "select a.org_id, a.org_name from cityinfo_name_sprav a";
inline constexpr const char* kPhonesSql =
    "select a.org_phone from cityinfo_phone_sprav a where a.org_id = %d;";

struct Service {
    int orgId = 0;
    QString name;
    QStringList phones; // the number texts exactly as stored
};

// The services into `out`; the first statement that fails ends the reading
// and is returned, with what was read before it left in `out`.
CDbStatus read(CDatabase& db, QList<Service>& out);

// What the page dials for a stored number (CCityDialling::dialled); empty
// when the text is no telephone number, which is never dialled.
QString dialled(const QString& number, const CCityDialling& dialling);

// What the page shows in place of its sheet: when the directory lists no
// service, and when the list could not be read.
QString nothingToShow();
QString notRead(const CDbStatus& status);
} // namespace CCityServices
