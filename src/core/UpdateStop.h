#pragma once

// The request to stop a running database update, process-wide. A signal
// handler may set it: setting and reading it are async-signal-safe. Once
// set it stays set, since the program is on its way out.
class CUpdateStop {
public:
    static void request() noexcept;
    static bool requested() noexcept;
    // For tests, which run several updates in one process.
    static void clear() noexcept;
};
