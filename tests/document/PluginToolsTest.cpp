/*
 * Drives the eraser and person cut-out tools of PluginTools against real picture sprites and
 * checks what ends up in their layers. The eraser tests set a pointer position in view units, pass
 * press, move and release to the tool, and call Frame() so that the strokes reach the texture
 * before its pixels are compared. The cut-out tests add a local HTTP server that plays the matting
 * service, a config file that points to it and a recorder for the stickers. There the dispatcher
 * is run until the mask exists, a frame is drawn, and then the task is awaited.
 */
#include "editor/document/plugins/PluginTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SpriteKindTest.h"
#include "TestPictures.h"
#include "editor/document/DocumentServices.h"
#include "editor/document/IMyStickers.h"
#include "editor/document/ImageSpriteViewModel.h"
#include "editor/document/plugins/BrushEraser.h"
#include "editor/document/plugins/ImageCutout.h"
#include "editor/document/plugins/PhotoEraser.h"
#include "engine/brushes/EraserRecords.h"
#include "engine/brushes/ShapeMaskBrush.h"
#include "engine/brushes/ShapeMaskBrushInfo.h"
#include "engine/core/DrawEngine.h"
#include "engine/core/Layer.h"
#include "engine/core/Touch.h"
#include "engine/core/XUImage.h"
#include "foundation/LumivaConst.h"
#include "platform/runtime/ServiceCollection.h"
#include "platform/runtime/ServiceProvider.h"
#include "platform/storage/AppConfig.h"
#include "shell/ServiceRegistrations.h"
#include "tests/support/FileText.h"
#include "tests/support/RawHttpServer.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using Platform::Graphics::Testing::MatchesGolden;
using Platform::UI::Point;

namespace {

// A picture sprite of the test kind that is in person-invert mode.
class InvertedSprite : public TestSprite {
 public:
  using TestSprite::TestSprite;
  bool PersonInvertMode() const override { return true; }
};

// Keeps the files offered to the user's stickers.
class RecordingStickers : public IMyStickers {
 public:
  Platform::Threading::Task<bool> AddToMyStickers(std::shared_ptr<Lumiva::IO::VFile> file) override {
    // The coroutine never suspends, so the file is already in the list when the caller gets its
    // task back.
    added.push_back(std::move(file));
    co_return true;
  }
  std::vector<std::shared_ptr<Lumiva::IO::VFile>> added;
};

// Shared ground for both groups of tests: it makes sprites, strokes them and reads their layers
// back. View size and picture size are given separately, so a test can choose how many texture
// pixels lie under one view unit.
class PluginToolsTest : public SpriteKindTest {
 protected:
  void SetUp() override {
    SpriteKindTest::SetUp();
    // Photo() goes through SpriteFactory, so the picture kind is registered before a test body
    // asks for a sprite.
    ImageSpriteViewModel::RegisterKind();
  }
  void TearDown() override {
    // Tests that wrote no config have nothing to delete; the error_code overload keeps a failed
    // removal from throwing. The reload must follow the removal, or settings read from the deleted
    // file would carry over into the next test.
    std::error_code ignored;
    std::filesystem::remove(folders.Local() / "config.json", ignored);
    Platform::Storage::AppConfig::Reload();
    SpriteKindTest::TearDown();
  }

