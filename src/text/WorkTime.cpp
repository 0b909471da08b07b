#include "text/WorkTime.h"

#include <QStringList>
#include <limits>

namespace {
// Leading decimal digits with an optional sign, as every number in the
// directory is read from its text; 0 when there are none.
int leadingNumber(const QString& text) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        value = value * 10 + (text[i].unicode() - '0');
        if (value > std::numeric_limits<int>::max())
            value = std::numeric_limits<int>::max();
    }
    return static_cast<int>(negative ? -value : value);
}
} // namespace

void CWorkTime::parse(const QString& workTime) {
    m_cardText.clear();
    m_hoursText.clear();
    m_dayMask = 0;
    const QStringList fields = workTime.split(QLatin1Char('|'));
    if (fields.size() < 2)
        return;
    m_cardText = fields[0].trimmed();
    if (fields.size() < 3)
        return;
    m_hoursText = fields[1].trimmed();
    m_dayMask = leadingNumber(fields[2].trimmed());
}
