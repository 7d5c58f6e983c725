/*
 * Opens, searches and parses one day's file into a TCompanyDay. Workers come through Read, while
 * the loader calls ReadCompanyDay itself for a day it could not take ahead, so both routes fill
 * the day alike.
 */
#include "company/company_prefetch.h"

#include "store/data_dir.h"

void ReadCompanyDay(TTextFile& file, const std::string& code, int32_t date, TCompanyDay& day) {
  day.Opened = true;
  TRecordReader reader(file);
  day.Found = FindCompanyRecord(reader, code);
  if (day.Found) ParseCompanyRecord(reader, date, day.Values, day.Range);
  day.FoundCode = reader.FoundCode;
  day.Result = file.Close();
  // A nonzero result here discards prices already parsed, but Found and FoundCode stay: the loader
  // still counts such a day as found and gives it a point of zeros.
  if (day.Result != 0) {
    day.Values = TCompanyRecord();
    day.Range = THighLow();
  }
}

TCompanyPrefetch::TCompanyPrefetch(std::string dir, std::shared_ptr<const TDirIndex> index,
                                   std::string extension, std::string code,
                                   const std::vector<int32_t>& dates, unsigned workers)
    : dir_(std::move(dir)),
      index_(std::move(index)),
      extension_(std::move(extension)),
      code_(std::move(code)),
      ahead_(dates, workers, TReadAhead<TCompanyDay, TTextFile>::kWhole,
             [this](int32_t date, const std::atomic<bool>&, TTextFile& file, TCompanyDay& day) {
               Read(date, file, day);
             }) {}

void TCompanyPrefetch::Read(int32_t date, TTextFile& file, TCompanyDay& day) const {
  OpenDayFileIn(dir_, *index_, date, extension_, file, day.FileName, day.Result);
  if (day.Result == 0) ReadCompanyDay(file, code_, date, day);
}
