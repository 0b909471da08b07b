#pragma once

// Shows the wait cursor for the lifetime of the object and restores the
// previous one afterwards.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    bool m_active = false;
};
