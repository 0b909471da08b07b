#pragma once

// A filial's vip value, as the lists and the card read it: 0 an ordinary
// filial, 1 and 2 the special ones. The directory may hold other numbers;
// they stay what they are (Vip(n)) and the rules below say how each counts.
// The writers use two of them: 3, odd, which the list order puts first as it
// does 1, without 1's icon or the hours strip; 4, even, which opens a card
// with all its telephones and leaves the order alone.
enum class Vip : int { Ordinary = 0, First = 1, Second = 2, OtherOdd = 3, OtherEven = 4 };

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
// An odd number: the lists put the organisation's filials before the others
// ("org_is_vip%2 desc").
constexpr bool listsFirst(Vip vip) {
    return number(vip) % 2 == 1;
}
} // namespace VipRules
