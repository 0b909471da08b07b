// The extract reader and the city assembly on small mutated .osm files: a
// damaged or hostile extract is refused with a message or assembled into a
// directory, never a crash, a leak or a hang.
//
// Input: the .osm (XML) file.

#include "CityAssembler.h"
#include "FuzzCheck.h"
#include "OsmExtract.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.osm"));
    {
        QFile f(path);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate), path);
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    OsmExtract extract;
    QString error;
    if (!COsmExtractReader::read(path, &extract, &error)) {
        FUZZ_CHECK(!error.isEmpty(), QStringLiteral("refused without a message"));
        return 0;
    }
    CCityAssembler assembler(extract, {});
    const DirCity city = assembler.build();
    // Every filial belongs to an organisation the directory holds.
    QSet<int> orgs;
    for (const DirOrg& o : city.orgs)
        orgs.insert(o.id);
    for (const DirFilial& f : city.filials)
        FUZZ_CHECK(orgs.contains(f.orgId), QString::number(f.orgId));
    return 0;
}
