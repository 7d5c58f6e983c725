#include "chart/chart_scene.h"

#include <algorithm>
#include <optional>

#include "chart/column_chart.h"
#include "chart/log_scale.h"
#include "chart/overlay_chart.h"
#include "chart/price_style.h"

namespace {

TLabelArea ReadoutArea(const TChartFrame& frame) {
  const TReadoutPlace place = ReadoutPlace(frame);
  return {place.X, place.Y, place.X + kReadoutWidth, place.Y + kReadoutHeight};
}

// Vertical grid lines closer than this make a hatch, not a grid.
constexpr int32_t kMinGridGap = 12;
// Between two scales side by side.
constexpr int32_t kScaleGap = 8;
// A legend entry for a line that cannot be drawn.
constexpr TPen kNoFigurePen{1, {110, 110, 110}};

// The room a labelled line leaves: a label's height at the top, so the
// label of the highest tick fits, a name row more on a named chart.
THeadroom Headroom(int32_t textHeight, bool named) {
  const int32_t label = textHeight + 2;
  return {3, named ? label + textHeight : label};
}

// The chart's highest row the window shows: the upper chart reaches above
// the window's top, and in a tall window the readout strip reaches into the
// lower chart.
int16_t VisibleTop(const TChartFrame& frame, int16_t baseline, int32_t below = 0) {
  return Low16(std::max<int32_t>({0, baseline - 2 * frame.Band, below}));
}

TValueAxis Axis(int16_t baseline, int16_t top, const Real48& min, const Real48& scale,
                long double divisor) {
  TValueAxis axis;
  axis.Baseline = baseline;
  axis.Top = top;
  axis.Min = min;
  axis.Scale = scale;
  axis.Divisor = divisor;
  return axis;
}

void DrawHint(ICanvas& canvas, const TChartFrame& frame, const TChartScene& scene) {
  std::vector<std::string> lines = StartHint(scene);
  if (!scene.HintNote.empty()) lines.insert(lines.begin(), scene.HintNote);
  const int32_t height = canvas.TextHeight() + 4;
  int32_t y = frame.Band - height * static_cast<int32_t>(lines.size()) / 2;
  canvas.SetTextColor({64, 64, 64});
  for (const std::string& line : lines) {
    const int32_t x = std::max<int32_t>(2, (frame.Width() - canvas.TextWidth(line)) / 2);
    canvas.TextOut(Low16(x), Low16(y), line);
    y += height;
  }
}

TCompanyPrices CompanyPrices(const TChartScene& scene) {
  return {scene.Company, scene.CompanyHighLow, scene.CompanyColumns, scene.CompanyBarColumns,
          scene.PriceStyle};
}

// The averages the scene draws, when they are on.
std::array<const std::vector<double>*, 2> Averages(const TChartScene& scene) {
  return {&scene.OverlayFigures->Average(0), &scene.OverlayFigures->Average(1)};
}

// The upper chart's price mapping as it is plotted. The close line on a
// linear scale keeps ScaleChart's (or the columns') minimum and scale; the
// bar styles span the visible highs and lows, and a log scale the visible
// prices above zero; the moving averages, when on, are fitted in too. With
// the labels on, the headroom is added. Not Shown when there is no price to
// draw.
TPriceScale ScaleCompany(TChartFrame& frame, const TChartView& view, const TChartScene& scene,
                         int32_t textHeight) {
  const int16_t baseline = CompanyBaseline(frame);
  const int32_t pixels = 2 * frame.Band;
  const int32_t visible = baseline - VisibleTop(frame, baseline);
  const THeadroom room = Headroom(textHeight, false);
  if (scene.LogPrices) {
    TPriceRange prices = VisiblePrices(frame, view, CompanyPrices(scene));
    if (prices.Found && scene.Overlays.MovingAverages && scene.OverlayFigures) {
      const TFigureRange averages = AveragesInView(frame, view, Averages(scene));
      if (averages.Low > 0) {
        prices.Low = std::min<long double>(prices.Low, averages.Low);
        prices.High = std::max<long double>(prices.High, averages.High);
      }
    }
    // No price has a place on it: a log scale that draws none.
    TPriceScale price = LogPriceScale(prices.Found ? prices.Low : 1, prices.Found ? prices.High : 1,
                                      pixels, baseline, frame.Band);
    if (!prices.Found) return price;
    if (scene.Labels) AddLogHeadroom(price, pixels, visible, room.Bottom, room.Top);
    price.Shown = true;
    return price;
  }
  bool figures = false;
  if (scene.PriceStyle == TPriceStyle::CloseLine) {
    ScaleSeries(frame, view, *scene.Company, scene.CompanyColumns);
    figures = !frame.ValueMin.IsZero();
  } else {
    const TPriceRange prices = VisiblePrices(frame, view, CompanyPrices(scene));
    figures = prices.Found;
    frame.ValueMin = prices.Low;
    frame.ValueScale = pixels != 0 ? (prices.High - prices.Low) / pixels : 0.0L;
  }
  if (scene.Overlays.MovingAverages && scene.OverlayFigures)
    FitAverages(frame, view, Averages(scene));
  if (scene.Labels) AddHeadroom(frame.ValueMin, frame.ValueScale, pixels, visible, room);
  TPriceScale price = LinearPriceScale(frame.ValueMin, frame.ValueScale, baseline, frame.Band);
  price.Shown = figures;
  return price;
}

void DrawCompanyVolume(ICanvas& canvas, const TChartFrame& frame, const TChartView& view,
                       const TChartScene& scene, int16_t baseline) {
  std::optional<TColumnSummary> local;
  const TColumnSummary* columns = scene.CompanyColumns;
  if (view.Days > 1 && (!columns || columns->DayCount() != scene.Company->Count())) {
    local.emplace();
    local->Build(*scene.Company);
    columns = &*local;
  }
  DrawVolumeBars(canvas, frame, view, *scene.Company, columns, kVolumeBarPen, baseline);
}

void DrawAverages(ICanvas& canvas, const TChartFrame& frame, const TChartView& view,
                  const TChartScene& scene, const TPriceScale& price) {
  if (!scene.Overlays.MovingAverages || !scene.OverlayFigures) return;
  for (int which = 0; which < 2; ++which)
    DrawAverageLine(canvas, frame, view, scene.OverlayFigures->Average(which), kAveragePens[which],
                    price);
}

// Whether the company against the market can be drawn: both charts are
// shown and its figures were built.
bool RelativeDrawable(const TChartScene& scene) {
  return scene.Overlays.CompanyVsMarket && scene.CompanyShown && scene.Company &&
         scene.MarketShown && scene.Market && scene.OverlayFigures &&
         !scene.OverlayFigures->Relative().empty();
}

// The company against the market on the lower chart, 100 at the first day
// in view, with the headroom the chart's other scales have.
TRelativeScale DrawRelative(ICanvas& canvas, const TChartFrame& frame, const TChartView& view,
                            const TChartScene& scene, int16_t baseline, int16_t top) {
  if (!RelativeDrawable(scene)) return {};
  const std::vector<double>& figures = scene.OverlayFigures->Relative();
  TRelativeScale relative = ScaleRelative(frame, view, figures);
  if (!relative.Drawn) return {};
  if (scene.Labels)
    AddHeadroom(relative.Min, relative.Scale, 2 * frame.Band, baseline - top,
                Headroom(canvas.TextHeight(), true));
  if (relative.Scale.IsZero()) relative.Scale = 1.0L;
  DrawRelativeLine(canvas, frame, view, figures, relative, kRelativePen, baseline);
  return relative;
}

}  // namespace

