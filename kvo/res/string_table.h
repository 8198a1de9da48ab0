#pragma once
// The program's string table: the texts the program shows, by their numbers.
// The entries live in strings/*.inc, one file per area of the program, as
// KVO_STRING(number, "text") lines.

#include <string>
#include <vector>

// The text of string `id`; empty when the table has no such string.
std::string ResString(int id);
// True when the table holds string `id`.
bool HasResString(int id);
// Numbers that appear twice with different texts (the table must have none).
std::vector<int> ResStringConflicts();
