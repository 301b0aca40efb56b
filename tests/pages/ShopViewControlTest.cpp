/*
 * Tests the shop control and the font package list in a real window over a fake shop server. A tap
 * on an item or the package command downloads the package if it is not installed and then raises a
 * selection event, whose arguments differ between an item, a whole package and the font manager.
 * The fixture records those events, the changes of the loading flag and the errors that reach the
 * application, and the tests compare these records. Work runs on the dispatcher, so a test acts,
 * runs the queue until a condition holds and only then checks. The last test renders a preview and
 * compares pixel colours.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "catalogues/shop/FontsShopManager.h"
#include "catalogues/shop/ShopManager.h"
#include "pages/Views/ShopFontPackagesControl.h"
#include "pages/Views/ShopItemPreview.h"
#include "pages/Views/ShopViewControl.h"
#include "platform/imaging/BitmapDecoder.h"
#include "platform/threading/UnhandledErrors.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/VisualTreeHelper.h"
#include "platform/ui/layout/StackPanel.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/media/BitmapImage.h"
#include "platform/ui/media/RenderTargetBitmap.h"
#include "platform/ui/window/Window.h"
#include "tests/catalogues/shop/ShopTesting.h"
#include "tests/support/FileText.h"
#include "tests/support/Gate.h"
#include "tests/support/Pictures.h"
#include "tests/support/SourceTree.h"
#include "tests/support/Taps.h"

namespace {

using Lumiva::AppManager::FontsShopManager;
using Lumiva::AppManager::ShopManager;
using Lumiva::AppManager::ShopPackageModel;
using LumivaPro::Views::ShopFontPackagesControl;
using LumivaPro::Views::ShopItemSelectedArgs;
using LumivaPro::Views::ShopViewControl;
using Platform::Runtime::Value;

// A control in a window over the fake shop, with every event it raises and every error that
// reaches the application's handler recorded.
class ShopViewControlTest : public Lumiva::Testing::ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    log = Lumiva::Testing::FakeLogService::Install();
    // The font packages are static and would carry over from one test to the next, so they are
    // cleared here and again in TearDown.
    FontsShopManager::ShopPackages(nullptr);
    window = Platform::UI::Window::Create({600, 400});
    page = std::make_shared<Platform::UI::StackPanel>();
    window->Content(page);
    // Marking the error as handled ends it here, so a test can provoke a failure and count it
    // afterwards.
    unhandledToken = Platform::Threading::UnhandledErrors::Raised().add([this](Platform::Threading::UnhandledErrorEventArgs& args) {
      unhandled.push_back(args.Exception);
      args.Handled = true;
    });
  }
  void TearDown() override {
    // Remaining work runs while the handler is still registered, so late errors are still caught.
    // The handler refers to this fixture and has to be removed before the fixture goes away.
    dispatcher->RunUntilIdle();
    Platform::Threading::UnhandledErrors::Raised().remove(unhandledToken);
    window.reset();
    FontsShopManager::ShopPackages(nullptr);
    ShopTest::TearDown();
  }

  // A control showing `package`, as a package row of an explorer shows it.
  std::shared_ptr<ShopViewControl> Show(const std::shared_ptr<ShopPackageModel>& package, const std::string& toolType,
                                        const std::string& managerType = "") {
    // The manager type is set before the control enters the page because it takes effect on load.
    // The handlers are also added before that, so nothing raised during loading is missed.
    auto control = ShopViewControl::Create();
    control->ManagerType(managerType);
    control->ToolTypeToDownload(toolType);
    control->DataContext(Value(package));
    control->ShopItems(Value(package->Items()));
    control->ShopItemSelected.add([this](const auto& sender, const std::shared_ptr<ShopItemSelectedArgs>& args) {
      EXPECT_TRUE(std::dynamic_pointer_cast<ShopViewControl>(sender));
      selected.push_back(args);
    });
    // The control owns this handler, so a shared pointer captured here would form a cycle and keep
    // the control alive.
    control->PropertyChanged().add([this, weak = std::weak_ptr<ShopViewControl>(control)](const auto&, const auto& args) {
      if (args.PropertyName() == "IsLoadingVisible") loadingSeen.push_back(weak.lock()->IsLoadingVisible());
    });
    page->Children().Append(control);
    window->UpdateLayout();
    // The row's package reaches the list through the data context.
    EXPECT_EQ(control->ExpandableListView()->Tag().As<std::shared_ptr<ShopPackageModel>>(), package);
    return control;
  }
  // Taps the item at `index` of the control's list, through the window's input.
  bool TapItem(const ShopViewControl& control, std::size_t index) {
    // The list with the items sits inside the expandable list and is found by its name. The result
    // is false if that list or the item's container does not exist, or if the tap misses.
    std::shared_ptr<Platform::UI::ListViewBase> inner;
    for (const auto& element : Platform::UI::VisualTreeHelper::GetDescendants(*control.ExpandableListView()))
      if (auto list = std::dynamic_pointer_cast<Platform::UI::ListViewBase>(element); list && list->Name() == "MainListView")
        inner = list;
    if (!inner) return false;
    EXPECT_TRUE(inner->IsItemClickEnabled());
    // Moves the clock on so that two taps in a row do not count as a double tap.
    dispatcher->AdvanceTime(std::chrono::seconds(1));
    auto container = inner->ContainerFromIndex(index);
    return container && Lumiva::Testing::TapCentre(*container);
  }
  // Takes the control out and puts it back, with a layout pass after each step so that it is
  // really unloaded before it loads again.
  void Reload(const std::shared_ptr<ShopViewControl>& control) {
    page->Children().Clear();
    window->UpdateLayout();
    page->Children().Append(control);
    window->UpdateLayout();
  }
  // Installs through a manager of its own, so the control under test has raised nothing yet. The
  // assertion leaves only this helper when it fails; the calling test goes on.
  void InstallFirst(const std::shared_ptr<ShopPackageModel>& package, const std::string& toolType) {
    Await(std::make_shared<ShopManager>()->DownloadPackageByType(package, toolType));
    ASSERT_FALSE(package->IsNotInstalled());
  }
  // A missing event, null arguments and arguments without a file all read as (none), so a failed
  // expectation prints a text instead of ending in a bad access.
  std::string SelectedText(std::size_t index) const {
    if (index >= selected.size() || !selected[index] || !selected[index]->SelectedFile()) return "(none)";
    return Lumiva::Testing::ReadText(selected[index]->SelectedFile()->FileFullPath());
  }

  std::shared_ptr<Lumiva::Testing::FakeLogService> log;
  std::shared_ptr<Platform::UI::Window> window;
  std::shared_ptr<Platform::UI::StackPanel> page;
  std::vector<std::shared_ptr<ShopItemSelectedArgs>> selected;
  std::vector<bool> loadingSeen;
  std::vector<std::exception_ptr> unhandled;
  Platform::Runtime::EventToken unhandledToken{};
};

TEST_F(ShopViewControlTest, PropertiesHaveThePartsNamesAndDefaults) {
  auto control = ShopViewControl::Create();
  EXPECT_EQ(control->BlendedImageUri(), "ms-appx:///Assets/white_background.jpg");
  EXPECT_EQ(control->ImageBlendMode(), Platform::Graphics::BlendMode::Multiply);
  EXPECT_TRUE(control->SelectedItem().IsEmpty());
  EXPECT_TRUE(control->ShopItems().IsEmpty());
  EXPECT_EQ(control->ToolTypeToDownload(), "");
  EXPECT_FALSE(control->IsLoadingVisible());
  EXPECT_EQ(ShopViewControl::SelectedItemProperty().Name(), "SelectedItem");
  EXPECT_EQ(ShopViewControl::ShopItemsProperty().Name(), "ShopItems");
  EXPECT_EQ(ShopViewControl::BlendedImageUriProperty().Name(), "BlendedImageUri");
  EXPECT_EQ(ShopViewControl::ImageBlendModeProperty().Name(), "ImageBlendMode");
  EXPECT_EQ(ShopViewControl::ToolTypeToDownloadProperty().Name(), "ToolTypeToDownload");
  // The background the previews are multiplied over is a small plain white picture.
  auto picture = Platform::Imaging::BitmapDecoder::CreateFromFile(
      Lumiva::Testing::SourcePath("assets/Assets/white_background.jpg"));
  auto pixels = picture.GetPixels();
  ASSERT_FALSE(pixels.Empty());
  for (auto byte : pixels.Bytes()) ASSERT_EQ(byte, 255);
}

TEST_F(ShopViewControlTest, AnInstalledPackagesItemIsHandedOverEachClickWithoutDownloadingAgain) {
  auto package = Package("pack1", {"a", "b"});
  InstallFirst(package, "Sticker");
  // Taken after the installation, so any difference later comes from the clicks.
  const auto sent = Sent();
  auto control = Show(package, "Sticker");
  ASSERT_TRUE(TapItem(*control, 1));
  ASSERT_TRUE(TapItem(*control, 1));
  dispatcher->RunUntil([&] { return selected.size() == 2 && !control->IsLoadingVisible(); }, std::chrono::seconds(5));
  EXPECT_EQ(SelectedText(0), "file b");
  EXPECT_EQ(SelectedText(1), "file b") << "the same item clicked twice hands over twice";
  EXPECT_EQ(Sent(), sent);
  auto file = control->SelectedItem().As<std::shared_ptr<Lumiva::IO::VFile>>();
  ASSERT_TRUE(file);
  EXPECT_EQ(file->FileFullPath(), selected[1]->SelectedFile()->FileFullPath());
  EXPECT_TRUE(unhandled.empty());
}

TEST_F(ShopViewControlTest, ThePackageCommandDownloadsAndRaisesWithoutArguments) {
  auto package = Package("pack2", {"a", "b"});
  package->IsNotInstalled(true);
  auto control = Show(package, "Mask");
  control->ShopCommand()->Execute(Value(package));
  dispatcher->RunUntil([&] { return !selected.empty() && !control->IsLoadingVisible(); });
  ASSERT_EQ(selected.size(), 1u);
  // The package command passes null arguments, unlike the font manager below, which passes an
  // arguments object whose file is null.
  EXPECT_EQ(selected[0], nullptr);
  EXPECT_FALSE(package->IsNotInstalled());
  EXPECT_EQ(Await(std::make_shared<ShopManager>()->GetCachedPackagesNames("Mask")), std::vector<std::string>{"pack2"});
  EXPECT_EQ(loadingSeen, (std::vector<bool>{true, false}));
  // A parameter that is no package, and a click on a list without one, do nothing.
  control->ShopCommand()->Execute(Value(std::string("pack2")));
  // Without a data context the list has no package to act on. The result of the tap is not
  // checked, as only the absence of a further event counts.
  control->DataContext(Value());
  window->UpdateLayout();
  TapItem(*control, 0);
  dispatcher->RunUntilIdle();
  EXPECT_EQ(selected.size(), 1u);
}

TEST_F(ShopViewControlTest, TheFontManagerHandsOverNoFile) {
  // The manager type Font selects the font manager, while Fonts, one letter longer, does not. The
  // package is marked as installed, so the click has nothing to download.
  auto package = Package("fontpack", {"f1"});
  package->IsNotInstalled(false);
  auto control = Show(package, "TextArt", "Font");
  EXPECT_TRUE(std::dynamic_pointer_cast<FontsShopManager>(control->ShopManager()));
  ASSERT_TRUE(TapItem(*control, 0));
  dispatcher->RunUntil([&] { return !selected.empty() && !control->IsLoadingVisible(); });
  ASSERT_NE(selected[0], nullptr) << "an arguments object";
  EXPECT_EQ(selected[0]->SelectedFile(), nullptr);
  // Another manager type takes effect at the next load.
  control->ManagerType("Fonts");
  Reload(control);
  EXPECT_FALSE(std::dynamic_pointer_cast<FontsShopManager>(control->ShopManager()));
}

TEST_F(ShopViewControlTest, AReloadedControlAnswersEachClickOnce) {
  auto package = Package("pack3", {"a"});
  InstallFirst(package, "Sticker");
  auto control = Show(package, "Sticker");
  // Two reloads make three loads in all. If each load added its handlers without the unload
  // removing them, one tap and one command would raise six events instead of two.
  Reload(control);
  Reload(control);
  ASSERT_TRUE(TapItem(*control, 0));
  control->ShopCommand()->Execute(Value(package));
  dispatcher->RunUntil([&] { return selected.size() >= 2 && !control->IsLoadingVisible(); });
  // The wait ends at two events, so the rest of the queue is run to let any surplus one arrive
  // before the exact count.
  dispatcher->RunUntilIdle();
  EXPECT_EQ(selected.size(), 2u);
  // Unloaded, it answers nothing.
  page->Children().Clear();
  window->UpdateLayout();
  control->ShopCommand()->Execute(Value(package));
  dispatcher->RunUntilIdle();
  EXPECT_EQ(selected.size(), 2u);
}

TEST_F(ShopViewControlTest, AFailedDownloadReachesTheApplicationOnceAndTakesTheSpinnerAway) {
  // The download of this package is meant to fail. The package then stays marked as not installed,
  // and the loading flag goes off again although no selection is raised.
  auto package = Package("broken", {"a"}, false);
  package->IsNotInstalled(true);
  auto control = Show(package, "Sticker");
  ASSERT_TRUE(TapItem(*control, 0));
  dispatcher->RunUntil([&] { return !unhandled.empty(); });
  dispatcher->RunUntilIdle();
  EXPECT_EQ(unhandled.size(), 1u);
  EXPECT_TRUE(selected.empty());
  EXPECT_FALSE(control->IsLoadingVisible());
  EXPECT_EQ(loadingSeen, (std::vector<bool>{true, false}));
  EXPECT_TRUE(package->IsNotInstalled());
}

TEST_F(ShopViewControlTest, TheSpinnerStaysWhileEitherOfTwoOverlappingClicksRuns) {
  // The server's handler refers to this local gate, so the held request has to be finished before
  // the test returns. The wait at the end sees to that.
  Lumiva::Testing::Gate held;
  auto slow = Package("slow", {"a"}, false);
  server.Handle("GET", "/slow/a.bin", [&held](const Lumiva::Testing::RecordedRequest&, httplib::Response& reply) {
    held.Wait();
    reply.set_content("file a", "application/octet-stream");
  });
  Serve("/slow/a.png", "preview a");
  slow->IsNotInstalled(true);
  auto quick = Package("quick", {"a"});
  InstallFirst(quick, "Sticker");
  auto slowControl = Show(slow, "Sticker");
  slowControl->ShopCommand()->Execute(Value(slow));
  // A second click on the same control, on an installed package, ends first.
  slowControl->ShopCommand()->Execute(Value(quick));
  dispatcher->RunUntil([&] { return selected.size() == 1; });
  // The flag has to follow the number of running clicks, which goes 0, 1, 2, 1, 0. Switching it
  // off at the end of any click would hide the spinner while the slow one still runs.
  EXPECT_TRUE(slowControl->IsLoadingVisible()) << "the first click still runs";
  held.Open();
  dispatcher->RunUntil([&] { return selected.size() == 2 && !slowControl->IsLoadingVisible(); });
  // Only the first start and the last end change the flag, so two overlapping clicks give two
  // notifications and not four.
  EXPECT_EQ(loadingSeen, (std::vector<bool>{true, false}));
}

TEST_F(ShopViewControlTest, WithoutAToolTypeAClickIsLoggedAndDownloadsNothing) {
  auto package = Package("pack4", {"a"});
  package->IsNotInstalled(true);
  auto control = Show(package, "");
  const auto sent = Sent();
  const auto logged = log->records.size();
  ASSERT_TRUE(TapItem(*control, 0));
  dispatcher->RunUntil([&] { return log->records.size() > logged; });
  dispatcher->RunUntilIdle();
  EXPECT_EQ(log->records.size(), logged + 1);
  EXPECT_EQ(Sent(), sent);
  EXPECT_TRUE(selected.empty());
  EXPECT_FALSE(control->IsLoadingVisible());
  EXPECT_TRUE(package->IsNotInstalled());
}

TEST_F(ShopViewControlTest, AFontPackagesDownloadRemovesItsRowAndListsItsFonts) {
  // Uses a real font installed on the system, so the test depends on this path being present.
  const std::string font = Lumiva::Testing::ReadText("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  server.Handle("GET", "/fonts/Sans.ttf", [font](const Lumiva::Testing::RecordedRequest&, httplib::Response& reply) {
    reply.set_content(font, "font/ttf");
  });
  // Only the first package has a font. The second is there to show that the download removes one
  // row and leaves the other.
  ServeCatalogue("fonts", R"([{"type":"fonts","shop_item_uid":"pack_a","items":[{"id":"f1","url":")" +
                              At("/fonts/Sans.ttf") + R"("}]},{"type":"fonts","shop_item_uid":"pack_b"}])");
  auto control = ShopFontPackagesControl::Create();
  page->Children().Append(control);
  window->UpdateLayout();
  dispatcher->RunUntil([&] { return control->ParentListview()->ItemCount() == 2; }, std::chrono::seconds(10));
  window->UpdateLayout();
  // The first row's download button.
  std::shared_ptr<Platform::UI::Button> download;
  // Keeps the first button met in the row, as later ones are skipped once it is set.
  for (const auto& element : Platform::UI::VisualTreeHelper::GetDescendants(*control->ParentListview()->ContainerFromIndex(0)))
    if (auto button = std::dynamic_pointer_cast<Platform::UI::Button>(element); button && !download) download = button;
  ASSERT_TRUE(download);
  dispatcher->AdvanceTime(std::chrono::seconds(1));
  ASSERT_TRUE(Lumiva::Testing::TapCentre(*download));
  dispatcher->RunUntil([&] { return control->ParentListview()->ItemCount() == 1; }, std::chrono::seconds(10));
  dispatcher->RunUntilIdle();
  EXPECT_EQ(FontsShopManager::ShopPackages()->Items()[0]->ShopItemUid(), "pack_b");
  // The cached items are loaded before the local fonts are read. The count is the built-in fonts
  // plus the one just downloaded.
  Await(FontsShopManager::GetCachedItems());
  const auto fonts = FontsShopManager::LocalFonts();
  EXPECT_EQ(fonts.size(), FontsShopManager::BuiltInFonts().size() + 1);
  EXPECT_TRUE(unhandled.empty());
}

// A plain picture of one colour, given blue first as the pixels are stored.
Platform::Imaging::PixelBuffer PlainPicture(std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
  Platform::Imaging::PixelBuffer picture(8, 8);
  for (std::uint32_t y = 0; y < picture.Height(); ++y)
    for (std::uint32_t x = 0; x < picture.Width(); ++x) {
      // Each pixel takes four bytes, and starting from Row leaves the position of every line to
      // the buffer. The last byte is full opacity, so transparency plays no part in the blend.
      std::uint8_t* pixel = picture.Row(y) + 4 * x;
      pixel[0] = blue;
      pixel[1] = green;
      pixel[2] = red;
      pixel[3] = 255;
    }
  return picture;
}

// The previews are blended over the control's background picture: multiplied over the default
// white the preview's own colour shows, over grey a darker one; the blend follows the control's
// mode.
TEST_F(ShopViewControlTest, PreviewsAreBlendedOverTheBackgroundPicture) {
  const auto preview = Lumiva::Testing::Encoded(PlainPicture(40, 120, 200), Platform::Imaging::ImageFormat::Png);
  // The loader ignores the address it is given and returns the same preview. Registration is
  // static, so the loader it replaces is kept and put back at the end.
  auto previousLoader = Platform::UI::BitmapImage::RegisterImageLoader(
      [preview](const std::string&) { return Platform::Threading::TaskFactory::FromResult(preview); });
  const auto grey = folders.Local() / "grey.png";
  Lumiva::Testing::WriteBytes(grey, Lumiva::Testing::Encoded(PlainPicture(128, 128, 128), Platform::Imaging::ImageFormat::Png));
  auto control = Show(Package("pack_p", {"p1"}), "Sticker");
  std::shared_ptr<Platform::UI::ListViewBase> inner;
  for (const auto& element : Platform::UI::VisualTreeHelper::GetDescendants(*control->ExpandableListView()))
    if (auto list = std::dynamic_pointer_cast<Platform::UI::ListViewBase>(element); list && list->Name() == "MainListView")
      inner = list;
  ASSERT_TRUE(inner);
  auto tile = inner->ContainerFromIndex(0);
  ASSERT_TRUE(tile);
  // The centre pixel of the tile once both its pictures have arrived, blue first.
  auto centre = [&] {
    window->UpdateLayout();
    // The pictures are gathered afresh on each call, because a new background address can give the
    // element another source than the one seen before.
    std::vector<std::shared_ptr<Platform::UI::BitmapImage>> pictures;
    for (const auto& element : Platform::UI::VisualTreeHelper::GetDescendants(*tile)) {
      if (auto shown = std::dynamic_pointer_cast<LumivaPro::Views::ShopItemPreview>(element)) {
        pictures.push_back(std::dynamic_pointer_cast<Platform::UI::BitmapImage>(shown->BackgroundImage()->Source()));
        pictures.push_back(std::dynamic_pointer_cast<Platform::UI::BitmapImage>(shown->PreviewBrush()->Source()));
      }
    }
    EXPECT_EQ(pictures.size(), 2u);
    // A width of zero means the picture has not been decoded yet. Rendering before both have
    // arrived would measure an unfinished tile.
    dispatcher->RunUntil([&] {
      for (const auto& picture : pictures)
        if (!picture || picture->PixelWidth() == 0) return false;
      return true;
    }, std::chrono::seconds(10));
    auto target = std::make_shared<Platform::UI::RenderTargetBitmap>();
    Await(target->RenderAsync(tile));
    const auto pixels = Await(target->GetPixelsAsync());
    // Byte offset of the middle pixel: full rows above it plus half a row, times four bytes. A
    // target 100 wide and 60 high gives 4 * (30 * 100 + 50) = 12200.
    const std::size_t at = 4 * (static_cast<std::size_t>(target->PixelHeight() / 2) * target->PixelWidth() + target->PixelWidth() / 2);
    return std::vector<int>{pixels.at(at), pixels.at(at + 1), pixels.at(at + 2)};
  };
  // Allows each channel to be off by up to 3, which leaves room for rounding in blending and
  // rendering.
  auto near = [](const std::vector<int>& seen, const std::vector<int>& wanted) {
    for (std::size_t c = 0; c < 3; ++c)
      if (std::abs(seen[c] - wanted[c]) > 3) return false;
    return true;
  };
  const auto overWhite = centre();
  EXPECT_TRUE(near(overWhite, {40, 120, 200})) << overWhite[0] << " " << overWhite[1] << " " << overWhite[2];
  // Multiplying over 128 scales each channel by 128 / 255: 40 becomes about 20, 120 about 60 and
  // 200 about 100.
  control->BlendedImageUri(grey.string());
  const auto overGrey = centre();
  EXPECT_TRUE(near(overGrey, {20, 60, 100})) << overGrey[0] << " " << overGrey[1] << " " << overGrey[2];
  // Lighten takes the larger value in each channel, so over grey 128 the preview's 40 and 120 both
  // become 128 while 200 stays.
  control->ImageBlendMode(Platform::Graphics::BlendMode::Lighten);
  const auto lighter = centre();
  EXPECT_TRUE(near(lighter, {128, 128, 200})) << lighter[0] << " " << lighter[1] << " " << lighter[2];
  Platform::UI::BitmapImage::RegisterImageLoader(std::move(previousLoader));
}

}  // namespace
