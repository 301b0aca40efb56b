// The AI result kinds shown over the whole board: magic and style transfer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SpriteTestKind.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/MagicSpriteViewModel.h"
#include "editor/document/StyleTransferSpriteViewModel.h"
#include "engine/core/AdjustInfo.h"
#include "engine/core/Brush.h"
#include "engine/core/DrawingContext.h"
#include "engine/core/Layer.h"
#include "engine/core/XUImage.h"
#include "platform/imaging/WriteableBitmap.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;
using Lumiva::EditorStartedContext::Contexts::ResourceSettings;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;

namespace {

// An eraser stroke still being drawn: it clears the whole layer and stays in it.
class ClearingStroke : public Inkora::Brush {
 public:
  ClearingStroke() { InProgress(true); }
  void Draw(const std::shared_ptr<Inkora::DrawingContext>& context, std::function<void()> completion) override {
    auto& device = context->Device();
    device.BeginDraw();
    device.Clear(Platform::Graphics::ColorF{0, 0, 0, 0});
    device.EndDraw();
    // Completion is called within the same call but after EndDraw, so whoever asked for the
    // drawing goes on with a finished clear.
    completion();
  }
};

// Fixture for results that fill the board. A test describes a result with Result, which writes the
// picture to a file, and gets the sprite for it through SpriteFactory. Pixels are then read either
// as presented or straight from an image.
class BoardResultTest : public SpriteTest {
 protected:
  // The base set-up comes first, and both kinds are registered before a test asks SpriteFactory
  // for a sprite.
  void SetUp() override {
    SpriteTest::SetUp();
    MagicSpriteViewModel::RegisterKind();
    StyleTransferSpriteViewModel::RegisterKind();
  }

  // The name becomes the file name, so two results with one name share a file; tests that set one
  // result against another give them different names. Without values no settings object is
  // attached.
  std::shared_ptr<ResourceContext> Result(ResourceItemType type, const std::string& name,
                                          const Platform::Imaging::PixelBuffer& picture,
                                          std::vector<std::pair<std::string, Platform::Runtime::Value>> values = {}) {
    auto resource = std::make_shared<ResourceContext>();
    resource->ResourceItemType = type;
    resource->ItemVFile = WritePicture("Results/" + name + ".png", picture);
    if (!values.empty()) {
      resource->ResourceInitialSettings = std::make_shared<ResourceSettings>();
      for (auto& [key, value] : values) resource->ResourceInitialSettings->Item(key, value);
    }
    return resource;
  }
  // Waits for the factory and casts its sprite. The pointer is null when the factory made another
  // kind, so a test that may meet this has to check it before use.
  template <class Kind>
  std::shared_ptr<Kind> Create(const std::shared_ptr<ResourceContext>& resource) {
    return std::dynamic_pointer_cast<Kind>(Await(SpriteFactory::CreateSprite(resource, common, service, std::nullopt)));
  }
  std::shared_ptr<BoardResultSpriteViewModel> CreateKind(ResourceItemType type,
                                                         const std::shared_ptr<ResourceContext>& resource) {
    resource->ResourceItemType = type;
    return Create<BoardResultSpriteViewModel>(resource);
  }
  // Reads the image's own bitmap, so strokes on the layer do not show in it unless they were drawn
  // into that image.
  static Bgra PixelOfImage(const std::shared_ptr<Inkora::XUImage>& image, std::uint32_t x, std::uint32_t y) {
    return Platform::Graphics::Testing::PixelAt(*image->GetBitmap(), x, y);
  }
};

// Tests for both kinds loop over this list. A kind added here also needs registering in SetUp and
// a tool type in the first test, which takes everything but Magic for StyleTransfer.
const ResourceItemType Kinds[] = {ResourceItemType::Magic, ResourceItemType::StyleTransfer};

}  // namespace

