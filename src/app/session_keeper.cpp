#include "app/session_keeper.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <algorithm>

#include "app/chart_window.h"
#include "chart/chart_pane.h"
#include "chart/kept_view.h"
#include "company/code_list.h"
#include "company/names_list.h"
#include "platform/dir_services.h"
#include "platform/latin1.h"
#include "platform/trace.h"

namespace {

// A menu entry's text shows '&' itself, not as a mnemonic.
QString MenuText(int number, const QString& text) {
  QString shown = text;
  shown.replace('&', "&&");
  return "&" + QString::number(number) + " " + shown;
}

QScreen* ScreenNamed(const std::string& name) {
  for (QScreen* screen : QGuiApplication::screens())
    if (screen->name().toStdString() == name) return screen;
  return nullptr;
}

// A kept rectangle that no longer fits (a screen gone or made smaller)
// is brought onto the screen whole.
QRect OnScreen(QRect rect, const QRect& available) {
  rect.setWidth(std::min(rect.width(), available.width()));
  rect.setHeight(std::min(rect.height(), available.height()));
  if (!available.contains(rect)) {
    rect.moveLeft(std::clamp(rect.left(), available.left(), available.right() - rect.width() + 1));
    rect.moveTop(std::clamp(rect.top(), available.top(), available.bottom() - rect.height() + 1));
  }
  return rect;
}

// The code is one the company dialog lists. Which codes it lists does not
// depend on the names list, so the list is read without it (and without
// looking up a name for each code); the period is completed as the dialog
// would complete it.
bool CodeListed(TGlobals& globals, const std::string& code) {
  TGlobals probe = globals;
  probe.NamesFile.clear();
  const TCodeListResult list = BuildCodeList(probe, TCollection<TCodeItem>{0, 0});
  globals.PeriodFrom = probe.PeriodFrom;
  return std::find(list.Entries.begin(), list.Entries.end(), code) != list.Entries.end();
}

}  // namespace

QString WindowTitle(bool companyShown, const std::string& code, const std::string& name) {
  const QString program = "Quorvel 1.0";
  if (!companyShown || code.empty()) return program;
  const QString dash = QString(" ") + QChar(0x2014) + " ";
  QString title = Latin1(code) + dash;
  if (!name.empty()) title += Latin1(name) + dash;
  return title + program;
}

TSessionKeeper::TSessionKeeper(TChartWindow& window, const TSessionRead& read, bool restore)
    : QObject(&window), window_(window), session_(read.Session), restoreNow_(restore) {
  if (!read.Problem.empty()) Trace(read.Problem);
  window_.Session = this;
  // The window is made to start maximised; a kept normal window is not, and
  // is told so at once, before the window system answers the first request.
  if (session_.HasGeometry && !session_.Maximized)
    window_.setWindowState(window_.windowState() & ~Qt::WindowMaximized);
  window_.CmLabels(session_.Labels);
  window_.CmCrosshair(session_.Crosshair);
  window_.CmSmoothLines(session_.SmoothLines);
  window_.CmLogPrices(session_.LogPrices);
  // The file's numbers are the styles' order in the menu.
  static_assert(static_cast<int>(TPriceStyle::Candles) == 2);
  window_.CmPriceStyle(static_cast<TPriceStyle>(session_.PriceStyle));
  if (QAction* labels = window_.CommandAction(TChartWindow::kCmLabels))
    labels->setChecked(session_.Labels);
  if (QAction* crosshair = window_.CommandAction(TChartWindow::kCmCrosshair))
    crosshair->setChecked(session_.Crosshair);
  if (QAction* smooth = window_.CommandAction(TChartWindow::kCmSmoothLines))
    smooth->setChecked(session_.SmoothLines);
  if (QAction* log = window_.CommandAction(TChartWindow::kCmLogPrices))
    log->setChecked(session_.LogPrices);
  TOverlays overlays;
  overlays.MovingAverages = session_.MovingAverages;
  overlays.Lengths = session_.AverageLengths;
  overlays.CompanyVsMarket = session_.CompanyVsMarket;
  overlays.VolumeBars = session_.VolumeBars;
  window_.SetOverlays(overlays);
  CreateMenus();
}

