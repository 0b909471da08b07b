// The update file reader over any bytes: it ends, hands back exactly the
// non-empty lines of the file's UTF-16 text (a trailing odd byte dropped),
// and skips a line over its limit with an error instead of holding it.
//
// Input: one byte choosing the line limit (0: the reader's own), then the
// file's bytes.

#include "FuzzCheck.h"
#include "update/UpdateFile.h"
#include "update/UpdateRunner.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

QString fuzzFile() {
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("input.udb"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const int limit = in.ConsumeIntegral<std::uint8_t>();
    const std::vector<char> bytes = in.ConsumeRemainingBytes<char>();
    const QByteArray content(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const QString path = fuzzFile();
    {
        QFile f(path);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate), path);
        FUZZ_CHECK(f.write(content) == content.size(), path);
    }

    // What the file holds, read the simplest way. The limit is checked
    // block by block, so a line a block longer than it may still pass.
    const QString text(reinterpret_cast<const QChar*>(content.constData()), content.size() / 2);
    QStringList lines;
    for (const QString& l : text.split(QLatin1Char('\n')))
        if (!l.isEmpty())
            lines << l;
    const qsizetype held = limit != 0 ? limit : CUpdateFile::kMaxLineUnits;
    const auto surely = [&](const QString& l) { return l.size() <= held; };
    const auto never = [&](const QString& l) { return l.size() > held + CUpdateFile::kBlockUnits; };

    CUpdateFile file;
    FUZZ_CHECK(file.open(path), file.errorText());
    if (limit != 0)
        file.setMaxLineUnits(limit);
    QStringList got;
    int errors = 0;
    // Every call consumes at least one unit or ends the file.
    for (qsizetype calls = 0; !file.atEnd(); ++calls) {
        FUZZ_CHECK(calls <= text.size() + 1, QStringLiteral("reader does not end"));
        QString line;
        switch (file.readLine(line)) {
        case CUpdateFile::Read::Line:
            FUZZ_CHECK(!line.isEmpty() && !line.contains(QLatin1Char('\n')), line);
            got << line;
            break;
        case CUpdateFile::Read::NoLine:
            break;
        case CUpdateFile::Read::Error:
            FUZZ_CHECK(!file.errorText().isEmpty(), QStringLiteral("error without a text"));
            ++errors;
            break;
        }
    }
    QString after;
    FUZZ_CHECK(file.readLine(after) == CUpdateFile::Read::NoLine, after);
    qsizetype j = 0;
    int skipped = 0;
    int overlong = 0;
    for (const QString& l : lines) {
        const bool read = j < got.size() && got[j] == l;
        FUZZ_CHECK(read || !surely(l), QStringLiteral("line %1 lost").arg(l));
        FUZZ_CHECK(!read || !never(l), QStringLiteral("overlong line %1 read").arg(l.size()));
        j += read ? 1 : 0;
        skipped += never(l) ? 1 : 0;
        overlong += surely(l) ? 0 : 1;
    }
    FUZZ_CHECK(j == got.size(),
               QStringLiteral("%1 lines read that the file does not hold").arg(got.size() - j));
    FUZZ_CHECK(errors >= skipped && errors <= overlong,
               QStringLiteral("%1 errors for %2 overlong lines").arg(errors).arg(overlong));
    file.close();

    // Line 1 as the update reads it: its count is never negative when valid.
    CUpdateFile again;
    FUZZ_CHECK(again.open(path), again.errorText());
    const CUpdateRunner::CountLine count = CUpdateRunner::readCount(again);
    FUZZ_CHECK(!count.valid || count.count > 0, QString::number(count.count));
    (void)CUpdateFile::countFromText(text);
    return 0;
}
