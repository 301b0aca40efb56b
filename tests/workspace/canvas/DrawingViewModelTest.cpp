/*
 * Tests how the drawing view model fits a picture's pixels into the free area, carries the sprites
 * along when that fit changes, routes taps to the selection, and saves the picture. The canvas,
 * the drawing service and the sprite model are shared through the fixtures, and the board size and
 * scale also live in static CanvasValues, so an earlier fit influences the next one. A typical
 * test sets a pixel size on the service, fits an area, places sprites, changes one of the two
 * sizes and compares the boxes with ratios worked out by hand.
 */
#include "editor/workspace/DrawingViewModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "CanvasTesting.h"
#include "editor/document/CanvasSpriteViewModel.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/TextSpriteViewModel.h"
#include "foundation/io/TempStream.h"
#include "foundation/io/VFile.h"
#include "tests/support/Pictures.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Workspace;
using namespace LumivaPro::Editor::Workspace::Testing;

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

struct SpriteBox {
  double left, top;
  float width, height;
};

SpriteBox GeometryOf(const SpriteViewModelBase& sprite) {
  return {sprite.CanvasLeft(), sprite.CanvasTop(), sprite.Width(), sprite.Height()};
}

// Writes through the property setters, so listeners already attached to the sprite see these
// changes too. Arm a listener after placing if it should react to a later rescale alone.
void Place(SpriteViewModelBase& sprite, SpriteBox geometry) {
  sprite.CanvasLeft(geometry.left);
  sprite.CanvasTop(geometry.top);
  sprite.Width(geometry.width);
  sprite.Height(geometry.height);
}

class DrawingViewModelTest : public CanvasTest {
 protected:
  // The pixel size of 2000 × 1000 is the basis of the numbers below: an area of 1000 × 600 gives a
  // scale of 0.5 and a board of 1000 × 500.
  void SetUp() override {
    CanvasTest::SetUp();
    service->SetUpSwapChainSize(CanvasSize(2000, 1000));
  }
  std::vector<std::string> Notices() {
    std::vector<std::string> names;
    canvas->PropertyChanged().add([&names](const auto&, const auto& args) { names.push_back(args.PropertyName()); });
    return names;
  }
};

}  // namespace

TEST_F(DrawingViewModelTest, TheConstructorWritesScaleOneAndTheStaticCopy) {
  // Starts the static copy at a value other than 1, so that the check below can pass only if the
  // constructor writes it.
  CanvasValues::SwapChainScaleStatic(0.25F);
  DrawingViewModel fresh(service, model);
  EXPECT_FLOAT_EQ(fresh.SwapChainScale(), 1);
  EXPECT_FLOAT_EQ(CanvasValues::SwapChainScaleStatic(), 1);
  EXPECT_FALSE(fresh.IsTapEnabled());
  EXPECT_EQ(fresh.SwapChainPixelSize(), CanvasSize(2000, 1000));
  EXPECT_FLOAT_EQ(fresh.GetSwapChainArea(), 2000000);
}

namespace {

// A process that has not fitted a board yet.
class FirstFitTest : public LumivaPro::Editor::Testing::DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    service->SetUpSwapChainSize(CanvasSize(2000, 1000));
  }
  std::shared_ptr<SpritesModel> model =
      std::make_shared<SpritesModel>(nullptr, LumivaPro::Editor::Testing::NewCommonServices());
};

}  // namespace

TEST_F(FirstFitTest, ThePictureFitsTheFreeAreaAndTheFirstRatiosCompareWithTheArea) {
  // This precondition matters: with a board size left from an earlier fit, the first ratios would
  // be taken from that board and not from the free area.
  ASSERT_FALSE(CanvasValues::SwapChainActualSize());
  DrawingViewModel fit(service, model);
  // The scale is the smaller of 1000 / 2000 and 600 / 1000, so the whole picture fits. Without an
  // earlier board the ratios are 1000 / 1000 and 500 / 600, board over area.
  EXPECT_TRUE(fit.CalculateSwapChainSize(1000, 600));
  EXPECT_FLOAT_EQ(fit.SwapChainScale(), 0.5F);
  EXPECT_FLOAT_EQ(CanvasValues::SwapChainScaleStatic(), 0.5F);
  EXPECT_FLOAT_EQ(fit.Width(), 1000);
  EXPECT_FLOAT_EQ(fit.Height(), 500);
  EXPECT_FLOAT_EQ(fit.ActualWidth(), 1000);
  EXPECT_FLOAT_EQ(fit.ActualHeight(), 600);
  EXPECT_FLOAT_EQ(fit.ScaleRatioX(), 1);
  EXPECT_FLOAT_EQ(fit.ScaleRatioY(), 500.0F / 600.0F);
  EXPECT_EQ(CanvasValues::SwapChainActualSize(), CanvasSize(1000, 500));

  // Now the width limits the fit: 600 / 2000 = 0.3 is below 1000 / 1000, which leaves a board of
  // 600 × 300.
  EXPECT_TRUE(fit.CalculateSwapChainSize(600, 1000));
  EXPECT_FLOAT_EQ(fit.SwapChainScale(), 0.3F);
  EXPECT_FLOAT_EQ(fit.Width(), 600);
  EXPECT_FLOAT_EQ(fit.Height(), 300);
}

