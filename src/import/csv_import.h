// Importing CSV price files into a data directory of day files: the one
// entry point of the command-line importer and of the program's import.
//
// Every input row becomes (or, skipped, is counted against) a line of the
// day file of its date. An existing day file keeps its lines of the codes
// that are not imported that day; each day file is written whole through a
// temporary file and a rename, so it is at every moment the old file or the
// new one. Days that already existed and whose text changed are reported:
// their market figures cached in Averages.QV are stale (PruneAveragesCache).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "import/import_rules.h"

struct TImportOptions {
  std::vector<std::string> Inputs;  // CSV files, or directories of *.csv and *.txt files
  std::string OutDir;               // made when missing
  // The day files' extension; empty: the one the directory's day files
  // have, "TXT" when it has none.
  std::string Extension;
  std::string NamesFile;  // Symbol,Name[,Sector] CSV; empty: no NAMES.TXT
  int Workers = 0;        // threads that write day files; 0: as many as useful
  // Runs once when another import into OutDir is writing its day files and
  // this one waits for it to end (TImportLock).
  std::function<void()> Waiting;
};

// A row or file the import did not take as it stands, where it is.
struct TImportNote {
  std::string File;
  int64_t Line = 0;  // 0: the file as a whole
  std::string Text;
};

struct TImportSummary {
  int Files = 0;         // input files read
  int FilesRefused = 0;  // unreadable, or without the columns or a code
  int64_t Rows = 0;      // data rows read
  int64_t Imported = 0;  // rows written as lines
  int Companies = 0;
  int NewDays = 0;        // day files made
  int ChangedDays = 0;    // existing day files whose text changed
  int UnchangedDays = 0;  // existing day files that already held the rows
  int FailedDays = 0;     // day files that could not be read or written
  std::array<int64_t, kSkipCauseCount> Skipped{};
  std::array<int64_t, kFillFieldCount> Filled{};
  std::vector<int32_t> ChangedDates;  // in date order
  std::string Extension;              // of the day files written
  bool NamesWritten = false;
  bool Cancelled = false;
  bool OutDirFailed = false;  // the data directory could not be made or listed
  bool NamesFailed = false;
  std::vector<TImportNote> Notes;  // the first kMaxNotes
  int64_t NotesLeftOut = 0;

  static constexpr std::size_t kMaxNotes = 20;

  int64_t SkippedRows() const;
  // The summary's lines, as both front ends show them.
  std::vector<std::string> Lines() const;
};

// Progress: the part done (0 to 1) and the input file being read (empty
// while day files are written). Called on the importing thread.
using TImportProgress = std::function<void(double done, const std::string& file)>;

// cancel (may be null) is polled between rows and between day files: a
// cancelled import writes no further day file, and each one it wrote is
// whole.
TImportSummary ImportCsv(const TImportOptions& options, const TImportProgress& progress = {},
                         const std::atomic<bool>* cancel = nullptr);
