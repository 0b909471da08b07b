/*
 * Reads the city's services once and builds two renderings of them in the same loop: tab-separated
 * lines straight into the output text, and a JSON array beside it. Both number a section as the
 * list index plus one. When JSON is asked for, it replaces the collected lines at the end.
 */
#include "ServicesOutput.h"

#include "QueryOutput.h"
#include "cardmodel/CityServices.h"
#include "data/CityDialling.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace CServicesOutput {

CDbStatus print(CDatabase& db, bool json, QString& out, qsizetype& count) {
    out.clear();
    // Both results are reset before the read, so a read that fails leaves an empty text and a
    // count of 0.
    count = 0;
    QList<CCityServices::Service> services;
    if (CDbStatus read = CCityServices::read(db, services); !read.ok())
        return read;
    count = services.size();
    const CCityDialling dialling = CCityDialling::read(db);
    QJsonArray list;
    for (int k = 0; k < services.size(); ++k) {
        const CCityServices::Service& s = services[k];
        const QString section = QString::number(k + 1);
        QJsonArray phones;
        for (const QString& shown : s.phones) {
            const QString dialled = CCityServices::dialled(shown, dialling);
            phones.append(QJsonObject{{QStringLiteral("shown"), shown},
                                      {QStringLiteral("dialled"), dialled}});
            out += QStringList{section, CQueryOutput::tsvField(s.name),
                               CQueryOutput::tsvField(shown), CQueryOutput::tsvField(dialled)}
                       .join(QLatin1Char('\t')) +
                   QLatin1Char('\n');
        }
        // The loop over telephones wrote nothing for such a service; the two tabs keep its line at
        // four fields.
        if (s.phones.isEmpty())
            out += section + QLatin1Char('\t') + CQueryOutput::tsvField(s.name) +
                   QStringLiteral("\t\t\n");
        list.append(QJsonObject{{QStringLiteral("section"), k + 1},
                                {QStringLiteral("name"), s.name},
                                {QStringLiteral("telephones"), phones}});
    }
    if (json)
        out = QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Indented));
    return {};
}

} // namespace CServicesOutput