TEST_F(BoardResultTest, BothCoverTheBoardWhateverTheirPictureSize) {
  // None of the pictures has the board's size or shape, so a sprite that took its size from the
  // picture would be caught: 300 × 20 must still give 1000 × 700.
  CanvasValues::SwapChainActualSize(CanvasSize(1000, 700));
  struct Size {
    std::uint32_t width, height;
  };
  for (auto kind : Kinds) {
    for (auto size : {Size{40, 30}, Size{300, 20}, Size{20, 300}}) {
      SCOPED_TRACE(ToString(kind) + " " + std::to_string(size.width) + "x" + std::to_string(size.height));
      auto sprite = CreateKind(kind, Result(kind, "board", Lumiva::Testing::Gradient(size.width, size.height)));
      ASSERT_TRUE(sprite);
      EXPECT_FLOAT_EQ(sprite->Width(), 1000);
      EXPECT_FLOAT_EQ(sprite->Height(), 700);
      EXPECT_TRUE(sprite->PersonInvertMode());
      EXPECT_EQ(sprite->LayerItemModel()->BannerType(), LayerModelType::BannerWB);
      EXPECT_EQ(sprite->LayerItemModel()->ToolType(), kind == ResourceItemType::Magic ? ToolType::Magic
                                                                                       : ToolType::StyleTransfer);
      sprite->Dispose();
    }
  }
}

TEST_F(BoardResultTest, ANewResultAfterErasingShowsWholeAndBecomesTheErasersSource) {
  const Lumiva::Testing::Pixel red{0, 0, 255, 255}, blue{255, 0, 0, 255};
  for (auto kind : Kinds) {
    SCOPED_TRACE(ToString(kind));
    auto sprite = CreateKind(kind, Result(kind, "red", Lumiva::Testing::Filled(40, 30, red)));
    sprite->RenderSprite({Width / 2, Height / 2});
    EXPECT_EQ(PresentedPixel(80, 60), (Bgra{0, 0, 255, 255}));
    // The stroke turns the presented pixel fully transparent, so the colour seen after the next
    // result cannot be left over from the first.
    sprite->DxLayer()->AddBrush(std::make_shared<ClearingStroke>());
    EXPECT_EQ(PresentedPixel(80, 60), (Bgra{}));

    // The copy for the erasers is red although the board now shows nothing there: it holds the
    // result without the strokes laid over it.
    const auto first = Await(sprite->GetDrawableImage());
    EXPECT_EQ(PixelOfImage(first, 5, 5), (Bgra{0, 0, 255, 255})) << "the erasers start from the clean result";
    EXPECT_NE(Await(sprite->GetDrawableImage()), first) << "a new copy each time";

    // The old stroke wipes the whole layer and would clear the new picture as well, so applying a
    // result has to empty the brush list.
    Await(sprite->ApplySettingsOnSprite(Result(kind, "blue", Lumiva::Testing::Filled(40, 30, blue))));
    EXPECT_TRUE(sprite->DxLayer()->Brushes().empty());
    EXPECT_EQ(PresentedPixel(80, 60), (Bgra{255, 0, 0, 255}));
    EXPECT_EQ(PixelOfImage(Await(sprite->GetDrawableImage()), 5, 5), (Bgra{255, 0, 0, 255}));
    EXPECT_EQ(sprite->LayerItemModel()->BannerWb()->PixelWidth(), 120U);
    sprite->Dispose();
  }
}

TEST_F(BoardResultTest, OfTwoResultsChosenInARowTheLaterWins) {
  auto sprite = CreateKind(ResourceItemType::Magic,
                           Result(ResourceItemType::Magic, "start", Lumiva::Testing::Filled(40, 30, {0, 0, 255, 255})));
  sprite->RenderSprite({Width / 2, Height / 2});
  // Both decodes are on their way before either is applied.
  auto earlier = sprite->ApplySettingsOnSprite(
      Result(ResourceItemType::Magic, "earlier", Lumiva::Testing::Filled(40, 30, {0, 255, 0, 255})));
  auto later = sprite->ApplySettingsOnSprite(
      Result(ResourceItemType::Magic, "later", Lumiva::Testing::Filled(40, 30, {255, 0, 0, 255})));
  // Waiting for the later load first leaves the earlier one free to finish after it; even then
  // green must not replace blue.
  Await(later);
  Await(earlier);
  EXPECT_EQ(PresentedPixel(80, 60), (Bgra{255, 0, 0, 255}));

  // Taken before the disposal, so that comparing pointers afterwards shows whether the late load
  // put in another texture.
  const auto shown = sprite->DxLayer()->GetTexture();
  sprite->Dispose();
  Await(sprite->ApplySettingsOnSprite(
      Result(ResourceItemType::Magic, "gone", Lumiva::Testing::Filled(40, 30, {0, 255, 0, 255}))));
  EXPECT_EQ(sprite->DxLayer()->GetTexture(), shown) << "a load that ends after the disposal changes nothing";
}

