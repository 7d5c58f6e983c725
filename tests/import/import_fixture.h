// A temporary input folder of CSV files and a data directory to import into.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "import/csv_import.h"
#include "import/import_lock.h"
#include "support/temp_dir.h"

class TImportFixture {
 public:
  // Writes an input file under in/ and returns its path.
  std::string Input(const std::string& name, const std::string& text) {
    dir.Write("in/" + name, text);
    return dir.File("in/" + name);
  }
  std::string Data() const { return dir.File("data"); }

  TImportSummary Import(const std::vector<std::string>& inputs, TImportOptions options = {}) {
    options.Inputs = inputs;
    options.OutDir = Data();
    return ImportCsv(options);
  }

  // Every file of the data directory by name, with its bytes; the imports'
  // lock file, which holds none, left out.
  std::map<std::string, std::string> DataFiles() const {
    std::map<std::string, std::string> files;
    if (!std::filesystem::exists(Data())) return files;
    for (const auto& entry : std::filesystem::directory_iterator(Data())) {
      const std::string name = entry.path().filename().string();
      if (name != kImportLockName) files[name] = dir.Read("data/" + name);
    }
    return files;
  }

  TTempDir dir;
};
