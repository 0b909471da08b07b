#pragma once

// The kind of a list's base statement, which decides its order tail:
//   OwnOrder     favourites and history: the statement carries its own order
//                and ";",
//   RubricTable  rubric and sub-rubric tables (alias a, rows carry ratings),
//   Filials      searches over filial_sprav a with filial_name_sprav b,
//   Keyword      keyword lists with filial_name_sprav c.
// The numbers are the kinds the query tool prints.
enum class ListKind { OwnOrder = 0, RubricTable = 1, Filials = 2, Keyword = 3 };
