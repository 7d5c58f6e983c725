// The legend: a small box in a corner of a chart that names each line drawn
// and shows its colour, a short stroke of its pen (a block for bars) before
// its name, written in the same colour. The box is filled with the charts'
// paper white, so the lines under it do not cross the names.
#pragma once

#include <string>
#include <vector>

#include "platform/canvas.h"

struct TLegendEntry {
  TPen Pen;
  std::string Name;
  bool Bars = false;  // shown as a block rather than a stroke
};

struct TLegendBox {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// The box the entries take with its top-left corner at (left, top).
TLegendBox LegendBox(ICanvas& canvas, int32_t left, int32_t top,
                     const std::vector<TLegendEntry>& entries);
// Draws the box and its entries; nothing without entries.
void DrawLegend(ICanvas& canvas, int32_t left, int32_t top,
                const std::vector<TLegendEntry>& entries);
