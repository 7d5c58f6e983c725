// The company load's day files opened and searched ahead on worker
// threads. The loader still takes every day's turn itself, in order, on the
// user-interface thread (the Loading test, the progress texts, the trace
// lines, the point), so what the user sees is what a load in place gives;
// only opening the file, finding the company's line and parsing it move off
// that thread. A worker touches no trace sink, no window and not the
// current directory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "company/record_reader.h"
#include "platform/read_ahead.h"
#include "platform/text_file.h"

class TDirIndex;

// What one day's file gives the loader.
struct TCompanyDay {
  std::string FileName;  // the name the file was sought by (the last tried)
  bool Opened = false;
  bool Found = false;     // opened, and the company's line found in it
  std::string FoundCode;  // of the search, when opened
  TCompanyRecord Values;  // zeros unless found and read without failure
  THighLow Range;         // the day's high and low, zeros as Values are
  int16_t Result = 0;     // the open's result, then the close's
};

// Searches the open day file of date for code and closes it.
void ReadCompanyDay(TTextFile& file, const std::string& code, int32_t date, TCompanyDay& day);

class TCompanyPrefetch {
 public:
  // Reads the day files of dates (increasing) from dir, whose listing index
  // is, with the given number of worker threads.
  TCompanyPrefetch(std::string dir, std::shared_ptr<const TDirIndex> index, std::string extension,
                   std::string code, const std::vector<int32_t>& dates, unsigned workers);
  TCompanyPrefetch(const TCompanyPrefetch&) = delete;
  TCompanyPrefetch& operator=(const TCompanyPrefetch&) = delete;

  // The day of date into day, waiting until it is read; false when date is
  // not the next of the dates still ahead or it was not read in time
  // (ReadAheadWait).
  // Dates before it that were not taken are passed over.
  bool Take(int32_t date, TCompanyDay& day) { return ahead_.Take(date, day); }

 private:
  void Read(int32_t date, TTextFile& file, TCompanyDay& day) const;

  const std::string dir_;
  const std::shared_ptr<const TDirIndex> index_;
  const std::string extension_;
  const std::string code_;
  // Last: its workers read with the members above, and end before they go.
  TReadAhead<TCompanyDay, TTextFile> ahead_;
};
