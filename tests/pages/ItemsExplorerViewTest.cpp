/*
 * Checks that the explorer host shows, for whichever explorer its view model holds, the matching
 * view with that explorer bound to it. Tests set the explorer on the host model, let the view
 * follow, and then search the tree below the explorer control for a view of the expected class. A
 * parameterised test covers the pairs of explorer and view, one row each. The others cover
 * switching explorers, enabling the control, and changes made while the host is out of the window.
 * ShowExplorer lays out and settles the window, so the tree can be read as soon as it returns.
 */
#include "pages/Views/ItemsExplorerView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ExplorerTesting.h"
#include "catalogues/explorers/BrushesExplorerViewModel.h"
#include "catalogues/explorers/CanvasEffectExplorerViewModel.h"
#include "catalogues/explorers/CanvasExplorerViewModel.h"
#include "catalogues/explorers/CollageGridExplorerViewModel.h"
#include "catalogues/explorers/CollageTemplateExplorerViewModel.h"
#include "catalogues/explorers/ExposureExplorerViewModel.h"
#include "catalogues/explorers/LutEffectExplorerViewModel.h"
#include "catalogues/explorers/MagicExplorerViewModel.h"
#include "catalogues/explorers/MaskExplorerViewModel.h"
#include "catalogues/explorers/PhotoExplorerViewModel.h"
#include "catalogues/explorers/RunOutExplorerViewModel.h"
#include "catalogues/explorers/ShapeEraseExplorerViewModel.h"
#include "catalogues/explorers/SketchExplorerViewModel.h"
#include "catalogues/explorers/StickerExplorerViewModel.h"
#include "catalogues/explorers/StyleTransferExplorerViewModel.h"
#include "catalogues/explorers/TemplateExplorerViewModel.h"
#include "catalogues/explorers/TextExplorerViewModel.h"
#include "catalogues/shop/FontsShopManager.h"
#include "pages/Views/ElementExplorers/BrushesExplorerView.h"
#include "pages/Views/ElementExplorers/CanvasEffectExplorerView.h"
#include "pages/Views/ElementExplorers/CanvasExplorerView.h"
#include "pages/Views/ElementExplorers/CollageGridExplorerView.h"
#include "pages/Views/ElementExplorers/CollageTemplateExplorerView.h"
#include "pages/Views/ElementExplorers/ExposureExplorerView.h"
#include "pages/Views/ElementExplorers/LutEffectExplorerView.h"
#include "pages/Views/ElementExplorers/MagicExplorerView.h"
#include "pages/Views/ElementExplorers/MaskExplorerView.h"
#include "pages/Views/ElementExplorers/PhotoExplorerView.h"
#include "pages/Views/ElementExplorers/RunoutExplorerView.h"
#include "pages/Views/ElementExplorers/ShapeEraseExplorerView.h"
#include "pages/Views/ElementExplorers/SketchExplorerView.h"
#include "pages/Views/ElementExplorers/StickerExplorerView.h"
#include "pages/Views/ElementExplorers/StyleTransferExplorerView.h"
#include "pages/Views/ElementExplorers/TemplateExplorerView.h"
#include "pages/Views/ElementExplorers/TextExplorerView.h"
#include "platform/ui/core/ContentControl.h"
#include "platform/ui/core/VisualTreeHelper.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"
#include "tests/support/SourceTree.h"

