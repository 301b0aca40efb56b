#pragma once

#include <memory>
#include <string>

#include "editor/workspace/collage/ICollageBuilder.h"
#include "platform/runtime/Object.h"

namespace Lumiva::EditorStartedContext::Contexts {
class ResourceSettings;
}
namespace Lumiva::EditorStartedContext::ResourceItems {
class ResourceContext;
}

namespace LumivaPro::Editor {

// The builders' shared properties and the making of one cell.
class CollageResourceBuilderBase : public Platform::Runtime::Object, public ICollageBuilder {
 public:
  using ResourceContext = Lumiva::EditorStartedContext::ResourceItems::ResourceContext;

  const std::shared_ptr<Editor::GroupResource>& GroupResource() const override { return groupResource_; }
  void GroupResource(std::shared_ptr<Editor::GroupResource> value) override { groupResource_ = std::move(value); }
  const std::shared_ptr<Lumiva::IO::VFile>& SourceVFile() const override { return sourceVFile_; }
  void SourceVFile(std::shared_ptr<Lumiva::IO::VFile> value) override { sourceVFile_ = std::move(value); }
  const std::shared_ptr<Editor::SpritesModel>& SpritesModel() const override { return spritesModel_; }
  void SpritesModel(std::shared_ptr<Editor::SpritesModel> value) override { spritesModel_ = std::move(value); }
  ToolKind ToolType() const override { return toolType_; }
  void ToolType(ToolKind value) override { toolType_ = value; }

 protected:
  // Fails before any cell when there is no document, no group or an empty one.
  void CheckReady(const CollageDetail& detail) const;
  // A collage cell of `detail` titled with `number`, with the layout's border and size settings.
  std::shared_ptr<ResourceContext> MakeCell(const CollageDetail& detail, int number) const;
  // Hands `cell` to the document as the group's item.
  Platform::Threading::Task<> Generate(std::shared_ptr<ResourceContext> cell);

 private:
  std::shared_ptr<Editor::GroupResource> groupResource_;
  std::shared_ptr<Lumiva::IO::VFile> sourceVFile_;
  std::shared_ptr<Editor::SpritesModel> spritesModel_;
  ToolKind toolType_ = ToolKind::CollageGridToolModel;
};

}  // namespace LumivaPro::Editor
