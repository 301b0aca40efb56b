/*
 * Checks what row 0 of each explorer's list displays against the first record of the view model
 * behind it. Each check makes a view model, hands it to a view, shows the view and compares the
 * row's whole text or picture list with fields of that record. FaceOfRow gathers those lists from
 * the row's visual tree, while icons and font sizes are looked up by separate walks. The expected
 * values come from the loaded catalogues and not from literals, so a changed catalogue entry does
 * not break a test. The text explorer also needs a wait for its list and a cleanup of shared font
 * state.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ExplorerViewTesting.h"
#include "catalogues/explorers/CanvasEffectExplorerViewModel.h"
#include "catalogues/explorers/CanvasExplorerViewModel.h"
#include "catalogues/explorers/ExposureExplorerViewModel.h"
#include "catalogues/explorers/RunOutExplorerViewModel.h"
#include "catalogues/explorers/ShapeEraseExplorerViewModel.h"
#include "catalogues/explorers/TextExplorerViewModel.h"
#include "catalogues/shop/FontsShopManager.h"
#include "catalogues/models/CanvasEffectItem.h"
#include "catalogues/models/RunOutItem.h"
#include "catalogues/models/Shapes.h"
#include "editor/document/ResourceContext.h"
#include "pages/Views/ElementExplorers/CanvasEffectExplorerView.h"
#include "pages/Views/ElementExplorers/CanvasExplorerView.h"
#include "pages/Views/ElementExplorers/ExposureExplorerView.h"
#include "pages/Views/ElementExplorers/RunoutExplorerView.h"
#include "pages/Views/ElementExplorers/ShapeEraseExplorerView.h"
#include "pages/Views/ElementExplorers/TextExplorerView.h"
#include "platform/ui/core/VisualTreeHelper.h"
#include "platform/ui/media/BitmapImage.h"
#include "platform/ui/media/Image.h"
#include "platform/ui/text/TextBlock.h"
#include "shell/controls/VectorResource.h"

namespace {

// What a list's row shows: the texts of its text blocks and the addresses of its pictures.
struct RowFace {
  // In tree order, so a row with a title above a size gives the title first.
  std::vector<std::string> texts;
  // Holds only addresses of bitmap sources; an image with another source or none adds no entry.
  std::vector<std::string> pictures;
};

// Walks the row's container in pre-order, so the vectors keep the order in which the parts stand
// in the tree. A row without a container gives an empty face, which makes the caller's comparison
// fail instead of dereferencing null.
RowFace FaceOfRow(Platform::UI::ListViewBase& list, std::size_t index) {
  RowFace face;
  auto container = list.ContainerFromIndex(index);
  if (!container) return face;
  for (const auto& element : Platform::UI::VisualTreeHelper::GetDescendants(*container, Platform::UI::TreeOrder::PreOrder)) {
    if (auto text = std::dynamic_pointer_cast<Platform::UI::TextBlock>(element)) face.texts.push_back(text->Text());
    if (auto image = std::dynamic_pointer_cast<Platform::UI::Image>(element))
      if (auto bitmap = std::dynamic_pointer_cast<Platform::UI::BitmapImage>(image->Source()))
        face.pictures.push_back(bitmap->UriSource());
  }
  return face;
}

// The explorers' rows show their items' titles and pictures, read by name from the item records.
class ExplorerItemFacesTest : public Lumiva::Testing::ExplorerViewTest {
 protected:
  // An unbounded page gives the lists all the height they want, so row 0 has a container without
  // any scrolling.
  ExplorerItemFacesTest() : ExplorerViewTest(Lumiva::Testing::ExplorerPage::Unbounded) {}
};

TEST_F(ExplorerItemFacesTest, ShapesShowTheirIconsAndRunOutsTheirTitles) {
  auto shapes = std::make_shared<Lumiva::ViewModels::ItemsExplorers::ShapeEraseExplorerViewModel>();
  auto shapeView = LumivaPro::Views::ElementExplorers::ShapeEraseExplorerView::Create();
  shapeView->ViewModel(shapes);
  Show(shapeView);
  // Fatal on purpose: with an empty list the Items()[0] in the next check would read past the end.
  ASSERT_GE(shapeView->ParentListView()->ItemCount(), 1u);
  // Comparing the whole vector also proves that the row holds exactly one bitmap picture, not
  // merely that the icon is among them.
  EXPECT_EQ(FaceOfRow(*shapeView->ParentListView(), 0).pictures, std::vector<std::string>{shapes->Shapes()->Items()[0]->IconUrl});

  auto runOuts = std::make_shared<Lumiva::ViewModels::ItemsExplorers::RunOutExplorerViewModel>();
  // Given before the view is shown, because showing it runs the load. An empty group is enough for
  // titles.
  runOuts->StartResource = std::make_shared<LumivaPro::Editor::GroupResource>();
  auto runOutView = LumivaPro::Views::ElementExplorers::RunoutExplorerView::Create();
  runOutView->ViewModel(runOuts);
  Show(runOutView);
  ASSERT_GE(runOutView->ParentListView()->ItemCount(), 1u);
  // One expected text means that a second text block in the row, even an empty one, would fail the
  // check.
  EXPECT_EQ(FaceOfRow(*runOutView->ParentListView(), 0).texts, std::vector<std::string>{runOuts->RunOutItems()->Items()[0]->Title});
}

TEST_F(ExplorerItemFacesTest, ExposureVariantsShowTheirTitles) {
  auto exposures = std::make_shared<Lumiva::ViewModels::ItemsExplorers::ExposureExplorerViewModel>("DoubleExposure");
  // The start's two photos; the titles show without their files.
  exposures->StartResource = std::make_shared<LumivaPro::Editor::GroupResource>();
  // Two default-made resources stand for the photos, so the group has the right count but no files
  // to open.
  for (int k = 0; k < 2; ++k)
    exposures->StartResource->ResourceItems.push_back(std::make_shared<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>());
  auto view = LumivaPro::Views::ElementExplorers::ExposureExplorerView::Create();
  view->ViewModel(exposures);
  Show(view);
  ASSERT_GE(view->ParentListView()->ItemCount(), 1u);
  EXPECT_EQ(FaceOfRow(*view->ParentListView(), 0).texts,
            std::vector<std::string>{exposures->ExposureExplorerModels()->Items()[0]->Title()});
}

TEST_F(ExplorerItemFacesTest, CanvasPresetsShowTheirTitleSizeAndIcon) {
  auto presets = std::make_shared<Lumiva::ViewModels::ItemsExplorers::CanvasExplorerViewModel>();
  auto view = LumivaPro::Views::ElementExplorers::CanvasExplorerView::Create();
  view->ViewModel(presets);
  Show(view);
  ASSERT_GE(view->ParentListView()->ItemCount(), 1u);
  // A reference into the view model's collection; it stays good because presets lives to the end
  // of the test and the collection is not changed.
  const auto& preset = *presets->CanvasItems()->Items()[0];
  // The order matters here: the title has to come before the dimension in the tree.
  EXPECT_EQ(FaceOfRow(*view->ParentListView(), 0).texts, (std::vector<std::string>{preset.Title, preset.Dimension()}));
  // FaceOfRow does not report vector icons, so the row is walked again for them. The loop has no
  // break, so with several icons the last one visited would be compared.
  std::shared_ptr<LumivaPro::CustomControl::VectorResource> icon;
  for (const auto& element : Platform::UI::VisualTreeHelper::GetDescendants(*view->ParentListView()->ContainerFromIndex(0)))
    if (auto found = std::dynamic_pointer_cast<LumivaPro::CustomControl::VectorResource>(element)) icon = found;
  ASSERT_TRUE(icon);
  // The icon is chosen by the preset's Name, which is a different field from the Title shown as
  // text.
  EXPECT_EQ(icon->ResourceName(), preset.Name);
}

TEST_F(ExplorerItemFacesTest, FacePartsShowTheirNameAndPictureAndTextStylesTheirText) {
  auto effects = std::make_shared<Lumiva::ViewModels::ItemsExplorers::CanvasEffectExplorerViewModel>();
  auto effectView = LumivaPro::Views::ElementExplorers::CanvasEffectExplorerView::Create();
  effectView->ViewModel(effects);
  Show(effectView);
  ASSERT_GE(effectView->ParentListView()->ItemCount(), 1u);
  const auto& part = *effects->CanvasItems()->Items()[0];
  const auto face = FaceOfRow(*effectView->ParentListView(), 0);
  EXPECT_EQ(face.texts, std::vector<std::string>{part.Name});
  EXPECT_EQ(face.pictures, std::vector<std::string>{part.Url});

  auto texts = std::make_shared<Lumiva::ViewModels::ItemsExplorers::TextExplorerViewModel>();
  auto textView = LumivaPro::Views::ElementExplorers::TextExplorerView::Create();
  textView->ViewModel(texts);
  Show(textView);
  // Unlike the lists above, this one may still be empty after Show, so the test pumps until it has
  // items or ten seconds have passed.
  dispatcher->RunUntil([&] { return textView->TextHeadLists()->ItemCount() > 0; }, std::chrono::seconds(10));
  // Items that arrived during the wait get their containers in a layout pass, which FaceOfRow
  // needs.
  window->UpdateLayout();
  const auto& style = *texts->CommonItems()->Items()[0];
  // A style without a text expects one empty text block, not a row without text blocks.
  EXPECT_EQ(FaceOfRow(*textView->TextHeadLists(), 0).texts, std::vector<std::string>{style.Text.value_or("")});
  auto container = textView->TextHeadLists()->ContainerFromIndex(0);
  ASSERT_TRUE(container);
  for (const auto& element : Platform::UI::VisualTreeHelper::GetDescendants(*container)) {
    if (auto text = std::dynamic_pointer_cast<Platform::UI::TextBlock>(element)) {
      // The catalogue keeps the size as a string, so "24" is compared as 24.0 and a missing size
      // as 0. A string that does not start with a number would make std::stod throw and fail the
      // test.
      EXPECT_EQ(text->FontSize(), std::stod(style.FontSize.value_or("0")));
    }
  }
  // The font packages below end their one shared catalogue fetch here, not in a later test.
  dispatcher->RunUntil([&] { return !unhandled.empty() || Lumiva::AppManager::FontsShopManager::ShopPackages(); },
                       std::chrono::seconds(10));
  // Drops the shared packages again, so a later test starts without those fetched here. The wait
  // above also ends on an unhandled error, so a failed fetch does not cost the full ten seconds.
  Lumiva::AppManager::FontsShopManager::ShopPackages(nullptr);
}

}  // namespace
