// The View menu: our additions after the documented menus. Labels, the
// crosshair, smooth lines and the log price scale switch on and off, the
// price style is one of three; Whole Period fits every day
// in the window; the picture of the charts is saved, copied or printed
// through the same drawing the window shows.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

#include "app/chart_window.h"
#include "chart/chart_pane.h"
#include "chart/kept_view.h"
#include "platform/latin1.h"
#include "platform/trace.h"

// Each item goes through add, which registers the action under its command number and wraps the
// handler in RunCommand, followed by TraceFlush. The ticks set here do not reach the chart,
// because setChecked emits toggled but not triggered; they have to agree with the state the chart
// starts in.
void TChartWindow::CreateViewMenu() {
  QMenu* view = menuBar()->addMenu("&View");
  auto add = [this, view](const char* text, int command, QKeySequence key, auto handler) {
    QAction* action = AddCommand(view->addAction(text), command);
    if (!key.isEmpty()) action->setShortcut(key);
    // The handler is captured by value because add's parameters are gone long before the item is
    // chosen. With this as the context object, the connection ends when the window does.
    connect(action, &QAction::triggered, this, [this, handler](bool checked) {
      RunCommand([this, handler, checked] { handler(this, checked); });
      TraceFlush();
    });
    return action;
  };
  QAction* labels =
      add("Axis &Labels", kCmLabels, {}, [](TChartWindow* w, bool on) { w->CmLabels(on); });
  labels->setCheckable(true);
  labels->setChecked(true);
  QAction* crosshair =
      add("C&rosshair", kCmCrosshair, {}, [](TChartWindow* w, bool on) { w->CmCrosshair(on); });
  crosshair->setCheckable(true);
  crosshair->setChecked(true);
  QAction* smooth = add("Smoo&th Lines", kCmSmoothLines, {},
                        [](TChartWindow* w, bool on) { w->CmSmoothLines(on); });
  smooth->setCheckable(true);
  smooth->setChecked(true);
  view->addSeparator();
  CreatePriceStyleMenu(view->addMenu("Price &Style"));
  QAction* log = add("Lo&garithmic Prices", kCmLogPrices, {},
                     [](TChartWindow* w, bool on) { w->CmLogPrices(on); });
  log->setCheckable(true);
  view->addSeparator();
  QAction* whole =
      add("&Whole Period", kCmWholePeriod, {}, [](TChartWindow* w, bool) { w->CmWholePeriod(); });
  // 0 as the chart's own key beside the zoom keys, Ctrl+0 as zoom views
  // elsewhere reset theirs.
  whole->setShortcuts({QKeySequence(Qt::Key_0), QKeySequence(Qt::CTRL | Qt::Key_0)});
  view->addSeparator();
  CreateOverlayItems(view);
  view->addSeparator();
  add("&Save Picture...", kCmSavePicture, QKeySequence::Save,
      [](TChartWindow* w, bool) { w->CmSavePicture(); });
  add("&Copy Picture", kCmCopyPicture, QKeySequence::Copy,
      [](TChartWindow* w, bool) { w->CmCopyPicture(); });
  view->addSeparator();
  add("&Print...", kCmPrint, QKeySequence::Print, [](TChartWindow* w, bool) { w->CmPrint(); });
  add("Print to P&DF...", kCmPrintPdf, {}, [](TChartWindow* w, bool) { w->CmPrintPdf(); });
}

