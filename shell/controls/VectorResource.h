#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/core/ContentControl.h"

namespace Platform::UI {
class ResourceDictionary;
class SolidColorBrush;
}  // namespace Platform::UI

namespace LumivaPro::CustomControl {

// One named icon of the package's vector icon dictionary, optionally recoloured. It only shows:
// pointer input passes through it to what lies below, unless markup makes it hit-testable.
class VectorResource : public Platform::UI::ContentControl {
 public:
  VectorResource();

  // The colour of the icon's top-level paths and rectangles; nested groups keep their own.
  std::shared_ptr<Platform::UI::SolidColorBrush> FillBrush() const;
  void FillBrush(std::shared_ptr<Platform::UI::SolidColorBrush> value);
  // The icon's key in the dictionary.
  std::optional<std::string> ResourceName() const;
  void ResourceName(std::optional<std::string> value);
  static const Platform::UI::DependencyProperty& FillBrushProperty();
  static const Platform::UI::DependencyProperty& ResourceNameProperty();

  // The icon dictionary, "ms-appx:///VectorResource/AppVectorResource.xaml": read at its first use
  // and shared by every icon. A dictionary that cannot be read is logged once and stays empty for
  // the rest of the run.
  static std::shared_ptr<Platform::UI::ResourceDictionary> ResourceDictionary();

 private:
  // Either property's change: a name or a brush that is none, empty or one blank changes nothing;
  // otherwise the icon is made again from its name and filled. A failure is logged and the icon
  // shown before stays.
  static void OnIconPropertyChanged(Platform::UI::DependencyObject& sender,
                                    const Platform::UI::DependencyPropertyChangedEventArgs& args);
  void Rebuild();

  // The last icon made and its name, while it is still the content.
  std::optional<std::string> shownName_;
  std::weak_ptr<Platform::UI::UIElement> shownIcon_;
};

}  // namespace LumivaPro::CustomControl
