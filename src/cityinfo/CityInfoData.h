#pragma once

#include "cityinfo/CIZapis.h"
#include "core/HyphenWrap.h"

#include <QList>
#include <QUrl>

class CDatabase;

// The city-wide services and their telephones, read from the directory in the
// table's own order, each name wrapped to the page's width.
namespace CCityInfoData {
inline constexpr const char* kNamesSql = "select a.org_id, a.org_name from cityinfo_name_sprav a";
inline constexpr const char* kPhonesSql =
    "select a.org_phone from cityinfo_phone_sprav a where a.org_id = %d;";
// Every service number is dialled with the city's code in front of it.
inline constexpr const char* kCityCode = "(8812)";

// A missing table or a failing query gives no entries (or entries without
// telephones); nothing is reported.
QList<CCIZapis> load(CDatabase& db, int wrapWidth, const CHyphenWrap::Measure& measure);
// The address that dials a service number; invalid (never opened) when the
// stored text is no telephone number.
QUrl dialUrl(const QString& number);
} // namespace CCityInfoData
