/*
 * Covers the shape eraser's explorer, which lists the packaged shapes and hands a picked shape on
 * as plain text. The listing test reads the real assets and resolves each address to a file. The
 * pick tests need no load, because the text goes straight into the record.
 */
#include "catalogues/explorers/ShapeEraseExplorerViewModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ExplorerTesting.h"
#include "platform/storage/PathResolver.h"
#include "tests/support/SourceTree.h"

using Lumiva::ViewModels::ItemsExplorers::ShapeEraseExplorerViewModel;

namespace {

class ShapeEraseExplorerTest : public Lumiva::Testing::ExplorerTest {
 protected:
  void SetUp() override {
    ExplorerTest::SetUp();
    // The explorer is a member and so already exists here; the folder still counts, because the
    // shapes are read only by the load.
    folders.SetEnvironment("LUMIVA_PACKAGE_DIR", Lumiva::Testing::SourcePath("assets").string());
    explorer->ItemSelectedHandler = Recording();
  }

  std::shared_ptr<ShapeEraseExplorerViewModel> explorer = std::make_shared<ShapeEraseExplorerViewModel>();
};

TEST_F(ShapeEraseExplorerTest, ThePackagedShapesNameFilesOfThePackage) {
  Await(explorer->LoadAsync());
  ASSERT_NE(explorer->Shapes(), nullptr);
  ASSERT_GE(explorer->Shapes()->Count(), 1u);
  for (const auto& shape : explorer->Shapes()->Items()) {
    // Icon and resource are checked alike, so a shape with a working icon but no erasing outline
    // fails too.
    for (const auto& address : {shape->IconUrl, shape->ResourceUrl}) {
      SCOPED_TRACE(address);
      EXPECT_TRUE(std::filesystem::is_regular_file(Platform::Storage::PathResolver::FromApplicationUri(address)));
    }
  }
}

TEST_F(ShapeEraseExplorerTest, APickHandsTheShapeTextAsItCameWithoutWaiting) {
  const std::string text = "ms-appx:///Assets/ShapesErase/shape-star.svg*ms-appx:///Assets/ShapesErase/shape-star.svg";
  explorer->OnShapeItemSelected(text);
  // The group is there as soon as the call returns, with no dispatcher run in between.
  ASSERT_EQ(groups.size(), 1u);
  ASSERT_EQ(groups[0]->ResourceItems.size(), 1u);
  const auto& record = groups[0]->ResourceItems[0];
  EXPECT_EQ(record->Text, text);
  EXPECT_EQ(record->ResourceItemType, LumivaPro::Editor::ResourceItemType::ShapeErase);
  EXPECT_EQ(record->Type, LumivaPro::Editor::ToolKind::ShapeEraseToolModel);
  EXPECT_EQ(record->FontSize, 30.0F);
  EXPECT_EQ(record->ItemVFile, nullptr);
}

TEST_F(ShapeEraseExplorerTest, AThrowingHandlerIsLoggedOnce) {
  handlerFailure = "the eraser refused it";
  const auto entries = LogEntries();
  explorer->OnShapeItemSelected("a*b");
  EXPECT_EQ(LogEntries(), entries + 1);
  // The explorer catches the handler's exception itself, so it ends as one log entry and does not
  // reach the unhandled errors.
  EXPECT_TRUE(unhandled.empty());
}

TEST_F(ShapeEraseExplorerTest, WithoutAHandlerAPickDoesNothing) {
  explorer->ItemSelectedHandler = nullptr;
  const auto entries = LogEntries();
  explorer->OnShapeItemSelected("a*b");
  EXPECT_TRUE(groups.empty());
  // A missing handler is an accepted state and not an error, so nothing is logged.
  EXPECT_EQ(LogEntries(), entries);
}

}  // namespace
