// The View menu: our additions after the documented menus. Labels, the
// crosshair and smooth lines switch on and off; the picture of the charts is saved, copied
// or printed through the same drawing the window shows.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "app/chart_window.h"
#include "chart/mouse_window.h"
#include "chart/qt_canvas.h"
#include "platform/trace.h"

void TChartWindow::CreateViewMenu() {
  QMenu* view = menuBar()->addMenu("&View");
  auto add = [this, view](const char* text, int command, QKeySequence key, auto handler) {
    QAction* action = view->addAction(text);
    action->setData(command);
    if (!key.isEmpty()) action->setShortcut(key);
    connect(action, &QAction::triggered, this, [this, handler](bool checked) {
      RunCommand([this, handler, checked] { handler(this, checked); });
      TraceFlush();
    });
    return action;
  };
  QAction* labels =
      add("Axis &Labels", kCmLabels, {}, [](TChartWindow* w, bool on) { w->CmLabels(on); });
  labels->setCheckable(true);
  labels->setChecked(ShowLabels);
  QAction* crosshair =
      add("C&rosshair", kCmCrosshair, {}, [](TChartWindow* w, bool on) { w->CmCrosshair(on); });
  crosshair->setCheckable(true);
  crosshair->setChecked(ShowCrosshair);
  QAction* smooth = add("Smoo&th Lines", kCmSmoothLines, {},
                        [](TChartWindow* w, bool on) { w->CmSmoothLines(on); });
  smooth->setCheckable(true);
  smooth->setChecked(SmoothLines);
  view->addSeparator();
  add("&Save Picture...", kCmSavePicture, QKeySequence::Save,
      [](TChartWindow* w, bool) { w->CmSavePicture(); });
  add("&Copy Picture", kCmCopyPicture, QKeySequence::Copy,
      [](TChartWindow* w, bool) { w->CmCopyPicture(); });
  view->addSeparator();
  add("&Print...", kCmPrint, QKeySequence::Print, [](TChartWindow* w, bool) { w->CmPrint(); });
  add("Print to P&DF...", kCmPrintPdf, {}, [](TChartWindow* w, bool) { w->CmPrintPdf(); });
}

void TChartWindow::CmLabels(bool shown) {
  ShowLabels = shown;
  InvalidateCharts();
}

void TChartWindow::CmCrosshair(bool shown) {
  ShowCrosshair = shown;
  InvalidateCharts();
}

void TChartWindow::CmSmoothLines(bool smooth) {
  SmoothLines = smooth;
  InvalidateCharts();
}

QPixmap TChartWindow::ChartPicture() {
  takingPicture_ = true;
  QPixmap picture = Client()->grab();
  takingPicture_ = false;
  return picture;
}

bool TChartWindow::SavePictureTo(const QString& path) {
  return ChartPicture().save(path, "PNG");
}

void TChartWindow::CmSavePicture() {
  const QString path =
      QFileDialog::getSaveFileName(this, "Save Picture", "quorvel.png", "PNG images (*.png)");
  if (path.isEmpty()) return;
  if (!SavePictureTo(path))
    QMessageBox::warning(this, "Save Picture", "The picture could not be written to " + path + ".");
}

void TChartWindow::CmCopyPicture() {
  QApplication::clipboard()->setPixmap(ChartPicture());
}

bool TChartWindow::PrintTo(QPagedPaintDevice& device) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  PaintPage(painter, painter.viewport());
  return painter.end();
}

void TChartWindow::PaintPage(QPainter& painter, const QRect& page) {
  const QSize client = Client()->size();
  const qreal scale =
      std::min(qreal(page.width()) / client.width(), qreal(page.height()) / client.height());
  painter.translate(page.topLeft());
  painter.scale(scale, scale);
  painter.fillRect(QRect(QPoint(0, 0), client), Qt::white);
  painter.setClipRect(QRect(QPoint(0, 0), client));
  painter.setFont(Client()->font());
  {
    TQtCanvas canvas(painter, SmoothLines);
    DrawCharts(canvas);
  }
  if (Readout && Readout->isVisible()) Readout->render(&painter, Readout->pos());
}

namespace {

void SetUpPrinter(QPrinter& printer) {
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setDocName("Quorvel");
}

}  // namespace

void TChartWindow::CmPrint() {
  QPrinter printer(QPrinter::HighResolution);
  SetUpPrinter(printer);
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle("Print");
  if (dialog.exec() != QDialog::Accepted) return;
  if (!PrintTo(printer)) QMessageBox::warning(this, "Print", "The charts could not be printed.");
}

void TChartWindow::CmPrintPdf() {
  const QString path =
      QFileDialog::getSaveFileName(this, "Print to PDF", "quorvel.pdf", "PDF files (*.pdf)");
  if (path.isEmpty()) return;
  QPrinter printer(QPrinter::HighResolution);
  SetUpPrinter(printer);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  if (!PrintTo(printer))
    QMessageBox::warning(this, "Print to PDF", "The PDF could not be written to " + path + ".");
}
