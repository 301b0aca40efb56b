/*
 * Hands out two process-wide resource dictionaries. The application's is parsed from App.xaml on
 * first request and then kept in a global slot, which SetCurrent can overwrite; the theme is
 * parsed once from text built into the program. A per-thread flag marks an App.xaml read in
 * progress, so that a lookup made by that read does not start another.
 */
#include "platform/ui/markup/ApplicationResources.h"

#include <string_view>

#include "platform/runtime/DiagnosticTrace.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/GlobalSlot.h"
#include "platform/ui/markup/ResourceDictionary.h"
#include "platform/ui/markup/XamlReader.h"

namespace Platform::UI {

namespace detail {
// themes/generic.xml, embedded at build time.
extern const char kGenericTheme[];
extern const std::size_t kGenericThemeSize;
}  // namespace detail

namespace {

constexpr std::string_view kAppAddress = "ms-appx:///App.xaml";
constexpr std::string_view kThemeAddress = "ms-appx:///platform/ui/themes/generic.xml";

Runtime::GlobalSlot<std::shared_ptr<ResourceDictionary>> g_current;
// Per thread, so that only the loading thread is given the empty dictionary; another thread asking
// meanwhile does its own load.
thread_local bool t_loadingCurrent = false;

}  // namespace

std::shared_ptr<ResourceDictionary> ApplicationResources::Current() {
  // This dictionary is not stored in the slot: it serves the nested call alone.
  if (t_loadingCurrent) return std::make_shared<ResourceDictionary>();
  if (auto current = g_current.Get()) return current;
  std::shared_ptr<ResourceDictionary> loaded;
  t_loadingCurrent = true;
  try {
    if (XamlReader::PackageFileExists(kAppAddress)) {
      auto root = XamlReader::Load(kAppAddress);
      loaded = std::dynamic_pointer_cast<ResourceDictionary>(root);
      if (!loaded) Runtime::DiagnosticTrace::Write("App.xaml: the root is not a ResourceDictionary");
    }
  } catch (const std::exception& error) {
    Runtime::DiagnosticTrace::Write(std::string("App.xaml not loaded: ") + error.what());
  }
  // Also reached after a caught exception. Left set, it would give this thread empty dictionaries
  // from then on.
  t_loadingCurrent = false;
  if (!loaded) loaded = std::make_shared<ResourceDictionary>();
  // The slot is checked again because another thread or SetCurrent may have filled it during the
  // load; what is there wins and this load is dropped.
  return g_current.With([&](std::shared_ptr<ResourceDictionary>& slot) {
    if (!slot) slot = loaded;
    return slot;
  });
}

void ApplicationResources::SetCurrent(std::shared_ptr<ResourceDictionary> resources) {
  g_current.Set(std::move(resources));
}

bool ApplicationResources::IsLoadingCurrent() { return t_loadingCurrent; }

std::shared_ptr<ResourceDictionary> ApplicationResources::Theme() {
  // Built once; the theme is part of the library and never changes.
  static const std::shared_ptr<ResourceDictionary> theme = [] {
    auto root = XamlReader::LoadText(std::string_view(detail::kGenericTheme, detail::kGenericThemeSize),
                                     kThemeAddress, XamlReader::Scope::Theme);
    auto dictionary = std::dynamic_pointer_cast<ResourceDictionary>(root);
    // Throwing leaves the static uninitialised, so the next call parses the theme again.
    if (!dictionary) throw Runtime::InvalidOperationException("The theme's root is not a ResourceDictionary.");
    return dictionary;
  }();
  return theme;
}

}  // namespace Platform::UI