TPriceScale CompanyPriceScale(const TChartFrame& frame, const TChartView& view,
                              const TChartScene& scene, int32_t textHeight) {
  if (!scene.CompanyShown || !scene.Company) return {};
  TChartFrame scaled = frame;
  return ScaleCompany(scaled, view, scene, textHeight);
}

TPageLayout PageLayout(int16_t width, int32_t height, int32_t textHeight) {
  TPageLayout page;
  page.ChartTop = textHeight + 10;
  page.ChartHeight = std::max(0, height - page.ChartTop);
  // The market's baseline is 4 1/4 bands and 10 pixels down; its date
  // labels take 3 pixels and a line below it.
  const int32_t band = std::max(1, (page.ChartHeight - 13 - textHeight) * 4 / 17);
  page.Window = {0, 0, width, Low16(5 * band)};
  return page;
}

std::vector<TLegendEntry> LegendEntries(const TChartScene& scene, const TChartView& view) {
  if (!scene.Overlays.Any() || !scene.CompanyShown || !scene.Company) return {};
  const std::string code = scene.CompanyCode;
  auto named = [&code](const char* alone, const char* after) {
    return code.empty() ? std::string(alone) : code + after;
  };
  // The prices as their style draws them.
  std::vector<TLegendEntry> entries;
  // Too narrow for bars, either bar style draws the days' ranges in the
  // company's colour.
  if (scene.PriceStyle != TPriceStyle::CloseLine && !BarsFit(view))
    entries.push_back(
        {{1, scene.CompanyPricePen.Color}, named("High-low ranges", " high-low ranges")});
  else
    switch (scene.PriceStyle) {
      case TPriceStyle::CloseLine:
        entries.push_back({scene.CompanyPricePen, named("Close", " close")});
        break;
      case TPriceStyle::OhlcBars:
        entries.push_back({{1, scene.CompanyPricePen.Color}, named("OHLC bars", " OHLC bars")});
        break;
      case TPriceStyle::Candles:
        entries.push_back({{1, kUpCandleColor}, named("Candles", " candles")});
        break;
    }
  if (scene.Overlays.MovingAverages)
    for (int which = 0; which < 2; ++which)
      entries.push_back(
          {kAveragePens[which], std::to_string(scene.Overlays.Lengths[which]) + "-day average"});
  if (scene.Overlays.CompanyVsMarket) {
    // Without the market's figures the line cannot be drawn: the legend
    // says what it needs.
    if (scene.MarketShown && scene.Market)
      entries.push_back({kRelativePen, named("vs market", " vs market (100 at left)")});
    else
      entries.push_back({kNoFigurePen, named("vs market", " vs market: Chart > Market first")});
  }
  if (scene.Overlays.VolumeBars)
    entries.push_back({kVolumeBarPen, named("Volume", " volume"), true});
  return entries;
}