TSessionKeeper::~TSessionKeeper() {
  if (window_.Session == this) window_.Session = nullptr;
}

void TSessionKeeper::CreateMenus() {
  // Below the documented items, each behind a separator.
  QAction* market = window_.CommandAction(TChartWindow::kCmMarket);
  auto* chart = market ? qobject_cast<QMenu*>(market->parent()) : nullptr;
  QAction* dataFiles = window_.CommandAction(TChartWindow::kCmDataFiles);
  auto* setup = dataFiles ? qobject_cast<QMenu*>(dataFiles->parent()) : nullptr;
  if (!chart || !setup) return;
  const QList<QAction*> chartItems = chart->actions();
  const qsizetype marketAt = chartItems.indexOf(market);
  QAction* before = marketAt + 1 < chartItems.size() ? chartItems[marketAt + 1] : nullptr;
  chart->insertSeparator(before);
  companiesMenu_ = new QMenu("Recent &Companies", chart);
  chart->insertMenu(before, companiesMenu_);
  restoreAction_ = new QAction("&Reopen Last Chart at Start", chart);
  restoreAction_->setCheckable(true);
  restoreAction_->setChecked(session_.Restore);
  connect(restoreAction_, &QAction::toggled, this, [this](bool on) { session_.Restore = on; });
  chart->insertAction(before, restoreAction_);
  setup->addSeparator();
  dataDirsMenu_ = new QMenu("&Recent Data Directories", setup);
  setup->addMenu(dataDirsMenu_);
  // The names list is read after the menus are made, and again with a new
  // data directory: the entries name the companies as the list has them now.
  connect(companiesMenu_, &QMenu::aboutToShow, this, [this] { FillRecentMenus(); });
  FillRecentMenus();
}

void TSessionKeeper::FillRecentMenus() {
  if (!companiesMenu_ || !dataDirsMenu_) return;
  companiesMenu_->clear();
  int number = 0;
  for (const std::string& code : session_.RecentCompanies) {
    ++number;
    const std::string name = FindCompanyName(window_.CodeList, code);
    QAction* action = companiesMenu_->addAction(
        MenuText(number, Latin1(code) + (name.empty() ? QString() : "    " + Latin1(name))));
    action->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + number)));
    connect(action, &QAction::triggered, this, [this, code] {
      window_.RunCommand([this, &code] { window_.ChartCompany(code); });
      TraceFlush();
    });
  }
  companiesMenu_->setEnabled(number > 0);
  dataDirsMenu_->clear();
  number = 0;
  for (const std::string& dir : session_.RecentDataDirs) {
    QAction* action = dataDirsMenu_->addAction(MenuText(++number, QFile::decodeName(dir.c_str())));
    connect(action, &QAction::triggered, this, [this, dir] {
      window_.RunCommand([this, &dir] { window_.SetDataDir(dir); });
      TraceFlush();
    });
  }
  dataDirsMenu_->setEnabled(number > 0);
}

void TSessionKeeper::ShowWindow() {
  QScreen* screen = ScreenNamed(session_.Screen);
  if (!screen) screen = window_.screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect available = screen ? screen->availableGeometry() : QRect();
  if (!session_.HasGeometry || session_.Maximized) {
    // Without a window manager nobody maximises the window: give it the
    // screen's available area first.
    if (!available.isEmpty()) window_.setGeometry(available);
    window_.showMaximized();
    return;
  }
  window_.setGeometry(OnScreen({session_.X, session_.Y, session_.Width, session_.Height},
                               available.isEmpty()
                                   ? QRect(session_.X, session_.Y, session_.Width, session_.Height)
                                   : available));
  window_.showNormal();
}

void TSessionKeeper::RestoreLastChart() {
  if (!restoreNow_ || !session_.Restore || session_.LastCompany.empty()) return;
  restoreNow_ = false;
  restoring_ = true;
  window_.RunCommand([this] { Reopen(); });
  restoring_ = false;
  TraceFlush();
}