  // A photo sprite of `width` × `height` view units over a picture of `pixels`.
  std::shared_ptr<SpriteViewModelBase> Photo(std::uint32_t pixelWidth, std::uint32_t pixelHeight, float width,
                                             float height, const std::string& name = "photo.png") {
    auto resource = std::make_shared<ResourceContext>();
    resource->ResourceItemType = ResourceItemType::Photo;
    resource->ItemVFile = WritePicture(name, Lumiva::Testing::Gradient(pixelWidth, pixelHeight));
    auto sprite = Await(SpriteFactory::CreateSprite(resource, common, service, std::nullopt));
    // The view size is set apart from the picture's: 1000 pixels shown over 500 units give two
    // texture pixels per unit.
    sprite->Width(width);
    sprite->Height(height);
    // A press is ignored while the pointer is off the sprite, so without this no stroke would
    // start.
    sprite->IsPointerOnSprite(true);
    return sprite;
  }
  // Waits until the eraser is ready, then hands out shared ownership, so a test can still inspect
  // an eraser after the tool has replaced it. The result is null if the tool's eraser is not a
  // PhotoEraser.
  std::shared_ptr<PhotoEraser> EraserFor(const std::shared_ptr<SpriteViewModelBase>& sprite) {
    Await(tools.EraserTool()->CreateEraser(sprite));
    return std::dynamic_pointer_cast<PhotoEraser>(tools.EraserTool()->Eraser());
  }
  // A stroke through `points` (in view units), eight samples a segment, drawn.
  void Rub(SpriteViewModelBase& sprite, const std::vector<Point>& points) {
    auto& tool = *tools.EraserTool();
    // The position is set before the press because the tool's calls carry no coordinates; it is
    // read from the sprite. `points` must hold at least one point, and with just one the stroke
    // has a press and a release but no move.
    sprite.MouseCurrentPointOnThis(points.front());
    tool.OnPointerPressed();
    for (std::size_t i = 1; i < points.size(); ++i) {
      // Steps 0 to 8 include both ends, so a segment sends nine moves and an inner corner is sent
      // twice. From x = 20 to x = 180 the moves lie 20 units apart.
      for (int step = 0; step <= 8; ++step) {
        const Point& a = points[i - 1];
        const Point& b = points[i];
        sprite.MouseCurrentPointOnThis({a.X + (b.X - a.X) * step / 8, a.Y + (b.Y - a.Y) * step / 8});
        tool.OnPointerMoved(true);
      }
    }
    tool.OnPointerReleased();
    Frame();
  }
  // Reads the texture as it was last drawn. After an undo or a reset, call Frame() first, or the
  // pixels may still show the earlier state.
  std::vector<std::uint8_t> LayerPixels(const SpriteViewModelBase& sprite) {
    return TexturePixels(sprite.DxLayer()->GetTexture());
  }

  PluginTools tools;
};

}  // namespace

TEST_F(PluginToolsTest, TheLocatorGivesOneSetOfToolsPerScopeMadeOnce) {
  LumivaPro::Editor::ProvideServices();
  Platform::Runtime::ServiceCollection services;
  LumivaPro::ServiceRegistrations::AddTo(services);
  auto provider = services.BuildServiceProvider();
  auto first = provider->CreateScope();
  auto second = provider->CreateScope();
  auto plugins = first->GetRequiredService<PluginTools>();
  // Pointer equality shows the scoped lifetime: asking twice in one scope gives the same object,
  // while the second scope gets its own.
  EXPECT_EQ(first->GetRequiredService<PluginTools>(), plugins);
  EXPECT_NE(second->GetRequiredService<PluginTools>(), plugins);
  const auto eraserTool = plugins->EraserTool();
  ASSERT_NE(eraserTool, nullptr);
  EXPECT_NE(plugins->PersonCutout(), nullptr);
  EXPECT_EQ(first->GetRequiredService<PluginTools>()->EraserTool(), eraserTool);
  // The tool exists from the start, but its eraser does not until CreateEraser is called.
  EXPECT_EQ(eraserTool->Eraser(), nullptr);
}

// ---- erasers ----

TEST_F(PluginToolsTest, ANewEraserHasItsSlidersInTexturePixels) {
  auto sprite = Photo(1000, 400, 500, 200);
  ASSERT_FLOAT_EQ(sprite->DxLayer()->Scale(), 1);
  auto eraser = EraserFor(sprite);
  ASSERT_NE(eraser, nullptr);
  EXPECT_FLOAT_EQ(eraser->Size(), 50);
  EXPECT_FLOAT_EQ(eraser->Hardness(), 100);
  EXPECT_FLOAT_EQ(eraser->Opacity(), 100);
  // This refers to the eraser's live record, so the last check also shows that moving a slider
  // changes the record already in use.
  const auto& record = *eraser->BrushInfo();
  // The picture has 1000 pixels over 500 view units, so a size of 50 units becomes a brush 100
  // texture pixels wide. Hardness runs the other way: slider 100 gives 0 in the record and slider
  // 0 gives 40. Opacity goes from percent to a fraction, 100 to 1.
  EXPECT_FLOAT_EQ(record.BrushWidth(), 100);
  EXPECT_FLOAT_EQ(record.BrushHardness(), 0);
  EXPECT_FLOAT_EQ(record.BrushOpacity(), 1);
  EXPECT_FALSE(record.IsDraw());
  EXPECT_EQ(record.ParentLayer(), sprite->DxLayer());
  EXPECT_NE(sprite->TempImage(), nullptr);
  eraser->Hardness(0);
  EXPECT_FLOAT_EQ(record.BrushHardness(), 40);
}

