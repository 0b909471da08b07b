#pragma once

#include "cityinfo/CIZapis.h"
#include "data/CityDialling.h"
#include "data/DbStatus.h"
#include "text/HyphenWrap.h"

#include <QList>
#include <QUrl>

class CDatabase;

// The city-wide services and their telephones, read from the directory in the
// table's own order (CCityServices), each name wrapped to the page's width.
namespace CCityInfoData {
// A missing table or a failing query gives no entries (or entries without
// telephones); `status`, when given, says whether the reading failed.
QList<CCIZapis> load(CDatabase& db, int wrapWidth, const CHyphenWrap::Measure& measure,
                     CDbStatus* status = nullptr);
// The address that dials a service number (CCityDialling::dialled): the
// city's own numbers behind the city's code ("(8812)" for a directory that
// does not name its city), numbers written whole and short service numbers
// (01, 112, 911) as written. Invalid (never opened) when the stored text is
// no telephone number.
QUrl dialUrl(const QString& number, const CCityDialling& dialling = {});
} // namespace CCityInfoData
