#pragma once

// Ids with a fixed meaning in the files the writers make.
namespace DirectoryIds {
// street_sprav rows below kFirstStreet are placeholders; kBlankStreet is the
// street of a filial that has no street address.
inline constexpr int kBlankStreet = 1;
inline constexpr int kFirstStreet = 10;
// metro_id of a filial near no station.
inline constexpr int kNoStation = 0;
} // namespace DirectoryIds