TEST_F(PluginToolsTest, APointerBecomesATouchInTexturePixels) {
  auto sprite = Photo(1000, 400, 500, 200);
  auto eraser = EraserFor(sprite);
  sprite->MouseCurrentPointOnThis({250, 100});
  tools.EraserTool()->OnPointerPressed();
  ASSERT_TRUE(eraser->InStroke());
  tools.EraserTool()->OnPointerMoved(true);
  const auto& brushes = sprite->DxLayer()->Brushes();
  ASSERT_EQ(brushes.size(), 1u);
  // The press and the move at the same spot leave one touch between them, not two. View point
  // (250, 100) doubles to texture point (500, 200).
  ASSERT_EQ(brushes[0]->Touches().size(), 1u);
  EXPECT_FLOAT_EQ(brushes[0]->Touches()[0]->Point().x, 500);
  EXPECT_FLOAT_EQ(brushes[0]->Touches()[0]->Point().y, 200);
}

TEST_F(PluginToolsTest, AMoveWithoutContactOnlyMarksTheSpriteErased) {
  auto sprite = Photo(200, 100, 200, 100);
  auto eraser = EraserFor(sprite);
  EXPECT_FALSE(sprite->EraseOccured());
  tools.EraserTool()->OnPointerMoved(false);
  // The flag is set by a move without contact, so it is no proof that a brush exists on the layer.
  EXPECT_TRUE(sprite->EraseOccured());
  EXPECT_FALSE(eraser->InStroke());
  EXPECT_TRUE(sprite->DxLayer()->Brushes().empty());
}

TEST_F(PluginToolsTest, PressingOffTheSpriteDoesNothingAndLeavingEndsTheStroke) {
  auto sprite = Photo(200, 100, 200, 100);
  auto eraser = EraserFor(sprite);
  sprite->IsPointerOnSprite(false);
  tools.EraserTool()->OnPointerPressed();
  EXPECT_FALSE(eraser->InStroke());

  sprite->IsPointerOnSprite(true);
  tools.EraserTool()->OnPointerPressed();
  tools.EraserTool()->OnPointerMoved(true);
  ASSERT_TRUE(eraser->InStroke());
  sprite->IsPointerOnSprite(false);
  // Contact is still reported as true here, so it is leaving the sprite, not lifting the pointer,
  // that ends the stroke and marks its record released.
  tools.EraserTool()->OnPointerMoved(true);
  EXPECT_FALSE(eraser->InStroke());
  EXPECT_TRUE(eraser->BrushInfo()->Released());
}

TEST_F(PluginToolsTest, TwoUndoClicksInOneFrameStepOnceAndKeepTheRedo) {
  auto sprite = Photo(200, 100, 200, 100);
  EraserFor(sprite);
  Rub(*sprite, {{20, 30}, {180, 30}});
  const auto afterOne = LayerPixels(*sprite);
  Rub(*sprite, {{20, 70}, {180, 70}});
  ASSERT_NE(LayerPixels(*sprite), afterOne);

  // No frame is drawn between the two calls, so they count as one step. Had both counted, the
  // first stroke would be gone too and the pixels would not match `afterOne`.
  tools.EraserTool()->Undo();
  tools.EraserTool()->Undo();
  Frame();
  EXPECT_EQ(LayerPixels(*sprite), afterOne);
  tools.EraserTool()->Redo();
  Frame();
  EXPECT_NE(LayerPixels(*sprite), afterOne);
  // The point (100, 70) lies on the second stroke. View and picture sizes are equal here, so no
  // scaling is needed, and its transparency shows that the redo restored that very stroke.
  EXPECT_TRUE(sprite->DxLayer()->GetTexture()->IsTransparentPixel(Context(), 100, 70));
}

