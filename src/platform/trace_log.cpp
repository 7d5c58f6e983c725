#include "platform/trace_log.h"

#include <utility>

TTraceLog::TTraceLog(std::function<void()> pump) : pump_(std::move(pump)) {
  previousSink_ = SetTraceSink(this);
}

TTraceLog::~TTraceLog() {
  // Every line reaches the copy before the log is gone.
  copy_.reset();
  if (TraceSink() == this) SetTraceSink(previousSink_);
}

void TTraceLog::CopyTo(int fd, std::string name) {
  // Every line so far reaches the old file before the copy moves on.
  copy_.reset();
  if (fd >= 0) copy_ = std::make_unique<TTraceCopy>(fd, std::move(name));
}

bool TTraceLog::CopiesLines() const {
  return copy_ && copy_->Going();
}

// The rare cases are out of line: this runs millions of times.
void TTraceLog::WriteLine(std::string_view line) {
  ring_.Keep(line);
  newLines_ = true;
  if (copy_) copy_->Append(line);
  if (dispatchClock_.Due()) [[unlikely]]
    pump_();
}

void TTraceLog::WriteLines(std::string_view text, std::size_t count) {
  if (count == 0) return;
  ring_.KeepLines(text, count);
  newLines_ = true;
  if (copy_) copy_->AppendLines(text);
  if (dispatchClock_.Due()) pump_();
}

void TTraceLog::Flush() {
  if (copy_) copy_->Wait();
}

const TTraceRing& TTraceLog::TakeLines() {
  newLines_ = false;
  ring_.Settle();
  return ring_;
}

void TTraceLog::HandCopy() {
  if (copy_) copy_->Hand();
}
