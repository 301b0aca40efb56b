#pragma once

#include <string>
#include <vector>

#include "editor/workspace/collage/CollageResourceBuilderBase.h"

namespace LumivaPro::Editor {

// Builds the shape cells of a layout: one cell per outline of each shape's `PathStr`.
class ShapeCollageResourceBuilder : public CollageResourceBuilderBase {
 public:
  // Every outline is read before the first cell, so a layout with one bad outline makes none.
  Platform::Threading::Task<> CreateGroupResource(std::shared_ptr<CollageDetail> detail) override;

  // The cells' outlines in layout order, each read once; one that does not read fails.
  static std::vector<std::string> ReadOutlines(const CollageDetail& detail);
};

}  // namespace LumivaPro::Editor
