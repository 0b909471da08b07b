#pragma once

#include "data/Database.h"
#include "text/CityForms.h"
#include "text/WorkTime.h"

#include <QString>

struct CDbZapis;

// The texts a list row shows, read from the database each time they are
// asked for: only rows on the screen cost queries, and an edited filial is
// shown as it is now. Nothing is kept between requests. A read that fails
// says so: its text is never shown as an empty one.
class CRowTexts {
public:
    // The display name: the leading quote that has_quot stands for, and every
    // "^" shown as the apostrophe it stores.
    [[nodiscard]] static CDbValue<QString> name(CDatabase& db, int filialId);
    static QString displayName(const QString& stored, int hasQuot);
    // "ст. м. " station, then street and street kind, then the house when its
    // numeric value is above 0, with its building (", корп."). hasMetro
    // tells whether the filial has a station at all.
    [[nodiscard]] static CDbValue<QString> address(CDatabase& db, int filialId,
                                                   bool* hasMetro = nullptr);
    // The same, setting the row's has-metro flag as the grid needs it.
    [[nodiscard]] static CDbValue<QString> address(CDatabase& db, CDbZapis& row);
    [[nodiscard]] static CDbValue<CWorkTime> workTime(CDatabase& db, int filialId);
    // The address from what its statements return: the station text, the
    // street text for a street alone and for one after a station, and the
    // house when its numeric value is above 0 with its building.
    static QString composeAddress(int streetId, bool hasMetro, const QString& metroText,
                                  const QString& streetAlone, const QString& streetAfterStation,
                                  const QString& house, const QString& korpus);
    // The same in the country's form of the directory (CCityLocale): the
    // Russian one above, or the station, then the house and street in the
    // country's order ("1612 7th Street").
    static QString composeAddress(const CCityLocale& locale, int streetId, bool hasMetro,
                                  const QString& metroText, const QString& streetAlone,
                                  const QString& streetAfterStation, const QString& house,
                                  const QString& korpus);
};
