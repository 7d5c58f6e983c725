// TChartWindow: the program's one top-level window, the roof of the house.
// It holds the menu, the commands and their dialogs; what the charts show
// and how the user moves about them is the chart pane's (chart/chart_pane),
// which the window tells what to chart.
//
// Map of the window (all of it in app/, one file per group of handlers):
//  - chart_window.cpp: construction (menu, the chart pane), enabling menu
//    commands, running a command, closing; the Trace Console and Quit
//    commands, and the dropping of a directory;
//  - chart_window_new.cpp: CmNew, a short sequence over Company: the
//    company dialog's choice (ChooseCode), LoadCompanySeries (company/) with
//    its progress dialog (LoadCompany), the chart shown (ShowLoadedCompany);
//    a New that ends without a new chart puts the Company it found back;
//  - chart_window_market.cpp: CmMarket, which greys its menu item, shows the
//    market window and repaints around UpdateMarket (market/), a function
//    of the settings that returns the series and the cache's outcome;
//  - chart_window_view_menu.cpp: the View menu: labels, crosshair and smooth
//    lines on and off, Save Picture, Copy Picture, Print and Print to PDF;
//  - chart_window_overlays.cpp: the View menu's overlays and their lengths;
//  - chart_window_dialogs.cpp: CmPeriod, CmDataFiles and the Help menu
//    (CmHelp, CmShortcuts, CmAbout), each a dialog of dialogs/ whose rules
//    (period_rules, setup_rules) decide, and SetDataDir (a dropped
//    directory, the command line).
// The handlers hold no rules of their own: each feeds the window's state to
// one core entry point and shows the outcome. The settings and the
// database's bounds (TGlobals) and the settings file are in store/; what
// the commands chose and loaded (Company, CodeList, MarketSeries) is the
// window's.
#pragma once

#include <QMainWindow>
#include <QPixmap>
#include <functional>
#include <map>
#include <string>

#include "chart/chart_scene.h"
#include "platform/collection.h"
#include "store/code_item.h"
#include "store/company_chart.h"
#include "store/day_point.h"
#include "store/globals.h"

class QAction;
class QKeySequence;
class QMenu;
class QDragEnterEvent;
class QDropEvent;
class QPagedPaintDevice;
class TChartPane;
class TMarketWindow;
class TSessionKeeper;

// Added to the title of a copy that another copy's folder lock keeps from
// writing its files.
inline constexpr const char* kReadOnlyTitle = " (read only)";

