#pragma once

#include <memory>
#include <string>

#include "platform/runtime/Event.h"
#include "platform/ui/core/FrameworkElement.h"
#include "platform/ui/layout/Stretch.h"

namespace Platform::UI {

class ImageSource;

// Shows a picture, sized by Stretch (Uniform unless set): None keeps its pixel size, Fill takes
// the whole space, Uniform the largest size of the same shape that fits, UniformToFill the
// smallest of the same shape that covers it (cut to the space).
class Image : public FrameworkElement {
 public:
  Image();
  ~Image() override;

  std::shared_ptr<ImageSource> Source() const;
  void Source(std::shared_ptr<ImageSource> value);
  UI::Stretch Stretch() const;
  void Stretch(UI::Stretch value);
  static const DependencyProperty& SourceProperty();
  static const DependencyProperty& StretchProperty();

  // The picture's size under the stretch in `space`, before any cut.
  Size StretchedSize(Size space) const;

  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const Runtime::EventArgs&> ImageOpened;
  Runtime::Event<const std::shared_ptr<Runtime::Object>&, const std::string&> ImageFailed;

 protected:
  Size MeasureOverride(Size availableSize) override;
  Size ArrangeOverride(Size finalSize) override;
  void OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) override;

 private:
  void Unwatch(const std::shared_ptr<ImageSource>& source);
  Size NaturalSize() const;

  Runtime::EventToken opened_{};
  Runtime::EventToken failed_{};
};

}  // namespace Platform::UI
