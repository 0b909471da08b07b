/*
 * Each stop object has its own flag and the process has one more; requested() is true when either
 * is set, and clearing one leaves the other standing.
 */
#include "update/UpdateStop.h"

namespace {
// Lock-free, so a signal handler may store into it.
static_assert(std::atomic<bool>::is_always_lock_free);
std::atomic<bool> g_programEnding{false};
} // namespace

void CUpdateStop::cancel() noexcept {
    m_cancelled.store(true, std::memory_order_relaxed);
}

bool CUpdateStop::cancelled() const noexcept {
    return m_cancelled.load(std::memory_order_relaxed);
}

void CUpdateStop::clearCancel() noexcept {
    m_cancelled.store(false, std::memory_order_relaxed);
}

bool CUpdateStop::requested() const noexcept {
    return cancelled() || programEnding();
}

const CUpdateStop& CUpdateStop::programEndOnly() noexcept {
    // Const, so cancel() cannot be called through it and its own flag stays false; the one object
    // is shared by all who ask.
    static const CUpdateStop none;
    return none;
}

void CUpdateStop::requestProgramEnd() noexcept {
    g_programEnding.store(true, std::memory_order_relaxed);
}

bool CUpdateStop::programEnding() noexcept {
    return g_programEnding.load(std::memory_order_relaxed);
}

void CUpdateStop::clearProgramEnd() noexcept {
    g_programEnding.store(false, std::memory_order_relaxed);
}