// An action group is exclusive by default, so ticking one style clears the tick of the one before.
// Close Line starts ticked without the chart being told.
void TChartWindow::CreatePriceStyleMenu(QMenu* menu) {
  auto* styles = new QActionGroup(menu);
  const struct {
    const char* Text;
    int Command;
    TPriceStyle Style;
  } kStyles[] = {{"&Close Line", kCmCloseLine, TPriceStyle::CloseLine},
                 {"&OHLC Bars", kCmOhlcBars, TPriceStyle::OhlcBars},
                 {"C&andles", kCmCandles, TPriceStyle::Candles}};
  for (const auto& entry : kStyles) {
    QAction* action = AddCommand(menu->addAction(entry.Text), entry.Command);
    action->setCheckable(true);
    action->setChecked(entry.Style == TPriceStyle::CloseLine);
    styles->addAction(action);
    // The slot runs after kStyles and entry have gone out of scope, so it captures a copy of the
    // style.
    const TPriceStyle style = entry.Style;
    connect(action, &QAction::triggered, this, [this, style] {
      RunCommand([this, style] { CmPriceStyle(style); });
      TraceFlush();
    });
  }
}

// Serves the menu items and callers that set a style directly. Ticking the item does not emit
// triggered, so the call cannot come back here.
void TChartWindow::CmPriceStyle(TPriceStyle style) {
  chart_->SetPriceStyle(style);
  // The menu follows a style set from elsewhere (the session).
  const int command = style == TPriceStyle::OhlcBars  ? kCmOhlcBars
                      : style == TPriceStyle::Candles ? kCmCandles
                                                      : kCmCloseLine;
  if (QAction* action = CommandAction(command)) action->setChecked(true);
}

void TChartWindow::CmLabels(bool shown) {
  chart_->SetLabelsShown(shown);
}

void TChartWindow::CmCrosshair(bool shown) {
  chart_->SetCrosshairShown(shown);
}

void TChartWindow::CmSmoothLines(bool smooth) {
  chart_->SetSmoothLines(smooth);
}

void TChartWindow::CmLogPrices(bool log) {
  chart_->SetLogPrices(log);
}

void TChartWindow::CmWholePeriod() {
  chart_->ShowWholePeriod();
}

QPixmap TChartWindow::ChartPicture() {
  return chart_->Picture();
}

bool TChartWindow::SavePictureTo(const QString& path) {
  return ChartPicture().save(path, "PNG");
}

// Builds the file name offered in the save dialogs. With the company code ABC, the newest date in
// view 20240315 and the suffix .pdf it gives ABC-20240315.pdf; without a company it starts with
// Market, and a date of 0 is left out.
QString TChartWindow::PictureName(const QString& suffix) const {
  const bool company = Company.Shown && !Company.Code.empty();
  const TSeries& series = Company.Shown ? Company.Series : MarketSeries;
  const int32_t date = chart_->NewestDateInView(series);
  QString name = company ? Latin1(Company.Code) : QString("Market");
  if (date != 0) name += "-" + QString::number(date);
  return name + suffix;
}

namespace {

// The last folder used, else the user's folder of this kind, else home.
QString FolderFor(const QString& last, QStandardPaths::StandardLocation kind) {
  // The last folder is returned without a look at the disk; only the standard folder is tested.
  if (!last.isEmpty()) return last;
  const QString folder = QStandardPaths::writableLocation(kind);
  // writableLocation may name a folder that does not exist, or return an empty text; isDir is
  // false for both, and home is used.
  return QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

// A name typed without a suffix gets the file type's.
QString WithSuffix(const QString& path, const QString& suffix) {
  // What follows the last dot counts as a suffix: chart becomes chart.png, but chart.v2 stays as
  // typed.
  return QFileInfo(path).suffix().isEmpty() ? path + suffix : path;
}

}  // namespace

QString TChartWindow::PictureFolder() const {
  return FolderFor(pictureFolder_, QStandardPaths::PicturesLocation);
}

QString TChartWindow::PdfFolder() const {
  return FolderFor(pdfFolder_, QStandardPaths::DocumentsLocation);
}

// Cancelling the dialog returns an empty name and leaves the remembered folder as it was.
// Otherwise the folder is remembered before the picture is written, so it is kept even when
// writing fails.
void TChartWindow::CmSavePicture() {
  const QString chosen = QFileDialog::getSaveFileName(
      this, "Save Picture", PictureFolder() + "/" + PictureName(), "PNG images (*.png)");
  if (chosen.isEmpty()) return;
  const QString path = WithSuffix(chosen, ".png");
  pictureFolder_ = QFileInfo(path).absolutePath();
  if (!SavePictureTo(path))
    QMessageBox::warning(this, "Save Picture", "The picture could not be written to " + path + ".");
}

// Reads the two flags only at the moment of the call, so it has to run again whenever
// Company.Shown or MarketShown changes.
void TChartWindow::UpdateChartCommands() {
  // Nothing to picture or print while no chart is shown.
  const bool charted = Company.Shown || MarketShown;
  for (const int command : {kCmSavePicture, kCmCopyPicture, kCmPrint, kCmPrintPdf})
    EnableCommand(command, charted);
}

void TChartWindow::CmCopyPicture() {
  QApplication::clipboard()->setPixmap(ChartPicture());
}

// Shared by the printer and the PDF command. begin fails when the device cannot be opened, for
// instance when the output file cannot be created; the viewport then gives PaintPage the page area
// in device units.
bool TChartWindow::PrintTo(QPagedPaintDevice& device) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  chart_->PaintPage(painter, painter.viewport(), PageHeader());
  return painter.end();
}

