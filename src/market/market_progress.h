// The market window as the day average and the market update see it: the
// flag that Stop clears, and the status text.
#pragma once

#include <string>

// What the day average and the market update need of the market window.
class IMarketProgress {
 public:
  virtual ~IMarketProgress() = default;
  // False once the user has stopped the update (its window is then gone).
  virtual bool Running() const = 0;
  // Shows the text in the window's status control (nothing once it is gone).
  virtual void SetStatus(const std::string& text) = 0;
};
