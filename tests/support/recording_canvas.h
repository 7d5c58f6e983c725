// A canvas that records every call as one readable line, e.g.
// "pen 2 128,0,0", "move 10,20", "line 30,40", "color 0,0,0",
// "text 150,0 Open:", so that a test compares the exact list of calls.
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

  std::vector<std::string> Calls;

 private:
  static std::string ColorText(const TColor& c) {
    return std::to_string(c.Red) + "," + std::to_string(c.Green) + "," + std::to_string(c.Blue);
  }
  static std::string PointText(int16_t x, int16_t y) {
    return std::to_string(x) + "," + std::to_string(y);
  }
};
