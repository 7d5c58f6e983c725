// The names list NAMES.TXT the importer writes beside the day files, in the
// form the program's names-list reader takes: "CODE","","Name","Sector" CR LF
// per company, in code order.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

constexpr const char* kNamesListName = "NAMES.TXT";

struct TCompanyName {
  std::string Name;
  std::string Sector;
};

// The names of a Symbol,Name[,Sector] CSV text by upper-case code (the
// columns found by header: symbol, ticker or code; name, security or
// company; sector or industry). Empty when it has no code or name column.
std::unordered_map<std::string, TCompanyName> ParseNamesCsv(std::string_view text);

// One names-list line. A double quote in a text becomes ', and a comma or
// TAB a blank (the reader ends a name at either).
std::string NamesListLine(std::string_view code, const TCompanyName& name);

// The list's text for the codes (an unknown name or sector is empty), with
// the lines of oldText whose codes are not among them kept.
std::string NamesListText(const std::vector<std::string>& codes,
                          const std::unordered_map<std::string, TCompanyName>& names,
                          std::string_view oldText);

// Reads namesCsv and writes outDir's names list (its existing name, matched
// without regard to case, or NAMES.TXT) atomically; false with why.
bool WriteNamesList(const std::string& namesCsv, const std::vector<std::string>& codes,
                    const std::string& outDir, std::string& why);
