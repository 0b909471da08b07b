/*
 * Pins which directory texts become links: the tests pass stored text to CCardUrls and look at the
 * QUrl, where an empty one means the text was refused.
 */
#include "text/CardUrls.h"

#include <gtest/gtest.h>

namespace {

TEST(CardUrls, Telephone) {
    EXPECT_EQ(CCardUrls::telephone(QStringLiteral("(8812)1234500")),
              QUrl(QStringLiteral("tel:(8812)1234500")));
    // A code without a number still makes a link, but brackets alone hold no digit and are
    // refused.
    EXPECT_FALSE(CCardUrls::telephone(QStringLiteral("(8812)")).isEmpty());
    EXPECT_TRUE(CCardUrls::telephone(QStringLiteral("()")).isEmpty());
    EXPECT_TRUE(CCardUrls::telephone(QStringLiteral("123;rm")).isEmpty());
}

TEST(CardUrls, Mail) {
    EXPECT_EQ(CCardUrls::mail(QStringLiteral("info@a.ru")),
              QUrl(QStringLiteral("mailto:info@a.ru")));
    // A query or a comma could bring in further recipients, so such texts are refused whole rather
    // than trimmed.
    const char* refused[] = {"",         "info",          "a@b.ru?cc=x@y.ru", "a@b.ru,c@d.ru",
                             "a b@c.ru", "javascript:x@y"};
    for (const char* a : refused)
        EXPECT_TRUE(CCardUrls::mail(QString::fromUtf8(a)).isEmpty()) << a;
}

TEST(CardUrls, Site) {
    const struct {
        const char* stored;
        const char* opened; // empty: refused
    } cases[] = {
        {"www.a.ru", "http://www.a.ru"},
        {"a.ru/price.html", "http://a.ru/price.html"},
        {"a.ru:8080/x", "http://a.ru:8080/x"},
        {"http://a.ru", "http://a.ru"},
        {"HTTPS://a.ru/", "https://a.ru/"},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"ftp://a.ru", ""},
        {"mailto:a@a.ru", ""},
        {"a ru", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        const QUrl url = CCardUrls::site(QString::fromUtf8(c.stored));
        if (*c.opened)
            EXPECT_EQ(url, QUrl(QString::fromUtf8(c.opened))) << c.stored;
        else
            EXPECT_TRUE(url.isEmpty()) << c.stored;
    }
}

} // namespace
