/*
 * Builds collage cells from the path text of a layout's shapes. ReadOutlines splits each text into
 * pieces, drops those that are not cells and parses the rest as a test; CreateGroupResource then
 * generates one cell per outline, in order. CollageToolSteps calls ReadOutlines by itself too,
 * before it removes the old collage.
 */
#include "editor/workspace/collage/ShapeCollageResourceBuilder.h"

#include <string>
#include <vector>

#include "editor/document/CollageDetail.h"
#include "editor/document/CollageFunctions.h"
#include "editor/document/ResourceContext.h"
#include "platform/runtime/Exceptions.h"

namespace LumivaPro::Editor {

Platform::Threading::Task<> ShapeCollageResourceBuilder::CreateGroupResource(std::shared_ptr<CollageDetail> detail) {
  if (!detail) throw Platform::Runtime::ArgumentNullException("detail");
  CheckReady(*detail);
  auto outlines = ReadOutlines(*detail);
  int number = 1;
  for (auto& outline : outlines) {
    // Numbers count the outlines that were kept, so a skipped piece leaves no gap in the cell
    // titles.
    auto cell = MakeCell(*detail, number++);
    cell->SvgPath = std::move(outline);
    co_await Generate(std::move(cell));
  }
}

std::vector<std::string> ShapeCollageResourceBuilder::ReadOutlines(const CollageDetail& detail) {
  std::vector<std::string> outlines;
  if (detail.Shapes) {
    for (const auto& shape : *detail.Shapes) {
      if (!shape.PathStr) continue;
      for (const auto piece : CollageFunctions::ShapePieces(*shape.PathStr)) {
        if (!CollageFunctions::IsCellPiece(piece)) continue;
        // Read now: the cell sprite reads it only once earlier cells are on the board.
        CollageFunctions::CreatePathGeometry(piece, 1, 1, 0, 0, 0);
        outlines.emplace_back(piece);
      }
    }
  }
  return outlines;
}

}  // namespace LumivaPro::Editor