void TSessionKeeper::Reopen() {
  TGlobals& globals = window_.Globals();
  // Without day files the empty chart's hint already says what to do.
  if (globals.NewestDate == 0) return;
  const std::string code = session_.LastCompany;
  if (!CodeListed(globals, code)) {
    window_.HintNote = code + " is no longer in the data directory; no chart was reopened.";
    window_.InvalidateCharts();
    return;
  }
  window_.ChartCompany(code);
  if (!window_.Company.Shown || session_.DayWidth <= 0) return;
  // The view as it was: the day width, and the newest day at the right edge
  // (without one kept, the newest days, as a new chart opens).
  TChartPane& chart = *window_.Chart();
  if (session_.NewestDayInView == 0) {
    chart.ShowNewChart(session_.DayWidth);
    return;
  }
  TChartViewState view = chart.ViewState();
  view.DayWidth = session_.DayWidth;
  view.Position =
      PositionForNewestDay(window_.Company.Series, session_.NewestDayInView,
                           static_cast<int16_t>(chart.WindowRect().width()), view.DayWidth);
  chart.SetViewState(view);
}

void TSessionKeeper::CompanyCharted(const std::string& code) {
  // The note of a company gone is old news once another is charted.
  window_.HintNote.clear();
  session_.LastCompany = code;
  AddRecent(session_.RecentCompanies, code, TSession::kMaxRecentCompanies);
  FillRecentMenus();
}

void TSessionKeeper::DataDirUsed(const std::string& dir) {
  if (dir.empty()) return;
  AddRecent(session_.RecentDataDirs, dir, TSession::kMaxRecentDataDirs);
  // The names in the company entries may have changed with it.
  FillRecentMenus();
}

void TSessionKeeper::UpdateTitle() {
  const TGlobals& globals = window_.Globals();
  const TCompanyChart& company = window_.Company;
  QString title = WindowTitle(company.Shown, company.Code,
                              company.Shown ? FindCompanyName(window_.CodeList, company.Code) : "");
  // A second copy in the folder keeps saying that it writes nothing.
  if (globals.FolderInUse) title += kReadOnlyTitle;
  if (window_.windowTitle() != title) window_.setWindowTitle(title);
}

TSession TSessionKeeper::Current() const {
  TSession s = session_;
  // Before the window is first shown (a data directory set at start) its
  // place is not the user's yet: the kept one stands.
  if (!window_.isVisible()) return s;
  const QRect normal = window_.isMaximized() ? window_.normalGeometry() : window_.geometry();
  if (normal.isValid()) {
    s.HasGeometry = true;
    s.X = normal.x();
    s.Y = normal.y();
    s.Width = normal.width();
    s.Height = normal.height();
  }
  s.Maximized = window_.isMaximized();
  if (const QScreen* screen = window_.screen()) s.Screen = screen->name().toStdString();
  const TChartPane& chart = *window_.Chart();
  const TChartViewState view = chart.ViewState();
  s.Labels = view.Labels;
  s.Crosshair = view.Crosshair;
  s.SmoothLines = chart.SmoothLines();
  s.LogPrices = chart.LogPrices();
  s.PriceStyle = static_cast<int>(chart.PriceStyle());
  const TOverlays& overlays = chart.Overlays();
  s.MovingAverages = overlays.MovingAverages;
  s.AverageLengths = overlays.Lengths;
  s.CompanyVsMarket = overlays.CompanyVsMarket;
  s.VolumeBars = overlays.VolumeBars;
  if (window_.Company.Shown) {
    s.DayWidth = view.DayWidth;
    s.NewestDayInView = chart.NewestDateInView(window_.Company.Series);
  }
  return s;
}

std::string TSessionKeeper::Path() const {
  return PathIn(window_.Globals().StartDir, kSessionFileName);
}

bool TSessionKeeper::Write() {
  // A second copy in the folder leaves the first one's files alone.
  if (window_.Globals().FolderInUse) return false;
  return WriteSession(Path(), Current());
}
