// The New command: pick a company, load its series with a progress dialog,
// then start the Market command when no market series is shown or running.
#include "app/chart_window.h"
#include "app/session_keeper.h"
#include "chart/chart_pane.h"
#include "chart/mouse_window.h"
#include "company/code_dialog.h"
#include "company/company_loader.h"
#include "company/load_dialog.h"
#include "dialogs/setup_rules.h"
#include "platform/text_util.h"
#include "platform/trace.h"
#include "store/date_text.h"

namespace {

// Clears a busy flag however the command ends.
class TBusyGuard {
 public:
  explicit TBusyGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~TBusyGuard() { flag_ = false; }
  TBusyGuard(const TBusyGuard&) = delete;
  TBusyGuard& operator=(const TBusyGuard&) = delete;

 private:
  bool& flag_;
};

}  // namespace

void TChartWindow::CmNew() {
  NewChart(nullptr);
}

void TChartWindow::ChartCompany(const std::string& code) {
  NewChart(&code);
}

void TChartWindow::NewChart(const std::string* code) {
  // Trace lines dispatch events, so a second New can arrive while the
  // selection dialog is open or a load runs; two loads would fill one series.
  if (NewBusy) return;
  TGlobals& g = globals_;
  bool startMarket = false;
  {
    TBusyGuard busy(NewBusy);
    // What is on screen now comes back when the user cancels the selection
    // or picks a code that no day file of the period holds.
    const TShownCompany before{g.SelectedCode,  CompanyShown,   chart_->DayWidth(),
                               g.CompanySeries, CompanyHighLow, chart_->Strip()->CodeText};
    g.SelectedCode.clear();
    CompanyShown = false;
    if (g.NewestDate == 0) {
      ShowFileNameMessage(this, FilesNotFoundText(g.DataDir, g.DataExt), kFilesNotFoundCaption);
    } else {
      int result = kIdOk;
      if (code) {
        g.SelectedCode = Cut(*code, TGlobals::kSelectedCodeMax);
      } else {
        // The code last charted comes up selected: Enter charts it again.
        TCodeDialog dialog(this, g, before.SelectedCode);
        result = dialog.Execute();
        g.SelectedCode = dialog.Code();
      }
      Trace("Company Code=" + g.SelectedCode);
      Trace("Return Value=" + std::to_string(result));
      if (result != kIdOk) {
        RestoreCompany(before);
      } else if (!g.SelectedCode.empty()) {
        QPointer<TLoadDialog> dialog = new TLoadDialog(this);
        dialog->ShowModeless();
        TLoadDialogProgress progress(dialog);
        g.CompanySeries.RemoveAll();
        // The strip's prices were the replaced company's.
        chart_->ClearCompanyReadout();
        TCompanyLoad load = LoadCompanySeries(g, g.SelectedCode, progress);
        g.CompanySeries = std::move(load.Series);
        CompanyHighLow = std::move(load.HighLow);
        const int32_t daysFound = load.DaysFound;
        if (progress.Loading() && daysFound == 0) {
          delete dialog.data();
          const std::string code = g.SelectedCode;
          RestoreCompany(before);
          InvalidateCharts();
          ShowMessage(this,
                      code + "\nThis company code is in no day file from " +
                          ReadableDate(g.PeriodFrom) + " to " + ReadableDate(g.PeriodTo) + ".",
                      "Code Not Found");
        } else if (progress.Loading()) {
          delete dialog.data();
          CompanyShown = true;
          periodChanged_ = false;
          // The market of other data is not shown over this company's.
          if (marketStale_ && !MarketBusy) MarketShown = false;
          chart_->SetScene(ChartScene());
          chart_->ShowNewChart(DayWidthForDays(g.CompanySeries.Count(), chart_->DayWidth(),
                                               static_cast<int16_t>(chart_->Area()->width())));
          chart_->SetCode(g.SelectedCode);
          chart_->RefillReadout();
          if (Session) Session->CompanyCharted(g.SelectedCode);
          startMarket = !MarketShown && !MarketBusy;
        } else {
          g.CompanySeries.RemoveAll();
          CompanyHighLow.clear();
          CompanyShown = false;
          chart_->SetCode("   ");
        }
      }
    }
  }
  // The load is over: a New chosen while the market runs may load again.
  if (startMarket) CmMarket();
  InvalidateCharts();
}

void TChartWindow::RestoreCompany(const TShownCompany& shown) {
  globals_.SelectedCode = shown.SelectedCode;
  CompanyShown = shown.CompanyShown;
  globals_.CompanySeries = shown.Series;
  CompanyHighLow = shown.HighLow;
  chart_->SetScene(ChartScene());
  chart_->SetDayWidth(shown.DayWidth);
  chart_->SetCode(shown.CodeText);
}