TEST_F(DrawingViewModelTest, TheBoardSizeCarriesOverToTheNextVisit) {
  canvas->CalculateSwapChainSize(1000, 600);
  // A second view model has no fit of its own, yet its ratios are 1400 / 1000 and 700 / 500,
  // because the earlier board size is held statically.
  DrawingViewModel next(service, model);
  EXPECT_TRUE(next.CalculateSwapChainSize(1400, 700));
  EXPECT_FLOAT_EQ(next.ScaleRatioX(), 1.4F) << "the ratios start from the previous visit's board";
  EXPECT_FLOAT_EQ(next.ScaleRatioY(), 1.4F);
}

TEST_F(DrawingViewModelTest, WideningTheAreaScalesEverySpriteByTheRatios) {
  canvas->SetSize(1000, 600);
  auto first = AddPhoto();
  auto second = AddPhoto();
  // The boxes are set after the first fit, so they are in units of the 1000 × 500 board. The next
  // fit multiplies offsets and sizes alike by 1.4: a left of 10 becomes 14, and -30 becomes -42.
  Place(*first, {10, 20, 100, 50});
  Place(*second, {-30, 40, 60, 80});
  canvas->SetSize(1400, 700);
  EXPECT_FLOAT_EQ(canvas->Width(), 1400);
  EXPECT_FLOAT_EQ(canvas->Height(), 700);
  EXPECT_FLOAT_EQ(canvas->ScaleRatioX(), 1.4F);
  EXPECT_FLOAT_EQ(canvas->ScaleRatioY(), 1.4F);
  for (auto [sprite, before] : {std::pair{first, SpriteBox{10, 20, 100, 50}}, std::pair{second, SpriteBox{-30, 40, 60, 80}}}) {
    EXPECT_NEAR(sprite->CanvasLeft(), before.left * 1.4, 1e-4);
    EXPECT_NEAR(sprite->CanvasTop(), before.top * 1.4, 1e-4);
    EXPECT_NEAR(sprite->Width(), before.width * 1.4, 1e-3);
    EXPECT_NEAR(sprite->Height(), before.height * 1.4, 1e-3);
  }
}

TEST_F(DrawingViewModelTest, AnAreaOrAPixelSizeWithNothingToFitChangesNothing) {
  canvas->SetSize(1000, 600);
  // Leaves ratios of 1.4 behind on purpose. If a refused fit still rescaled the sprites, the left
  // of 10 placed below would turn into 14.
  canvas->SetSize(1400, 700);
  auto sprite = AddPhoto();
  Place(*sprite, {10, 20, 100, 50});
  auto names = Notices();
  // Zero, NaN and infinity are refused on either side, both by the calculation itself and through
  // SetSize.
  for (auto [width, height] : std::vector<std::pair<double, double>>{{0, 700}, {900, 0}, {NaN, 700},
                                                                      {900, std::numeric_limits<double>::infinity()}}) {
    EXPECT_FALSE(canvas->CalculateSwapChainSize(width, height));
    canvas->SetSize(width, height);
  }
  EXPECT_TRUE(names.empty());
  EXPECT_FLOAT_EQ(canvas->ScaleRatioX(), 1.4F);
  EXPECT_FLOAT_EQ(canvas->Width(), 1400);
  EXPECT_FLOAT_EQ(canvas->ActualWidth(), 1400);
  EXPECT_DOUBLE_EQ(sprite->CanvasLeft(), 10) << "a fit that did not run must not apply an earlier fit's ratios";
  EXPECT_FLOAT_EQ(sprite->Width(), 100);

  // A zero pixel side is refused at a later point than a bad area: the free area is already stored
  // as 500, while the board, the scale of 1400 / 2000 = 0.7 and the static board size keep their
  // previous values.
  service->SetUpSwapChainSize(CanvasSize(0, 1000));
  EXPECT_FALSE(canvas->CalculateSwapChainSize(500, 500));
  EXPECT_FLOAT_EQ(canvas->ActualWidth(), 500) << "the free area is taken before the pixel size is read";
  EXPECT_FLOAT_EQ(canvas->Width(), 1400);
  EXPECT_FLOAT_EQ(canvas->SwapChainScale(), 0.7F);
  EXPECT_EQ(CanvasValues::SwapChainActualSize(), CanvasSize(1400, 700));
}

