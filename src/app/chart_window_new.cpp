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
  bool startMarket = false;
  {
    TBusyGuard busy(NewBusy);
    // What is on screen now comes back when the user cancels the selection
    // or picks a code that no day file of the period holds.
    const TCompanyChart before = Company;
    Company.Code.clear();
    Company.Shown = false;
    if (globals_.NewestDate == 0) {
      ShowFileNameMessage(this, FilesNotFoundText(globals_.DataDir, globals_.DataExt),
                          kFilesNotFoundCaption);
    } else {
      const TCodeChoice choice = ChooseCode(code, before.Code);
      Company.Code = choice.Code;
      if (choice.Result != kIdOk) {
        Company = before;
      } else if (!Company.Code.empty()) {
        switch (LoadCompany()) {
          case TLoadEnd::Loaded:
            startMarket = ShowLoadedCompany();
            break;
          case TLoadEnd::NotFound:
            Company = before;
            InvalidateCharts();
            ShowMessage(this,
                        choice.Code + "\nThis company code is in no day file from " +
                            ReadableDate(globals_.PeriodFrom) + " to " +
                            ReadableDate(globals_.PeriodTo) + ".",
                        "Code Not Found");
            break;
          case TLoadEnd::Cancelled:
            break;
        }
      }
    }
  }
  // The load is over: a New chosen while the market runs may load again.
  if (startMarket) CmMarket();
  InvalidateCharts();
}

TChartWindow::TCodeChoice TChartWindow::ChooseCode(const std::string* code,
                                                   const std::string& lastCode) {
  TCodeChoice choice{kIdOk, {}};
  if (code) {
    choice.Code = Cut(*code, TCompanyChart::kCodeMax);
  } else {
    // The code last charted comes up selected: Enter charts it again.
    TCodeDialog dialog(this, globals_, CodeList, lastCode);
    choice.Result = dialog.Execute();
    choice.Code = dialog.Code();
  }
  Trace("Company Code=" + choice.Code);
  Trace("Return Value=" + std::to_string(choice.Result));
  return choice;
}

TChartWindow::TLoadEnd TChartWindow::LoadCompany() {
  QPointer<TLoadDialog> dialog = new TLoadDialog(this);
  dialog->ShowModeless();
  TLoadDialogProgress progress(dialog);
  Company.Series.RemoveAll();
  Company.HighLow.clear();
  // The strip's prices were the replaced company's.
  chart_->ClearCompanyReadout();
  TCompanyLoad load = LoadCompanySeries(globals_, Company.Code, progress);
  if (!progress.Loading()) {
    // The user closed the dialog: nothing of a company is left.
    chart_->SetCode("   ");
    return TLoadEnd::Cancelled;
  }
  delete dialog.data();
  Company.Series = std::move(load.Series);
  Company.HighLow = std::move(load.HighLow);
  return load.DaysFound == 0 ? TLoadEnd::NotFound : TLoadEnd::Loaded;
}

bool TChartWindow::ShowLoadedCompany() {
  Company.Shown = true;
  periodChanged_ = false;
  // The market of other data is not shown over this company's.
  if (marketStale_ && !MarketBusy) MarketShown = false;
  chart_->SetScene(ChartScene());
  chart_->ShowNewChart(DayWidthForDays(Company.Series.Count(), chart_->DayWidth(),
                                       static_cast<int16_t>(chart_->Area()->width())));
  chart_->SetCode(Company.Code);
  chart_->RefillReadout();
  if (Session) Session->CompanyCharted(Company.Code);
  return !MarketShown && !MarketBusy;
}
