#include "platform/trace.h"

namespace trace_detail {
ITraceSink* gSink = nullptr;
}

using trace_detail::gSink;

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
