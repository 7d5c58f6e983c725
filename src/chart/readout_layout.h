// Where the readout strip's fields stand: the weekday and date, the code,
// Open, High, Low, Close, the change (%), the volume and Market. Each field
// is a column of two rows, its painted label above its value. High and Low
// are there only while a bar style is on; otherwise they take no room.
//
// At the documented font and width a field starts where it always has (x 0,
// 100, 150, 230, 330, 410, 545 inside the border of a strip 635 wide). A field whose label or
// widest value needs more room pushes the fields after it to the right; the
// fields that no longer fit the width the window gives go to a second band
// of two rows below the first, so that no field is lost. Each field is as
// wide as the room up to the next one in its band.
#pragma once

#include <array>
#include <cstddef>

enum : std::size_t {
  kDayField,
  kCodeField,
  kOpenField,
  kHighField,
  kLowField,
  kCloseField,
  kChangeField,
  kVolumeField,
  kMarketField,
  kReadoutFields
};
// High and Low follow Open, pushing Close and the rest to the right.
inline constexpr std::array<int, kReadoutFields> kReadoutFieldX = {0,   100, 150, 230, 230,
                                                                   230, 330, 410, 545};
// Inside the strip's one-pixel border: 635 - 2.
inline constexpr int kReadoutDocumentedWidth = 633;
// The strip's rows are 15 pixels high at the documented font, two to a band.
inline constexpr int kReadoutRowHeight = 15;

struct TReadoutField {
  int X = 0;
  int Band = 0;   // 0: the first two rows, 1: the two rows below them
  int Width = 0;  // 0: not shown
  bool operator==(const TReadoutField&) const = default;
};

struct TReadoutLayout {
  std::array<TReadoutField, kReadoutFields> Fields;
  int Width = kReadoutDocumentedWidth;  // the strip's inner width
  int Bands = 1;
  int RowHeight = kReadoutRowHeight;  // set by the strip from its font
};

// The fields at their documented places, in one band, without High and Low.
TReadoutLayout DocumentedReadoutLayout();

// needed: each field's width (its label's or its widest value's, whichever
// is wider; 0 for a field not shown); gap: the least room between two
// fields; available: the widest the strip may be (the window's width).
TReadoutLayout LayOutReadout(const std::array<int, kReadoutFields>& needed, int gap, int available);