namespace {

namespace Explorers = Lumiva::ViewModels::ItemsExplorers;
namespace ExplorerViews = LumivaPro::Views::ElementExplorers;
using Explorer = std::shared_ptr<LumivaPro::Explorers::ItemExplorerViewModelBase>;
using LumivaPro::Views::ItemsExplorerView;

// The first element of class T at or below `element`.
template <class T>
std::shared_ptr<T> HostedViewOf(const std::shared_ptr<Platform::UI::UIElement>& element) {
  // Ends the search quietly when the control has no element to look in.
  if (!element) return nullptr;
  // The element itself is tested before its children, so the search goes depth first. The cast
  // also accepts derived classes, so asking for a base class finds any view built on it.
  if (auto found = std::dynamic_pointer_cast<T>(element)) return found;
  for (std::size_t i = 0; i < Platform::UI::VisualTreeHelper::GetChildrenCount(*element); ++i)
    if (auto found = HostedViewOf<T>(Platform::UI::VisualTreeHelper::GetChild(*element, i))) return found;
  // Reached when neither the element nor anything below it matches; callers use this null to prove
  // that a view is gone.
  return nullptr;
}

// The explorer host in the window over the real explorers and the packaged catalogues.
class ItemsExplorerViewTest : public Lumiva::Testing::ExplorerTest {
 protected:
  // The package folder is set before the view is made and shown, so the explorers read the
  // catalogues of the source tree.
  void SetUp() override {
    ExplorerTest::SetUp();
    folders.SetEnvironment("LUMIVA_PACKAGE_DIR", Lumiva::Testing::SourcePath("assets").string());
    view = ItemsExplorerView::Create();
    view->ViewModel(host);
    window->Content(view);
    Shown();
  }
  // The view is unloaded and its pending work has run before the host is disposed, so nothing in
  // the window still uses the host by then.
  void TearDown() override {
    window->Content(nullptr);
    Settle();
    host->Dispose();
    ExplorerTest::TearDown();
  }
  // Lays out once to load the new view, runs the work that this queued, and lays out again for its
  // results.
  void Shown() {
    window->UpdateLayout();
    Settle();
    window->UpdateLayout();
  }
  // Changes only the host model; the view has to notice by itself. A null explorer is allowed and
  // leaves the host without one.
  void ShowExplorer(Explorer explorer) {
    host->ItemExplorerViewModel(std::move(explorer));
    Shown();
  }

  // Declared before the host, whose initialiser uses it: members are initialised in the order of
  // their declaration.
  std::shared_ptr<Lumiva::Services::MessageService> bus = std::make_shared<Lumiva::Services::MessageService>();
  std::shared_ptr<LumivaPro::Editor::ItemsExplorerViewModel> host = std::make_shared<LumivaPro::Editor::ItemsExplorerViewModel>(
      std::make_shared<Lumiva::Services::CommonServices>(bus));
  std::shared_ptr<ItemsExplorerView> view;
};

// One row per explorer whose view the host holds: the explorer made, and the view found in the
// host with the explorer it shows.
struct HostedExplorerCase {
  // Becomes the last part of the test's name, so it must be unique among the rows and use only
  // letters, digits and underscores.
  const char* name;
  // A factory and not a finished explorer, because the rows are built before any SetUp has run and
  // so before the package folder is set.
  std::function<Explorer()> make;
  // Gives null when the expected view is not in the tree, which the test then reports as a
  // mismatch with the explorer made.
  std::function<Explorer(const std::shared_ptr<Platform::UI::UIElement>&)> shownExplorer;
  // The view's load starts the font packages' one shared catalogue fetch.
  bool fetchesFonts = false;
};

// Builds the lookup for one view class. The class is fixed at compile time, while the tree to
// search is passed in when the test runs.
template <class View>
std::function<Explorer(const std::shared_ptr<Platform::UI::UIElement>&)> ShownBy() {
  return [](const std::shared_ptr<Platform::UI::UIElement>& root) -> Explorer {
    const auto found = HostedViewOf<View>(root);
    return found ? found->ViewModel() : nullptr;
  };
}

// The arguments are copied into the closure, which outlives this call, and each run of it makes a
// new explorer.
template <class Model, class... Args>
std::function<Explorer()> Made(Args... args) {
  return [=] { return std::make_shared<Model>(args...); };
}

// Joins the fixture with the row parameter, so each row gets its own window, host and view.
class HostedExplorerTest : public ItemsExplorerViewTest, public ::testing::WithParamInterface<HostedExplorerCase> {};

}  // namespace

