#include "text/CardUrls.h"

#include <QRegularExpression>

namespace CCardUrls {

QUrl telephone(const QString& formatted) {
    // The number as the card shows it: digits with the code in brackets,
    // perhaps grouped by blanks ("(510) 625-0149"), which a tel: link
    // leaves out.
    static const QRegularExpression number(QStringLiteral("^[0-9()+ -]*[0-9][0-9()+ -]*$"));
    if (!number.match(formatted).hasMatch())
        return {};
    return QUrl(QStringLiteral("tel:") + QString(formatted).remove(QLatin1Char(' ')));
}

QUrl mail(const QString& address) {
    const QString a = address.trimmed();
    // One address: a local part and a domain, nothing that would add headers
    // or further recipients.
    static const QRegularExpression plain(
        QStringLiteral(R"(^[^\s@?&,;:<>"'/\\]+@[^\s@?&,;:<>"'/\\]+$)"));
    if (!plain.match(a).hasMatch())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(a);
    return url.isValid() ? url : QUrl();
}

QUrl site(const QString& address) {
    QString a = address.trimmed();
    if (a.isEmpty() || a.contains(QRegularExpression(QStringLiteral("\\s"))))
        return {};
    // "www.example.ru" and "example.ru:8080/x" carry no scheme of their own.
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(.*)$"));
    const QRegularExpressionMatch m = scheme.match(a);
    bool hasScheme = m.hasMatch() && !m.captured(2).isEmpty() && !m.captured(2).at(0).isDigit() &&
                     !m.captured(1).contains(QLatin1Char('.'));
    if (m.hasMatch() && m.captured(2).startsWith(QStringLiteral("//")))
        hasScheme = true;
    if (!hasScheme)
        a.prepend(QStringLiteral("http://"));
    QUrl url(a, QUrl::StrictMode);
    const QString s = url.scheme().toLower();
    if (!url.isValid() || (s != QLatin1String("http") && s != QLatin1String("https")) ||
        url.host().isEmpty())
        return {};
    return url;
}

} // namespace CCardUrls