TEST_F(PluginToolsTest, UndoDuringAStrokeIsIgnored) {
  auto sprite = Photo(200, 100, 200, 100);
  auto eraser = EraserFor(sprite);
  tools.EraserTool()->OnPointerPressed();
  tools.EraserTool()->Undo();
  // The press alone already puts a brush on the layer, and the refused undo must leave it there
  // without marking its record as undone.
  EXPECT_EQ(sprite->DxLayer()->Brushes().size(), 1u);
  EXPECT_FALSE(eraser->BrushInfo()->IsUndo());
  tools.EraserTool()->OnPointerReleased();
}

TEST_F(PluginToolsTest, AnUndoAfterAResetNeverBringsBackTheErasingBeforeIt) {
  auto sprite = Photo(200, 100, 200, 100);
  const auto untouched = LayerPixels(*sprite);
  EraserFor(sprite);
  Rub(*sprite, {{20, 30}, {180, 30}});
  ASSERT_NE(LayerPixels(*sprite), untouched);
  tools.EraserTool()->Reset();
  // The flag is cleared at once, whereas the pixels are compared after the next frame.
  EXPECT_FALSE(sprite->EraseOccured());
  Frame();
  EXPECT_EQ(LayerPixels(*sprite), untouched);
  Rub(*sprite, {{20, 70}, {180, 70}});
  tools.EraserTool()->Undo();
  Frame();
  // Undoing the one stroke made since the reset must lead to the untouched picture, not to the
  // state with the first stroke in it.
  EXPECT_EQ(LayerPixels(*sprite), untouched);
}

TEST_F(PluginToolsTest, AKindThatCannotBeErasedKeepsTheEraserUnderTheIndicator) {
  auto sprite = Photo(200, 100, 200, 100);
  auto eraser = EraserFor(sprite);
  // Creating the first eraser may already have shown the indicator, so the later check compares
  // against this count instead of a fixed number.
  const int shown = indicator->TimesShown();
  auto text = NewSprite(ToolType::AddText);
  Await(tools.EraserTool()->CreateEraser(text));
  // A kind that cannot be erased is turned away without an exception and the earlier eraser stays
  // in place. The indicator is shown once for the attempt and is hidden again when the call ends.
  EXPECT_EQ(tools.EraserTool()->Eraser(), eraser);
  EXPECT_EQ(indicator->TimesShown(), shown + 1);
  EXPECT_FALSE(indicator->IsShown());
}

TEST_F(PluginToolsTest, AFailingInitialiseLeavesNoEraserAndReachesTheCaller) {
  auto sprite = Photo(200, 100, 200, 100);
  EraserFor(sprite);
  std::vector<std::string> notices;
  // Subscribed after the first eraser was made, so the notices collected come from the failing
  // attempt.
  tools.EraserTool()->PropertyChanged().add([&](auto&&, const auto& args) { notices.push_back(args.PropertyName()); });
  auto layerless = NewSprite(ToolType::AddPhoto);  // never set up: nothing to erase
  const std::string message = MessageOf([&] { Await(tools.EraserTool()->CreateEraser(layerless)); });
  EXPECT_NE(message.find("no layer to erase"), std::string::npos) << message;
  // Unlike a refused kind, a failed initialisation does not keep the previous eraser: the tool
  // ends up with none, and the indicator is hidden despite the exception.
  EXPECT_EQ(tools.EraserTool()->Eraser(), nullptr);
  EXPECT_FALSE(indicator->IsShown());
  EXPECT_FALSE(notices.empty());
  tools.EraserTool()->OnPointerPressed();  // nothing to hand it to
}

TEST_F(PluginToolsTest, AnEraserReplacedMidStrokeEndsItsStroke) {
  auto first = Photo(200, 100, 200, 100);
  auto old = EraserFor(first);
  tools.EraserTool()->OnPointerPressed();
  tools.EraserTool()->OnPointerMoved(true);
  ASSERT_TRUE(old->InStroke());
  // A different file name keeps the second picture from being written over the first sprite's
  // file.
  auto second = Photo(200, 100, 200, 100, "second.png");
  auto replacement = EraserFor(second);
  EXPECT_NE(replacement, old);
  // No release was sent, so it is the replacement that closed the old stroke.
  EXPECT_FALSE(old->InStroke());
  Frame();
  EXPECT_TRUE(first->DxLayer()->Brushes().empty());
}

