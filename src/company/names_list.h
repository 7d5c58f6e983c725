// The names list: an optional file in the data directory pairing company
// codes with company names, read once into CodeList.
#pragma once

#include <string>
#include <string_view>

struct TGlobals;

// Reads DataDir/NamesFile (NamesFile alone when DataDir is empty) into
// CodeList; a file that cannot be opened leaves CodeList empty.
void LoadNamesList(TGlobals& globals);

// The name of the first CodeList item whose code contains code; empty when
// none does (or code is empty).
std::string FindCompanyName(const TGlobals& globals, std::string_view code);