TEST_F(DrawingViewModelTest, ACropHalvingThePixelWidthReMapsEverySpriteAndRecordsTheOldPicturesRegion) {
  canvas->SetSize(1000, 600);
  // The re-map starts from this recorded size, not from the view model's own memory, so it has to
  // be set before the change.
  service->GreenSwapChainOldPixelSize(CanvasSize(2000, 1000));
  auto sprite = AddPhoto();
  auto twin = AddPhoto();
  Place(*sprite, {100, 50, 200, 100});
  Place(*twin, {100, 50, 200, 100});
  // An empty callback on the service leaves the direct call below to do the re-map, so the sprites
  // are not moved twice.
  service->SwapChainOnUpdated({});
  service->SetUpSwapChainSize(CanvasSize(1000, 1000));
  canvas->SwapChainOnUpdated();
  // rw = 0.5, rh = 1: the old picture maps to 1000 × 500 new pixels; the new fit is 0.6.
  EXPECT_FLOAT_EQ(canvas->SwapChainScale(), 0.6F);
  EXPECT_EQ(service->GreenSwapChainOldPixelSize(), CanvasSize(1000, 500));
  EXPECT_FLOAT_EQ(canvas->Width(), 600);
  EXPECT_FLOAT_EQ(canvas->Height(), 600);

  // What the re-map hands each sprite, worked out by hand.
  Place(*twin, {100, 50, 200, 100});
  twin->CalculateSizes({1000, 500}, {1000, 500});
  // The board is 600 × 600, and 600 × 300 is the old picture's region of 1000 × 500 at the new
  // scale of 0.6. Sizes are calculated before positions, in the order used for the expected
  // result.
  twin->CalculatePositions({600, 600}, {1000, 500}, {1000, 500}, {600, 300}, {1000, 500});
  const auto expected = GeometryOf(*twin);
  EXPECT_DOUBLE_EQ(sprite->CanvasLeft(), expected.left);
  EXPECT_DOUBLE_EQ(sprite->CanvasTop(), expected.top);
  EXPECT_FLOAT_EQ(sprite->Width(), expected.width);
  EXPECT_FLOAT_EQ(sprite->Height(), expected.height);
  EXPECT_NE(sprite->CanvasTop(), 50) << "the sprite moved with the picture";
}

TEST_F(DrawingViewModelTest, AnOldPixelSizeWithAZeroSideReFitsWithoutMovingSprites) {
  canvas->SetSize(1000, 600);
  // A zero side gives no usable ratio between old and new pixels. The board is still fitted, but
  // the sprites stay where they are and the recorded size becomes the full new 1000 × 1000 and not
  // a region of it.
  service->GreenSwapChainOldPixelSize(CanvasSize(0, 0));
  auto sprite = AddPhoto();
  Place(*sprite, {100, 50, 200, 100});
  service->SetUpSwapChainSize(CanvasSize(1000, 1000));
  canvas->SwapChainOnUpdated();
  EXPECT_FLOAT_EQ(canvas->SwapChainScale(), 0.6F);
  EXPECT_EQ(service->GreenSwapChainOldPixelSize(), CanvasSize(1000, 1000));
  EXPECT_DOUBLE_EQ(sprite->CanvasLeft(), 100);
  EXPECT_FLOAT_EQ(sprite->Width(), 200);
}

namespace {
// A photo whose re-placing fails once.
class ThrowingOnce {
 public:
  static void Arm(SpriteViewModelBase& sprite, int& calls) {
    sprite.PropertyChanged().add([&calls](const auto&, const auto& args) {
      // The name is tested first, so only CanvasLeft notices advance the counter. The first one
      // throws out of the setter, and later ones pass.
      if (args.PropertyName() == "CanvasLeft" && calls++ == 0) throw std::runtime_error("sprite failed");
    });
  }
};
}  // namespace

