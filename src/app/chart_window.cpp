#include "app/chart_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <exception>
#include <new>

#include "company/load_dialog.h"
#include "company/names_list.h"
#include "market/market_window.h"
#include "platform/dialog.h"
#include "platform/dir_services.h"
#include "platform/trace.h"
#include "resources/resources.h"
#include "store/settings.h"

TChartClient::TChartClient(TChartWindow* window) : QWidget(window), window_(window) {
  setMouseTracking(true);
  setCursor(Qt::CrossCursor);
  // The charts are drawn on the window colour (white), not the grey of
  // controls; the paint covers every pixel, so Qt need not clear first.
  setBackgroundRole(QPalette::Base);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TChartClient::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  window_->Paint(painter);
}

void TChartClient::mousePressEvent(QMouseEvent* event) {
  auto x = static_cast<int16_t>(event->position().toPoint().x());
  if (event->button() == Qt::LeftButton) window_->ZoomIn(x);
  if (event->button() == Qt::RightButton) window_->ZoomOut();
}

void TChartClient::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) window_->ButtonUp();
}

void TChartClient::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  window_->TrackMouse(static_cast<int16_t>(at.x()));
  window_->MoveCrosshair(static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y()));
}

TChartWindow::TChartWindow(TGlobals& globals, QWidget* parent)
    : QMainWindow(parent), globals_(globals) {
  InitQuorvelResources();
  setWindowTitle("Quorvel 1.0");
  setWindowIcon(QIcon(":/main_icon.png"));
  CreateMenu();
  CreateViewMenu();
  CreateClientArea();
  setWindowState(windowState() | Qt::WindowMaximized);
  globals_.StartDir = CurrentDir();
  globals_.CodeList.RemoveAll();
  globals_.CompanySeries.RemoveAll();
}

TChartWindow::~TChartWindow() {
  globals_.CompanySeries.RemoveAll();
  globals_.CodeList.RemoveAll();
  MarketSeries.RemoveAll();
  WriteSettings(globals_);
}

void TChartWindow::CreateMenu() {
  QMenu* chart = menuBar()->addMenu("&Chart");
  auto add = [this](QMenu* menu, const char* text, int command, void (TChartWindow::*handler)()) {
    QAction* action = menu ? menu->addAction(text) : menuBar()->addAction(text);
    action->setData(command);
    connect(action, &QAction::triggered, this, [this, handler] {
      RunCommand([this, handler] { (this->*handler)(); });
      TraceFlush();
    });
  };
  add(chart, "&New", kCmNew, &TChartWindow::CmNew);
  add(chart, "Market", kCmMarket, &TChartWindow::CmMarket);
  QMenu* setup = menuBar()->addMenu("&Setup");
  add(setup, "Period", kCmPeriod, &TChartWindow::CmPeriod);
  add(setup, "Data Files", kCmDataFiles, &TChartWindow::CmDataFiles);
  add(nullptr, "&Help", kCmHelp, &TChartWindow::CmHelp);
}

void TChartWindow::CreateClientArea() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  client_ = new TChartClient(this);
  client_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  scrollBar_ = new QScrollBar(Qt::Horizontal, central);
  // The keys go to the chart, whatever was clicked last.
  scrollBar_->setFocusPolicy(Qt::NoFocus);
  client_->setFocusPolicy(Qt::StrongFocus);
  layout->addWidget(client_, 1);
  layout->addWidget(scrollBar_);
  setCentralWidget(central);
  connect(scrollBar_, &QScrollBar::actionTriggered, this,
          [this](int action) { HorzScroll(action); });
}

void TChartWindow::SetupWindow() {
  CreateReadout();
  if (globals_.DataExt.empty()) RunCommand([this] { CmDataFiles(); });
  if (!globals_.NamesFile.empty()) RunCommand([this] { LoadNamesList(globals_); });
}

void TChartWindow::RunCommand(const std::function<void()>& command) {
  // Commands nest (events are dispatched while one runs): a failed one
  // undoes only the busy state it set itself.
  const bool marketBusy = MarketBusy;
  const bool newBusy = NewBusy;
  std::string message;
  std::string caption;
  try {
    command();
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
  ChangeDir(globals_.StartDir);
  ShowMessage(this, message, caption);
}

QRect TChartWindow::WindowRect() const {
  return frameGeometry();
}

void TChartWindow::InvalidateCharts() {
  if (client_) client_->update();
}

QAction* TChartWindow::CommandAction(int command) const {
  for (QAction* action : findChildren<QAction*>())
    if (action->data().toInt() == command) return action;
  return nullptr;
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
}
