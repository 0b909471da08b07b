#pragma once

// One criterion's check in the search page's check array, as the input tied
// to it sees it: the input checks it when it gains the focus and colours its
// text by it. A flag tied to no criterion is never checked.
class CCheckFlag {
public:
    CCheckFlag() = default;
    explicit CCheckFlag(int& flag) : m_flag(&flag) {}

    bool isTied() const { return m_flag != nullptr; }
    bool isChecked() const { return m_flag && *m_flag != 0; }
    // The stored value: 1 checked, 0 not (the search form keeps it so).
    int value() const { return m_flag ? *m_flag : 0; }
    void check() {
        if (m_flag)
            *m_flag = 1;
    }

private:
    int* m_flag = nullptr;
};
