#pragma once

#include <memory>

namespace Platform::UI {

class ResourceDictionary;

// The process's two resource sets below an element's own: the application's ("ms-appx:///App.xaml",
// read on first use) and the theme (the built-in controls' default styles, built into the
// library). A missing or bad App.xaml gives empty application resources and a trace line.
class ApplicationResources {
 public:
  static std::shared_ptr<ResourceDictionary> Current();
  // Replaces the application's resources (null: read App.xaml again on next use).
  static void SetCurrent(std::shared_ptr<ResourceDictionary> resources);
  static std::shared_ptr<ResourceDictionary> Theme();
  // While App.xaml itself is read, lookups skip the application's resources.
  static bool IsLoadingCurrent();
};

}  // namespace Platform::UI