TEST_F(PluginToolsTest, AnEraserOfADisposedSpriteDoesNothing) {
  auto sprite = Photo(200, 100, 200, 100);
  auto eraser = EraserFor(sprite);
  // The tool still holds the eraser of this sprite, so the calls below must return quietly; an
  // exception from one of them would fail the test.
  sprite->Dispose();
  tools.EraserTool()->OnPointerPressed();
  tools.EraserTool()->OnPointerMoved(true);
  tools.EraserTool()->Undo();
  tools.EraserTool()->Reset();
  EXPECT_FALSE(eraser->InStroke());
}

TEST_F(PluginToolsTest, EraseAndPaintBackGoldenPictures) {
  auto sprite = Photo(200, 100, 200, 100);
  auto eraser = EraserFor(sprite);
  // Size and hardness are set before the stroke because they shape it; the golden pictures depend
  // on these values and on the path.
  eraser->Size(30);
  eraser->Hardness(50);
  Rub(*sprite, {{20, 50}, {100, 20}, {180, 50}});
  EXPECT_TRUE(MatchesGolden(*sprite->DxLayer()->GetTexture()->GetBitmap(), "eraser_erased"));
  eraser->IsDraw(true);
  eraser->Size(16);
  // The line starts and ends halfway along the two arms of the erased path, which pass through
  // (60, 35) and (140, 35). The first golden picture has to be compared before this, as both
  // strokes change the same texture.
  Rub(*sprite, {{60, 35}, {140, 35}});
  EXPECT_TRUE(MatchesGolden(*sprite->DxLayer()->GetTexture()->GetBitmap(), "eraser_painted_back"));
}

TEST_F(PluginToolsTest, TheBrushEraserPaintsTheResourceFileThroughItsStamp) {
  auto sprite = Photo(200, 100, 200, 100);
  // Built directly instead of through the tool, so the test itself has to initialise and dispose
  // it.
  BrushEraser eraser(sprite);
  Await(eraser.Initialise());
  EXPECT_FLOAT_EQ(eraser.Size(), 50);
  ASSERT_NE(eraser.BrushInfo()->BrushImage(), nullptr);
  EXPECT_FLOAT_EQ(eraser.BrushInfo()->BrushImage()->PixelWidth(), 128);  // texture_20.png
  ASSERT_NE(eraser.BrushInfo()->MaskImage(), nullptr);
  EXPECT_FLOAT_EQ(eraser.BrushInfo()->MaskImage()->PixelWidth(), 200);
  // PhotoEraser leaves a temporary image on the sprite; this eraser works from its record's mask
  // image, 200 pixels wide like the picture, and leaves none.
  EXPECT_EQ(sprite->TempImage(), nullptr);
  eraser.Dispose();
}

// ---- person cut-out ----

namespace {

// Adds the matting service, its settings and the sticker recorder to the eraser fixture. A test
// picks the reply by setting `matte` before it starts the cut-out.
class CutoutTest : public PluginToolsTest {
 protected:
  void SetUp() override {
    PluginToolsTest::SetUp();
    ServePng("/matte.png", Lumiva::Testing::Gradient(1000, 750, 128));
    ServePng("/small-matte.png", Lumiva::Testing::Gradient(50, 25, 128));
    UseKeyWord("MATTE");
    IMyStickers::Current(stickers);
  }
  // Writes the config anew and reloads it, since a changed file has no effect on settings already
  // read. The word goes into the JSON unescaped, so it must not contain quotes or backslashes.
  void UseKeyWord(const std::string& word) {
    Lumiva::Testing::WriteText(folders.Local() / "config.json",
                               R"({"AiService": {"BaseUrl": ")" + ai.BaseUrl() + R"(", "MattingKey": ")" + word +
                                   R"(", "GeneralToken": "token"}})");
    Platform::Storage::AppConfig::Reload();
  }
  // The matting request's reply: the matte at `path` of the picture server, or none.
  std::string Reply(const std::string& path) const {
    // An empty path selects the refusal, a 422 with an error body; otherwise the reply is a 200
    // whose JSON points to the matte. The content length is computed from the body, so the texts
    // can be edited freely.
    const std::string body = path.empty() ? R"({"status":"fail","code":1,"message":"no person"})"
                                          : R"({"status":"success","code":0,"data":{"url":")" + Url(path) + R"("}})";
    return std::string(path.empty() ? "HTTP/1.1 422 No person\r\n" : "HTTP/1.1 200 OK\r\n") + "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
  }
  // The picture the one matting request carried.
  Lumiva::Testing::Picture Uploaded() const {
    const auto requests = ai.Requests();
    EXPECT_EQ(requests.size(), 1u);
    if (requests.empty()) return {};
    const std::string& body = requests[0].Body;
    // The body is multipart: the picture starts after the blank line that ends the part's headers
    // and stops before the closing boundary. Searching for that boundary from the back keeps
    // similar bytes inside the image from cutting it short. This relies on the picture being the
    // sole part.
    const auto start = body.find("\r\n\r\n") + 4;
    const auto end = body.rfind("\r\n--");
    const std::string bytes = body.substr(start, end - start);
    return Lumiva::Testing::Decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  }

  // Declared before the server, whose handler reads it: members are built in this order and
  // destroyed in reverse, so the string outlives the handler. It is read at reply time, so changes
  // made after SetUp still count.
  std::string matte = "/matte.png";
  Lumiva::Testing::RawHttpServer ai{[this](const Lumiva::Testing::RawExchange&) { return Reply(matte); }};
  std::shared_ptr<RecordingStickers> stickers = std::make_shared<RecordingStickers>();
};

}  // namespace

