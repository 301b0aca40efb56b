#pragma once

#include <memory>

#include "editor/workspace/categories/Detail.h"
#include "editor/workspace/categories/IPackageSupport.h"
#include "network/paging/IncrementalLoadingLocalCollection.h"
#include "platform/threading/Task.h"

namespace Lumiva::AppManager {

// The lists of the editor's pattern and background panels, built on the first request and held
// for the rest of the run.
class CacheManager {
 public:
  using PackageList =
      std::shared_ptr<LumivaPro::Network::IncrementalLoadingLocalCollection<std::shared_ptr<Editor::Categories::IPackageSupport>>>;

  static constexpr const char* PatternsFile = "ms-appx:///Assets/jsons/Categories/Sketch_Background.json";
  static constexpr const char* BackgroundFile = "ms-appx:///Assets/jsons/Categories/Background.json";
  static constexpr const char* CustomPatternsTitle = "Custom patterns";
  static constexpr const char* ShopCategory = "backgrounds";
  static constexpr std::int32_t PageSize = 10;

  CacheManager() = delete;

  // The packaged pattern items. A catalogue that cannot be read gives null (logged by the
  // reader), which is not held: the next request reads it again.
  static Platform::Threading::Task<Editor::Categories::Detail::List> GetPatterns(bool isUpdate);
  // The "Custom patterns" category with the packaged backgrounds, then the shop's background
  // packages, shown 10 at a time. A failure of the shop fails the request and nothing is held.
  static Platform::Threading::Task<PackageList> GetBackgroundCategories(bool isUpdate);
};

}  // namespace Lumiva::AppManager
