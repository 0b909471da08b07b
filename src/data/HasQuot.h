#pragma once

// A filial's has_quot value: the leading mark its stored name leaves out.
// 0 none, 1 a double quote (stored Stem", shown "Stem"), 2 an apostrophe
// (stored Stem^, shown 'Stem'; "^" stands for an apostrophe in stored names).
enum class HasQuot : int { None = 0, Quote = 1, Apostrophe = 2 };

namespace HasQuotRules {
// The number as stored.
constexpr int number(HasQuot hasQuot) {
    return static_cast<int>(hasQuot);
}
constexpr HasQuot fromNumber(int number) {
    return static_cast<HasQuot>(number);
}
// The value for a name as written that starts with `first`: a quote or an
// apostrophe is left out of the stored name and kept here.
constexpr HasQuot forLeading(char16_t first) {
    return first == u'"' ? HasQuot::Quote : first == u'\'' ? HasQuot::Apostrophe : HasQuot::None;
}
} // namespace HasQuotRules
