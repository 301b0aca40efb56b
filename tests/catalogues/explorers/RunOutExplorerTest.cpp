/*
 * Checks that the run-out explorer turns a chosen kind into one record built on the photo the
 * editor was started with. A test first fills the start resource, then loads the explorer, then
 * picks entries by index and reads the groups from the recording handler. Groups pile up over the
 * picks of a test, so the group of pick k stands at index k. The progress indicator has to be
 * hidden again after each pick, whether it succeeds, finds no photo or throws.
 */
#include "catalogues/explorers/RunOutExplorerViewModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ExplorerTesting.h"
#include "editor/document/ResourceSettings.h"
#include "tests/support/Pictures.h"

using Lumiva::ViewModels::ItemsExplorers::RunOutExplorerViewModel;
using LumivaPro::Editor::ResourceItemType;
using StartRecord = Lumiva::EditorStartedContext::ResourceItems::ResourceContext;

namespace {

class RunOutExplorerTest : public Lumiva::Testing::ExplorerTest {
 protected:
  void SetUp() override {
    ExplorerTest::SetUp();
    explorer->ItemSelectedHandler = Recording();
    explorer->StartResource = std::make_shared<LumivaPro::Editor::GroupResource>();
  }
  // Names the file after the number of records already there, so the first is start-0.png and the
  // next start-1.png. The name is built before the record is appended, which keeps the names
  // distinct within a test.
  std::shared_ptr<StartRecord> AddStart(ResourceItemType kind) {
    auto record = std::make_shared<StartRecord>();
    record->ResourceItemType = kind;
    record->ItemVFile = TempFile("start-" + std::to_string(explorer->StartResource->ResourceItems.size()) + ".png",
                                 Lumiva::Testing::Encoded(Lumiva::Testing::Gradient(64, 48), Platform::Imaging::ImageFormat::Png));
    explorer->StartResource->ResourceItems.push_back(record);
    return record;
  }
  // Checks the indicator on every pick, also on one that hands nothing over. It suits only picks
  // that do not throw, since an exception from the wait would skip both checks.
  void Pick(std::size_t index) {
    const auto shown = indicator->TimesShown();
    Await(explorer->OnRunoutItemSelected(explorer->RunOutItems()->Items().at(index)));
    EXPECT_EQ(indicator->TimesShown(), shown + 1);
    EXPECT_FALSE(indicator->IsShown());
  }

  std::shared_ptr<RunOutExplorerViewModel> explorer = std::make_shared<RunOutExplorerViewModel>();
};

TEST_F(RunOutExplorerTest, EachKindHandsTheFirstStaticStartPhotoWithItsNameRadialAsAPixelStretch) {
  // The order matters: a record of another kind stands before the wanted one and a second static
  // photo after it. Taking simply the first or the last record would give the wrong file.
  AddStart(ResourceItemType::Photo);
  const auto photo = AddStart(ResourceItemType::StaticPhoto);
  AddStart(ResourceItemType::StaticPhoto);
  Await(explorer->LoadAsync());
  EXPECT_EQ(explorer->SourceFile(), photo->ItemVFile);
  const std::vector<std::pair<std::string, ResourceItemType>> expected = {
      {"Vertical", ResourceItemType::Stretch},
      {"Horizontal", ResourceItemType::Stretch},
      {"Split Horizontal", ResourceItemType::Stretch},
      {"Split Vertical", ResourceItemType::Stretch},
      {"Radial", ResourceItemType::PixelStretch}};
  ASSERT_EQ(explorer->RunOutItems()->Count(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    SCOPED_TRACE(expected[k].first);
    const auto& item = explorer->RunOutItems()->Items()[k];
    EXPECT_EQ(item->Name, expected[k].first);
    EXPECT_FALSE(item->Title.empty());
    Pick(k);
    ASSERT_EQ(groups.size(), k + 1);
    ASSERT_EQ(groups[k]->ResourceItems.size(), 1u);
    const auto& record = groups[k]->ResourceItems[0];
    EXPECT_EQ(record->ItemVFile, photo->ItemVFile);
    EXPECT_EQ(record->Text, expected[k].first);
    EXPECT_EQ(record->ResourceItemType, expected[k].second);
    EXPECT_EQ(record->Type, LumivaPro::Editor::ToolKind::RunoutToolModel);
  }
  // Each pick draws a new id, even though the source file is the same.
  EXPECT_FALSE(groups[0]->ResourceItems[0]->ResourceGroupId == groups[1]->ResourceItems[0]->ResourceGroupId);
  EXPECT_EQ(explorer->RunOutItems()->Items()[4]->Title, "Radial");
}

TEST_F(RunOutExplorerTest, WithoutAStaticStartPhotoAPickHandsNothingAndLogsOnce) {
  AddStart(ResourceItemType::Photo);
  Await(explorer->LoadAsync());
  EXPECT_EQ(explorer->SourceFile(), nullptr);
  const auto entries = LogEntries();
  // The helper still expects one showing of the indicator, so the missing photo is noticed only
  // after it has appeared.
  Pick(0);
  EXPECT_TRUE(groups.empty());
  EXPECT_EQ(LogEntries(), entries + 1);
}

TEST_F(RunOutExplorerTest, AFailingHandOffStillDismissesTheIndicator) {
  AddStart(ResourceItemType::StaticPhoto);
  Await(explorer->LoadAsync());
  handlerFailure = "the editor refused it";
  const auto shown = indicator->TimesShown();
  // Calls the explorer directly instead of through Pick, so that the exception can be caught here
  // and the indicator checked afterwards.
  EXPECT_ANY_THROW(Await(explorer->OnRunoutItemSelected(explorer->RunOutItems()->Items().at(1))));
  EXPECT_EQ(indicator->TimesShown(), shown + 1);
  EXPECT_FALSE(indicator->IsShown());
}

}  // namespace
