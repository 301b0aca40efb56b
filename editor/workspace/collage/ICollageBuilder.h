#pragma once

#include <memory>

#include "editor/document/ToolKind.h"
#include "platform/threading/Task.h"

namespace Lumiva::IO {
class VFile;
}

namespace LumivaPro::Editor {

class CollageDetail;
class GroupResource;
class SpritesModel;

// Turns a collage layout into one collage-frame sprite per cell. Set the four properties first;
// `GroupResource` must hold at least one item, which each cell overwrites. One call per builder.
class ICollageBuilder {
 public:
  virtual ~ICollageBuilder() = default;

  // Completes once the last cell is generated; a failure stops the remaining cells, the cells
  // made before it stay in the document.
  virtual Platform::Threading::Task<> CreateGroupResource(std::shared_ptr<CollageDetail> detail) = 0;

  virtual const std::shared_ptr<Editor::GroupResource>& GroupResource() const = 0;
  virtual void GroupResource(std::shared_ptr<Editor::GroupResource> value) = 0;
  virtual const std::shared_ptr<Lumiva::IO::VFile>& SourceVFile() const = 0;
  virtual void SourceVFile(std::shared_ptr<Lumiva::IO::VFile> value) = 0;
  virtual const std::shared_ptr<Editor::SpritesModel>& SpritesModel() const = 0;
  virtual void SpritesModel(std::shared_ptr<Editor::SpritesModel> value) = 0;
  // The tool that asked for the collage; it becomes each cell's `Type`.
  virtual ToolKind ToolType() const = 0;
  virtual void ToolType(ToolKind value) = 0;
};

}  // namespace LumivaPro::Editor
