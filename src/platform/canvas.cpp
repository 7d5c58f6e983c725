/*
 * Turns each drawing call into one line of text appended to a list, in call order, so that a
 * drawing can be compared as plain strings. Text is measured with fixed character and line sizes,
 * which keeps layouts independent of any real font.
 */
#include "platform/canvas.h"

namespace {
std::string ColorText(const TColor& c) {
  return std::to_string(c.Red) + "," + std::to_string(c.Green) + "," + std::to_string(c.Blue);
}
std::string PointText(int16_t x, int16_t y) {
  return std::to_string(x) + "," + std::to_string(y);
}
}  // namespace

void TRecordingCanvas::SelectPen(const TPen& pen) {
  Calls.push_back("pen " + std::to_string(pen.Width) + " " + ColorText(pen.Color));
}
void TRecordingCanvas::MoveTo(int16_t x, int16_t y) {
  Calls.push_back("move " + PointText(x, y));
}
void TRecordingCanvas::LineTo(int16_t x, int16_t y) {
  Calls.push_back("line " + PointText(x, y));
}
void TRecordingCanvas::SetTextColor(const TColor& color) {
  Calls.push_back("color " + ColorText(color));
}
void TRecordingCanvas::TextOut(int16_t x, int16_t y, std::string_view text) {
  Calls.push_back("text " + PointText(x, y) + " " + std::string(text));
}
void TRecordingCanvas::TextOutWithin(int16_t x, int16_t y, std::string_view text,
                                     int16_t maxWidth) {
  // A text exactly maxWidth wide still fits and is recorded as a "text" entry; only a wider one
  // gives "within", with the limit after the position.
  if (TextWidth(text) <= maxWidth) return TextOut(x, y, text);
  Calls.push_back("within " + PointText(x, y) + "," + std::to_string(maxWidth) + " " +
                  std::string(text));
}
int16_t TRecordingCanvas::TextWidth(std::string_view text) {
  // Counts bytes, not displayed characters, and narrows the product to 16 bits.
  return static_cast<int16_t>(kCharWidth * static_cast<int>(text.size()));
}
int16_t TRecordingCanvas::TextHeight() {
  return kLineHeight;
}
