#include "platform/trace.h"

namespace {
ITraceSink* gSink = nullptr;
}

ITraceSink* SetTraceSink(ITraceSink* sink) {
  ITraceSink* previous = gSink;
  gSink = sink;
  return previous;
}

ITraceSink* TraceSink() {
  return gSink;
}

void Trace(std::string_view line) {
  if (gSink) gSink->WriteLine(line);
}

void TraceFlush() {
  if (gSink) gSink->Flush();
}
