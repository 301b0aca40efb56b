/*
 * Checks what happens to existing sprites when a second collage grid replaces the first. The
 * fixture builds grids through the collage tool's own build step, using layouts of vertical
 * strips, and adds a text and a run-out through the shared canvas helpers. The test keeps pointers
 * to the old cells, builds a smaller grid, and then looks at which sprites the model still holds
 * and which were disposed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CanvasTesting.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/CollageDetail.h"
#include "editor/document/CollageFrameSpriteViewModel.h"
#include "editor/document/ResourceContext.h"
#include "editor/document/RunoutSpriteViewModel.h"
#include "editor/document/TextSpriteViewModel.h"
#include "editor/workspace/collage/CollageToolSteps.h"
#include "foundation/io/VFile.h"
#include "tests/support/Pictures.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Workspace::Testing;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;

namespace {

// A new collage over a picture that also holds a text and a run-out among the old cells.
class CollageCleanUpTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    CollageFrameSpriteViewModel::RegisterKind();
    RunoutSpriteViewModel::RegisterKind();
    CanvasValues::SwapChainActualSize(CanvasSize(1000, 500));
    cellPhoto = WritePicture("Photos/cells.png", Lumiva::Testing::Gradient(64, 48));
  }

  // `n` vertical strips.
  static std::shared_ptr<CollageDetail> StripsLayout(int n) {
    // Each path lists a strip's corners in a unit square, clockwise from the top left. With n = 3
    // the middle strip is "0.333333,0 0.666667,0 0.666667,1 0.333333,1". The cast matters, as
    // integer division would turn each left edge into 0.
    auto detail = std::make_shared<CollageDetail>();
    detail->LayoutName = "Grid";
    detail->Paths.emplace();
    for (int i = 0; i < n; ++i) {
      const std::string left = std::to_string(static_cast<double>(i) / n), right = std::to_string(static_cast<double>(i + 1) / n);
      detail->Paths->push_back(left + ",0 " + right + ",0 " + right + ",1 " + left + ",1");
    }
    return detail;
  }
  // The first call creates the cells; a later call has to clear them before adding its own.
  void ChooseGrid(int cells) {
    auto item = std::make_shared<ResourceContext>();
    item->ResourceItemType = ResourceItemType::Collage;
    item->CollageDetail = StripsLayout(cells);
    item->ItemVFile = cellPhoto;
    auto group = std::make_shared<GroupResource>();
    group->ResourceItems = {item};
    Await(CollageToolSteps::Build(model, group, sourceFile, ToolKind::CollageGridToolModel,
                                  CollageToolSteps::BoardSize::FromLayout, CollageToolSteps::Builder::ByLayout, {}));
  }
  std::shared_ptr<SpriteViewModelBase> AddRunout() {
    auto item = std::make_shared<ResourceContext>();
    item->ResourceItemType = ResourceItemType::Stretch;
    item->Type = ToolKind::RunoutToolModel;
    item->ResourceGroupId = Platform::Security::Guid::NewGuid();
    item->Text = "Horizontal";
    item->ItemVFile = WritePicture("Photos/stretch.png", Lumiva::Testing::Gradient(40, 30));
    return Generate(item);
  }
  // Picks cells by their type and returns shared pointers, which keep removed cells alive so that
  // their disposed state can still be read.
  std::vector<std::shared_ptr<SpriteViewModelBase>> Cells() const {
    std::vector<std::shared_ptr<SpriteViewModelBase>> cells;
    for (const auto& sprite : *model->Sprites())
      if (std::dynamic_pointer_cast<CollageFrameSpriteViewModel>(sprite)) cells.push_back(sprite);
    return cells;
  }
  // Compares pointers, so a recreated sprite with the same content would not count as kept.
  bool Holds(const std::shared_ptr<SpriteViewModelBase>& sprite) const {
    for (const auto& s : *model->Sprites())
      if (s == sprite) return true;
    return false;
  }

  std::shared_ptr<Lumiva::IO::VFile> cellPhoto, sourceFile;
};

TEST_F(CollageCleanUpTest, ANewGridKeepsTheTextAndTheRunOutAndReplacesOnlyTheCells) {
  auto canvasSprite = AddCanvas();
  auto text = AddText("Kept");
  ChooseGrid(3);
  // Added after the first grid, while the text was added before it, so the kept sprites come from
  // both sides of the old cells.
  auto runout = AddRunout();
  const auto oldCells = Cells();
  ASSERT_EQ(oldCells.size(), 3U);
  ASSERT_TRUE(std::dynamic_pointer_cast<TextSpriteViewModel>(text));

  ChooseGrid(2);  // would never end if the clean-up looked at the sprite after the canvas for ever
  EXPECT_TRUE(Holds(canvasSprite));
  EXPECT_TRUE(Holds(text));
  EXPECT_TRUE(Holds(runout));
  for (const auto& cell : oldCells) {
    EXPECT_FALSE(Holds(cell));
    EXPECT_TRUE(cell->IsDisposed());
  }
  EXPECT_EQ(Cells().size(), 2U);
  // Canvas, text and run-out plus the two new cells make 5; leftover old cells or a lost sprite
  // would change the count.
  EXPECT_EQ(model->Sprites()->Count(), 5U);
  EXPECT_FALSE(text->IsDisposed());
  EXPECT_FALSE(runout->IsDisposed());
}

}  // namespace
