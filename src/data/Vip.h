#pragma once

// A filial's vip value, as the lists and the card read it: 0 an ordinary
// filial, 1 and 2 the special ones. The directory may hold other numbers;
// they stay what they are (Vip(n)) and the rules below say how each counts.
enum class Vip : int { Ordinary = 0, First = 1, Second = 2 };

namespace VipRules {
// The number as stored and written into SQL.
constexpr int number(Vip vip) {
    return static_cast<int>(vip);
}
constexpr Vip fromNumber(int number) {
    return static_cast<Vip>(number);
}
// Vip 1: the row's icon and red text, the card's map button without a
// street map.
constexpr bool isFirst(Vip vip) {
    return vip == Vip::First;
}
// Vip 1 and 2: the working-hours strip of a list row.
constexpr bool showsHours(Vip vip) {
    return vip == Vip::First || vip == Vip::Second;
}
// Any number above 0: the card's organisation block, the room a row keeps
// for the hours strip.
constexpr bool isAboveOrdinary(Vip vip) {
    return number(vip) > 0;
}
// Any number but 0: the card's three telephones, a row's blue text.
constexpr bool isSpecial(Vip vip) {
    return vip != Vip::Ordinary;
}
} // namespace VipRules
