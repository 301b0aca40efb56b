#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "catalogues/shop/ShopManager.h"
#include "editor/document/SettingItemHelper.h"

namespace Lumiva::AppManager {

// The font shop: offers the font packages that are neither excluded nor downloaded, installs a
// package's fonts into the local "Fonts" folder under names made by FontFileName, remembers
// installed packages in "FontPackages.txt", and lists every usable font, built-in and installed.
class FontsShopManager : public ShopManager {
 public:
  using Fonts = std::vector<std::shared_ptr<LumivaPro::Editor::SettingItemHelper>>;

  struct BuiltInFont {
    std::string_view title;
    std::string_view source;
  };

  static constexpr const char* _cachedPackagesPath = "FontPackages.txt";
  static constexpr const char* LocalFontSource = "ms-appdata:///local/Fonts/";

  FontsShopManager();

  // The packages offered, one list object for the whole run: fetched by the first call (calls
  // that meet share that fetch), afterwards returned at once. A failed fetch leaves it unset.
  Platform::Threading::Task<PackageList> GetPackages(std::string typeName, std::string type) override;
  // Fonts are never served one by one: always null.
  Platform::Threading::Task<File> GetShopCachedItemById(Item item, std::string type, std::string packageId) override;
  // The ids of "FontPackages.txt", blank lines skipped; none when the file is missing or unreadable.
  Platform::Threading::Task<std::vector<std::string>> GetCachedPackagesNames(std::string type) override;
  // False for a package without items. Each font is installed as soon as it is fetched; the
  // package is remembered, and leaves ShopPackages, only when all are in. A font of another kind
  // than TrueType or OpenType, or one whose family cannot be read, fails the package.
  Platform::Threading::Task<bool> DownloadPackage(Package package, std::string toolType) override;

  // The packages not excluded, in their order; an argument error for a missing list.
  PackageList FilterFontPackages(const PackageList& packages) const;

  // Rebuilds LocalFonts: the built-in fonts, then the fonts in "Fonts", sorted by title (ordinal).
  // When the folder cannot be listed the built-in fonts stay alone, in table order.
  static Platform::Threading::Task<void> GetCachedItems();
  static Fonts LocalFonts();

  static PackageList ShopPackages();
  static void ShopPackages(PackageList packages);

  static const std::vector<BuiltInFont>& BuiltInFonts();
  // The title of an installed font file: its name without the extension and without the "-" and
  // eight hexadecimal digits that FontFileName adds.
  static std::string DisplayName(std::string_view fileName);

 private:
  void InitMonoTypes();
  Platform::Threading::Task<PackageList> FetchPackages(std::string typeName, std::string type);
  static Platform::Threading::Task<void> Offered(std::shared_ptr<FontsShopManager> self, std::string typeName,
                                                 std::string type,
                                                 Platform::Threading::TaskCompletionSource<PackageList> done);

  std::set<std::string, std::less<>> _monoTypeFonts;
};

}  // namespace Lumiva::AppManager
