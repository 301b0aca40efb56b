#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/document/ResourceContext.h"
#include "editor/document/ResourceItemType.h"
#include "editor/document/ToolKind.h"
#include "start/landing/LandingToolsViewModelBase.h"

namespace Lumiva::ViewModels::Landing {

// A tile that opens the editor on one quick effect over the picked photo(s): the first photo
// is reduced to 4K, measured and handed to Init, which builds the tile's resources.
class LandingQuickElement : public LandingToolsViewModelBase {
 public:
  explicit LandingQuickElement(std::shared_ptr<Services::ICommonServices> commonServices);
  ~LandingQuickElement() override;

  // The resource kind of each photo position.
  const std::vector<LumivaPro::Editor::ResourceItemType>& ResourcesType() const { return resourcesType_; }
  // The tool class the editor opens with.
  virtual LumivaPro::Editor::ToolKind ToolType() const = 0;
  // The layer title of the tile's photo, looked up at each read.
  virtual std::string GroupTitle() const = 0;
  // A quick context over the tile's resources for photos of `width` x `height` pixels. The base
  // gives each photo a resource of its position's kind; more photos than kinds give none.
  virtual ContextTask Init(std::uint32_t width, std::uint32_t height, std::shared_ptr<FileList> photos);

 protected:
  ContextTask SetUpContext(Platform::Runtime::Value content) override;
  void ResourcesType(std::vector<LumivaPro::Editor::ResourceItemType> value) { resourcesType_ = std::move(value); }

  // A new resource of this tile's tool with a group id of its own and an empty settings bag.
  Resource NewResource(std::optional<std::string> title, std::shared_ptr<IO::VFile> file,
                       LumivaPro::Editor::ResourceItemType kind) const;
  // The quick context over `resources` at the size given, opening on this tile's tool.
  Context QuickContextOf(std::uint32_t width, std::uint32_t height, std::vector<Resource> resources) const;
  // A quick context holding one "gen_photos" static photo of photo 1 at full opacity; none
  // fails as FirstPhoto does.
  Context SingleStaticPhoto(std::uint32_t width, std::uint32_t height, const std::shared_ptr<FileList>& photos) const;

 private:
  std::vector<LumivaPro::Editor::ResourceItemType> resourcesType_;
};

}  // namespace Lumiva::ViewModels::Landing
