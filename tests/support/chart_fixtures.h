// What the chart tests draw: a series of plain figures, and the pens the
// window gives a scene.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "chart/chart_scene.h"

// A series whose days have these second reals (and third reals, when given),
// dated 1 Jan 1997 onwards.
inline TSeries DaySeries(const std::vector<long double>& values,
                         const std::vector<long double>& volumes = {}) {
  TSeries series(200, 20);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const long double volume = i < volumes.size() ? volumes[i] : 0;
    series.Insert(std::make_shared<TDayPoint>(0, values[i], volume, 19970101 + i));
  }
  return series;
}

// The window's pens: grid, company close, market index, mean volume.
inline void SetChartPens(TChartScene& scene) {
  scene.GridPen = {1, {70, 70, 70}};
  scene.CompanyPricePen = {2, {128, 0, 0}};
  scene.MarketPen = {2, {0, 0, 0}};
  scene.MarketVolumePen = {1, {128, 0, 128}};
}
