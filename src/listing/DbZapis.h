#pragma once

#include "data/Vip.h"

#include <QList>
#include <QString>

// One row of a list: the three texts rate, vip and filial id, as the list
// query delivered them, and the has-metro flag the grid sets when it draws.
struct CDbZapis {
    QString m_rate;
    QString m_vip;
    QString m_filialId;
    bool m_hasMetro = false;

    Vip vip() const { return VipRules::fromNumber(m_vip.toInt()); }
    int filialId() const { return m_filialId.toInt(); }
};

// The rows of a list as its full statement delivered them.
class CDbZapisArray : public QList<CDbZapis> {};
