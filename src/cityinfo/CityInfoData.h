#pragma once

#include "cityinfo/CIZapis.h"
#include "core/HyphenWrap.h"
#include "data/CityDialling.h"

#include <QList>
#include <QUrl>

class CDatabase;

// The city-wide services and their telephones, read from the directory in the
// table's own order, each name wrapped to the page's width.
namespace CCityInfoData {
inline constexpr const char* kNamesSql = "select a.org_id, a.org_name from cityinfo_name_sprav a";
inline constexpr const char* kPhonesSql =
    "select a.org_phone from cityinfo_phone_sprav a where a.org_id = %d;";

// A missing table or a failing query gives no entries (or entries without
// telephones); nothing is reported.
QList<CCIZapis> load(CDatabase& db, int wrapWidth, const CHyphenWrap::Measure& measure);
// The address that dials a service number; invalid (never opened) when the
// stored text is no telephone number. A number of the city is dialled with
// the city's code in front of it ("(8812)" for a directory that does not
// name its city); one written whole ("+...", or a Russian "8" and ten
// digits) is dialled as it is, and so is a short emergency number outside
// Russia, where no city code may stand before it.
QUrl dialUrl(const QString& number, const CCityDialling& dialling = {});
} // namespace CCityInfoData
