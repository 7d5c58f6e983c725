// The command line of quorvel-import, parsed into a value.
#pragma once

#include <string>
#include <vector>

#include "import/csv_import.h"

// The exit codes, as --help explains them.
enum TImportExit {
  kImportOk = 0,             // imported; rows skipped by the rules are no failure
  kImportInputFailed = 1,    // an input could not be read or was refused; the rest is imported
  kImportUsage = 2,          // the command line is wrong
  kImportWriteFailed = 3,    // a day file, the names list, the cache or the directory failed
  kImportInterrupted = 130,  // SIGINT or SIGTERM: the days written so far are whole
};

struct TImportCommand {
  enum TAction { kImport, kHelp, kVersion, kError } Action = kImport;
  TImportOptions Options;
  std::string CacheFile;  // empty: warn about stale days instead
  std::string Error;      // for kError: one line
};

TImportCommand ParseImportCommand(const std::vector<std::string>& args);

// The text of --help.
std::string ImportHelpText();
