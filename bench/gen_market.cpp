// quorvel_genmarket: writes a sample market, a directory of day files and a
// names list, for the program to chart and for the benchmarks to chew on.
//
//   quorvel_genmarket [--companies N] [--years Y] [--start YYYYMMDD]
//                     [--ext EXT] [--out DIR]
//
// One day file per weekday (yyyymmdd.EXT) less the exchange holidays, one
// line per listed company, CR LF:
//   CODE,yyyymmdd,open,high,low,close,volume
// Prices follow a random walk with a common market factor; each day a few
// lines carry the faults the market average must pass over (a close more
// than twice the open, a volume of 100000000 or more, a zero price, a zero
// volume). The same options always give the same bytes: the random numbers
// come from our own generator with a fixed seed, not from the library's
// distributions, whose output is implementation-defined.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace chr = std::chrono;

constexpr uint64_t kSeed = 0x51A7E5EEDULL;
constexpr int32_t kMinPrice = 5;  // thousandths; no walk reaches zero
constexpr int64_t kVolumeLimit = 100000000;

// xoshiro256**, seeded through splitmix64.
class TRandom {
 public:
  explicit TRandom(uint64_t seed) {
    for (uint64_t& word : state_) {
      seed += 0x9E3779B97F4A7C15ULL;
      uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
      word = z ^ (z >> 31);
    }
  }
  uint64_t Next() {
    const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
  }
  // 0 <= result < bound.
  uint32_t Below(uint32_t bound) { return static_cast<uint32_t>((Next() >> 32) * bound >> 32); }
  // 0 < result < 1.
  double Uniform() { return (static_cast<double>(Next() >> 11) + 0.5) * 0x1.0p-53; }
  double Normal() {
    if (hasSpare_) {
      hasSpare_ = false;
      return spare_;
    }
    const double radius = std::sqrt(-2.0 * std::log(Uniform()));
    const double angle = 2.0 * std::numbers::pi * Uniform();
    spare_ = radius * std::sin(angle);
    hasSpare_ = true;
    return radius * std::cos(angle);
  }

 private:
  static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t state_[4];
  double spare_ = 0;
  bool hasSpare_ = false;
};

struct TOptions {
  int companies = 500;
  int years = 2;
  int32_t start = 19970102;
  std::string ext = "TXT";
  std::string out = "market";
};

struct TCompany {
  std::string code;
  std::string name;
  std::string sector;
  double level = 1;  // the walk's unrounded price in dollars
  double sigma = 0.02;
  double beta = 1;
  double baseVolume = 1000;
  int listDay = 0;    // first trading day index on which it has a line
  int delistDay = 0;  // first index on which it no longer has one
};

struct TSector {
  const char* name;
  std::vector<const char*> words;
};

const std::vector<TSector> kSectors = {
    {"Materials", {"MINING", "RESOURCES", "GOLD", "METALS", "MINERALS", "NICKEL"}},
    {"Energy", {"OIL", "ENERGY", "PETROLEUM", "GAS", "URANIUM"}},
    {"Financials", {"BANK", "FINANCE", "INSURANCE", "CAPITAL", "INVESTMENTS"}},
    {"Real Estate", {"PROPERTY TRUST", "PROPERTY GROUP", "DEVELOPMENTS"}},
    {"Industrials", {"ENGINEERING", "TRANSPORT", "INDUSTRIES", "CONSTRUCTION"}},
    {"Health Care", {"MEDICAL", "PHARMACEUTICALS", "HEALTH", "BIOTECH"}},
    {"Consumer Staples", {"FOODS", "BREWING", "AGRICULTURE", "DAIRY"}},
    {"Consumer Discretionary", {"RETAIL", "MEDIA", "LEISURE", "MOTORS"}},
    {"Information Technology", {"TECHNOLOGY", "SOFTWARE", "SYSTEMS", "ELECTRONICS"}},
    {"Telecommunication Services", {"TELECOM", "COMMUNICATIONS"}},
    {"Utilities", {"POWER", "WATER", "UTILITIES"}},
};

