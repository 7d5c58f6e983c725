// The whole market update over day files made from the input (a few hundred
// companies a day around the 300 that a figure needs, lines of every kind,
// any bytes after them) and any bytes as the averages cache: the days read
// ahead give what the days read in place give; the cache written is a whole
// stream that reads back to the same bytes and holds the figures of every
// day charted with a volume; and a second update over it adds nothing.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "market/market_update.h"
#include "platform/dir_services.h"
#include "platform/object_stream.h"
#include "platform/read_ahead.h"
#include "platform/trace.h"
#include "store/day_point.h"
#include "store/globals.h"

namespace {

namespace fs = std::filesystem;

class TQuietSink final : public ITraceSink {
 public:
  void WriteLine(std::string_view) override {}
};

class TRunning final : public IMarketProgress {
 public:
  bool Running() const override { return true; }
  void SetStatus(const std::string&) override {}
};

// Six weekdays and the weekend between them.
constexpr int32_t kDays[] = {19970102, 19970103, 19970106, 19970107, 19970108, 19970109};
constexpr int kDayCount = 6;

// A small generator, so that one byte of input makes a whole day.
class TDrawn {
 public:
  explicit TDrawn(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  uint32_t Next(uint32_t range) {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) % range;
  }

 private:
  uint32_t state_;
};

// A price in thousandths as the day files write it.
std::string Price(uint32_t thousandths) {
  char text[32];
  std::snprintf(text, sizeof text, "%u.%03u", thousandths / 1000, thousandths % 1000);
  return text;
}

// companies lines, mostly ordinary ones, some of another date, with a zero
// or an extreme value, in the six-digit date form, or ended by a bare LF.
std::string DayText(int32_t date, int companies, uint32_t seed, const std::string& tail) {
  TDrawn drawn(seed);
  std::string text;
  for (int i = 0; i < companies; ++i) {
    const uint32_t kind = drawn.Next(128);
    std::string day = std::to_string(date);
    if (kind == 1) day = std::to_string(date % 1000000);
    if (kind == 2) day = std::to_string(date + 1);
    // A close within a tenth of the open, as most days have it.
    const uint32_t openPrice = 100 + drawn.Next(20000);
    const std::string open = Price(openPrice);
    std::string close =
        kind == 3 ? "0" : Price(openPrice - openPrice / 10 + drawn.Next(openPrice / 5 + 1));
    if (kind == 4) close = "999.999";
    std::string volume =
        std::to_string(kind == 5 ? 0 : 1 + drawn.Next(kind == 6 ? 200000000 : 9999));
    char code[16];
    std::snprintf(code, sizeof code, "C%04d", i);
    text += std::string(code) + "," + day + "," + open + "," + open + "," + open + "," + close +
            "," + volume + (kind == 7 ? "\n" : "\r\n");
  }
  return text + tail;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct TRun {
  std::vector<std::vector<uint8_t>> Series;  // each point's bytes
  std::string Cache;                         // the file afterwards
};

TRun Update(TGlobals& globals, int workers) {
  SetReadAheadWorkers(workers);
  TRunning window;
  const TMarketResult update = UpdateMarket(globals, window);
  FUZZ_CHECK(!update.CacheWriteFailed() && !update.CacheUnreadable);
  FUZZ_CHECK(update.UnreadDays.empty());
  TRun run;
  for (const TDayPointPtr& point : update.Series) {
    TOutStream out;
    out.CreateInMemory();
    point->Store(out);
    run.Series.push_back(out.Bytes());
  }
  run.Cache = ReadFile(PathIn(globals.StartDir, kAveragesFileName));
  return run;
}

// The points of a cache file; null when it holds no collection.
std::unique_ptr<TCollection<TDayPoint>> CachePoints(const std::string& bytes) {
  TInStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  return GetDayPointCollection(stream);
}

std::string PutBack(const TCollection<TDayPoint>& cache) {
  TOutStream out;
  out.CreateInMemory();
  PutDayPointCollection(out, cache);
  return std::string(out.Bytes().begin(), out.Bytes().end());
}

const std::string& WorkDir() {
  static const std::string dir = [] {
    std::string pattern = (fs::temp_directory_path() / "quorvel-market-fuzz-XXXXXX").string();
    FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
    return pattern;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static TQuietSink sink;
  SetTraceSink(&sink);
  TFuzzInput input(data, size);
  const std::string cameFrom = CurrentDir();
  const std::string& start = WorkDir();
  const std::string dataDir = start + "/data";
  fs::remove_all(dataDir);
  fs::create_directories(dataDir);

  const uint8_t flags = input.Byte();
  const int days = 1 + input.Byte() % kDayCount;
  for (int d = 0; d < days; ++d) {
    const int companies = 290 + input.Byte() % 40;
    const uint32_t seed = input.Byte();
    std::string tail;
    for (int n = input.Byte() % 8; n > 0; --n) tail.push_back(static_cast<char>(input.Byte()));
    // Now and then a day without a file.
    if ((seed & 15) == 15) continue;
    WriteFile(dataDir + "/" + std::to_string(kDays[d]) + ".TXT",
              DayText(kDays[d], companies, seed, tail));
  }
  const std::string cachePath = start + "/" + kAveragesFileName;
  const std::string given = input.Rest();
  if (flags & 1) {
    WriteFile(cachePath, given);
  } else {
    fs::remove(cachePath);
  }

  TGlobals globals;
  globals.StartDir = start;
  globals.DataDir = "data";
  globals.DataExt = "TXT";
  globals.PeriodFrom = kDays[(flags >> 1) % 3];
  globals.PeriodTo = kDays[kDayCount - 1 - (flags >> 3) % 3];

  const TRun inPlace = Update(globals, 0);
  // The days read ahead are the days read in place.
  if (flags & 1) {
    WriteFile(cachePath, given);
  } else {
    fs::remove(cachePath);
  }
  const TRun ahead = Update(globals, 2);
  FUZZ_CHECK(ahead.Series == inPlace.Series);
  FUZZ_CHECK(ahead.Cache == inPlace.Cache);

  // A whole stream, which reads back to the same bytes.
  auto cache = CachePoints(inPlace.Cache);
  FUZZ_CHECK(cache != nullptr);
  FUZZ_CHECK(inPlace.Cache.size() == 8 + 26 * static_cast<std::size_t>(cache->Count()));
  FUZZ_CHECK(PutBack(*cache) == inPlace.Cache);
  // Every day charted with a volume has its figures in the first cached
  // point of its date (as the lookup takes dates: R4 rounded): the change
  // in R2, the volume in R3. Only a full cache may lack one.
  const bool full = cache->Count() >= kMaxCollectionSize;
  for (const std::vector<uint8_t>& bytes : inPlace.Series) {
    TInStream stream(bytes);
    const TDayPoint point = TDayPoint::Load(stream);
    if (point.R3.IsZero()) continue;
    const int32_t date = RoundToInt32(point.R4.Value());
    const TDayPoint* first = nullptr;
    for (const TDayPointPtr& cached : *cache) {
      if (cached && RoundToInt32(cached->R4.Value()) == date) {
        first = cached.get();
        break;
      }
    }
    if (full && !first) continue;
    FUZZ_CHECK(first != nullptr);
    FUZZ_CHECK(first->R2.Bytes() == point.R1.Bytes());
    FUZZ_CHECK(first->R3.Bytes() == point.R3.Bytes());
  }

  // Over the cache it wrote, a second update adds nothing and charts the same.
  const TRun again = Update(globals, 0);
  FUZZ_CHECK(again.Cache == inPlace.Cache);
  FUZZ_CHECK(again.Series == inPlace.Series);
  SetReadAheadWorkers(-1);
  SetTraceSink(nullptr);
  // The fuzzer reads its inputs by paths relative to where it started.
  ChangeDir(cameFrom);
  return 0;
}
