#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>

// A broken promise of the code under test is a finding like a crash: the
// message goes to stderr and abort() makes libFuzzer keep the input.
#define FUZZ_CHECK(cond, what)                                                                     \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "FUZZ_CHECK failed: %s\n  %s\n", #cond,                           \
                         QString(what).toLocal8Bit().constData());                                 \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

namespace FuzzText {
// Input bytes as text the way outside text reaches the program: UTF-8 that
// may be invalid (a stored name, a typed text pasted from anywhere).
inline QString utf8(const char* data, qsizetype size) {
    return QString::fromUtf8(data, size);
}
} // namespace FuzzText
