#pragma once

#include <string>
#include <utility>

#include "platform/runtime/INotifyPropertyChanged.h"

namespace ControlSamples {

// A bound source with one text that notifies its changes.
class TextModel : public Platform::Runtime::Object, public Platform::Runtime::INotifyPropertyChanged {
 public:
  std::string Text() const { return text_; }
  void Text(std::string value) {
    text_ = std::move(value);
    changed_(shared_from_this(), Platform::Runtime::PropertyChangedEventArgs("Text"));
  }
  PropertyChangedEvent& PropertyChanged() override { return changed_; }

 private:
  std::string text_;
  PropertyChangedEvent changed_;
};

}  // namespace ControlSamples
