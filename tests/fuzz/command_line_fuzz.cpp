// The command line over any arguments (the input split at its zero bytes,
// which no argument can hold): the parse ends; an error is one line of
// reason and one of advice; and what a run is given, the paths byte for
// byte as they were typed, comes back the same when it is written out as a
// command line again and parsed.
#include <string>
#include <vector>

#include "app/command_line.h"
#include "fuzz/fuzz_check.h"

namespace {

std::vector<std::string> Split(const std::string& bytes) {
  std::vector<std::string> arguments{"quorvel"};
  std::string::size_type begin = 0;
  while (begin <= bytes.size()) {
    const std::string::size_type end = bytes.find('\0', begin);
    arguments.push_back(bytes.substr(begin, end == std::string::npos ? end : end - begin));
    if (end == std::string::npos) break;
    begin = end + 1;
  }
  return arguments;
}

// The value is one of the arguments as typed, or what follows the "=" of one.
bool Typed(const std::vector<std::string>& arguments, const std::string& value) {
  for (const std::string& argument : arguments) {
    if (argument == value) return true;
    const std::string::size_type equals = argument.find('=');
    if (equals != std::string::npos && argument.substr(equals + 1) == value) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::vector<std::string> arguments =
      Split(std::string(reinterpret_cast<const char*>(data), size));
  const TCommandLine line = ParseCommandLine(arguments);
  using TAction = TCommandLine::TAction;
  switch (line.Action) {
    case TAction::Error: {
      const std::string advice = "\nTry 'quorvel --help' for more information.\n";
      FUZZ_CHECK(line.Text.rfind("quorvel: ", 0) == 0);
      FUZZ_CHECK(line.Text.size() > advice.size() && line.Text.ends_with(advice));
      const std::string reason = line.Text.substr(0, line.Text.size() - advice.size());
      FUZZ_CHECK(reason.find_first_of("\r\n") == std::string::npos);
      return 0;
    }
    case TAction::ShowHelp:
      FUZZ_CHECK(line.Text.rfind("Usage: quorvel", 0) == 0);
      return 0;
    case TAction::ShowVersion:
      FUZZ_CHECK(line.Text == "Quorvel 1.0\n");
      return 0;
    case TAction::Run:
      break;
  }
  FUZZ_CHECK(!(line.Desktop && !line.WorkDir.empty()));
  for (const std::string* path : {&line.WorkDir, &line.TraceFile})
    FUZZ_CHECK(path->empty() || Typed(arguments, *path));
  if (line.DataDir) FUZZ_CHECK(!line.DataDir->empty() && Typed(arguments, *line.DataDir));

  std::vector<std::string> again{"quorvel"};
  if (!line.WorkDir.empty()) again.insert(again.end(), {"--workdir", line.WorkDir});
  if (!line.TraceFile.empty()) again.insert(again.end(), {"--trace", line.TraceFile});
  if (line.Desktop) again.push_back("--desktop");
  if (line.NoRestore) again.push_back("--no-restore");
  if (line.DataDir) again.insert(again.end(), {"--", *line.DataDir});
  const TCommandLine reread = ParseCommandLine(again);
  FUZZ_CHECK(reread.Action == TAction::Run);
  FUZZ_CHECK(reread.WorkDir == line.WorkDir);
  FUZZ_CHECK(reread.TraceFile == line.TraceFile);
  FUZZ_CHECK(reread.DataDir == line.DataDir);
  FUZZ_CHECK(reread.Desktop == line.Desktop);
  FUZZ_CHECK(reread.NoRestore == line.NoRestore);
  return 0;
}
