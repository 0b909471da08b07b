#pragma once

// The request to stop a running database update, process-wide. A signal
// handler may set it: setting and reading it are async-signal-safe. Once
// set it stays set, since the program is on its way out.
//
// The user may also stop the one update that runs (the dialog's stop): that
// request stops the update the same way but leaves the program running, and
// is cleared before the next update starts.
class CUpdateStop {
public:
    static void request() noexcept;
    // Either request: the running update must stop.
    static bool requested() noexcept;
    // Only the program's end.
    static bool programEnding() noexcept;

    static void cancel() noexcept;
    static bool cancelled() noexcept;
    static void clearCancel() noexcept;

    // For tests, which run several updates in one process.
    static void clear() noexcept;
};
