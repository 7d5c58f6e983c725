#include "import/import_dialog.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <mutex>
#include <thread>

#include "platform/thread_start.h"

namespace {

// A small import ends before the window would be worth showing.
constexpr int kShowAfterMs = 400;

// What the import thread last reported, for the window's timer to show.
struct TSharedProgress {
  std::mutex Mutex;
  double Done = 0;
  std::string File;
  bool Waiting = false;  // for another import into the directory, until the next report
  bool Finished = false;
};

QString StatusText(const std::string& file, bool waiting) {
  if (waiting) return "Waiting for another import into this directory to end...";
  if (file.empty()) return "Writing day files...";
  return "Reading " + QFileInfo(QString::fromLocal8Bit(file.c_str())).fileName() + "...";
}

// The window: what is being done, the bar, Cancel.
class TImportWindow : public QDialog {
 public:
  explicit TImportWindow(QWidget* owner) : QDialog(owner) {
    setWindowTitle("Import CSV");
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(420);
    auto* layout = new QVBoxLayout(this);
    Status = new QLabel("Reading...", this);
    Bar = new QProgressBar(this);
    Bar->setRange(0, 1000);
    Cancel = new QPushButton("Cancel", this);
    layout->addWidget(Status);
    layout->addWidget(Bar);
    layout->addWidget(Cancel, 0, Qt::AlignRight);
  }
  // The import goes on until its thread ends, whatever closes the window.
  void reject() override { Cancel->click(); }

  QLabel* Status;
  QProgressBar* Bar;
  QPushButton* Cancel;
};

}  // namespace

TImportSummary RunImportDialog(QWidget* owner, const TImportOptions& options) {
  TImportWindow window(owner);
  std::atomic<bool> cancel{false};
  TSharedProgress shared;
  TImportSummary summary;
  QObject::connect(window.Cancel, &QPushButton::clicked, &window, [&] {
    cancel.store(true);
    window.Cancel->setEnabled(false);
    window.Status->setText("Cancelling: the day file being written is finished...");
  });
  TImportOptions waitingOptions = options;
  waitingOptions.Waiting = [&shared] {
    std::lock_guard lock(shared.Mutex);
    shared.Waiting = true;
  };
  const auto import = [&] {
    try {
      summary = ImportCsv(
          waitingOptions,
          [&shared](double done, const std::string& file) {
            std::lock_guard lock(shared.Mutex);
            shared.Done = done;
            shared.File = file;
            shared.Waiting = false;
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
  };
  // Without a thread (a thread limit) the import runs here, its window unseen.
  std::thread worker;
  if (!StartThread(worker, import)) import();

  // Until the window shows, the user's input waits (a Market update started
  // meanwhile would write back the days this import takes out of the cache);
  // once it shows, it keeps the input from the main window itself.
  QEventLoop loop;
  QElapsedTimer started;
  started.start();
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, &window, [&] {
    std::lock_guard lock(shared.Mutex);
    if (shared.Finished) return loop.quit();
    if (!cancel.load()) {
      window.Bar->setValue(static_cast<int>(shared.Done * 1000));
      window.Status->setText(StatusText(shared.File, shared.Waiting));
    }
    if (!window.isVisible() && started.elapsed() >= kShowAfterMs) {
      window.show();
      loop.quit();
    }
  });
  timer.start(50);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  bool finished;
  {
    std::lock_guard lock(shared.Mutex);
    finished = shared.Finished;
  }
  if (!finished) loop.exec();
  timer.stop();
  if (worker.joinable()) worker.join();
  window.hide();
  return summary;
}
