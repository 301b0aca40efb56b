#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "shell/AppModel/RootGridPresenter.h"

namespace Lumiva::Testing {

// Reads the loading indicator of the current shell model's root presenter, and counts how often
// it came up from the moment the reader was made, so that a test can tell "never shown" from
// "shown and gone". Fails when no presenter is launched. User-interface thread.
class LoadingIndicatorReader {
 public:
  LoadingIndicatorReader();
  ~LoadingIndicatorReader();
  LoadingIndicatorReader(const LoadingIndicatorReader&) = delete;
  LoadingIndicatorReader& operator=(const LoadingIndicatorReader&) = delete;

  bool IsShown() const;
  // Times it went from hidden to shown.
  int TimesShown() const { return timesShown_; }
  // Loading requests not yet cancelled.
  std::size_t OpenRequests() const;
  // The row the spinner sits in.
  ::AppModel::LoadingState Position() const;

 private:
  std::shared_ptr<::AppModel::RootGridPresenter> presenter_;
  std::shared_ptr<::AppModel::RoundLoadCtrl> indicator_;
  std::int64_t token_ = 0;
  int timesShown_ = 0;
};

}  // namespace Lumiva::Testing