class TChartWindow : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr int kCmNew = 101;
  static constexpr int kCmDataFiles = 102;
  static constexpr int kCmPeriod = 104;
  static constexpr int kCmHelp = 105;
  static constexpr int kCmMarket = 106;
  // Ours, below a separator at the end of the Setup menu.
  static constexpr int kCmImportCsv = 107;
  // The View menu's commands (ours).
  static constexpr int kCmLabels = 201;
  static constexpr int kCmCrosshair = 202;
  static constexpr int kCmSavePicture = 203;
  static constexpr int kCmCopyPicture = 204;
  static constexpr int kCmPrint = 205;
  static constexpr int kCmPrintPdf = 206;
  static constexpr int kCmSmoothLines = 207;
  static constexpr int kCmWholePeriod = 208;
  // View > Price Style, one of three.
  static constexpr int kCmCloseLine = 209;
  static constexpr int kCmOhlcBars = 210;
  static constexpr int kCmCandles = 211;
  static constexpr int kCmLogPrices = 212;
  static constexpr int kCmMovingAverages = 213;
  static constexpr int kCmAverageLengths = 214;
  static constexpr int kCmCompanyVsMarket = 215;
  static constexpr int kCmVolumeBars = 216;
  // Our own commands, below a separator at the end of the Chart menu.
  static constexpr int kCmTraceConsole = 301;
  static constexpr int kCmQuit = 303;
  // The Help menu's commands besides Contents (kCmHelp).
  static constexpr int kCmAbout = 302;
  static constexpr int kCmShortcuts = 304;
  static constexpr int kCmAboutQt = 305;

  TChartWindow(TGlobals& globals, QWidget* parent = nullptr);
  ~TChartWindow() override;

  // The set-up hook: the first-start setup dialog and the names list. Runs once, before the window
  // is first shown.
  void SetupWindow();
  // Runs one command: an exception inside it (lack of memory, most likely)
  // ends that command with a message box and undoes the busy state the
  // command set and makes the directory it began in current again; the
  // program goes on.
  void RunCommand(const std::function<void()>& command);

  // Commands of the menu.
  void CmNew();        // chart_window_new.cpp
  void CmMarket();     // chart_window_market.cpp
  void CmPeriod();     // chart_window_dialogs.cpp
  void CmDataFiles();  // chart_window_dialogs.cpp
  void CmHelp();       // chart_window_dialogs.cpp
  void CmShortcuts();  // chart_window_dialogs.cpp
  void CmAbout();      // chart_window_dialogs.cpp
  void CmImportCsv();  // chart_window_import.cpp
  void CmQuit();
  // What OK in New's dialog with this code does (a recent company, the
  // chart reopened at start); chart_window_new.cpp.
  void ChartCompany(const std::string& code);

  // The trace console that the checkable Trace Console command shows and hides.
  void SetTraceConsole(QWidget* console);
  // Places the console beside the window (never over its menu bar) before
  // it is first shown.
  void PlaceTraceConsole();

  // Sets the data directory as OK in Setup > Data Files would (a dropped
  // directory, the command line); on failure says so and keeps the old one.
  bool SetDataDir(const std::string& dir);  // chart_window_dialogs.cpp
  // A dropped directory: set as SetDataDir does when it holds day files;
  // one without any (dropped by mistake, most likely) is refused with a
  // message and the old data directory kept.
  bool DropDataDir(const std::string& dir);  // chart_window_dialogs.cpp

  // The View menu (app/): labels, crosshair, smooth lines, the picture and
  // printing.
  void CmLabels(bool shown);
  void CmCrosshair(bool shown);
  void CmSmoothLines(bool smooth);
  void CmLogPrices(bool log);
  void CmPriceStyle(TPriceStyle style);
  void CreatePriceStyleMenu(QMenu* menu);
  void CmWholePeriod();
  void CmSavePicture();
  void CmCopyPicture();
  void CmPrint();
  void CmPrintPdf();
  // The overlays (chart_window_overlays.cpp): each switched on and off, and
  // the averages' lengths asked in a dialog.
  void CmMovingAverages(bool shown);
  void CmAverageLengths();
  void CmCompanyVsMarket(bool shown);
  void CmVolumeBars(bool shown);
  // Puts overlays as a session kept them: the pane and the menu's checks.
  void SetOverlays(const TOverlays& overlays);

  // The drawing area as shown, without the crosshair, at the screen's pixel
  // ratio.
  QPixmap ChartPicture();
  bool SavePictureTo(const QString& path);
  // Save Picture's default name: the code (or "Market") and the newest day
  // in view, AAPL-20180207.png (Print to PDF offers the same name with .pdf);
  // and the folder its dialog opens in: the last one a picture was saved to,
  // else the user's pictures folder (for a PDF: the last PDF's folder, else
  // the user's documents folder).
  QString PictureName(const QString& suffix = ".png") const;
  QString PictureFolder() const;
  QString PdfFolder() const;
  // Save, Copy and the two Prints are enabled only while a chart is shown.
  void UpdateChartCommands();
  // The page printed onto a printer's page (or a PDF's).
  bool PrintTo(QPagedPaintDevice& device);
  // The page's header line: code and name (or Market), the period, the date printed.
  std::string PageHeader() const;
  // What the chart pane is to show, from the window's state.
  TChartScene ChartScene() const;

  // Hands the chart pane what it shows now and has it drawn again (the
  // series' points may have changed).
  void InvalidateCharts();
  // Enables or grays a menu command.
  void EnableCommand(int command, bool enabled);
  bool IsCommandEnabled(int command) const;
  QAction* CommandAction(int command) const;

  // The charts, the strip and the scroll bar, with the view's state.
  TChartPane* Chart() const { return chart_; }
  TGlobals& Globals() const { return globals_; }

  // Fields, in the documented order (the view's are the chart pane's).
  // The company chart: the code chosen last, its series, whether shown.
  TCompanyChart Company;
  // The names list, read at set-up and again with a new data directory or
  // names file; what the company dialog and the title name codes by.
  TCollection<TCodeItem> CodeList{2000, 100};
  bool MarketShown = false;
  TCollection<TDayPoint> MarketSeries{200, 20};
  TMarketWindow* MarketWin = nullptr;
  bool MarketBusy = false;
  // Our own guard: a New command is running (or its selection dialog is open).
  bool NewBusy = false;
  // Our own guard: an import is running (Setup > Import CSV...).
  bool ImportBusy = false;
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
  // New with the code the dialog gives, or with *code; its steps follow.
  void NewChart(const std::string* code);
  // The code to chart and the dialog's result (kIdOk for a given code),
  // both traced.
  struct TCodeChoice {
    int Result;
    std::string Code;
  };
  TCodeChoice ChooseCode(const std::string* code, const std::string& lastCode);
  // Loads Company.Code into Company.Series with a progress dialog.
  enum class TLoadEnd { Loaded, NotFound, Cancelled };
  TLoadEnd LoadCompany();
  // Shows the loaded company; true when the market is to be built for it.
  bool ShowLoadedCompany();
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
  void CreateOverlayItems(QMenu* view);
  void CreateHelpMenu();
  // Keeps the command's action by its id.
  QAction* AddCommand(QAction* action, int command);
  // Adds a command to a menu: its id, its shortcut, its handler run as a command.
  QAction* AddMenuCommand(QMenu* menu, const char* text, int command,
                          void (TChartWindow::*handler)(), const QKeySequence& keys = {});

  // The market series on screen was built from other data or another period
  // than the next New loads from: that New builds it again.
  bool marketStale_ = false;
  // An accepted period change took both charts away: the empty chart's
  // hint says so until the next chart.
  bool periodChanged_ = false;
  // The settings file's bytes as the close wrote them (empty: not written).
  std::string settingsWrittenAtClose_;
  // A settings file kept on purpose is said once a run, not at every write.
  bool settingsKeptSaid_ = false;
  // Where the last picture was saved (empty: none yet).
  QString pictureFolder_;
  QString pdfFolder_;

  TGlobals& globals_;
  TChartPane* chart_ = nullptr;
  QWidget* traceConsole_ = nullptr;
  std::map<int, QAction*> commands_;
  bool consolePlaced_ = false;
};
