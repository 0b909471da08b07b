#pragma once

#include <QString>
#include <vector>

// Telephone tags ("phone", "contact:phone") in the directory's shape: a
// dialling code and the subscriber number's digits. Several numbers are
// separated by ";" or ",".
namespace COsmPhones {
struct Phone {
    QString code;   // "812", "911"; empty: none written (a local number)
    QString digits; // the subscriber number, "1234567"
    // The country calling code, "7", "1", "44"; empty: not written (a local
    // number, or a national one of a country the number does not name).
    QString country;
    bool operator==(const Phone&) const = default;
};

// "+7 812 123-45-67", "8 (812) 1234567", "+7 (81378) 2-12-34", "123-45-67",
// "8-800-100-00-00", "+1 (510) 625-0149", "+44 20 7946 0000". A number with
// too few or too many digits is left out.
std::vector<Phone> parse(const QString& tags);

// The country calling code a number written in international form begins
// with ("1", "7", "44", "375"): the codes are a prefix code, so the first
// one, two or three digits tell.
QString countryOf(const QString& digits);
} // namespace COsmPhones
