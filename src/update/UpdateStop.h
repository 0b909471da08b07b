#pragma once

#include <atomic>

// The request to stop one database update: an object the caller makes, hands
// to the update it runs and may set from another thread (the dialog's stop).
// It stops the update but leaves the program running.
//
// Beside it stands the one process-wide request, the program's end: a signal
// handler sets it (setting and reading it are async-signal-safe), every
// update stops at it, and once set it stays set, since the program is on its
// way out.
class CUpdateStop {
public:
    CUpdateStop() = default;
    CUpdateStop(const CUpdateStop&) = delete;
    CUpdateStop& operator=(const CUpdateStop&) = delete;

    // The user's stop of this update.
    void cancel() noexcept;
    bool cancelled() const noexcept;
    // Before the next update starts.
    void clearCancel() noexcept;
    // Either request: the running update must stop.
    bool requested() const noexcept;

    // A stop nobody cancels: only the program's end stops what runs under it.
    static const CUpdateStop& programEndOnly() noexcept;

    static void requestProgramEnd() noexcept;
    static bool programEnding() noexcept;
    // For tests, which run several updates in one process.
    static void clearProgramEnd() noexcept;

private:
    // Lock-free, so another thread may set it while the update reads it.
    std::atomic<bool> m_cancelled{false};
};
