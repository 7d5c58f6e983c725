// Trace lines: the program's running commentary. Every subsystem writes through
// Trace(); the UI installs a console as the sink, tests install a recorder.
// Writing a line is also the point at which pending window events are
// dispatched (the sink decides how), so long loops stay responsive.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class ITraceSink {
 public:
  virtual ~ITraceSink() = default;
  virtual void WriteLine(std::string_view line) = 0;
  // Called when a command ends: buffered copies must reach their file.
  virtual void Flush() {}
};

// Installs the sink that receives every line; nullptr discards lines.
// Returns the sink that was installed before.
ITraceSink* SetTraceSink(ITraceSink* sink);
ITraceSink* TraceSink();

namespace trace_detail {
extern ITraceSink* gSink;
}

// Inline: a market update writes millions of lines.
inline void Trace(std::string_view line) {
  if (trace_detail::gSink) trace_detail::gSink->WriteLine(line);
}
void TraceFlush();
