#include "chart/chart_scene.h"

#include <algorithm>

#include "chart/column_chart.h"
#include "chart/log_scale.h"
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

// The upper chart's price mapping as it is plotted. The close line on a
// linear scale keeps ScaleChart's (or the columns') minimum and scale; the
// bar styles span the visible highs and lows, and a log scale the visible
// prices above zero. With the labels on, the headroom is added. Not Shown
// when there is no price to draw.
TPriceScale ScaleCompany(TChartFrame& frame, const TChartView& view, const TChartScene& scene,
                         int32_t textHeight) {
  const int16_t baseline = CompanyBaseline(frame);
  const int32_t pixels = 2 * frame.Band;
  const int32_t visible = baseline - VisibleTop(frame, baseline);
  const THeadroom room = Headroom(textHeight, false);
  if (scene.LogPrices) {
    const TPriceRange prices = VisiblePrices(frame, view, CompanyPrices(scene));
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
  if (scene.Labels) AddHeadroom(frame.ValueMin, frame.ValueScale, pixels, visible, room);
  TPriceScale price = LinearPriceScale(frame.ValueMin, frame.ValueScale, baseline, frame.Band);
  price.Shown = figures;
  return price;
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
  DrawGrid(canvas, frame, view, scene.GridPen, scene.Labels ? kMinGridGap : 0);
  const TLabelArea readout = ReadoutArea(frame);
  const int32_t width = frame.Width();
  const int32_t pixels = 2 * frame.Band;
  if (scene.CompanyShown && scene.Company) {
    const int16_t baseline = CompanyBaseline(frame);
    const int16_t top = VisibleTop(frame, baseline);
    price = ScaleCompany(frame, view, scene, canvas.TextHeight());
    DrawPrices(canvas, frame, view, CompanyPrices(scene), scene.CompanyPricePen, price);
    // Thousandths of a dollar, shown as dollars.
    if (scene.Labels && price.Shown) {
      TValueAxis axis = Axis(baseline, top, price.Min, price.Scale, 1000);
      axis.Price = &price;
      DrawValueAxis(canvas, axis, width, readout);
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
      DrawValueAxis(canvas, axis, width, readout);
    }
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
