#pragma once

#include <memory>
#include <vector>

#include "editor/document/SettingItemHelper.h"
#include "platform/threading/Task.h"

namespace Lumiva::AppManager {

// The fonts the text tools offer, as the settings panel's font list reads them. The font shop
// registers itself; with none registered the list is empty.
class IInstalledFonts {
 public:
  using Fonts = std::vector<std::shared_ptr<LumivaPro::Editor::SettingItemHelper>>;

  virtual ~IInstalledFonts() = default;

  // Rebuilds LocalFonts; completes when the list is final.
  virtual Platform::Threading::Task<void> GetCachedItems() = 0;
  // The built-in and the installed fonts, as the last GetCachedItems left them.
  virtual Fonts LocalFonts() const = 0;

  // The registered fonts; null before one registered.
  static std::shared_ptr<IInstalledFonts> Current();
  static void Current(std::shared_ptr<IInstalledFonts> fonts);
};

}  // namespace Lumiva::AppManager