const char* const kSyllables[] = {"AL",  "BAR", "CAR", "DOR", "EN",  "FAL", "GOR", "HAL",
                                  "IN",  "KAR", "LIN", "MAR", "NOR", "OR",  "PAL", "QUIN",
                                  "RAN", "SAL", "TAR", "UL",  "VAN", "WES", "YAR", "ZEN",
                                  "BRO", "CRE", "DEL", "KEN", "MOR", "TEL", "OX",  "AUS"};

chr::year_month_day ToYmd(int32_t date) {
  return chr::year_month_day{chr::year{date / 10000}, chr::month{unsigned(date / 100 % 100)},
                             chr::day{unsigned(date % 100)}};
}

int32_t ToInt(chr::year_month_day ymd) {
  return int(ymd.year()) * 10000 + int(unsigned(ymd.month())) * 100 + int(unsigned(ymd.day()));
}

chr::sys_days EasterSunday(int y) {
  // The anonymous Gregorian algorithm.
  const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4;
  const int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
  const int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
  const int m = (a + 11 * h + 22 * l) / 451;
  const int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
  return chr::year{y} / month / day;
}

// The exchange's closing days: New Year, a national day, Easter, a war
// memorial day, a monarch's birthday and Christmas. A holiday on a weekend
// is simply not made up.
bool IsHoliday(chr::sys_days day) {
  const chr::year_month_day ymd{day};
  const unsigned m = unsigned(ymd.month()), d = unsigned(ymd.day());
  if ((m == 1 && (d == 1 || d == 26)) || (m == 4 && d == 25) || (m == 12 && (d == 25 || d == 26)))
    return true;
  const chr::sys_days easter = EasterSunday(int(ymd.year()));
  if (day == easter - chr::days{2} || day == easter + chr::days{1}) return true;
  return day == chr::sys_days{ymd.year() / chr::June / chr::Monday[2]};
}

std::vector<int32_t> TradingDays(const TOptions& options) {
  const chr::year_month_day first = ToYmd(options.start);
  const chr::sys_days end{(first.year() + chr::years{options.years}) / first.month() / first.day()};
  std::vector<int32_t> days;
  for (chr::sys_days day{first}; day < end; day += chr::days{1}) {
    const chr::weekday weekday{day};
    if (weekday == chr::Saturday || weekday == chr::Sunday || IsHoliday(day)) continue;
    days.push_back(ToInt(chr::year_month_day{day}));
  }
  return days;
}

std::string MakeName(TRandom& random, const TSector& sector) {
  std::string word;
  const int syllables = 2 + int(random.Below(2));
  for (int i = 0; i < syllables; ++i) word += kSyllables[random.Below(std::size(kSyllables))];
  std::string name = word;
  if (random.Below(4) != 0)
    name += std::string(" ") + sector.words[random.Below(uint32_t(sector.words.size()))];
  static const char* const kSuffixes[] = {"LIMITED", "LIMITED",          "LIMITED",      "LTD",
                                          "NL",      "HOLDINGS LIMITED", "GROUP LIMITED"};
  const char* suffix = kSuffixes[random.Below(std::size(kSuffixes))];
  // No liability companies are miners and explorers.
  if (std::strcmp(suffix, "NL") == 0 && std::strcmp(sector.name, "Materials") != 0)
    suffix = "LIMITED";
  return name + " " + suffix;
}

// Codes start like the company's name, as exchange codes usually do, and
// are made unique with random letters; mostly three letters, some longer.
std::string MakeCode(TRandom& random, const std::string& name, std::set<std::string>& taken) {
  static const int kLengths[] = {3, 3, 3, 3, 3, 3, 4, 4, 4, 5, 5, 6};
  int length = kLengths[random.Below(std::size(kLengths))];
  std::string code;
  for (char c : name) {
    if (c < 'A' || c > 'Z') break;
    if (int(code.size()) < std::min(length, 2)) code += c;
  }
  const std::size_t stem = code.size();
  for (int attempt = 0;; ++attempt) {
    // When the short codes run out, longer ones are taken.
    if (attempt == 100 && length < 6) {
      ++length;
      attempt = 0;
    }
    code.resize(attempt < 50 ? stem : 0);
    while (int(code.size()) < length) code += char('A' + random.Below(26));
    if (taken.insert(code).second) return code;
  }
}

