#pragma once

#include <QString>
#include <cstdio>

// What every command-line tool prints: UTF-8 text, flushed at once so that
// progress lines and errors keep their order in a script's log.
namespace CToolOutput {
void write(FILE* to, const QString& text);
// "<tool>: <why>", a blank line and the usage text on stderr; returns code.
int usageError(const char* tool, const QString& why, const QString& usage, int code);
} // namespace CToolOutput
