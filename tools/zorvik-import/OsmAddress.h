#pragma once

#include <QString>

// The address tags of an OpenStreetMap object in the directory's shape.
namespace COsmAddress {
struct Street {
    QString name; // "Невский", "Ленина"
    QString kind; // the directory's kind word: "пр.", "ул."; empty when none
};
struct House {
    QString house;  // "12", "12А"
    QString korpus; // "2"; empty when none
};

// "Невский проспект", "улица Ленина", "ул. Ленина", "Кадетская линия" and the
// like: the kind word (full or short, anywhere in the name) is taken out and
// written the way the directory writes it.
Street splitStreet(const QString& street);
// A street's name as the card writes it, the kind word after the name:
// "улица Ленина" is "Ленина ул.", "Broadway" stays as it is.
QString cardForm(const QString& street);
// "12к2", "12 корп. 2", "12 к. 2", "12 корпус 2", "12 стр. 1", "12А",
// "12 А": the house number (with its letter) and the building; a corner
// house "12/3" keeps both numbers as its house.
House splitHouse(const QString& housenumber);
// Text cleaned for one line: runs of blanks, tabs and line ends become one
// blank; the ends are trimmed.
QString oneLine(const QString& text);
} // namespace COsmAddress
