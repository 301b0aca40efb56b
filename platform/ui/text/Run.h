#pragma once

#include <string>

#include "platform/ui/text/Inline.h"

namespace Platform::UI {

// A stretch of text in a text block.
class Run : public Inline {
 public:
  std::string Text() const;
  void Text(std::string value);
  static const DependencyProperty& TextProperty();

  std::string PlainText() const override { return Text(); }

 protected:
  void OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) override;
};

}  // namespace Platform::UI