TEST_F(BoardResultTest, MagicTakesOpacityAndBlendMode) {
  auto plain = Create<MagicSpriteViewModel>(
      Result(ResourceItemType::Magic, "plain", Lumiva::Testing::Gradient(40, 30)));
  EXPECT_FLOAT_EQ(plain->DxLayer()->Alpha(), 1);
  EXPECT_EQ(plain->DxLayer()->BlendMode(), Inkora::BlendModes::Normal);

  // Opacity runs to 100 and the layer's alpha to 1, so 50 becomes 0.5. The blend mode arrives as
  // text and is mapped to its enum value.
  auto set = Create<MagicSpriteViewModel>(
      Result(ResourceItemType::Magic, "set", Lumiva::Testing::Gradient(40, 30),
             {{ResourceSettings::Opacity, 50.0F}, {ResourceSettings::BlendingMode, std::string("soft light")}}));
  EXPECT_FLOAT_EQ(set->DxLayer()->Alpha(), 0.5F);
  EXPECT_FLOAT_EQ(set->Opacity(), 50);
  EXPECT_EQ(set->DxLayer()->BlendMode(), Inkora::BlendModes::SoftLight);
  // Settings that come with the resource are the sprite's starting state and do not count as an
  // edit.
  EXPECT_FALSE(set->HasChanges());
}

TEST_F(BoardResultTest, StyleTransferKeysDriveTheirOwnProperties) {
  // Fade works against the alpha: 25 leaves 1 - 25 / 100 = 0.75.
  auto faded = Create<StyleTransferSpriteViewModel>(
      Result(ResourceItemType::StyleTransfer, "faded", Lumiva::Testing::Gradient(40, 30),
             {{ResourceSettings::Fade, 25.0F}}));
  EXPECT_FLOAT_EQ(faded->Fade(), 25);
  EXPECT_FLOAT_EQ(faded->DxLayer()->Alpha(), 0.75F);

  // The three adjustments are divided by 100 and keep their sign, so -10 becomes -0.1.
  auto saturated = Create<StyleTransferSpriteViewModel>(
      Result(ResourceItemType::StyleTransfer, "saturated", Lumiva::Testing::Gradient(40, 30),
             {{ResourceSettings::Saturation, 50.0F},
              {ResourceSettings::Brightness, 20.0F},
              {ResourceSettings::Contrast, -10.0F}}));
  EXPECT_FLOAT_EQ(saturated->DxLayer()->GetAdjustInfo()->SaturationValue(), 0.5F);
  EXPECT_FLOAT_EQ(saturated->DxLayer()->GetAdjustInfo()->BrightnessValue(), 0.2F);
  EXPECT_FLOAT_EQ(saturated->DxLayer()->GetAdjustInfo()->ContrastValue(), -0.1F);
  EXPECT_FLOAT_EQ(saturated->DxLayer()->Alpha(), 1) << "the alpha is the fade's alone";

  // Collects the names of changed properties: setting Fade twice must give two notices and none
  // for any other property.
  std::vector<std::string> notices;
  saturated->PropertyChanged().add([&](auto&&, const auto& args) { notices.push_back(args.PropertyName()); });
  // The alpha starts at 1, so 100 goes first; each of the two steps then really changes the value
  // and raises its notice.
  for (auto [fade, alpha] : {std::pair{100.0F, 0.0F}, std::pair{0.0F, 1.0F}}) {
    saturated->Fade(fade);
    EXPECT_FLOAT_EQ(saturated->DxLayer()->Alpha(), alpha) << fade;
  }
  EXPECT_EQ(notices, (std::vector<std::string>{"Fade", "Fade"}));
}
