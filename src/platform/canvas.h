// The drawing surface the chart geometry draws on: pens, move-to, line-to and
// text, in 16-bit coordinates. The UI's canvas paints with QPainter; tests
// use TRecordingCanvas and compare the exact list of calls. The geometry asks
// the canvas how big a text is, so that labels can be placed without
// overlapping whatever font the surface has.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TColor {
  uint8_t Red = 0, Green = 0, Blue = 0;
  bool operator==(const TColor&) const = default;
};

struct TPen {
  int Width = 1;
  TColor Color;
  bool operator==(const TPen&) const = default;
};

class ICanvas {
 public:
  virtual ~ICanvas() = default;
  virtual void SelectPen(const TPen& pen) = 0;
  virtual void MoveTo(int16_t x, int16_t y) = 0;
  virtual void LineTo(int16_t x, int16_t y) = 0;
  virtual void SetTextColor(const TColor& color) = 0;
  virtual void TextOut(int16_t x, int16_t y, std::string_view text) = 0;
  // Text squeezed horizontally into maxWidth pixels when it is wider; drawn
  // as TextOut when it fits.
  virtual void TextOutWithin(int16_t x, int16_t y, std::string_view text, int16_t maxWidth) = 0;
  // The width of a text and the height of a line of text, in pixels.
  virtual int16_t TextWidth(std::string_view text) = 0;
  virtual int16_t TextHeight() = 0;
};
