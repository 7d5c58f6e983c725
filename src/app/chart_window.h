// TChartWindow: the program's one top-level window, the roof of the house.
//
// Map of the window (all of it in app/, one file per group of handlers):
//  - chart_window.cpp: construction (menu, client area, scroll bar, pens),
//    enabling menu commands, closing; TChartClient, the client area, which
//    forwards paint and mouse events here;
//  - chart_window_new.cpp: CmNew, the company dialog and LoadCompanySeries
//    (company/);
//  - chart_window_market.cpp: CmMarket, lending TMarketUpdate (market/) the
//    menu item, the repaint and the market window;
//  - chart_window_view.cpp: painting (the charts kept as one drawing, the
//    crosshair over it), zoom, scroll, pointer tracking, keys, wheel and the
//    readout strip, over the geometry of chart/ (chart_scene, zoom,
//    crosshair, navigation, readout_text);
//  - chart_window_view_menu.cpp: the View menu: labels and crosshair on and
//    off, Save Picture, Copy Picture, Print and Print to PDF;
//  - chart_window_dialogs.cpp: CmPeriod, CmDataFiles, CmHelp and CmAbout,
//    each a dialog of dialogs/ whose rules (period_rules, setup_rules)
//    decide, and SetDataDir (a dropped directory, the command line);
//  - the Trace Console and Quit commands, and the dropping of a directory,
//    are in chart_window.cpp.
// The handlers hold no rules of their own: each feeds the window's state to
// one core entry point and shows the outcome. Core state (TGlobals) and the
// settings file are in store/.
#pragma once

#include <functional>

#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QWidget>
#include <vector>

#include "chart/chart_scene.h"
#include "chart/crosshair.h"
#include "chart/navigation.h"
#include "chart/scroller.h"
#include "platform/canvas.h"
#include "platform/collection.h"
#include "store/day_point.h"
#include "store/globals.h"

class QAction;
class QDragEnterEvent;
class QDropEvent;
class QPagedPaintDevice;
class QPainter;
class QScrollBar;
class TMarketWindow;
class TMouseWindow;
class TSessionKeeper;
class TChartWindow;

// The client area of the main window. It keeps the last drawing of the
// charts, so that a paint for the crosshair alone copies the few pixels it
// needs instead of drawing the charts again.
class TChartClient : public QWidget {
  Q_OBJECT
 public:
  explicit TChartClient(TChartWindow* window);

