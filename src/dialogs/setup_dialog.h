// TSetupDialog: where the day files are, what extension they carry and
// which names list goes with them. It opens with the current directory and
// "txt" filled in when none are set; OK tests the typed directory, stores
// the three, rescans, resets the period and writes the settings file, or
// shows "Directory Not Found" and stays open. Browse... opens the desktop's
// directory or file chooser (for the names list, names files first). A
// directory chosen or typed that holds NAMES.TXT (any case) puts its name
// into an empty names field.
#pragma once

#include <cstdint>

#include "platform/dialog.h"

struct TGlobals;

class TSetupDialog : public TDialog {
  Q_OBJECT
 public:
  TSetupDialog(QWidget* parent, TGlobals& globals);

  // After OK: whether the settings file could be written.
  bool SettingsWritten() const { return settingsWritten_; }
  // After OK: the result of the directory's test (0: it could be entered).
  int16_t DirResult() const { return dirResult_; }

 protected:
  void SetupWindow() override;
  void Ok() override;
  void Command(int id) override;

 private:
  void BrowseDir();
  void BrowseNames();
  // A directory just chosen that holds a names list fills the empty names field.
  void OfferNamesList();

  TGlobals& globals_;
  bool settingsWritten_ = false;
  int16_t dirResult_ = 0;
};
