// The Market command: the update runs in the core; this file lends it the
// main window's menu item, repaint and market window.
#include <memory>
#include <string>
#include <vector>

#include "app/chart_window.h"
#include "chart/chart_pane.h"
#include "market/market_update.h"
#include "market/market_window.h"
#include "platform/dialog.h"

namespace {

class TChartMarketHost final : public IMarketHost {
 public:
  explicit TChartMarketHost(TChartWindow& window) : window_(window) {}
  ~TChartMarketHost() override { ReleaseMarketWindow(); }
  TChartMarketHost(const TChartMarketHost&) = delete;
  TChartMarketHost& operator=(const TChartMarketHost&) = delete;

  void EnableMarketCommand(bool enabled) override {
    window_.EnableCommand(TChartWindow::kCmMarket, enabled);
  }
  void InvalidateCharts() override { window_.InvalidateCharts(); }

  IMarketProgress* CreateMarketWindow(const std::string& caption) override {
    auto marketWin = std::make_unique<TMarketWindow>(window_.Chart()->Area(), caption);
    if (!marketWin->Create()) return nullptr;
    marketWin_ = std::move(marketWin);
    window_.MarketWin = marketWin_.get();
    return marketWin_.get();
  }
  void DestroyMarketWindow() override {
    if (marketWin_) marketWin_->Destroy();
  }
  void ReleaseMarketWindow() override {
    window_.MarketWin = nullptr;
    marketWin_.reset();
  }

 private:
  TChartWindow& window_;
  std::unique_ptr<TMarketWindow> marketWin_;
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
  TChartMarketHost host(*this);
  TMarketUpdate update(Globals(), {MarketSeries, MarketShown, MarketBusy}, host);
  update.Run();
  // The strip shows the new market figures of the day under the pointer
  // without waiting for the pointer to move.
  chart_->RefillReadout();
  // Not while the window closes: the user has gone.
  if (!isVisible()) return;
  if (update.CacheUnreadable())
    ShowFileNameMessage(this,
                        update.CachePath() +
                            "\nThis file could not be read. It is left as it was, and the market "
                            "figures of this update were not saved to it.",
                        "Averages Not Read");
  if (update.CacheWriteFailed())
    ShowFileNameMessage(this,
                        update.CachePath() +
                            "\nThe market figures could not be written to this file; the next "
                            "Market command computes the missing days again.",
                        "Averages Not Saved");
  if (!update.UnreadDays().empty())
    ShowMessage(this, UnreadDaysText(update.UnreadDays()), "Day Files Not Read");
}