std::string HintDate(int32_t date) {
  return DateLabel(date, TDateStep::Day) + " " + std::to_string(date / 10000);
}

std::vector<std::string> StartHint(const TChartScene& scene) {
  if (scene.NoDayFiles)
    return {"No day files were found in " +
                (scene.DataDir.empty() ? std::string("the data directory") : scene.DataDir) + ".",
            "Choose Setup > Data Files to set the data directory and the file extension,",
            "then Chart > New to pick a company."};
  if (scene.PeriodChanged)
    return {"Period changed to " + HintDate(scene.PeriodFrom) + " - " + HintDate(scene.PeriodTo) +
            ": Chart > New (Ctrl+N) to " +
            (scene.LastCode.empty() ? std::string("pick a company")
                                    : "chart " + scene.LastCode + " again")};
  return {"Choose Chart > New to pick a company."};
}

TPriceScale DrawScene(ICanvas& canvas, TChartFrame& frame, const TChartView& view,
                      const TChartScene& scene) {
  TPriceScale price;
  int32_t priceRight = 0;  // right of the price scale's column
  DrawGrid(canvas, frame, view, scene.GridPen, scene.Labels ? kMinGridGap : 0);
  const TLabelArea readout = ReadoutArea(frame);
  const int32_t width = frame.Width();
  const int32_t pixels = 2 * frame.Band;
  if (scene.CompanyShown && scene.Company) {
    const int16_t baseline = CompanyBaseline(frame);
    const int16_t top = VisibleTop(frame, baseline);
    price = ScaleCompany(frame, view, scene, canvas.TextHeight());
    // The volume under the prices, which are drawn over it.
    if (scene.Overlays.VolumeBars) DrawCompanyVolume(canvas, frame, view, scene, baseline);
    DrawPrices(canvas, frame, view, CompanyPrices(scene), scene.CompanyPricePen, price);
    if (price.Shown) DrawAverages(canvas, frame, view, scene, price);
    // Thousandths of a dollar, shown as dollars.
    if (scene.Labels && price.Shown) {
      TValueAxis axis = Axis(baseline, top, price.Min, price.Scale, 1000);
      axis.Price = &price;
      priceRight = DrawValueAxis(canvas, axis, width, readout);
    }
  }
  if (scene.MarketShown && scene.Market) {
    const int16_t baseline = MarketBaseline(frame);
    const int16_t top = VisibleTop(frame, baseline, scene.Labels ? readout.Bottom : 0);
    ScaleSeries(frame, view, *scene.Market, scene.MarketColumns);
    const bool index = !frame.ValueMin.IsZero(), volume = !frame.VolumeMin.IsZero();
    if (scene.Labels) {
      const THeadroom room = Headroom(canvas.TextHeight(), true);
      AddHeadroom(frame.ValueMin, frame.ValueScale, pixels, baseline - top, room);
      AddHeadroom(frame.VolumeMin, frame.VolumeScale, pixels, baseline - top, room);
    }
    DrawSeriesLine(canvas, frame, view, *scene.Market, scene.MarketColumns, scene.MarketVolumePen,
                   baseline, TChartFigure::Volume);
    DrawSeriesLine(canvas, frame, view, *scene.Market, scene.MarketColumns, scene.MarketPen,
                   baseline, TChartFigure::Value);
    const TRelativeScale relative = DrawRelative(canvas, frame, view, scene, baseline, top);
    // Two scales on one chart, side by side at the left edge, each named
    // and in its line's colour: the right edge is where New and Market
    // open, on the newest days, which no scale should cover.
    int32_t next = 0;
    if (scene.Labels && index) {
      TValueAxis axis = Axis(baseline, top, frame.ValueMin, frame.ValueScale, 1);
      axis.Color = scene.MarketPen.Color;
      axis.Name = kIndexName;
      next = DrawValueAxis(canvas, axis, width, readout);
      next = std::max<int32_t>(next, canvas.TextWidth(kIndexName) + 2) + kScaleGap;
    }
    if (scene.Labels && volume) {
      TValueAxis axis = Axis(baseline, top, frame.VolumeMin, frame.VolumeScale, 1);
      axis.Left = next;
      axis.Color = scene.MarketVolumePen.Color;
      axis.Name = kVolumeName;
      next = DrawValueAxis(canvas, axis, width, readout);
      next = std::max<int32_t>(next, axis.Left + canvas.TextWidth(kVolumeName) + 2) + kScaleGap;
    }
    if (scene.Labels && relative.Drawn) {
      TValueAxis axis = Axis(baseline, top, relative.Min, relative.Scale, 1);
      axis.Left = next;
      axis.Color = kRelativePen.Color;
      axis.Name = kRelativeName;
      DrawValueAxis(canvas, axis, width, readout);
    }
  }
  if (scene.CompanyShown && scene.Company) {
    const std::vector<TLegendEntry> entries = LegendEntries(scene, view);
    const int32_t left = priceRight > 0 ? priceRight + kScaleGap : 4;
    DrawLegend(canvas, left, VisibleTop(frame, CompanyBaseline(frame)) + 2, entries);
  }
  if (!scene.Labels) return price;
  const TSeries* dated = scene.CompanyShown  ? scene.Company
                         : scene.MarketShown ? scene.Market
                                             : nullptr;
  if (dated) {
    // Below the market chart's baseline, but inside the drawing unless that
    // is too low to hold them (a window not laid out yet).
    int32_t y = MarketBaseline(frame) + 3;
    const int32_t lowest = scene.ClientHeight - canvas.TextHeight();
    if (lowest < y && lowest >= MarketBaseline(frame) - frame.Band) y = lowest;
    DrawDateLabels(canvas, frame, view, *dated, Low16(y));
  } else {
    DrawHint(canvas, frame, scene);
  }
  return price;
}
