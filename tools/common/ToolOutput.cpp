/*
 * Encodes text as UTF-8 and writes it by byte count, so an embedded NUL does not end it; usage
 * errors take the same path.
 */
#include "ToolOutput.h"

#include <QByteArray>

namespace CToolOutput {

void write(FILE* to, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), to);
    std::fflush(to);
}

int usageError(const char* tool, const QString& why, const QString& usage, int code) {
    write(stderr, QStringLiteral("%1: %2\n\n").arg(QLatin1String(tool), why));
    write(stderr, usage);
    return code;
}

} // namespace CToolOutput
