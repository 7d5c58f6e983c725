// The progress window of an import in the program: the file being read, a
// bar with the percentage done and Cancel (shown once the import has taken
// 400 ms). The import runs on a thread of
// its own while the window's event loop runs; Cancel stops it before the
// next day file, so that each day file stays as it was or as the import
// wrote it whole.
#pragma once

#include "import/csv_import.h"

class QWidget;

// Runs the import modally over owner and returns its summary.
TImportSummary RunImportDialog(QWidget* owner, const TImportOptions& options);
