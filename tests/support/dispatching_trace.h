// A recording trace that dispatches the pending events on every line, as
// the console does; OnLine runs first, as a click arriving during that write
// would.
#pragma once

#include <QCoreApplication>

#include "support/recording_trace.h"

class TDispatchingTrace : public TRecordingTrace {
 public:
  void WriteLine(std::string_view line) override {
    TRecordingTrace::WriteLine(line);
    QCoreApplication::processEvents();
  }
};