std::vector<TCompany> MakeCompanies(const TOptions& options, int days, TRandom& random) {
  std::vector<TCompany> companies(std::size_t(options.companies));
  std::set<std::string> taken;
  for (TCompany& company : companies) {
    const TSector& sector = kSectors[random.Below(uint32_t(kSectors.size()))];
    company.sector = sector.name;
    company.name = MakeName(random, sector);
    company.code = MakeCode(random, company.name, taken);
    // Prices from half a cent to a few hundred dollars, most about a dollar.
    company.level = std::clamp(std::exp(random.Normal() * 1.6), 0.01, 300.0);
    company.sigma = 0.008 + 0.025 * random.Uniform() + (company.level < 0.2 ? 0.02 : 0);
    company.beta = 0.4 + 1.2 * random.Uniform();
    company.baseVolume = std::exp(4 + 4 * random.Uniform()) / std::sqrt(company.level + 0.05);
    company.listDay = 0;
    company.delistDay = days;
    // A few list during the sample and a few are delisted.
    const uint32_t fate = random.Below(100);
    if (days > 2 && fate < 3) company.listDay = 1 + int(random.Below(uint32_t(days - 1)));
    if (days > 2 && fate >= 97) company.delistDay = 1 + int(random.Below(uint32_t(days - 1)));
  }
  std::sort(companies.begin(), companies.end(),
            [](const TCompany& a, const TCompany& b) { return a.code < b.code; });
  return companies;
}

// Price steps as on the exchange: a tenth of a cent for penny stocks, half
// a cent to two dollars, a cent above.
int32_t Tick(double dollars) {
  return dollars < 0.1 ? 1 : dollars < 2 ? 5 : 10;
}

int32_t RoundPrice(double dollars, int32_t tick) {
  const int32_t thousandths = int32_t(std::lround(dollars * 1000 / tick)) * tick;
  return std::max(thousandths, kMinPrice);
}

// Thousandths as dollars with one to three decimals: 1250 as 1.25, 5 as
// 0.005, 12500 as 12.5, 3000 as 3.0.
void AppendPrice(std::string& text, int64_t thousandths) {
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, thousandths / 1000).ptr;
  const int64_t fraction = thousandths % 1000;
  *end++ = '.';
  *end++ = char('0' + fraction / 100);
  if (fraction % 100 != 0) *end++ = char('0' + fraction / 10 % 10);
  if (fraction % 10 != 0) *end++ = char('0' + fraction % 10);
  text.append(digits, end);
}

