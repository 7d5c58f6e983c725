// The trace sink of a test: keeps every line and, while it lives, is the
// program's sink. OnLine runs on each line as it is written, as a user's
// click would arrive while the console dispatches events.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/trace.h"

class TRecordingTrace : public ITraceSink {
 public:
  explicit TRecordingTrace(std::function<void(const std::string&)> onLine = {})
      : OnLine(std::move(onLine)), previous_(SetTraceSink(this)) {}
  ~TRecordingTrace() override { SetTraceSink(previous_); }
  TRecordingTrace(const TRecordingTrace&) = delete;
  TRecordingTrace& operator=(const TRecordingTrace&) = delete;

  void WriteLine(std::string_view line) override {
    Lines.emplace_back(line);
    if (OnLine) OnLine(Lines.back());
  }
  // How many lines begin with prefix.
  int Count(const std::string& prefix) const {
    return static_cast<int>(std::count_if(
        Lines.begin(), Lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }

  std::vector<std::string> Lines;
  std::function<void(const std::string&)> OnLine;

 private:
  ITraceSink* previous_;
};
