/*
 * Forwards both calls to FontsShopManager's static functions, so an InstalledFonts object keeps no
 * state of its own.
 */
#include "catalogues/shop/InstalledFonts.h"

#include "catalogues/shop/FontsShopManager.h"

namespace Lumiva::AppManager {

Platform::Threading::Task<void> InstalledFonts::GetCachedItems() { return FontsShopManager::GetCachedItems(); }

IInstalledFonts::Fonts InstalledFonts::LocalFonts() const { return FontsShopManager::LocalFonts(); }

}  // namespace Lumiva::AppManager
