#pragma once

#include <QString>

// The working hours of a filial as work_time stores them: three fields
// separated by "|" - the full text for the card, the short hours text for the
// list, and the working days as seven bits (1 Monday ... 64 Sunday). Blanks
// around each field do not count. A text with fewer than two "|" keeps what
// it can: no "|" gives nothing, one "|" keeps only the card text.
class CWorkTime {
public:
    static constexpr int kDays = 7;

    CWorkTime() = default;
    explicit CWorkTime(const QString& workTime) { parse(workTime); }

    void parse(const QString& workTime);

    const QString& cardText() const { return m_cardText; }
    const QString& hoursText() const { return m_hoursText; }
    int dayMask() const { return m_dayMask; }
    // Day 0 is the first mark from the top (bit 1).
    bool worksOn(int day) const { return day >= 0 && day < kDays && (m_dayMask >> day) & 1; }

private:
    QString m_cardText;
    QString m_hoursText;
    int m_dayMask = 0;
};
