#pragma once
// Unit2: the built-in food table, the 5,999 food entries that ship inside the
// program (resources/food_table.txt, compiled in as a Qt resource).
//
// Row i (0 to BuiltInFoodTableCount() - 1) is the text of one entry,
// "NAME*AMOUNT*MEASURE*GRAM WEIGHT*CALORIES", byte for byte as stored
// (code page 1252, no line end). The rows stand in strictly ascending order
// of AnsiCompareText, so a sorted food list takes each one behind the last.
//
// Start-up copies every row into the food list and empties its slot; an
// emptied row reads as an empty text from then on. The table is indexed in
// place over the resource bytes that are part of the program image (stored
// uncompressed, so nothing is unpacked), once, on the first call.
#include <string>
#include <string_view>

namespace Unit2 {

// The number of rows (5,999); it stays the same when rows are emptied.
int BuiltInFoodTableCount();

// The text of row i; empty once the row has been emptied. Throws
// std::out_of_range for an i outside the table.
std::string BuiltInFoodTableRow(int i);

// The text of row i as shipped, whether or not the row has been emptied. For
// the checks that compare a new entry with the built-in table alone.
std::string_view ShippedBuiltInFoodTableRow(int i);

// Empties row i. Throws std::out_of_range for an i outside the table.
void EmptyBuiltInFoodTableRow(int i);

// Puts every row back as shipped. For tests that start the program more than
// once in one process; the program itself never refills the table.
void RefillBuiltInFoodTable();

}  // namespace Unit2
