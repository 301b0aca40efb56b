/*
 * Exercises the exposure sprites, and at the end the photo that serves as canvas, through the
 * sprite factory with real picture files. Most tests build a resource with an optional settings
 * bag, create the sprite, replace its picture with SetImage and read back size, position, layer
 * and log count. The factory registrations and the canvas scale and size are process-wide, so the
 * fixture registers the kinds before each test and removes them after it. Loads are asynchronous
 * and have to be awaited before their result is read.
 */
#include "editor/document/ExposureSpriteViewModel.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "SpriteKindTest.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/PhotoAsCanvasSpriteViewModel.h"
#include "engine/core/AdjustInfo.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;
using Lumiva::EditorStartedContext::Contexts::ResourceSettings;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using Platform::UI::ManipulationModes;

namespace {

// Compares false with everything, so a plain "above zero" test refuses it.
const float NaN = std::numeric_limits<float>::quiet_NaN();

// Red on the left half, blue on the right: a mirror shows.
Platform::Imaging::PixelBuffer Split(std::uint32_t width, std::uint32_t height) {
  Platform::Imaging::PixelBuffer picture(width, height);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      // The bytes run blue, green, red, alpha, so {0, 0, 255, 255} is red. With an odd width the
      // middle column falls to the blue side.
      const Lumiva::Testing::Pixel pixel = x < width / 2 ? Lumiva::Testing::Pixel{0, 0, 255, 255}
                                                         : Lumiva::Testing::Pixel{255, 0, 0, 255};
      std::copy(pixel.begin(), pixel.end(), picture.Row(y) + 4 * x);
    }
  }
  return picture;
}

// Adds the two sprite kinds of these tests to the shared set-up, with helpers that write a
// picture, wrap it in a resource and run the factory.
class ExposureSpriteTest : public SpriteKindTest {
 protected:
  void SetUp() override {
    // The base set-up comes first and the base tear-down last, so the kinds are registered only
    // while the shared fixture stands.
    SpriteKindTest::SetUp();
    ExposureSpriteViewModel::RegisterKind();
    PhotoAsCanvasSpriteViewModel::RegisterKind();
  }
  void TearDown() override {
    SpriteFactory::Unregister("ExposureSpriteViewModel");
    SpriteFactory::Unregister("PhotoAsCanvasSpriteViewModel");
    SpriteKindTest::TearDown();
  }

  // Without a bag the resource carries no initial settings at all, which is not the same as an
  // empty bag.
  static std::shared_ptr<ResourceContext> Resource(ResourceItemType type, std::shared_ptr<Lumiva::IO::VFile> file,
                                                   std::shared_ptr<ResourceSettings> bag = nullptr) {
    auto resource = std::make_shared<ResourceContext>();
    resource->ResourceItemType = type;
    resource->ItemVFile = std::move(file);
    resource->ResourceInitialSettings = std::move(bag);
    return resource;
  }
  template <class Kind = ExposureSpriteViewModel>
  std::shared_ptr<Kind> Create(const std::shared_ptr<ResourceContext>& resource) {
    // The cast gives null when the factory made another kind, so a wrong registration shows up as
    // a null sprite.
    return std::dynamic_pointer_cast<Kind>(Await(SpriteFactory::CreateSprite(resource, common, service, std::nullopt)));
  }
  // The gradient has exactly the given pixel size, from which the expected sprite sizes are worked
  // out.
  std::shared_ptr<Lumiva::IO::VFile> Picture(const std::string& name, std::uint32_t width, std::uint32_t height) {
    return WritePicture("Photos/" + name, Lumiva::Testing::Gradient(width, height));
  }
};

}  // namespace

