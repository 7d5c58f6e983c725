#include "chart/readout_layout.h"

#include <algorithm>

TReadoutLayout DocumentedReadoutLayout() {
  TReadoutLayout layout;
  for (std::size_t i = 0; i < kReadoutFields; ++i) {
    if (i == kHighField || i == kLowField) {
      layout.Fields[i] = {kReadoutFieldX[i], 0, 0};
      continue;
    }
    const std::size_t next = i == kOpenField ? kCloseField : i + 1;
    const int end = next < kReadoutFields ? kReadoutFieldX[next] : kReadoutDocumentedWidth;
    layout.Fields[i] = {kReadoutFieldX[i], 0, end - kReadoutFieldX[i]};
  }
  return layout;
}

TReadoutLayout LayOutReadout(const std::array<int, kReadoutFields>& needed, int gap,
                             int available) {
  TReadoutLayout layout;
  int band = 0;
  int next = 0;   // the least x of the next field in this band
  int shift = 0;  // how far the second band starts left of the documented places
  for (std::size_t i = 0; i < kReadoutFields; ++i) {
    int x = std::max(kReadoutFieldX[i] - shift, next);
    if (needed[i] == 0) {
      layout.Fields[i] = {x, band, 0};
      continue;
    }
    if (band == 0 && i > 0 && x + needed[i] > available) {
      band = 1;
      shift = kReadoutFieldX[i];
      x = 0;
    }
    layout.Fields[i] = {x, band, needed[i]};
    next = x + needed[i] + gap;
  }
  // Each field shown takes the room up to the next one shown in its band;
  // the last of a band reaches the strip's edge.
  int width = kReadoutDocumentedWidth;
  for (const TReadoutField& field : layout.Fields) width = std::max(width, field.X + field.Width);
  if (band == 1) width = std::min(width, std::max(available, 1));
  for (std::size_t i = 0; i < kReadoutFields; ++i) {
    TReadoutField& field = layout.Fields[i];
    if (needed[i] == 0) continue;
    std::size_t following = i + 1;
    while (following < kReadoutFields && needed[following] == 0) ++following;
    const bool last = following == kReadoutFields || layout.Fields[following].Band != field.Band;
    const int end = last ? width : layout.Fields[following].X - gap;
    field.Width = std::max(field.Width, end - field.X);
  }
  layout.Width = width;
  layout.Bands = band + 1;
  return layout;
}
