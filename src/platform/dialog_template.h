// A dialog template as data: caption, font, position and size in dialog
// units, and the controls with kind, id, text, position, size and style.
// The templates of the program live in src/resources/.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class TControlKind {
  Static,          // left-aligned static text
  CenteredStatic,  // centred static text
  Edit,            // single-line edit, scrolling horizontally
  ListBox,
  PushButton,
  DefaultPushButton,
};

// Style flags of a control (beyond its kind).
enum TControlStyle : uint32_t {
  kStyleNone = 0,
  kStyleDisabled = 1u << 0,
  kStyleSorted = 1u << 1,  // list box keeps its entries sorted
  kStyleNotify = 1u << 2,  // list box notifies its parent
  kStyleBorder = 1u << 3,
  kStyleAlwaysVScroll = 1u << 4,  // vertical scroll bar shown even when not needed
};

struct TControlTemplate {
  TControlKind Kind = TControlKind::Static;
  int Id = -1;
  std::string Text;
  int X = 0, Y = 0, Width = 0, Height = 0;  // dialog units
  uint32_t Style = kStyleNone;
};

struct TDialogTemplate {
  std::string Name;  // resource name or number, for the record
  std::string Caption;
  std::string FontName;  // empty: the system font
  int FontSize = 8;
  int X = 0, Y = 0, Width = 0, Height = 0;  // dialog units
  std::vector<TControlTemplate> Controls;
};

// Dialog results of a modal run.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