TEST_F(DrawingViewModelTest, ASpriteThatThrowsLeavesLaterRescalesWorking) {
  canvas->SetSize(1000, 600);
  service->GreenSwapChainOldPixelSize(CanvasSize(2000, 1000));
  auto sprite = AddPhoto();
  Place(*sprite, {100, 50, 200, 100});
  int calls = 0;
  // Armed after Place, because placing writes CanvasLeft and would use up the single failure
  // before the re-map starts.
  ThrowingOnce::Arm(*sprite, calls);
  service->SetUpSwapChainSize(CanvasSize(1000, 1000));
  // The exception reaches the caller. What follows checks that it leaves nothing behind that would
  // block another re-map.
  EXPECT_THROW(canvas->SwapChainOnUpdated(), std::runtime_error);

  const auto before = GeometryOf(*sprite);
  // The old size is set by hand so that the second change has a known start whatever the failed
  // one recorded: going from 1000 × 1000 to 500 × 1000 gives factors 0.5 and 1, and the smaller
  // one maps the old picture to 500 × 500.
  service->GreenSwapChainOldPixelSize(CanvasSize(1000, 1000));
  service->SetUpSwapChainSize(CanvasSize(500, 1000));
  canvas->SwapChainOnUpdated();
  EXPECT_EQ(service->GreenSwapChainOldPixelSize(), CanvasSize(500, 500));
  EXPECT_NE(sprite->CanvasLeft(), before.left) << "the second change re-mapped the sprite";
  // The fit takes the smaller of 800 / 500 and 600 / 1000, so 500 pixels at 0.6 are 300 wide.
  canvas->SetSize(800, 600);
  EXPECT_FLOAT_EQ(canvas->Width(), 300) << "size changes rescale again";
}

TEST_F(DrawingViewModelTest, TheDrawingServiceCallsBackUntilDisposed) {
  canvas->SetSize(1000, 600);
  service->GreenSwapChainOldPixelSize(CanvasSize(2000, 1000));
  // The service stores the callback, so it captures a weak pointer: a strong one would let the
  // service keep the view model alive.
  std::weak_ptr<DrawingViewModel> weak = canvas;
  service->SwapChainOnUpdated([weak] {
    if (auto self = weak.lock()) self->SwapChainOnUpdated();
  });
  // Setting up the engine runs the stored callback, which is why the scale changes without a
  // direct call to the canvas.
  service->SetUpEngine(CanvasSize(1000, 1000));
  EXPECT_FLOAT_EQ(canvas->SwapChainScale(), 0.6F);
  canvas->Dispose();
  // Reading the callback back gives an empty function, so disposal has removed it from the service
  // and not merely let the weak pointer expire.
  EXPECT_FALSE(service->SwapChainOnUpdated());
}

TEST_F(DrawingViewModelTest, TapsSelectAddToTheSelectionAndAPlainTapOnNothingEndsGroupView) {
  AddCanvas();
  auto first = AddPhoto();
  auto second = AddPhoto();
  auto third = AddPhoto();
  canvas->SelectSprite(first);
  EXPECT_EQ(model->CurrentSprite(), first);

  model->IsGroupView(true);
  std::vector<std::string> names;
  // Subscribed after group view is switched on, so the one notice counted below is that of
  // switching it off.
  model->PropertyChanged().add([&names](const auto&, const auto& args) { names.push_back(args.PropertyName()); });
  // A tap on nothing ends group view but does not deselect: the current sprite stays.
  canvas->SelectSprite(nullptr);
  EXPECT_EQ(model->CurrentSprite(), first);
  EXPECT_FALSE(model->IsGroupView());
  EXPECT_EQ(std::count(names.begin(), names.end(), "IsGroupView"), 1);
  canvas->SelectSprite(nullptr);
  EXPECT_EQ(std::count(names.begin(), names.end(), "IsGroupView"), 1) << "no notice when it was already off";

  canvas->AddSpriteToSelection(nullptr);
  canvas->AddSpriteToGroupSelection(nullptr);
  EXPECT_TRUE(model->SelectedSprites()->Empty());
  canvas->AddSpriteToSelection(second);
  canvas->AddSpriteToGroupSelection(third);
  // The count is bounded only from below. The two checks after it name the sprites that must be in
  // the selection.
  EXPECT_GE(model->SelectedSprites()->Count(), 2u);
  EXPECT_TRUE(model->SelectedSprites()->Contains(second));
  EXPECT_TRUE(model->SelectedSprites()->Contains(third));
}

TEST_F(DrawingViewModelTest, ATextBeingEditedKeepsEveryTap) {
  auto photo = AddPhoto();
  auto text = std::dynamic_pointer_cast<TextSpriteViewModel>(AddText());
  ASSERT_TRUE(text);
  canvas->SelectSprite(text);
  // While the text is in edit mode, plain taps and additions to the selection are ignored,
  // including the tap on nothing that would otherwise end group view.
  text->EditMode(true);
  model->IsGroupView(true);
  canvas->SelectSprite(photo);
  canvas->SelectSprite(nullptr);
  canvas->AddSpriteToSelection(photo);
  EXPECT_EQ(model->CurrentSprite(), text);
  EXPECT_TRUE(model->IsGroupView());
  EXPECT_TRUE(model->SelectedSprites()->Empty());
  // Leaving edit mode is enough to let the same tap through again, with no other reset.
  text->EditMode(false);
  canvas->SelectSprite(photo);
  EXPECT_EQ(model->CurrentSprite(), photo);
}