TEST_F(CutoutTest, TheMatteIsStretchedOverTheWholePictureAndTheUploadIsHalved) {
  auto sprite = Photo(4000, 3000, 400, 300);
  ImageCutout cutout(sprite);
  auto done = cutout.CutoutPerson();
  // Waiting for completion as well lets a cut-out that fails early end the loop, so that the next
  // check reports it.
  dispatcher->RunUntil([&] { return cutout.MaskRecord() != nullptr || done.IsCompleted(); });
  ASSERT_NE(cutout.MaskRecord(), nullptr);
  // The matte is 1000 × 750 and the picture 4000 × 3000, so both scales are 4.
  EXPECT_DOUBLE_EQ(cutout.MaskRecord()->ScaleX(), 4);
  EXPECT_DOUBLE_EQ(cutout.MaskRecord()->ScaleY(), 4);
  EXPECT_FALSE(cutout.MaskBrush()->Isinvert());
  EXPECT_TRUE(sprite->EraseOccured());
  // The picture within the working pixel budget, each side halved.
  const auto budget = Lumiva::LumivaConst::SizeForPixelBudget(4000.0 / 3000.0, Lumiva::LumivaConst::ImageMaxPixelCount());
  const auto upload = Uploaded();
  // One pixel of tolerance leaves room for rounding when a side is halved.
  EXPECT_NEAR(upload.Width, budget.Width / 2, 1);
  EXPECT_NEAR(upload.Height, budget.Height / 2, 1);
  Frame();
  Await(done);
}

TEST_F(CutoutTest, TheSavedPictureEqualsTheDrawnLayerAndGoesToTheStickers) {
  matte = "/small-matte.png";
  auto sprite = Photo(200, 100, 200, 100);
  tools.PersonCutout()->CreateCutout(sprite);
  auto done = tools.PersonCutout()->CutoutPerson();
  // The cut-out object stays inside the tool, so the brush appearing on the sprite's layer serves
  // as the sign that the mask is in place.
  dispatcher->RunUntil([&] { return !sprite->DxLayer()->Brushes().empty() || done.IsCompleted(); });
  Frame();
  Await(done);
  ASSERT_EQ(stickers->added.size(), 1u);
  const auto saved = Platform::Graphics::Testing::ReadPng(stickers->added[0]->FileFullPath());
  ASSERT_NE(saved, nullptr);
  EXPECT_TRUE(Platform::Graphics::Testing::SameBytes(*saved, *sprite->DxLayer()->GetTexture()->GetBitmap()));
  // At least one of the two points must still be visible; otherwise two fully transparent pictures
  // would pass the comparison above.
  EXPECT_FALSE(sprite->DxLayer()->GetTexture()->IsTransparentPixel(Context(), 100, 50) &&
               sprite->DxLayer()->GetTexture()->IsTransparentPixel(Context(), 10, 10));
}

