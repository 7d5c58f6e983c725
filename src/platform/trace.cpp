/*
 * Keeps the one installed sink as a plain pointer it does not own, and splits joined lines into
 * single WriteLine calls.
 */
#include "platform/trace.h"

namespace trace_detail {
ITraceSink* gSink = nullptr;
}

using trace_detail::gSink;

void ITraceSink::WriteLines(std::string_view text, std::size_t count) {
  for (; count > 0; --count) {
    const std::size_t end = text.find('\n');
    WriteLine(text.substr(0, end));
    // With no line end left, the remainder just written was the last line, whatever count still
    // says.
    if (end == std::string_view::npos) return;
    text.remove_prefix(end + 1);
  }
}

ITraceSink* SetTraceSink(ITraceSink* sink) {
  ITraceSink* previous = gSink;
  gSink = sink;
  return previous;
}

ITraceSink* TraceSink() {
  return gSink;
}

void TraceFlush() {
  if (gSink) gSink->Flush();
}