TEST_P(HostedExplorerTest, EachExplorerShowsInItsOwnViewWithItsViewModelBound) {
  const auto& row = GetParam();
  const auto explorer = row.make();
  ShowExplorer(explorer);
  // Compares pointers: the view must hold this very explorer, not another one of the same class.
  EXPECT_EQ(row.shownExplorer(view->ExplorerControl()), explorer);
  if (row.fetchesFonts) {
    // Ended here, not in a later test.
    dispatcher->RunUntil([&] { return !unhandled.empty() || Lumiva::AppManager::FontsShopManager::ShopPackages(); },
                         std::chrono::seconds(10));
    // Clears the shared packages, so the next row or test does not find them already loaded.
    Lumiva::AppManager::FontsShopManager::ShopPackages(nullptr);
  }
}

// The first argument is a prefix for the test names, unrelated to the namespace alias of the same
// spelling. The row "Text" runs as
// Explorers/HostedExplorerTest.EachExplorerShowsInItsOwnViewWithItsViewModelBound/Text. Only that
// row sets the font flag. A new explorer needs a row here with its model and its view.
INSTANTIATE_TEST_SUITE_P(
    Explorers, HostedExplorerTest,
    ::testing::Values(
        HostedExplorerCase{"ShapeErase", Made<Explorers::ShapeEraseExplorerViewModel>(),
                           ShownBy<ExplorerViews::ShapeEraseExplorerView>()},
        HostedExplorerCase{"Magic", Made<Explorers::MagicExplorerViewModel>(), ShownBy<ExplorerViews::MagicExplorerView>()},
        HostedExplorerCase{"CanvasEffect", Made<Explorers::CanvasEffectExplorerViewModel>(),
                           ShownBy<ExplorerViews::CanvasEffectExplorerView>()},
        HostedExplorerCase{"StyleTransfer", Made<Explorers::StyleTransferExplorerViewModel>(),
                           ShownBy<ExplorerViews::StyleTransferExplorerView>()},
        HostedExplorerCase{"Canvas", Made<Explorers::CanvasExplorerViewModel>(), ShownBy<ExplorerViews::CanvasExplorerView>()},
        HostedExplorerCase{"Text", Made<Explorers::TextExplorerViewModel>(), ShownBy<ExplorerViews::TextExplorerView>(),
                           true},
        HostedExplorerCase{"Template", Made<Explorers::TemplateExplorerViewModel>(),
                           ShownBy<ExplorerViews::TemplateExplorerView>()},
        HostedExplorerCase{"RunOut", Made<Explorers::RunOutExplorerViewModel>(), ShownBy<ExplorerViews::RunoutExplorerView>()},
        HostedExplorerCase{"Photo", Made<Explorers::PhotoExplorerViewModel>(), ShownBy<ExplorerViews::PhotoExplorerView>()},
        HostedExplorerCase{"Sticker", Made<Explorers::StickerExplorerViewModel>(), ShownBy<ExplorerViews::StickerExplorerView>()},
        HostedExplorerCase{"Mask", Made<Explorers::MaskExplorerViewModel>(), ShownBy<ExplorerViews::MaskExplorerView>()},
        HostedExplorerCase{"Brushes", Made<Explorers::BrushesExplorerViewModel>(), ShownBy<ExplorerViews::BrushesExplorerView>()},
        HostedExplorerCase{"Sketch", Made<Explorers::SketchExplorerViewModel>(), ShownBy<ExplorerViews::SketchExplorerView>()},
        HostedExplorerCase{"LutEffect", Made<LumivaPro::ViewModels::ItemsExplorers::LutEffectExplorerViewModel>(), ShownBy<ExplorerViews::LutEffectExplorerView>()},
        HostedExplorerCase{"CollageTemplate", Made<Explorers::CollageTemplateExplorerViewModel>(), ShownBy<ExplorerViews::CollageTemplateExplorerView>()},
        HostedExplorerCase{"CollageGrid", Made<Explorers::CollageGridExplorerViewModel>(), ShownBy<ExplorerViews::CollageGridExplorerView>()},
        HostedExplorerCase{"Exposure", Made<Explorers::ExposureExplorerViewModel>(std::string("DoubleExposure")),
                           ShownBy<ExplorerViews::ExposureExplorerView>()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemsExplorerViewTest, ASwitchShowsTheNewViewAndUnloadsTheOldOne) {
  const auto canvas = std::make_shared<Explorers::CanvasExplorerViewModel>();
  ShowExplorer(canvas);
  // Holding the old view keeps it alive after the switch, so its loaded state can still be asked
  // for.
  const auto first = HostedViewOf<ExplorerViews::CanvasExplorerView>(view->ExplorerControl());
  ASSERT_TRUE(first);
  ASSERT_TRUE(first->IsLoaded());
  int unloads = 0;
  // Added once the view is loaded and before the switch, so it counts just the unload that the
  // switch causes.
  first->Unloaded.add([&](const auto&, const auto&) { ++unloads; });

  const auto shapes = std::make_shared<Explorers::ShapeEraseExplorerViewModel>();
  ShowExplorer(shapes);
  const auto second = HostedViewOf<ExplorerViews::ShapeEraseExplorerView>(view->ExplorerControl());
  ASSERT_TRUE(second);
  EXPECT_EQ(second->ViewModel(), shapes);
  EXPECT_TRUE(second->IsLoaded());
  EXPECT_FALSE(first->IsLoaded());
  // Exactly one: the old view is neither left loaded nor unloaded twice.
  EXPECT_EQ(unloads, 1);
  // Being unloaded is not enough; the old view must also have left the control's tree.
  EXPECT_FALSE(HostedViewOf<ExplorerViews::CanvasExplorerView>(view->ExplorerControl()));

  ShowExplorer(nullptr);
  // Searches for the common base, so a leftover view of any explorer would be found.
  EXPECT_FALSE(HostedViewOf<ExplorerViews::ExplorerViewBase>(view->ExplorerControl())) << "no explorer, no view";
  EXPECT_FALSE(second->IsLoaded());
}

TEST_F(ItemsExplorerViewTest, EnableFalseDisablesTheControl) {
  ShowExplorer(std::make_shared<Explorers::CanvasExplorerViewModel>());
  EXPECT_FALSE(view->ExplorerControl()->IsEnabled()) << "the host starts disabled";
  // The change goes to the host model with no layout or pumping after it, so the control has to
  // follow at once.
  host->Enable(true);
  EXPECT_TRUE(view->ExplorerControl()->IsEnabled());
  host->Enable(false);
  EXPECT_FALSE(view->ExplorerControl()->IsEnabled());
}

TEST_F(ItemsExplorerViewTest, AwayTheViewFollowsNothingAndBackItCatchesUp) {
  const auto canvas = std::make_shared<Explorers::CanvasExplorerViewModel>();
  ShowExplorer(canvas);
  // Unloads the host view while the canvas explorer is still the one it shows.
  window->Content(nullptr);
  Settle();
  const auto shapes = std::make_shared<Explorers::ShapeEraseExplorerViewModel>();
  // Both changes happen while the view is away, so it can learn of them only by reading the host
  // again when it loads.
  host->ItemExplorerViewModel(shapes);
  host->Enable(true);
  // The host is enabled by now, but the control still shows the state from before the unload.
  EXPECT_FALSE(view->ExplorerControl()->IsEnabled()) << "stopped while unloaded";
  window->Content(view);
  Shown();
  EXPECT_TRUE(view->ExplorerControl()->IsEnabled());
  // The explorer set during the absence has its view, although no change was announced after the
  // return.
  const auto shown = HostedViewOf<ExplorerViews::ShapeEraseExplorerView>(view->ExplorerControl());
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->ViewModel(), shapes);
}