  // The drawing of the charts, drawn again when `key` differs from the one
  // it was drawn for or after DropDrawing.
  const QImage& Drawing(const std::vector<int64_t>& key);
  void DropDrawing() { drawingKey_.clear(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  TChartWindow* window_;
  QImage drawing_;
  std::vector<int64_t> drawingKey_;
};

class TChartWindow : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr int kCmNew = 101;
  static constexpr int kCmDataFiles = 102;
  static constexpr int kCmPeriod = 104;
  static constexpr int kCmHelp = 105;
  static constexpr int kCmMarket = 106;
  // The View menu's commands (ours).
  static constexpr int kCmLabels = 201;
  static constexpr int kCmCrosshair = 202;
  static constexpr int kCmSavePicture = 203;
  static constexpr int kCmCopyPicture = 204;
  static constexpr int kCmPrint = 205;
  static constexpr int kCmPrintPdf = 206;
  // Our own commands, below a separator at the end of the Chart menu.
  static constexpr int kCmTraceConsole = 301;
  static constexpr int kCmAbout = 302;
  static constexpr int kCmQuit = 303;

  TChartWindow(TGlobals& globals, QWidget* parent = nullptr);
  ~TChartWindow() override;

  // The set-up hook: the readout strip, the first-start setup dialog and
  // the names list. Runs once, before the window is first shown.
  void SetupWindow();
  // Runs one command: an exception inside it (lack of memory, most likely)
  // ends that command with a message box, undoes the busy state the command
  // set and makes StartDir current again; the program goes on.
  void RunCommand(const std::function<void()>& command);

  // Commands of the menu.
  void CmNew();        // chart_window_new.cpp
  void CmMarket();     // chart_window_market.cpp
  void CmPeriod();     // chart_window_dialogs.cpp
  void CmDataFiles();  // chart_window_dialogs.cpp
  void CmHelp();       // chart_window_dialogs.cpp
  void CmAbout();      // chart_window_dialogs.cpp
  void CmQuit();
  // What OK in New's dialog with this code does (a recent company, the
  // chart reopened at start); chart_window_new.cpp.
  void ChartCompany(const std::string& code);

  // The trace console that the checkable Trace Console command shows and hides.
  void SetTraceConsole(QWidget* console);

  // Sets the data directory as OK in Setup > Data Files would (a dropped
  // directory, the command line); on failure says so and keeps the old one.
  bool SetDataDir(const std::string& dir);  // chart_window_dialogs.cpp
  // A dropped directory: set as SetDataDir does when it holds day files;
  // one without any (dropped by mistake, most likely) is refused with a
  // message and the old data directory kept.
  bool DropDataDir(const std::string& dir);  // chart_window_dialogs.cpp

  // Painting and the mouse (chart_window_view.cpp).
  void CreateReadout();
  void Paint(QPainter& painter);
  void DrawCharts(ICanvas& canvas);
  void UpdateReadout(int x);
  void ZoomIn(int16_t x);
  void ButtonUp();
  void ZoomOut();
  void TrackMouse(int16_t x);
  void HorzScroll(int action);
  // Sets the scroll bar's range and thumb from the scroller.
  void SyncScrollBar();
  // The scroll range for the days and the window's width as they are now
  // (the position kept within it).
  void FitScrollRange();

  // The crosshair, the keyboard and the wheel (chart/).
  void MoveCrosshair(int16_t x, int16_t y);
  void HideCrosshair();
  // After the keys or the wheel move the view under a pointer that stays
  // put, the strip and the crosshair take the day now under it.
  void FollowPointer();
  // Draws the crosshair as the state now gives it, and keeps where it went.
  void PaintCrosshair(QPainter& painter);
  TCrosshair CurrentCrosshair() const;
  // A key of the chart: true when it was one.
  bool ChartKey(int key, Qt::KeyboardModifiers modifiers);
  void Wheel(QPoint angle, QPoint pixels, bool ctrl, int16_t x);

  // The View menu (app/): labels, crosshair, the picture and printing.
  void CmLabels(bool shown);
  void CmCrosshair(bool shown);
  void CmSavePicture();
  void CmCopyPicture();
  void CmPrint();
  void CmPrintPdf();
  // The client area as shown, without the crosshair, at the screen's pixel
  // ratio.
  QPixmap ChartPicture();
  bool SavePictureTo(const QString& path);
  // Save Picture's default name: the code (or "Market") and the newest day
  // in view, AAPL-20180207.png; and the folder its dialog opens in: the last
  // one a picture was saved to, else the user's pictures folder.
  QString PictureName() const;
  QString PictureFolder() const;
  // Save, Copy and the two Prints are enabled only while a chart is shown.
  void UpdateChartCommands();
  // The charts drawn onto a printer's page, scaled to fit it.
  bool PrintTo(QPagedPaintDevice& device);
  // The page: a header line, then the charts and the strip filling `page`
  // (device pixels of the painter's device), in the device's resolution.
  void PaintPage(QPainter& painter, const QRect& page);
  // The header line: code and name (or Market), the period, the date printed.
  std::string PageHeader() const;
  // The charts as a window of outer rectangle `rect` would show them, with
  // the drawing `clientHeight` high; the company line's scale as drawn.
  TPriceScale DrawChartsIn(ICanvas& canvas, const TWindowRect& rect, int clientHeight) const;
  // The strip's two rows drawn at the painter's origin.
  void PaintStrip(QPainter& painter) const;
  // What DrawCharts draws, apart from the window's state.
  TChartScene Scene() const;

  // The window's outer rectangle in screen coordinates (frame included).
  QRect WindowRect() const;
  // Repaints the whole client area, background erased.
  void InvalidateCharts();
  // Enables or grays a menu command.
  void EnableCommand(int command, bool enabled);
  bool IsCommandEnabled(int command) const;
  QAction* CommandAction(int command) const;

  TChartClient* Client() const { return client_; }
  QScrollBar* HorzScrollBar() const { return scrollBar_; }
  TGlobals& Globals() const { return globals_; }

  // Fields, in the documented order.
  bool ZoomBusy = false;
  TPen GridPen{1, {70, 70, 70}};
  TPen CompanyPricePen{2, {128, 0, 0}};
  TPen MarketPen{2, {0, 0, 0}};
  TPen MarketVolumePen{1, {128, 0, 128}};
  bool CompanyShown = false;
  bool MarketShown = false;
  int16_t DayWidth = 10;
  TCollection<TDayPoint> MarketSeries{200, 20};
  int32_t MouseDay = 0;
  int32_t ReadoutNumber = 0;
  int32_t ReadoutDate = 0;
  TMarketWindow* MarketWin = nullptr;
  bool MarketBusy = false;
  TMouseWindow* Readout = nullptr;
  TScroller Scroller;
  // Our own guard: a New command is running (or its selection dialog is open).
  bool NewBusy = false;
  // Our additions, both on at start: the scale and date labels (and the
  // empty chart's hint), and the crosshair.
  bool ShowLabels = true;
  bool ShowCrosshair = true;
  // The program is asked to end (a signal, the session's end): the close
  // shows no message box.
  bool QuietClose = false;
  // What the program remembers between runs (app/session_keeper), when kept.
  TSessionKeeper* Session = nullptr;
  // A line put above the empty chart's hint.
  std::string HintNote;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // What New puts back when it ends without a new company chart.
  struct TShownCompany {
    std::string SelectedCode;
    bool CompanyShown;
    int16_t DayWidth;
    TCollection<TDayPoint> Series;
    std::string CodeText;
  };
  void RestoreCompany(const TShownCompany& shown);
  // New with the code the dialog gives, or with *code.
  void NewChart(const std::string* code);
  // The data and the period, to see what a setup changed.
  struct TDataChoice {
    std::string DataDir;
    std::string DataExt;
    std::string NamesFile;
    int32_t PeriodFrom = 0;
    int32_t PeriodTo = 0;
  };
  TDataChoice DataChoice() const;
  // After an accepted setup: the names list read again if it or the data
  // directory changed, and a message when the data holds no trading day.
  void DataChanged(const TDataChoice& before);
  void ShowDataWarning();
  void ShowSettingsNotWritten();  // chart_window_dialogs.cpp

  void CreateMenu();
  void CreateViewMenu();
  void CreateClientArea();
  // Clears the strip's company texts: the series they came from is gone.
  void ClearCompanyReadout();
  // The strip and the crosshair for the day now under the pointer (after a
  // new chart or market), or the strip cleared when the pointer is not over
  // the charts.
  void RefillReadout();
  // Every text of the strip back to how it started.
  void ClearReadout();

  // The market series on screen was built from other data or another period
  // than the next New loads from: that New builds it again.
  bool marketStale_ = false;
  // An accepted period change took both charts away: the empty chart's
  // hint says so until the next chart.
  bool periodChanged_ = false;
  // The company line's scale of the last drawing, for the pointer's price.
  TPriceScale priceScale_;
  // The pointer over the client area (pointerIn_), and the crosshair as
  // last painted, whose pixels a move repaints.
  // The settings file's bytes as the close wrote them (empty: not written).
  std::string settingsWrittenAtClose_;
  int16_t pointerX_ = 0;
  bool pointerIn_ = false;
  int16_t pointerY_ = 0;
  TCrosshair paintedCrosshair_;
  TWheelAccumulator wheel_;
  QString pictureFolder_;
  // Set while a picture is taken: it shows the charts alone.
  bool takingPicture_ = false;

  TGlobals& globals_;
  TChartClient* client_ = nullptr;
  QScrollBar* scrollBar_ = nullptr;
  QWidget* traceConsole_ = nullptr;
};