TEST_F(ExposureSpriteTest, ANewPictureTakesItsNaturalSizeAndIsCentredOnTheBoard) {
  // Both values must stand before the sprite is created: at scale 0.5 the 300 × 200 picture gives
  // a 150 × 100 sprite.
  CanvasValues::SwapChainScaleStatic(0.5F);
  CanvasValues::SwapChainActualSize(CanvasSize(1000, 700));
  auto sprite = Create(Resource(ResourceItemType::DoubleExposureBackground, Picture("first.png", 300, 200)));
  EXPECT_FLOAT_EQ(sprite->Width(), 150);
  EXPECT_FLOAT_EQ(sprite->Height(), 100);
  const float translationX = sprite->DxLayer()->TranslationX();
  std::vector<std::string> notices;
  // Subscribed after creation, so the lists hold only what SetImage raises.
  sprite->PropertyChanged().add([&](auto&&, const auto& args) { notices.push_back(args.PropertyName()); });
  std::vector<std::string> rowNotices;
  sprite->LayerItemModel()->PropertyChanged().add(
      [&](auto&&, const auto& args) { rowNotices.push_back(args.PropertyName()); });

  Await(sprite->SetImage(Picture("big.png", 1200, 800)));
  EXPECT_FLOAT_EQ(sprite->Width(), 600);
  EXPECT_FLOAT_EQ(sprite->Height(), 400);
  // Centring on the 1000 × 700 board: (1000 - 600) / 2 = 200 and (700 - 400) / 2 = 150.
  EXPECT_DOUBLE_EQ(sprite->CanvasLeft(), 200);
  EXPECT_DOUBLE_EQ(sprite->CanvasTop(), 150);
  // The layer keeps the picture's own 1200 × 800 pixels; only the sprite's size carries the 0.5
  // scale.
  EXPECT_FLOAT_EQ(sprite->DxLayer()->Width(), 1200);
  EXPECT_FLOAT_EQ(sprite->DxLayer()->Height(), 800);
  EXPECT_EQ(sprite->DxLayer()->TexturePixelWidth(), 1200);
  EXPECT_EQ(sprite->DxLayer()->GetTexture(), sprite->TextureImage()->InnerUImage());
  // The centring moves the values only: the frame places the layer.
  EXPECT_FLOAT_EQ(sprite->DxLayer()->TranslationX(), translationX);
  EXPECT_NE(std::find(notices.begin(), notices.end(), "CanvasLeft"), notices.end());
  EXPECT_NE(std::find(notices.begin(), notices.end(), "CanvasTop"), notices.end());
  // The sprite may raise other notices as well, but its row has to raise exactly one, for the new
  // banner.
  EXPECT_EQ(rowNotices, std::vector<std::string>{"BannerWb"});
  EXPECT_EQ(indicator->TimesShown(), 0);
}

TEST_F(ExposureSpriteTest, TheCoefficientScalesThePictureOnlyWhenAboveZero) {
  struct Case {
    float coefficient;
    float width;
    bool logged;
  };
  // 600 × 1.5 = 900. Zero, a negative number and NaN each leave the natural 600 and write one log
  // entry.
  for (const auto& c : std::vector<Case>{{1.5F, 900, false}, {0, 600, true}, {-2, 600, true}, {NaN, 600, true}}) {
    // The log count keeps running through the test, so each case compares with the count just
    // before its own creation.
    const auto logged = Logged();
    auto sprite = Create(Resource(ResourceItemType::ColorExposureOverlay, Picture("c.png", 600, 400),
                                  Bag({{ResourceSettings::Coefficient, c.coefficient}})));
    EXPECT_FLOAT_EQ(sprite->Width(), c.width) << c.coefficient;
    // The picture is 3:2, so the height follows from the width: 900 / 1.5 = 600, or 600 / 1.5 =
    // 400.
    EXPECT_FLOAT_EQ(sprite->Height(), c.width / 1.5F) << c.coefficient;
    EXPECT_EQ(Logged(), logged + (c.logged ? 1 : 0)) << c.coefficient;
    sprite->Dispose();
  }
  // The whole text names the stretch: with a percentage it matches none and keeps the size.
  auto kept = Create(Resource(ResourceItemType::ColorExposureOverlay, Picture("c.png", 600, 400),
                              Bag({{ResourceSettings::Stretch, std::string("Uniform 50")}})));
  EXPECT_FLOAT_EQ(kept->Width(), 600);
  auto filled = Create(Resource(ResourceItemType::ColorExposureOverlay, Picture("c.png", 600, 400),
                                Bag({{ResourceSettings::Stretch, std::string("Fill")}})));
  // The stretch drops the picture's proportions and takes the board's width and height.
  EXPECT_FLOAT_EQ(filled->Width(), Width);
  EXPECT_FLOAT_EQ(filled->Height(), Height);
}

TEST_F(ExposureSpriteTest, TheMirrorIsAppliedOncePerSpriteWhateverItsValue) {
  auto first = WritePicture("Photos/split.png", Split(160, 120));
  auto sprite = Create(Resource(ResourceItemType::DoubleExposureOverlay, first,
                                Bag({{ResourceSettings::MirrorHorizontal, std::string()}})));
  // Drawn around (80, 60), its own middle, the 160 × 120 picture covers x from 0 to 160, so x = 10
  // samples the left half and x = 150 the right.
  sprite->RenderSprite({80, 60});
  EXPECT_EQ(PresentedPixel(10, 60), (Bgra{255, 0, 0, 255}));  // blue on the left: mirrored
  Await(sprite->SetImage(WritePicture("Photos/split2.png", Split(160, 120))));
  sprite->RenderSprite({80, 60});
  // The flip made at creation still holds for the second picture. Flipping again on each load
  // would turn it back and show red here.
  EXPECT_EQ(PresentedPixel(10, 60), (Bgra{255, 0, 0, 255}));
  Await(sprite->SetImage(first));
  sprite->RenderSprite({80, 60});
  // Sampled on the other side: red on the right is again the mirrored picture.
  EXPECT_EQ(PresentedPixel(150, 60), (Bgra{0, 0, 255, 255}));
}