void AppendNumber(std::string& text, int64_t value) {
  char digits[24];
  text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

enum class TFault { kNone, kBigChange, kHugeVolume, kZeroPrice, kZeroVolume };

struct TQuote {
  int64_t open, high, low, close, volume;
};

TQuote NextQuote(TCompany& company, double marketMove, TRandom& random) {
  const double previous = company.level;
  const double gap = random.Normal() * company.sigma * 0.3;
  const double move = company.beta * marketMove + random.Normal() * company.sigma;
  company.level = previous * std::exp(gap + move);
  // Keep the walk within plausible prices.
  if (company.level < 0.006) company.level = 0.006 * (1.2 + random.Uniform());
  if (company.level > 500) company.level = 500 * (0.8 + 0.1 * random.Uniform());
  const double openDollars = previous * std::exp(gap);
  const int32_t tick = Tick(openDollars);
  TQuote quote{};
  quote.open = RoundPrice(openDollars, tick);
  // A close beyond twice the open only ever comes from a fault below.
  quote.close = std::min<int64_t>(RoundPrice(company.level, tick), 2 * quote.open);
  const double spread = std::abs(random.Normal()) * company.sigma * 0.5;
  quote.high = RoundPrice(double(std::max(quote.open, quote.close)) / 1000 * (1 + spread), tick);
  quote.high = std::max({quote.high, quote.open, quote.close});
  quote.low = RoundPrice(double(std::min(quote.open, quote.close)) / 1000 * (1 - spread), tick);
  quote.low = std::min({quote.low, quote.open, quote.close});
  const double activity = 1 + 2 * std::abs(move) / company.sigma;
  const double volume = company.baseVolume * activity * std::exp(random.Normal() * 0.7);
  quote.volume = std::clamp<int64_t>(std::llround(volume), 1, kVolumeLimit / 4);
  return quote;
}

void ApplyFault(TQuote& quote, TFault fault, TRandom& random) {
  switch (fault) {
    case TFault::kNone:
      break;
    case TFault::kBigChange:  // a misprinted open: the close more than double it
      // The close stays on the company's walk, so its chart shows no spike.
      quote.open = std::max<int64_t>(
          quote.close * 2 / 5 - int64_t(random.Below(uint32_t(quote.close / 10 + 1))), 1);
      if (quote.close <= 2 * quote.open) quote.close = 2 * quote.open + 1;
      quote.high = std::max(quote.high, quote.close);
      quote.low = std::min(quote.low, quote.open);
      break;
    case TFault::kHugeVolume:  // now and then exactly the limit
      quote.volume = random.Below(4) == 0 ? kVolumeLimit : kVolumeLimit + random.Below(900000000);
      break;
    case TFault::kZeroPrice:
      if (random.Below(2) == 0) {
        quote.open = 0;
        quote.low = 0;
      } else {
        quote.close = 0;
        quote.low = 0;
      }
      break;
    case TFault::kZeroVolume:  // not traded: the last price all round
      quote.open = quote.high = quote.low = quote.close;
      quote.volume = 0;
      break;
  }
}

void AppendLine(std::string& text, const std::string& code, const std::string& date,
                const TQuote& quote) {
  text += code;
  text += ',';
  text += date;
  text += ',';
  AppendPrice(text, quote.open);
  text += ',';
  AppendPrice(text, quote.high);
  text += ',';
  AppendPrice(text, quote.low);
  text += ',';
  AppendPrice(text, quote.close);
  text += ',';
  AppendNumber(text, quote.volume);
  text += "\r\n";
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

std::string NamesList(const std::vector<TCompany>& companies) {
  std::string text;
  for (const TCompany& company : companies)
    text += "\"" + company.code + "\",\"\",\"" + company.name + "\",\"" + company.sector + "\"\r\n";
  return text;
}

bool ParseInt(const char* text, long minimum, long maximum, long& value) {
  char* end = nullptr;
  value = std::strtol(text, &end, 10);
  return *text != '\0' && *end == '\0' && value >= minimum && value <= maximum;
}

bool ValidStart(int32_t date) {
  const chr::year_month_day ymd = ToYmd(date);
  return ymd.ok() && date >= 19300101;
}

// The program reads long names of dates below 20300100 only; the day the
// market ends on is not generated.
bool EndsInRange(const TOptions& options) {
  const int64_t end =
      int64_t(options.start / 10000 + options.years) * 10000 + options.start % 10000;
  return end <= 20300101;
}

bool ValidExt(const std::string& ext) {
  return !ext.empty() && ext.size() <= 3 &&
         std::all_of(ext.begin(), ext.end(), [](unsigned char c) { return std::isalnum(c); });
}

void Usage(std::FILE* to) {
  std::fputs(
      "usage: quorvel_genmarket [--companies N] [--years Y] [--start YYYYMMDD]\n"
      "                         [--ext EXT] [--out DIR]\n"
      "  --companies N  companies listed (default 500, at most 50000)\n"
      "  --years Y      years of weekdays from the start (default 2, at most 50)\n"
      "  --start DATE   first day, yyyymmdd (default 19970102)\n"
      "  --ext EXT      day-file extension, 1-3 letters or digits (default TXT)\n"
      "  --out DIR      output directory, created if missing (default market)\n",
      to);
}

// Returns 0 on success, else the exit code.
int ParseOptions(int argc, char** argv, TOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--help" || option == "-h") {
      Usage(stdout);
      std::exit(0);
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "quorvel_genmarket: %s needs a value\n", argv[i]);
      return 2;
    }
    const char* value = argv[++i];
    long number = 0;
    bool ok = true;
    if (option == "--companies") {
      ok = ParseInt(value, 1, 50000, number);
      options.companies = int(number);
    } else if (option == "--years") {
      ok = ParseInt(value, 1, 50, number);
      options.years = int(number);
    } else if (option == "--start") {
      ok = ParseInt(value, 0, 99999999, number) && ValidStart(int32_t(number));
      options.start = int32_t(number);
    } else if (option == "--ext") {
      options.ext = value;
      ok = ValidExt(options.ext);
    } else if (option == "--out") {
      options.out = value;
      ok = !options.out.empty();
    } else {
      std::fprintf(stderr, "quorvel_genmarket: unknown option %s\n", argv[i - 1]);
      Usage(stderr);
      return 2;
    }
    if (!ok) {
      std::fprintf(stderr, "quorvel_genmarket: bad value for %s: %s\n", argv[i - 1], value);
      return 2;
    }
  }
  if (!EndsInRange(options)) {
    std::fprintf(stderr, "quorvel_genmarket: the market must end in 2029 at the latest\n");
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  TOptions options;
  if (const int code = ParseOptions(argc, argv, options)) return code;

  std::error_code error;
  const std::filesystem::path out = options.out;
  std::filesystem::create_directories(out, error);
  if (!std::filesystem::is_directory(out)) {
    std::fprintf(stderr, "quorvel_genmarket: cannot create %s\n", options.out.c_str());
    return 1;
  }

  TRandom random(kSeed);
  const std::vector<int32_t> days = TradingDays(options);
  std::vector<TCompany> companies = MakeCompanies(options, int(days.size()), random);

  long long files = 0, lines = 0, bytes = 0;
  auto write = [&](const std::filesystem::path& path, const std::string& text) {
    if (!WriteFile(path, text)) {
      std::fprintf(stderr, "quorvel_genmarket: cannot write %s\n", path.c_str());
      std::exit(1);
    }
    ++files;
    lines += std::count(text.begin(), text.end(), '\n');
    bytes += static_cast<long long>(text.size());
  };

  const std::string names = NamesList(companies);
  write(out / "NAMES.TXT", names);

  std::vector<TFault> faults(companies.size());
  std::vector<std::size_t> listed;
  std::string text;
  for (std::size_t dayIndex = 0; dayIndex < days.size(); ++dayIndex) {
    const int day = int(dayIndex);
    const std::string date = std::to_string(days[dayIndex]);
    const double marketMove = random.Normal() * 0.008 + 0.0003;
    // A few faulty lines a day, fewer in a tiny market.
    listed.clear();
    for (std::size_t i = 0; i < companies.size(); ++i)
      if (day >= companies[i].listDay && day < companies[i].delistDay) listed.push_back(i);
    std::fill(faults.begin(), faults.end(), TFault::kNone);
    const uint32_t faultCount =
        std::min<uint32_t>(1 + random.Below(4), uint32_t(listed.size() / 10));
    for (uint32_t i = 0; i < faultCount; ++i)
      faults[listed[random.Below(uint32_t(listed.size()))]] = TFault(1 + random.Below(4));

    text.clear();
    for (std::size_t i : listed) {
      TCompany& company = companies[i];
      TQuote quote = NextQuote(company, marketMove, random);
      ApplyFault(quote, faults[i], random);
      AppendLine(text, company.code, date, quote);
    }
    write(out / (date + "." + options.ext), text);
  }

  std::printf(
      "quorvel_genmarket: %lld files (%zu day files and NAMES.TXT), %lld lines, %lld bytes in %s\n",
      files, days.size(), lines, bytes, options.out.c_str());
  return 0;
}
