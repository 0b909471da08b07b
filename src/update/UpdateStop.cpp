#include "update/UpdateStop.h"

#include <atomic>

namespace {
// Lock-free, so a signal handler may store into it.
static_assert(std::atomic<bool>::is_always_lock_free);
std::atomic<bool> g_stopRequested{false};
std::atomic<bool> g_cancelled{false};
} // namespace

void CUpdateStop::request() noexcept {
    g_stopRequested.store(true, std::memory_order_relaxed);
}

bool CUpdateStop::requested() noexcept {
    return g_stopRequested.load(std::memory_order_relaxed) ||
           g_cancelled.load(std::memory_order_relaxed);
}

bool CUpdateStop::programEnding() noexcept {
    return g_stopRequested.load(std::memory_order_relaxed);
}

void CUpdateStop::cancel() noexcept {
    g_cancelled.store(true, std::memory_order_relaxed);
}

bool CUpdateStop::cancelled() noexcept {
    return g_cancelled.load(std::memory_order_relaxed);
}

void CUpdateStop::clearCancel() noexcept {
    g_cancelled.store(false, std::memory_order_relaxed);
}

void CUpdateStop::clear() noexcept {
    g_stopRequested.store(false, std::memory_order_relaxed);
    g_cancelled.store(false, std::memory_order_relaxed);
}