TEST_F(ExposureSpriteTest, APositionIsReadButNeverPlacesAndAMalformedOneNeverStopsTheCentring) {
  // A position needs two numbers, so "7" is logged when the sprite is created and again when
  // SetImage reads the bag once more.
  const auto logged = Logged();
  auto sprite = Create(Resource(ResourceItemType::DoubleExposureOverlay, Picture("p.png", 60, 40),
                                Bag({{ResourceSettings::Position, std::string("7")}})));
  EXPECT_EQ(Logged(), logged + 1);
  Await(sprite->SetImage(Picture("q.png", 80, 20)));
  EXPECT_EQ(Logged(), logged + 2);
  // Half the board less half the new picture: 80 / 2 = 40 across and 20 / 2 = 10 down.
  EXPECT_DOUBLE_EQ(sprite->CanvasLeft(), Width / 2 - 40);
  EXPECT_DOUBLE_EQ(sprite->CanvasTop(), Height / 2 - 10);

  // "7 9" can be read, so the log count stays where it was, yet the sprite still ends in the
  // centre and not at 7, 9.
  auto placed = Create(Resource(ResourceItemType::DoubleExposureOverlay, Picture("p.png", 60, 40),
                                Bag({{ResourceSettings::Position, std::string("7 9")}})));
  Await(placed->SetImage(Picture("q.png", 80, 20)));
  EXPECT_DOUBLE_EQ(placed->CanvasLeft(), Width / 2 - 40);
  EXPECT_EQ(Logged(), logged + 2);
}

TEST_F(ExposureSpriteTest, NoFileAFailedLoadOrAnOvertakenOneChangesNothing) {
  auto sprite = Create(Resource(ResourceItemType::DoubleExposureBackground, Picture("a.png", 40, 30)));
  const auto texture = sprite->DxLayer()->GetTexture();
  const float width = sprite->Width();
  // A null file and a path with no file behind it end alike: SetImage completes without throwing,
  // logs once and leaves texture and width alone.
  for (const auto& file : {std::shared_ptr<Lumiva::IO::VFile>(), std::make_shared<Lumiva::IO::VFile>("Photos/none.png")}) {
    const auto logged = Logged();
    Await(sprite->SetImage(file));
    EXPECT_EQ(sprite->DxLayer()->GetTexture(), texture);
    EXPECT_FLOAT_EQ(sprite->Width(), width);
    EXPECT_EQ(Logged(), logged + 1);
  }
  // Trying to load a missing picture must not create an empty file in its place.
  EXPECT_FALSE(std::filesystem::exists(folders.Local() / "Photos/none.png"));

  // Both loads are started before either is awaited. The call made last decides the picture, so
  // the 50 × 50 one must not show, whichever load ends first.
  auto older = sprite->SetImage(Picture("older.png", 50, 50));
  auto newer = sprite->SetImage(Picture("newer.png", 20, 10));
  Await(older);
  Await(newer);
  EXPECT_EQ(sprite->DxLayer()->TexturePixelWidth(), 20);
  EXPECT_FLOAT_EQ(sprite->Width(), 20);

  // A picture of a disposed sprite may have been asked for before: it changes nothing.
  const auto shown = sprite->DxLayer()->GetTexture();
  sprite->Dispose();
  // Awaiting the load still completes normally after Dispose; the layer keeps the texture it had.
  Await(sprite->SetImage(Picture("late.png", 70, 70)));
  EXPECT_EQ(sprite->DxLayer()->GetTexture(), shown);
  EXPECT_FLOAT_EQ(sprite->Width(), 20);
}

