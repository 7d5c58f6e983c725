#include "import/import_dialog.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>

#include <exception>
#include <mutex>
#include <thread>

namespace {

// What the import thread last reported, for the window's timer to show.
struct TSharedProgress {
  std::mutex Mutex;
  double Done = 0;
  std::string File;
  bool Finished = false;
};

QString StatusText(const std::string& file) {
  if (file.empty()) return "Writing day files...";
  return "Reading " + QFileInfo(QString::fromLocal8Bit(file.c_str())).fileName() + "...";
}

}  // namespace

TImportSummary RunImportDialog(QWidget* owner, const TImportOptions& options) {
  QProgressDialog dialog("Reading...", "Cancel", 0, 1000, owner);
  dialog.setWindowTitle("Import CSV");
  dialog.setWindowModality(Qt::WindowModal);
  // A small import ends before the window would be worth showing.
  dialog.setMinimumDuration(400);
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  dialog.setMinimumWidth(420);
  dialog.setValue(0);

  std::atomic<bool> cancel{false};
  TSharedProgress shared;
  TImportSummary summary;
  QEventLoop loop;
  QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] {
    cancel.store(true);
    dialog.setLabelText("Cancelling: the day file being written is finished...");
  });
  std::thread worker([&] {
    try {
      summary = ImportCsv(
          options,
          [&shared](double done, const std::string& file) {
            std::lock_guard lock(shared.Mutex);
            shared.Done = done;
            shared.File = file;
          },
          &cancel);
    } catch (const std::exception& error) {
      // Lack of memory, most likely: what was written is whole; say it stopped.
      summary = TImportSummary();
      summary.Cancelled = true;
      summary.Notes.push_back({options.OutDir, 0, std::string("import stopped: ") + error.what()});
    }
    std::lock_guard lock(shared.Mutex);
    shared.Finished = true;
  });

  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, &dialog, [&] {
    std::lock_guard lock(shared.Mutex);
    if (!cancel.load()) {
      dialog.setValue(static_cast<int>(shared.Done * 1000));
      dialog.setLabelText(StatusText(shared.File));
    }
    if (shared.Finished) loop.quit();
  });
  timer.start(50);
  loop.exec();
  timer.stop();
  worker.join();
  dialog.close();
  return summary;
}
