#include "chart/chart_scene.h"

#include <algorithm>

#include "chart/column_chart.h"

namespace {

TLabelArea ReadoutArea(const TChartFrame& frame) {
  const TReadoutPlace place = ReadoutPlace(frame);
  return {place.X, place.Y, place.X + kReadoutWidth, place.Y + kReadoutHeight};
}

TValueAxis Axis(int16_t baseline, const Real48& min, const Real48& scale, long double divisor,
                int maxDecimals) {
  TValueAxis axis;
  axis.Baseline = baseline;
  axis.Min = min;
  axis.Scale = scale;
  axis.Divisor = divisor;
  axis.MaxDecimals = maxDecimals;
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

// The company line's scale once ScaleChart has run on its series.
TPriceScale PriceScaleOf(const TChartFrame& frame) {
  // A line without a single figure has no prices to read off.
  return {!frame.ValueMin.IsZero(), frame.ValueMin,
          frame.ValueScale.IsZero() ? Real48(1.0L) : frame.ValueScale, CompanyBaseline(frame),
          frame.Band};
}

}  // namespace

TPriceScale CompanyPriceScale(const TChartFrame& frame, const TChartView& view,
                              const TChartScene& scene) {
  if (!scene.CompanyShown || !scene.Company) return {};
  TChartFrame scaled = frame;
  ScaleSeries(scaled, view, *scene.Company, scene.CompanyColumns);
  return PriceScaleOf(scaled);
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
  DrawGrid(canvas, frame, view, scene.GridPen);
  const TLabelArea readout = ReadoutArea(frame);
  if (scene.CompanyShown && scene.Company) {
    const int16_t baseline = CompanyBaseline(frame);
    ScaleSeries(frame, view, *scene.Company, scene.CompanyColumns);
    // Thousandths of a dollar, shown as dollars.
    if (scene.Labels)
      DrawValueLabels(canvas, frame, Axis(baseline, frame.ValueMin, frame.ValueScale, 1000, 3),
                      readout);
    DrawSeriesLine(canvas, frame, view, *scene.Company, scene.CompanyColumns, scene.CompanyPricePen,
                   baseline, TChartFigure::Value);
    price = PriceScaleOf(frame);
  }
  if (scene.MarketShown && scene.Market) {
    const int16_t baseline = MarketBaseline(frame);
    ScaleSeries(frame, view, *scene.Market, scene.MarketColumns);
    if (scene.Labels) {
      DrawValueLabels(canvas, frame, Axis(baseline, frame.ValueMin, frame.ValueScale, 1, 1),
                      readout);
      // The mean volume's labels beside the index's on the same grid lines,
      // in its colour.
      TValueAxis volume = Axis(baseline, frame.VolumeMin, frame.VolumeScale, 1, 0);
      volume.Left = Low16(3 + canvas.TextWidth("00000.0") + canvas.TextWidth(" "));
      volume.Color = kVolumeLabelColor;
      DrawValueLabels(canvas, frame, volume, readout);
    }
    DrawSeriesLine(canvas, frame, view, *scene.Market, scene.MarketColumns, scene.MarketVolumePen,
                   baseline, TChartFigure::Volume);
    DrawSeriesLine(canvas, frame, view, *scene.Market, scene.MarketColumns, scene.MarketPen,
                   baseline, TChartFigure::Value);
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
