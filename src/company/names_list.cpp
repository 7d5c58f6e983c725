// Placeholder until the names list lands.
#include "company/names_list.h"

#include "app/globals.h"

void LoadNamesList(TGlobals&) {}
std::string FindCompanyName(const TGlobals&, std::string_view) { return std::string(); }
