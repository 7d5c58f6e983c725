// The session file over any bytes: the read ends, keeps the recent lists'
// bounds and says what it passed over in one short line; what it read,
// written back and read again, gives the same session without a problem.
#include <string>

#include "fuzz/fuzz_check.h"
#include "store/session_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const TSessionRead first = ParseSession(text);
  FUZZ_CHECK(first.Session.RecentCompanies.size() <= TSession::kMaxRecentCompanies);
  FUZZ_CHECK(first.Session.RecentDataDirs.size() <= TSession::kMaxRecentDataDirs);
  FUZZ_CHECK(first.Problem.size() < 200);
  FUZZ_CHECK(first.Session.DayWidth >= 0);

  const TSessionRead again = ParseSession(SessionText(first.Session));
  FUZZ_CHECK(again.Problem.empty());
  FUZZ_CHECK(again.Session == first.Session);
  return 0;
}