TEST_F(CutoutTest, ASpriteInPersonInvertModeInvertsTheMask) {
  matte = "/small-matte.png";
  // Made directly, since the factory would not produce this test class, and therefore set up by
  // hand.
  auto sprite = std::make_shared<InvertedSprite>(ToolType::AddPhoto, common, service);
  auto resource = std::make_shared<ResourceContext>();
  resource->ItemVFile = WritePicture("inverted.png", Lumiva::Testing::Gradient(200, 100));
  Await(sprite->SetupSprite(resource));
  ImageCutout cutout(sprite);
  auto done = cutout.CutoutPerson();
  dispatcher->RunUntil([&] { return cutout.MaskBrush() != nullptr || done.IsCompleted(); });
  ASSERT_NE(cutout.MaskBrush(), nullptr);
  EXPECT_TRUE(cutout.MaskBrush()->Isinvert());
  Frame();
  Await(done);
}

TEST_F(CutoutTest, NoFileNoKeyWordOrNoMatteLeaveTheSpriteAsItWas) {
  auto sprite = Photo(200, 100, 200, 100);
  const auto untouched = LayerPixels(*sprite);

  auto fileless = std::make_shared<TestSprite>(ToolType::AddPhoto, common, service);
  Await(fileless->SetupSprite(std::make_shared<ResourceContext>()));
  ImageCutout quiet(fileless);
  // Without a file the cut-out ends without an exception and without sending a request.
  Await(quiet.CutoutPerson());
  EXPECT_TRUE(ai.Requests().empty());

  UseKeyWord("");
  tools.PersonCutout()->CreateCutout(sprite);
  const std::string refused = MessageOf([&] { Await(tools.PersonCutout()->CutoutPerson()); });
  // The refusal names the setting concerned and comes before any upload, as the server has still
  // seen no request.
  EXPECT_NE(refused.find("AiService.MattingKey"), std::string::npos) << refused;
  EXPECT_TRUE(ai.Requests().empty());

  UseKeyWord("MATTE");
  matte.clear();
  // The cut-out prepared under the earlier setting is used again, so the key has to be read when
  // it runs, not when it is prepared. This time the server is asked and refuses.
  EXPECT_EQ(MessageOf([&] { Await(tools.PersonCutout()->CutoutPerson()); }), "photo is null");
  // One request in total: the two earlier attempts sent none, and the refused one is not repeated.
  EXPECT_EQ(ai.Requests().size(), 1u);
  EXPECT_TRUE(sprite->DxLayer()->Brushes().empty());
  EXPECT_FALSE(sprite->EraseOccured());
  Frame();
  EXPECT_EQ(LayerPixels(*sprite), untouched);
  EXPECT_TRUE(stickers->added.empty());
}

TEST_F(CutoutTest, TheToolPreparesOnlyPictureKindsAndFailsWithoutOne) {
  PersonCutoutTool tool;
  // With no cut-out prepared, the call must fail with a message instead of doing nothing.
  EXPECT_FALSE(MessageOf([&] { Await(tool.CutoutPerson()); }).empty());
  EXPECT_THROW(tool.OnPointerPressed(), Platform::Runtime::NotImplementedException);
  auto photo = Photo(200, 100, 200, 100);
  tool.CreateCutout(photo);
  tool.CreateCutout(NewSprite(ToolType::Sketch));  // keeps the photo's
  tool.CreateCutout(NewSprite(ToolType::AddText));
  matte = "/small-matte.png";
  auto done = tool.CutoutPerson();
  // The brush has to appear on the photo's layer, which shows that the sketch and the text did not
  // displace the prepared cut-out.
  dispatcher->RunUntil([&] { return !photo->DxLayer()->Brushes().empty() || done.IsCompleted(); });
  EXPECT_TRUE(photo->EraseOccured());
  Frame();
  Await(done);
}

TEST_F(CutoutTest, WithoutAStickerCollectionTheCutoutStaysAndTheSkipIsLogged) {
  // Takes away the recorder that SetUp installed.
  IMyStickers::Current(nullptr);
  matte = "/small-matte.png";
  auto sprite = Photo(200, 100, 200, 100);
  ImageCutout cutout(sprite);
  auto done = cutout.CutoutPerson();
  dispatcher->RunUntil([&] { return cutout.MaskBrush() != nullptr || done.IsCompleted(); });
  Frame();
  Await(done);
  EXPECT_TRUE(sprite->EraseOccured());
  // The await above did not throw, so a missing collection is not an error. At least one entry is
  // asked for, leaving room for other messages in the log.
  EXPECT_GE(Logged(), 1u);
}