TEST_F(DrawingViewModelTest, ThePressedFlagFollowsAnEraserOnlyAndBindHandsTheService) {
  auto photo = AddPhoto();
  canvas->SelectSprite(photo);
  canvas->OnMousePressed();
  EXPECT_FALSE(canvas->IsMousePressed());
  // A press sets the flag only when the current sprite is in eraser mode, hence the same call with
  // a different outcome before and after this line.
  photo->Mode(Modes::EraserMode);
  canvas->OnMousePressed();
  EXPECT_TRUE(canvas->IsMousePressed());
  canvas->OnMouseMoved();
  canvas->OnMouseReleased();
  EXPECT_FALSE(canvas->IsMousePressed());
  int bound = 0;
  // The lambda captures a local by reference, which works because OnBind calls it before
  // returning, as the count right after it shows.
  canvas->OnBind([&](const std::shared_ptr<IDrawingServices>& given) {
    EXPECT_EQ(given, service);
    ++bound;
  });
  EXPECT_EQ(bound, 1);
}

namespace {

class SaveTest : public DrawingViewModelTest {
 protected:
  void SetUp() override {
    DrawingViewModelTest::SetUp();
    // Pixel size and area are equal, so the scale is 1 and one board unit is one pixel of the
    // saved picture.
    service->SetUpEngine(CanvasSize(Width, Height));
    canvas->SetSize(Width, Height);
    board = std::dynamic_pointer_cast<CanvasSpriteViewModel>(AddCanvas());
    ASSERT_TRUE(board);
    // The hiding tests depend on a fresh canvas sprite being one that a save leaves out. Without
    // this check they could pass for the wrong reason.
    ASSERT_TRUE(board->NeedHide());
    board->Opacity(80);
  }
  // The saved picture's pixel at the board's corner, where only the canvas paints.
  Lumiva::Testing::Pixel CornerOfSave() {
    auto file = Await(canvas->Save(Inkor::ImageType::Png));
    EXPECT_TRUE(file);
    // ASSERT macros return void and cannot be used in a function with a result, so a missing file
    // is reported above and an empty pixel is returned.
    if (!file) return {};
    const auto picture = Lumiva::Testing::DecodeFile(file->FileFullPath());
    return Lumiva::Testing::PixelAt(picture.Pixels, 1, 1);
  }
  std::shared_ptr<CanvasSpriteViewModel> board;
};

}  // namespace

TEST_F(SaveTest, AnAuxiliaryCanvasIsMissingFromTheSavedPictureAndGetsItsOpacityBack) {
  const auto hidden = CornerOfSave();
  EXPECT_EQ(hidden[3], 0) << "nothing but the hidden canvas paints the corner";
  EXPECT_FLOAT_EQ(board->Opacity(), 80);

  // Marking the canvas as changed turns NeedHide off, so the same corner goes from an alpha of 0
  // to a visible one. The opacity must read 80 after both saves.
  board->HasChanges(true);  // the user changed it: it belongs to the picture
  ASSERT_FALSE(board->NeedHide());
  const auto shown = CornerOfSave();
  EXPECT_GT(shown[3], 0);
  EXPECT_FLOAT_EQ(board->Opacity(), 80);
}

TEST_F(SaveTest, AFailedSaveIsLoggedGivesNoFileAndRestoresTheOpacity) {
  // The temporary files' folder cannot be made: a file stands in its place.
  const auto temporary = folders.Temporary() / Lumiva::IO::TempStream::TempStreamFileDirectory;
  // An existing folder has to go first, since a file cannot be written over it. The one-byte file
  // then keeps the folder from being created.
  std::filesystem::remove_all(temporary);
  Lumiva::Testing::WriteBytes(temporary, std::vector<std::uint8_t>{1});
  // The log may already hold entries, so the count is taken just before the save and compared as a
  // difference.
  const auto logged = Logged();
  auto file = Await(canvas->Save(Inkor::ImageType::Png));
  dispatcher->RunUntilIdle();
  EXPECT_FALSE(file);
  EXPECT_GT(Logged(), logged);
  EXPECT_FLOAT_EQ(board->Opacity(), 80);
}
