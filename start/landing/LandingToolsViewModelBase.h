#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "editor/document/ResourceContext.h"
#include "editor/document/ResourceItemType.h"
#include "editor/document/ToolKind.h"
#include "editor/workspace/StartContext.h"
#include "platform/runtime/Value.h"
#include "platform/threading/Task.h"
#include "shell/ViewModelBase.h"
#include "start/chooser/ChooserItemViewModel.h"
#include "start/landing/LandingElementModelInfo.h"

namespace Lumiva::ViewModels {
class ImageChooserViewModel;
}

namespace Lumiva::ViewModels::Landing {

// One start tile of the start screen: what it shows, the chooser it opens and how the photos
// picked there become the start context the editor opens with. User-interface thread; create
// tiles with std::make_shared.
class LandingToolsViewModelBase : public ViewModelBase {
 public:
  using Context = std::shared_ptr<LumivaPro::EditorStartedContext::Contexts::StartContext>;
  using ContextTask = Platform::Threading::Task<Context>;
  using FileList = ChooserItemViewModel::FileList;
  using Resource = std::shared_ptr<EditorStartedContext::ResourceItems::ResourceContext>;

  explicit LandingToolsViewModelBase(std::shared_ptr<Services::ICommonServices> commonServices);
  ~LandingToolsViewModelBase() override;

  const std::shared_ptr<Models::Landing::LandingElementModelInfo>& LandingItemInfo() const { return landingItemInfo_; }
  void LandingItemInfo(std::shared_ptr<Models::Landing::LandingElementModelInfo> value) {
    SetProperty(landingItemInfo_, std::move(value), "LandingItemInfo");
  }
  // The tile's own chooser; none for a tile that opens none.
  const std::shared_ptr<ImageChooserViewModel>& ChooserItemExplorer() const { return chooserItemExplorer_; }
  virtual std::int32_t SelectedPhotosMaxCount() const { return 1; }
  virtual std::int32_t SelectedPhotosMinCount() const { return 1; }

  // The start context for `item`, or none. A photo list outside the tile's limits gives none,
  // logged, and adds nothing to the recents; otherwise the photos go to the recents one after
  // another before the context is built. Resize, size and recents failures fail the task.
  ContextTask CreateContext(Platform::Runtime::Value item);

 protected:
  // A photo's size in whole pixels.
  struct PixelSize {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
  };

  // The current culture's text of `key`.
  static std::string LocalizedText(std::string_view key);
  // The size `photo`'s header gives, truncated; an undecodable photo fails.
  static Platform::Threading::Task<PixelSize> MeasurePhoto(std::shared_ptr<IO::VFile> photo);
  // A new resource of `file` for `tool`, with a group id of its own and an empty settings bag.
  static Resource MakeResource(std::optional<std::string> title, std::shared_ptr<IO::VFile> file,
                               LumivaPro::Editor::ResourceItemType kind, LumivaPro::Editor::ToolKind tool);
  // The blank board of `width` x `height` pixels under a start's layers, filling its frame.
  static Resource BoardResource(std::uint32_t width, std::uint32_t height);
  // The first of `photos`; a missing or empty list fails with ArgumentException.
  static std::shared_ptr<IO::VFile> FirstPhoto(const std::shared_ptr<FileList>& photos);
  // The photo list `item` holds, or null when it holds none.
  static std::shared_ptr<FileList> PhotosOf(const Platform::Runtime::Value& item);
  Platform::Threading::Task<void> AddPhotosToRecent(std::shared_ptr<FileList> files);
  virtual ContextTask SetUpContext(Platform::Runtime::Value content) = 0;
  // Makes the tile's chooser with its photo limits and `filter`.
  void CreateChooser(std::optional<std::string> filter);
  void ShowAs(std::string title, std::string thumbnail);

 private:
  std::shared_ptr<Models::Landing::LandingElementModelInfo> landingItemInfo_;
  std::shared_ptr<ImageChooserViewModel> chooserItemExplorer_;
};

}  // namespace Lumiva::ViewModels::Landing