namespace {

// The name the names list gives code, or an empty text.
std::string CompanyName(const TCollection<TCodeItem>& names, const std::string& code) {
  // The first entry with this code decides. Entries without a code are passed over, and a match
  // without a name gives an empty text, which PageHeader leaves out.
  for (const auto& item : names)
    if (item->Code && *item->Code == code) return item->Name.value_or("");
  return {};
}

}  // namespace

// Joins the code or Market, the company's name, the period and the printing date, with wider gaps
// between the parts than between code and name.
std::string TChartWindow::PageHeader() const {
  const TGlobals& g = Globals();
  std::string header = Company.Shown ? Company.Code : std::string("Market");
  if (Company.Shown) {
    const std::string name = CompanyName(CodeList, Company.Code);
    if (!name.empty()) header += "  " + name;
  }
  // A 0 at either end means that the period is not set, and then the whole range is left out.
  if (g.PeriodFrom != 0 && g.PeriodTo != 0)
    header += "    " + HintDate(g.PeriodFrom) + " - " + HintDate(g.PeriodTo);
  // HintDate takes a date as one number, year first: 15 March 2024 becomes 20240000 + 300 + 15 =
  // 20240315.
  const QDate today = QDate::currentDate();
  return header + "    printed " +
         HintDate(today.year() * 10000 + today.month() * 100 + today.day());
}

namespace {

void SetUpPrinter(QPrinter& printer) {
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setDocName("Quorvel");
}

}  // namespace

void TChartWindow::CmPrint() {
  QPrinter printer(QPrinter::HighResolution);
  // Set before the dialog opens, so that it starts out with landscape and the user can still
  // change it.
  SetUpPrinter(printer);
  // The dialog writes the user's choices into printer, which therefore has to be the same object
  // that PrintTo draws on.
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle("Print");
  if (dialog.exec() != QDialog::Accepted) return;
  if (!PrintTo(printer)) QMessageBox::warning(this, "Print", "The charts could not be printed.");
}

void TChartWindow::CmPrintPdf() {
  const QString chosen = QFileDialog::getSaveFileName(
      this, "Print to PDF", PdfFolder() + "/" + PictureName(".pdf"), "PDF files (*.pdf)");
  if (chosen.isEmpty()) return;
  const QString path = WithSuffix(chosen, ".pdf");
  pdfFolder_ = QFileInfo(path).absolutePath();
  QPrinter printer(QPrinter::HighResolution);
  SetUpPrinter(printer);
  // The file name alone selects PDF only when it ends in .pdf. WithSuffix keeps other suffixes, so
  // the format is set explicitly.
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  if (!PrintTo(printer))
    QMessageBox::warning(this, "Print to PDF", "The PDF could not be written to " + path + ".");
}
