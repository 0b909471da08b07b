#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>

namespace FuzzText {
// The text of a message, with control characters and surrogates written as
// \uXXXX so that a NUL does not cut it short.
inline QByteArray printable(const QString& text) {
    QString out;
    for (const QChar c : text)
        out += c.unicode() < 0x20 || c.isSurrogate()
                   ? QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'))
                   : QString(c);
    return out.toUtf8();
}
} // namespace FuzzText

// A broken promise of the code under test is a finding like a crash: the
// message goes to stderr and abort() makes libFuzzer keep the input.
#define FUZZ_CHECK(cond, what)                                                                     \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "FUZZ_CHECK failed: %s\n  %s\n", #cond,                           \
                         FuzzText::printable(what).constData());                                   \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)
