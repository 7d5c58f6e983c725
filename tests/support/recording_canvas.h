// A canvas that records every call as one readable line, e.g.
// "pen 2 128,0,0", "move 10,20", "line 30,40", "color 0,0,0",
// "text 150,0 Open:", "within 72,0,74 ZEZIYDABCD" (a text squeezed into 74
// pixels), so that a test compares the exact list of calls. Its font is
// fixed: kCharWidth pixels a character, kLineHeight a line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas.h"

class TRecordingCanvas : public ICanvas {
 public:
  void SelectPen(const TPen& pen) override {
    Calls.push_back("pen " + std::to_string(pen.Width) + " " + ColorText(pen.Color));
  }
  void MoveTo(int16_t x, int16_t y) override { Calls.push_back("move " + PointText(x, y)); }
  void LineTo(int16_t x, int16_t y) override { Calls.push_back("line " + PointText(x, y)); }
  void SetTextColor(const TColor& color) override { Calls.push_back("color " + ColorText(color)); }
  void TextOut(int16_t x, int16_t y, std::string_view text) override {
    Calls.push_back("text " + PointText(x, y) + " " + std::string(text));
  }
  void TextOutWithin(int16_t x, int16_t y, std::string_view text, int16_t maxWidth) override {
    if (TextWidth(text) <= maxWidth) return TextOut(x, y, text);
    Calls.push_back("within " + PointText(x, y) + "," + std::to_string(maxWidth) + " " +
                    std::string(text));
  }
  int16_t TextWidth(std::string_view text) override {
    return static_cast<int16_t>(kCharWidth * static_cast<int>(text.size()));
  }
  int16_t TextHeight() override { return kLineHeight; }

  static constexpr int16_t kCharWidth = 7;
  static constexpr int16_t kLineHeight = 14;
  std::vector<std::string> Calls;

 private:
  static std::string ColorText(const TColor& c) {
    return std::to_string(c.Red) + "," + std::to_string(c.Green) + "," + std::to_string(c.Blue);
  }
  static std::string PointText(int16_t x, int16_t y) {
    return std::to_string(x) + "," + std::to_string(y);
  }
};
