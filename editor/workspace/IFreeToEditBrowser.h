#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/Event.h"
#include "platform/threading/Task.h"

namespace LumivaPro::Explorers {

// The photo a person chose in the free-to-edit browser.
struct PhotoSelectedEventArgs {
  std::optional<std::string> Url;
};

// The start screen's free-to-edit stock photo browser, as the photo explorer hosts it. The
// object that implements it is also the view model its view binds to.
class IFreeToEditBrowser {
 public:
  virtual ~IFreeToEditBrowser() = default;

  virtual void IsAdvanced(bool value) = 0;
  virtual void VisualState(std::string value) = 0;
  // Initialises the stock sources the first time; later calls complete at once.
  virtual Platform::Threading::Task<void> InitFreeToEditIfNeeded() = 0;
  // Raised when the person picks a photo; the argument may be null.
  virtual Platform::Runtime::Event<std::shared_ptr<PhotoSelectedEventArgs>>& PhotoSelected() = 0;
};

}  // namespace LumivaPro::Explorers
