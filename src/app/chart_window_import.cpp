// Setup > Import CSV...: CSV price files into the data directory's day
// files, the days it changed taken out of the market-figures cache, and the
// data directory set again as Setup > Data Files would (scanned, the period
// made the whole database).
#include <QFileDialog>
#include <QMessageBox>

#include "app/chart_window.h"
#include "import/cache_prune.h"
#include "import/import_dialog.h"
#include "market/market_update.h"
#include "platform/dialog.h"
#include "platform/dir_services.h"

namespace {

constexpr const char* kImportCaption = "Import CSV";

// What the summary box says about the cache after the import.
std::string CacheText(const TPruneOutcome& outcome, std::size_t changedDays) {
  if (changedDays == 0) return {};
  switch (outcome.Result) {
    case TPruneResult::kNoCache:
      return {};
    case TPruneResult::kPruned:
      return std::to_string(outcome.Removed) +
             " changed days were taken out of Averages.QV: the next market update computes them.";
    case TPruneResult::kNotACache:
    case TPruneResult::kWriteFailed:
      return "Averages.QV could not be updated: its figures of the " + std::to_string(changedDays) +
             " changed days are stale. Delete it to have every day computed afresh.";
  }
  return {};
}

}  // namespace

void TChartWindow::CmImportCsv() {
  if (ImportBusy) return;
  // A market update holds the cache in memory and would write the stale days back.
  if (MarketBusy || NewBusy) {
    ShowMessage(this, "Wait until the chart is drawn, then import.", kImportCaption);
    return;
  }
  const QStringList files = QFileDialog::getOpenFileNames(
      this, kImportCaption, QString(), "CSV price files (*.csv *.txt);;All files (*)");
  if (files.isEmpty()) return;
  const std::string dataDir = PathIn(globals_.StartDir, globals_.DataDir);
  const QString question =
      QString("Import %1 into the data directory\n%2?")
          .arg(files.size() == 1 ? QString("1 file") : QString("%1 files").arg(files.size()))
          .arg(QString::fromLocal8Bit(dataDir.c_str()));
  if (QMessageBox::question(this, kImportCaption, question, QMessageBox::Ok | QMessageBox::Cancel,
                            QMessageBox::Ok) != QMessageBox::Ok)
    return;

  TImportOptions options;
  for (const QString& file : files) options.Inputs.push_back(file.toLocal8Bit().toStdString());
  options.OutDir = dataDir;
  options.Extension = globals_.DataExt;
  ImportBusy = true;
  const struct TIdle {
    bool& Busy;
    ~TIdle() { Busy = false; }
  } idle{ImportBusy};
  const TImportSummary summary = RunImportDialog(this, options);

  const std::string cachePath =
      PathIn(globals_.StartDir, TDirIndex(globals_.StartDir).Resolve(kAveragesFileName));
  const TPruneOutcome pruned = PruneAveragesCache(cachePath, summary.ChangedDates);

  std::string text;
  for (const std::string& line : summary.Lines()) text += line + "\n";
  for (const TImportNote& note : summary.Notes) {
    text += "\n" + note.File + (note.Line > 0 ? ":" + std::to_string(note.Line) : "") + ": " +
            note.Text;
  }
  if (summary.NotesLeftOut > 0) text += "\n(and " + std::to_string(summary.NotesLeftOut) + " more)";
  if (const std::string cache = CacheText(pruned, summary.ChangedDates.size()); !cache.empty())
    text += "\n\n" + cache;
  ShowMessage(this, text, kImportCaption);
  if (summary.NewDays + summary.ChangedDays == 0) return;
  // The market on screen was built from the data as it was: the next New
  // builds it again. The new days are part of the database: scanned, and the
  // period spans them.
  marketStale_ = true;
  SetDataDir(globals_.DataDir.empty() ? dataDir : globals_.DataDir);
}
