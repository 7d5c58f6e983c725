// Trace lines: the program's running commentary. Every subsystem writes through
// Trace(); the UI installs a console as the sink, tests install a recorder.
// Writing a line is also the point at which pending window events are
// dispatched (the sink decides how), so long loops stay responsive.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class ITraceSink {
 public:
  virtual ~ITraceSink() = default;
  virtual void WriteLine(std::string_view line) = 0;
  // Writes count lines at once, as count WriteLine calls would: text holds
  // them, each ended by '\n' (which no line holds). Events may then be
  // dispatched once after all of them, as if the lines had come in a
  // moment.
  virtual void WriteLines(std::string_view text, std::size_t count);
  // True when WriteLines lets events through only after all of its lines,
  // so that nothing can happen between two of them: a writer may then make
  // the tests it makes between lines before it writes them together.
  virtual bool TakesLinesTogether() const { return false; }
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
// Lines ended by '\n', count of them (see ITraceSink::WriteLines).
inline void TraceLines(std::string_view text, std::size_t count) {
  if (trace_detail::gSink) trace_detail::gSink->WriteLines(text, count);
}
inline bool TraceTakesLinesTogether() {
  return trace_detail::gSink && trace_detail::gSink->TakesLinesTogether();
}
void TraceFlush();
