#include "app/chart_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <exception>
#include <new>

#include "app/console_placement.h"
#include "app/session_keeper.h"
#include "chart/chart_pane.h"
#include "company/load_dialog.h"
#include "company/names_list.h"
#include "market/market_window.h"
#include "platform/dialog.h"
#include "platform/dir_services.h"
#include "platform/trace.h"
#include "resources/resources.h"
#include "store/settings.h"

TChartWindow::TChartWindow(TGlobals& globals, QWidget* parent)
    : QMainWindow(parent), globals_(globals) {
  InitQuorvelResources();
  setWindowTitle("Quorvel 1.0");
  setWindowIcon(QIcon(":/main_icon.png"));
  CreateMenu();
  CreateViewMenu();
  CreateHelpMenu();  // chart_window_dialogs.cpp
  UpdateChartCommands();
  chart_ = new TChartPane(this);
  setCentralWidget(chart_);
  InvalidateCharts();
  // A directory dropped on the window becomes the data directory.
  setAcceptDrops(true);
  setWindowState(windowState() | Qt::WindowMaximized);
  globals_.StartDir = CurrentDir();
}

TChartWindow::~TChartWindow() {
  // Written at the close already, unless something has changed them since;
  // either way the start-up directory is current afterwards.
  if (settingsWrittenAtClose_ != SettingsText(globals_))
    WriteSettings(globals_);
  else
    ChangeDir(globals_.StartDir);
}

void TChartWindow::CreateMenu() {
  auto add = [this](QMenu* menu, const char* text, int command, void (TChartWindow::*handler)(),
                    QKeySequence keys = {}) {
    return AddMenuCommand(menu, text, command, handler, keys);
  };
  // The documented items keep their order and texts; the two without a
  // mnemonic get the first letter, which no neighbour uses.
  QMenu* chart = menuBar()->addMenu("&Chart");
  add(chart, "&New", kCmNew, &TChartWindow::CmNew, QKeySequence(Qt::CTRL | Qt::Key_N));
  add(chart, "&Market", kCmMarket, &TChartWindow::CmMarket);
  chart->addSeparator();
  QAction* console = AddCommand(chart->addAction("&Trace Console"), kCmTraceConsole);
  console->setCheckable(true);
  connect(console, &QAction::toggled, this, [this](bool shown) {
    if (!traceConsole_) return;
    if (shown && !traceConsole_->isVisible()) PlaceTraceConsole();
    traceConsole_->setVisible(shown);
  });
  chart->addSeparator();
  add(chart, "&Quit", kCmQuit, &TChartWindow::CmQuit, QKeySequence(Qt::CTRL | Qt::Key_Q));
  QMenu* setup = menuBar()->addMenu("&Setup");
  add(setup, "&Period", kCmPeriod, &TChartWindow::CmPeriod);
  add(setup, "&Data Files", kCmDataFiles, &TChartWindow::CmDataFiles);
  setup->addSeparator();
  add(setup, "&Import CSV...", kCmImportCsv, &TChartWindow::CmImportCsv);
}

QAction* TChartWindow::AddMenuCommand(QMenu* menu, const char* text, int command,
                                      void (TChartWindow::*handler)(), const QKeySequence& keys) {
  QAction* action = AddCommand(menu->addAction(text), command);
  action->setShortcut(keys);
  connect(action, &QAction::triggered, this, [this, handler] {
    RunCommand([this, handler] { (this->*handler)(); });
    TraceFlush();
  });
  return action;
}

void TChartWindow::SetTraceConsole(QWidget* console) {
  traceConsole_ = console;
  if (!console) return;
  // The command's check mark follows the console, which its own close button hides.
  console->installEventFilter(this);
  CommandAction(kCmTraceConsole)->setChecked(console->isVisible());
}

void TChartWindow::PlaceTraceConsole() {
  // Once: where the user moves it afterwards is where it stays.
  if (consolePlaced_ || !traceConsole_->isWindow()) return;
  consolePlaced_ = true;
  const QScreen* screen = this->screen();
  if (!screen) return;
  auto rect = [](const QRect& r) { return TScreenRect{r.left(), r.top(), r.width(), r.height()}; };
  const QRect frame = frameGeometry();
  const int menuBottom = menuBar()->mapToGlobal(QPoint(0, menuBar()->height())).y();
  // The console's frame is not known before it is first shown: the main
  // window's decorations stand in for it.
  const QSize decoration = frame.size() - geometry().size();
  const TScreenRect place = PlaceConsole(rect(frame), menuBottom, rect(screen->availableGeometry()),
                                         traceConsole_->width() + decoration.width(),
                                         traceConsole_->height() + decoration.height());
  traceConsole_->resize(place.Width - decoration.width(), place.Height - decoration.height());
  traceConsole_->move(place.Left, place.Top);
}

bool TChartWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == traceConsole_ &&
      (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
    QAction* action = CommandAction(kCmTraceConsole);
    if (action->isChecked() != traceConsole_->isVisible())
      action->setChecked(traceConsole_->isVisible());
  }
  return QMainWindow::eventFilter(watched, event);
}

void TChartWindow::CmQuit() {
  close();
}

namespace {

// The one local directory a drag carries, or an empty text.
QString DraggedDirectory(const QMimeData* data) {
  if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl url = data->urls().front();
  if (!url.isLocalFile()) return {};
  const QFileInfo info(url.toLocalFile());
  return info.isDir() ? info.absoluteFilePath() : QString();
}

// The data directory is only read: a drop is taken as a copy (or a link),
// never as a move, which a file manager may finish by deleting the folder.
bool TakeAsCopyOrLink(QDropEvent* event) {
  if (event->possibleActions() & Qt::CopyAction) {
    event->setDropAction(Qt::CopyAction);
  } else if (event->possibleActions() & Qt::LinkAction) {
    event->setDropAction(Qt::LinkAction);
  } else {
    return false;
  }
  event->accept();
  return true;
}

}  // namespace

void TChartWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Not while a command reads the data directory.
  if (MarketBusy || NewBusy) return;
  if (!DraggedDirectory(event->mimeData()).isEmpty()) TakeAsCopyOrLink(event);
}

void TChartWindow::dropEvent(QDropEvent* event) {
  const QString dir = DraggedDirectory(event->mimeData());
  if (dir.isEmpty() || !TakeAsCopyOrLink(event)) return;
  // Not inside the drop's own handling: the message boxes it may show run
  // their own event loops.
  const std::string path = QFile::encodeName(dir).toStdString();
  QMetaObject::invokeMethod(
      this, [this, path] { RunCommand([this, &path] { DropDataDir(path); }); },
      Qt::QueuedConnection);
}

void TChartWindow::SetupWindow() {
  // A second copy in one folder writes neither of its files: said once,
  // before anything else, and kept in the title.
  if (globals_.FolderInUse) {
    setWindowTitle(windowTitle() + kReadOnlyTitle);
    ShowSettingsNotWritten();
  }
  if (globals_.DataExt.empty()) RunCommand([this] { CmDataFiles(); });
  // The command line's data directory may have read it already.
  CodeList.RemoveAll();
  if (!globals_.NamesFile.empty()) RunCommand([this] { CodeList = LoadNamesList(globals_); });
}

void TChartWindow::RunCommand(const std::function<void()>& command) {
  // Commands nest (events are dispatched while one runs): a failed one
  // undoes only the busy state it set itself.
  const bool marketBusy = MarketBusy;
  const bool newBusy = NewBusy;
  const std::string startedIn = CurrentDir();
  std::string message;
  std::string caption;
  try {
    command();
    // What the command changed is what the charts show now.
    InvalidateCharts();
    UpdateChartCommands();
    return;
  } catch (const std::bad_alloc&) {
    caption = "Out of Memory";
    message = "There is not enough memory to complete the command.";
  } catch (const std::exception& failure) {
    caption = "Command Failed";
    message = std::string("The command could not be completed: ") + failure.what();
  } catch (...) {
    caption = "Command Failed";
    message = "The command could not be completed.";
  }
  if (MarketBusy && !marketBusy) {
    MarketBusy = false;
    EnableCommand(kCmMarket, true);
  }
  if (NewBusy && !newBusy) NewBusy = false;
  // A guard that ran out of memory on its way back may have left another
  // directory current. Back to the command's own, not to StartDir: a
  // command that failed inside a load leaves the load where it was.
  ChangeDir(startedIn);
  InvalidateCharts();
  UpdateChartCommands();
  ShowMessage(this, message, caption, TMessageKind::Critical);
}

TChartScene TChartWindow::ChartScene() const {
  TChartScene scene;
  scene.Company = &Company.Series;
  scene.CompanyHighLow = &Company.HighLow;
  scene.CompanyShown = Company.Shown;
  scene.Market = &MarketSeries;
  scene.MarketShown = MarketShown;
  scene.NoDayFiles = globals_.NewestDate == 0;
  scene.DataDir = globals_.DataDir;
  scene.PeriodChanged = periodChanged_;
  scene.PeriodFrom = globals_.PeriodFrom;
  scene.PeriodTo = globals_.PeriodTo;
  scene.LastCode = Company.Code;
  scene.HintNote = HintNote;
  return scene;
}

void TChartWindow::InvalidateCharts() {
  if (!chart_) return;
  chart_->SetScene(ChartScene());
  chart_->Refresh();
  // Whatever changes the charts may change what the title names.
  if (Session) Session->UpdateTitle();
}

QAction* TChartWindow::AddCommand(QAction* action, int command) {
  action->setData(command);
  commands_[command] = action;
  return action;
}

QAction* TChartWindow::CommandAction(int command) const {
  const auto found = commands_.find(command);
  return found == commands_.end() ? nullptr : found->second;
}

void TChartWindow::keyPressEvent(QKeyEvent* event) {
  // The chart's keys whatever has the focus in the window.
  if (chart_ && chart_->ChartKey(event->key(), event->modifiers())) {
    TraceFlush();
    event->accept();
  } else {
    QMainWindow::keyPressEvent(event);
  }
}

void TChartWindow::EnableCommand(int command, bool enabled) {
  if (QAction* action = CommandAction(command)) action->setEnabled(enabled);
}

bool TChartWindow::IsCommandEnabled(int command) const {
  QAction* action = CommandAction(command);
  return action && action->isEnabled();
}

void TChartWindow::closeEvent(QCloseEvent* event) {
  // Closing is always allowed. A command still running ends at its next
  // step, as its Stop or Cancel button would end it, so the program does
  // not go on reading day files behind a window that is gone.
  if (MarketWin && MarketWin->Running()) MarketWin->Destroy();
  for (TLoadDialog* dialog : findChildren<TLoadDialog*>()) dialog->close();
  event->accept();
  // The settings are written here, where a failure can still be shown; the
  // destructor writes them again only if they change meanwhile. A command
  // that is stopping may still be inside the data directory.
  const std::string here = CurrentDir();
  const bool written = WriteSettings(globals_);
  ChangeDir(here);
  if (written) settingsWrittenAtClose_ = SettingsText(globals_);
  if (!written && !QuietClose) ShowSettingsNotWritten();
  if (Session && !Session->Write() && written && !QuietClose)
    ShowFileNameMessage(this,
                        PathIn(globals_.StartDir, kSessionFileName) +
                            "\nThe window, the last chart and the recent lists could not be "
                            "saved to this file; the next start opens as the last saved one did.",
                        "Session Not Saved");
}
