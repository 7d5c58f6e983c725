// Day files and averages cache bytes made in code for the market tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "market/day_average.h"
#include "market/market_update.h"
#include "store/real48.h"
#include "support/recording_trace.h"

// One company line: code,date,open,high,low,close,volume CR LF.
inline std::string CompanyLine(const std::string& code, const std::string& date,
                               const std::string& open, const std::string& close,
                               const std::string& volume, const std::string& end = "\r\n") {
  return code + "," + date + "," + open + "," + open + "," + open + "," + close + "," + volume +
         end;
}

// A day file of `companies` lines with the same prices; the volumes are
// firstVolume, firstVolume + 1, ...
inline std::string DayFile(int32_t date, int companies, const std::string& open,
                           const std::string& close, int firstVolume = 1000, int volumeStep = 0) {
  std::string text;
  for (int i = 0; i < companies; ++i) {
    char code[16];
    std::snprintf(code, sizeof code, "C%04d", i);
    text += CompanyLine(code, std::to_string(date), open, close,
                        std::to_string(firstVolume + i * volumeStep));
  }
  return text;
}

inline void PutU16(std::string& bytes, int value) {
  bytes.push_back(static_cast<char>(value & 0xff));
  bytes.push_back(static_cast<char>((value >> 8) & 0xff));
}

inline void PutReal(std::string& bytes, long double value) {
  for (uint8_t b : Real48(value).Bytes()) bytes.push_back(static_cast<char>(b));
}

struct TCachedDay {
  long double R1, R2, R3, R4;
};

// The averages cache file as the documented layout gives it.
inline std::string CacheBytes(const std::vector<TCachedDay>& points, int limit = 200,
                              int delta = 20) {
  std::string bytes;
  PutU16(bytes, 50);
  PutU16(bytes, static_cast<int>(points.size()));
  PutU16(bytes, limit);
  PutU16(bytes, delta);
  for (const TCachedDay& p : points) {
    PutU16(bytes, 150);
    PutReal(bytes, p.R1);
    PutReal(bytes, p.R2);
    PutReal(bytes, p.R3);
    PutReal(bytes, p.R4);
  }
  return bytes;
}

// Hands a text out in blocks of a fixed size; optionally the reads fail
// once the text is used up.
class TChunkedText : public IDayText {
 public:
  TChunkedText(std::string text, std::size_t chunk, int16_t failure = 0)
      : text_(std::move(text)), chunk_(chunk), failure_(failure) {}
  std::string_view NextBlock() override {
    if (pos_ >= text_.size()) {
      result_ = failure_;
      return {};
    }
    std::size_t count = std::min(chunk_, text_.size() - pos_);
    std::string_view block = std::string_view(text_).substr(pos_, count);
    pos_ += count;
    return block;
  }
  int16_t Result() const override { return result_; }

 private:
  std::string text_;
  std::size_t chunk_;
  int16_t failure_;
  std::size_t pos_ = 0;
  int16_t result_ = 0;
};

// A market window stand-in: running until told otherwise; keeps the status
// texts it was given.
class TFakeProgress : public IMarketProgress {
 public:
  bool Running() const override { return IsRunning; }
  void SetStatus(const std::string& text) override { Statuses.push_back(text); }

  bool IsRunning = true;
  std::vector<std::string> Statuses;
};

// Stop pressed while the line-th trace line from now on is written, as a
// click that this line's dispatch lets through would be: Running from then
// on is false. Line 0 is a stop before any line; kNever never comes.
class TStopAtLine : public IMarketProgress {
 public:
  static constexpr std::size_t kNever = std::size_t{1} << 40;

  TStopAtLine(const TRecordingTrace& trace, std::size_t line)
      : trace_(trace), start_(trace.Lines.size()), line_(line) {}
  bool Running() const override { return trace_.Lines.size() - start_ < line_; }
  void SetStatus(const std::string&) override {}

 private:
  const TRecordingTrace& trace_;
  const std::size_t start_;
  const std::size_t line_;
};
