#pragma once

#include "data/DbStatus.h"

// The first of several reads or writes that failed, for a caller that runs
// them all and then tells one cause: the later failures follow from it.
class CDbFirstFailure {
public:
    void keep(const CDbStatus& status) {
        if (m_failure.ok())
            m_failure = status;
    }
    bool ok() const { return m_failure.ok(); }
    const CDbStatus& failure() const { return m_failure; }

private:
    CDbStatus m_failure;
};
