#pragma once

#include <QUrl>

// The addresses the card hands to the desktop's dialler, mailer and browser,
// built from the directory's texts. A text that makes no address of an
// allowed kind gives an invalid QUrl, which is never opened.
namespace CCardUrls {
// "(8812)1234500" dials as tel:(8812)1234500; anything but digits, brackets,
// "+" and "-" is refused.
QUrl telephone(const QString& formatted);
QUrl mail(const QString& address);
// A site without a scheme is a web address ("http://" is put before it);
// any scheme but http and https is refused.
QUrl site(const QString& address);
} // namespace CCardUrls
