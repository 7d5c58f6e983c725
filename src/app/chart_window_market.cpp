// The Market command: the window greys its menu item, shows the market
// window and repaints around the update, which runs in the core and returns
// the series and the cache's outcome.
#include <memory>
#include <string>
#include <vector>

#include "app/chart_window.h"
#include "chart/chart_pane.h"
#include "company/company_loader.h"
#include "market/market_update.h"
#include "market/market_window.h"
#include "platform/dialog.h"

namespace {

// Stands in for a market window that could not be created.
class TNoWindow final : public IMarketProgress {
 public:
  bool Running() const override { return true; }
  void SetStatus(const std::string&) override {}
};

// The market window for the scope of one update, known to the main window
// as MarketWin meanwhile (its close stops the update through it).
class TMarketWindowScope {
 public:
  explicit TMarketWindowScope(TChartWindow& window) : window_(window) {
    auto marketWin = std::make_unique<TMarketWindow>(window.Chart()->Area(), kMarketWindowCaption);
    if (!marketWin->Create()) return;
    marketWin_ = std::move(marketWin);
    window_.MarketWin = marketWin_.get();
  }
  // The window goes unless Stop has taken it already; the object with it.
  ~TMarketWindowScope() {
    if (marketWin_ && marketWin_->Running()) marketWin_->Destroy();
    window_.MarketWin = nullptr;
  }
  TMarketWindowScope(const TMarketWindowScope&) = delete;
  TMarketWindowScope& operator=(const TMarketWindowScope&) = delete;

  IMarketProgress& Progress() {
    if (marketWin_) return *marketWin_;
    return noWindow_;
  }

 private:
  TChartWindow& window_;
  std::unique_ptr<TMarketWindow> marketWin_;
  TNoWindow noWindow_;
};

// The day files that failed to read, the first few by name.
std::string UnreadDaysText(const std::vector<std::string>& names) {
  constexpr std::size_t kNamed = 10;
  std::string text;
  for (std::size_t i = 0; i < names.size() && i < kNamed; ++i) text += names[i] + "\n";
  if (names.size() > kNamed) text += "and " + std::to_string(names.size() - kNamed) + " more\n";
  return text +
         "These day files could not be read to their end. Their days have no market figures "
         "and are read again at the next Market command.";
}

}  // namespace

void TChartWindow::CmMarket() {
  // The menu item is gray while an update runs; this keeps any other caller
  // from starting a second one inside it.
  if (MarketBusy) return;
  // Built from the data and period as they are now.
  marketStale_ = false;
  MarketShown = false;
  MarketBusy = true;
  MarketSeries.RemoveAll();
  EnableCommand(kCmMarket, false);
  // The market chart goes while its figures are brought up to date.
  InvalidateCharts();
  TMarketResult update;
  {
    TMarketWindowScope marketWin(*this);
    update = UpdateMarket(Globals(), marketWin.Progress());
  }
  MarketSeries = std::move(update.Series);
  MarketShown = true;
  InvalidateCharts();
  EnableCommand(kCmMarket, true);
  MarketBusy = false;
  // The market alone opens as New opens a company: fitted to the window,
  // on its newest days.
  if (!Company.Shown && MarketSeries.Count() > 0) {
    chart_->SetScene(ChartScene());
    chart_->ShowNewChart(DayWidthForDays(MarketSeries.Count(), chart_->DayWidth(),
                                         static_cast<int16_t>(chart_->Area()->width())));
  }
  // The strip shows the new market figures of the day under the pointer
  // without waiting for the pointer to move.
  chart_->RefillReadout();
  // Not while the window closes: the user has gone.
  if (!isVisible()) return;
  if (update.CacheUnreadable)
    ShowFileNameMessage(this,
                        update.CachePath +
                            "\nThis file could not be read. It is left as it was, and the market "
                            "figures of this update were not saved to it.",
                        "Averages Not Read");
  if (update.CacheWriteFailed())
    ShowFileNameMessage(this,
                        update.CachePath +
                            "\nThe market figures could not be written to this file; the next "
                            "Market command computes the missing days again.",
                        "Averages Not Saved");
  if (!update.UnreadDays.empty())
    ShowMessage(this, UnreadDaysText(update.UnreadDays), "Day Files Not Read");
}
