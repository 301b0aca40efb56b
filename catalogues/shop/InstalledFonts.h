#pragma once

#include "editor/workspace/IInstalledFonts.h"

namespace Lumiva::AppManager {

// The font shop's font list as the settings panel reads it.
class InstalledFonts : public IInstalledFonts {
 public:
  Platform::Threading::Task<void> GetCachedItems() override;
  Fonts LocalFonts() const override;
};

}  // namespace Lumiva::AppManager
