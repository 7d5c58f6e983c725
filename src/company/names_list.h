// The names list: an optional file in the data directory pairing company
// codes with company names, read once into the window's CodeList.
//
// A line holds, in this order: anything up to the first '"' (at most 50
// characters are read looking for it); a first and a second code part, each
// ended by ',' or TAB, joined into the code and read within one budget of 50
// characters; the name, up to the next ',' or TAB; then one more character,
// after which the rest of the line is skipped. So the line
//   "ABC","","ABC MINING LIMITED","Materials"
// gives the code ABC and the name ABC MINING LIMITED. Only the characters 32
// to 122 other than ',' and '"' are kept.
#pragma once

#include <string>
#include <string_view>

#include "platform/collection.h"
#include "store/code_item.h"

struct TGlobals;
class TTextFile;

// The items of DataDir/NamesFile (NamesFile alone when DataDir is empty);
// none when the file cannot be opened.
TCollection<TCodeItem> LoadNamesList(const TGlobals& settings);

// Reads an open names list to its end, appending one item per line.
void ReadNamesList(TTextFile& file, TCollection<TCodeItem>& list);

// The name of the first item of names whose code contains code; empty when
// none does (or code is empty).
std::string FindCompanyName(const TCollection<TCodeItem>& names, std::string_view code);