TEST_F(ExposureSpriteTest, TheSettingsPathsReadTheirOwnKeys) {
  auto sprite = Create(Resource(ResourceItemType::DoubleExposureOverlay, Picture("s.png", 40, 30),
                                Bag({{ResourceSettings::BlendingMode, std::string("Multiply")},
                                     {ResourceSettings::Colorize, 30.0F},
                                     {"Bw", std::string("true")},
                                     {ResourceSettings::Opacity, 40.0F}})));
  EXPECT_EQ(sprite->DxLayer()->BlendMode(), Inkora::BlendModes::Multiply);
  EXPECT_FLOAT_EQ(sprite->DxLayer()->GetAdjustInfo()->ColorizeValue(), 30);
  EXPECT_FALSE(sprite->Bw());  // only "BW" is read
  EXPECT_FLOAT_EQ(sprite->DxLayer()->Alpha(), 0.4F);

  // The settings path works without a picture file, and touches only the values whose keys it
  // reads.
  auto other = Resource(ResourceItemType::DoubleExposureOverlay, nullptr,
                        Bag({{ResourceSettings::BlendingMode, std::string("Screen")},
                             {ResourceSettings::Colorize, 12.0F},
                             {ResourceSettings::BW, std::string("true")},
                             {ResourceSettings::Coefficient, 3.0F}}));
  Await(sprite->ApplySettingsOnSprite(other));
  EXPECT_EQ(sprite->DxLayer()->BlendMode(), Inkora::BlendModes::Screen);
  EXPECT_FLOAT_EQ(sprite->Colorize(), 12);
  // Black-and-white arrives at the layer as a gray value of 1.
  EXPECT_FLOAT_EQ(sprite->DxLayer()->GetAdjustInfo()->GrayValue(), 1);
  EXPECT_FLOAT_EQ(sprite->DxLayer()->Alpha(), 0.4F);  // no "Opacity": untouched
  // A coefficient of 3 would have made the width 120.
  EXPECT_FLOAT_EQ(sprite->Width(), 40);                // not a key of this path
}

TEST_F(ExposureSpriteTest, EachExposureKindAndThePhotoAsCanvasHaveTheirFlags) {
  struct Case {
    ResourceItemType type;
    ToolType tool;
    ManipulationModes gestures;
  };
  // The tool follows the exposure family and the gestures follow the role: backgrounds take none,
  // overlays take all.
  const std::vector<Case> cases = {
      {ResourceItemType::DoubleExposureBackground, ToolType::DoubleExposure, ManipulationModes::None},
      {ResourceItemType::DoubleExposureOverlay, ToolType::DoubleExposure, ManipulationModes::All},
      {ResourceItemType::ColorExposureBackground, ToolType::ColorExposure, ManipulationModes::None},
      {ResourceItemType::ColorExposureOverlay, ToolType::ColorExposure, ManipulationModes::All},
  };
  // Takes the common base type, so the same check serves the exposure sprites and the photo used
  // as canvas.
  auto expectFixed = [](const ImageSpriteViewModel& sprite) {
    EXPECT_FALSE(sprite.IsDeletable());
    EXPECT_FALSE(sprite.CanAlignBtn());
    EXPECT_FALSE(sprite.CanExpandBtn());
    EXPECT_FALSE(sprite.MiddleManipulation());
    EXPECT_FALSE(sprite.CanRotationBtn());
    EXPECT_FALSE(sprite.CanSkewBtn());
    EXPECT_EQ(sprite.Mode(), Modes::ObjectMode);
  };
  for (const auto& c : cases) {
    auto sprite = Create(Resource(c.type, Picture("f.png", 40, 30)));
    // Must stop the test here, because the checks below dereference the sprite.
    ASSERT_TRUE(sprite) << ToString(c.type);
    EXPECT_EQ(sprite->SpriteType(), c.tool);
    EXPECT_EQ(sprite->ManipulationMode(), c.gestures) << ToString(c.type);
    EXPECT_TRUE(sprite->IsNotCanvas());
    expectFixed(*sprite);
  }

  // Set only now, so the exposure sprites above were made at the fixture's own scale; 1200 × 800
  // then gives 600 × 400.
  CanvasValues::SwapChainScaleStatic(0.5F);
  auto photo = Create<PhotoAsCanvasSpriteViewModel>(Resource(ResourceItemType::StaticPhoto, Picture("photo.png", 1200, 800)));
  ASSERT_TRUE(photo);
  EXPECT_FLOAT_EQ(photo->Width(), 600);
  EXPECT_FLOAT_EQ(photo->Height(), 400);
  EXPECT_FALSE(photo->IsNotCanvas());
  EXPECT_EQ(photo->SpriteType(), ToolType::StaticPhoto);
  EXPECT_EQ(photo->ToolToSelect(), ToolType::None);
  EXPECT_EQ(photo->ManipulationMode(), ManipulationModes::None);
  // Activating must not switch any handle on for this kind, so the flags are read afterwards.
  photo->Activate();
  expectFixed(*photo);
}
