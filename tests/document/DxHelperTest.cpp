// The off-screen renderer: SVG stickers to PNG, font names and brush previews, on a private
// engine that never touches the editor's picture.
#include "editor/document/DxHelper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "../platform/text/FontFiles.h"
#include "../shell/FakeLogService.h"
#include "DocumentTestSupport.h"
#include "SpriteTestKind.h"
#include "editor/document/DrawingExtension.h"
#include "editor/document/ImageSpriteViewModel.h"
#include "editor/document/SpriteFactory.h"
#include "editor/document/UImage.h"
#include "engine/brushes/SimpleBrush.h"
#include "engine/core/DrawEngine.h"
#include "engine/core/DrawingContext.h"
#include "engine/core/Layer.h"
#include "engine/core/SwapChainPresenter.h"
#include "engine/core/XUImage.h"
#include "platform/imaging/WriteableBitmap.h"
#include "platform/runtime/Exceptions.h"
#include "tests/support/ChildProcess.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;
using Lumiva::Services::Drawing::DxHelper;
using Platform::Graphics::Testing::MatchesGolden;
using Platform::Graphics::Testing::ReadPng;

namespace {

// The width and height match the viewBox, so one drawing unit is one pixel; tenfold conversion
// gives 240 × 320.
const std::string Sticker =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="32" viewBox="0 0 24 32">)"
    R"(<rect x="2" y="2" width="20" height="28" rx="4" fill="#2060c0"/>)"
    R"(<circle cx="12" cy="12" r="6" fill="#f0c020" stroke="#000" stroke-width="1"/></svg>)";

class DxHelperTest : public SpriteTest {
 protected:
  std::shared_ptr<Lumiva::IO::VFile> WriteText(const std::string& name, const std::string& text) {
    Lumiva::Testing::WriteBytes(folders.Local() / name, std::vector<std::uint8_t>(text.begin(), text.end()));
    return std::make_shared<Lumiva::IO::VFile>(name);
  }
  // The presented frame's bytes.
  std::vector<std::uint8_t> Frame() {
    // Draws first, so the bytes show the layers as they are now and not an earlier present.
    service->Draw();
    const auto& frame = *panel->FrontBuffer();
    // Copies whole rows, stride padding included. Two results can be compared directly because
    // both come from the same panel at the same size.
    return {frame.Bits(), frame.Bits() + std::size_t{frame.Stride()} * frame.PixelSize().height};
  }
  // An icon's pixels as a bitmap for the golden images.
  static std::shared_ptr<Platform::Graphics::Bitmap> Pixels(const Platform::Imaging::WriteableBitmap& icon) {
    // The stride goes along with the bytes, since a row may be longer than its visible pixels.
    return Platform::Graphics::Bitmap::Create({icon.PixelWidth(), icon.PixelHeight()}, icon.PixelBuffer().Bytes(),
                                              static_cast<std::uint32_t>(icon.PixelBuffer().Stride()));
  }
};

// Feeds the points in order as touches and ends the stroke, so the brush comes back complete. Each
// call builds a new brush, which lets a test repeat a drawing without reusing one that has already
// been drawn.
std::shared_ptr<Inkora::SimpleBrush> Stroke(std::vector<Platform::Graphics::PointF> points, Platform::Graphics::Color color) {
  auto brush = std::make_shared<Inkora::SimpleBrush>();
  brush->SetProperties(18, color, 1);
  for (const auto p : points) {
    auto touch = std::make_shared<Inkora::Touch>();
    touch->Point(p);
    brush->Add(touch);
  }
  brush->End();
  return brush;
}

// A brush that draws nothing, or fails before it draws.
class InertBrush final : public Inkora::Brush {
 public:
  explicit InertBrush(bool fails) : fails_(fails) {}
  void Draw(const std::shared_ptr<Inkora::DrawingContext>&, std::function<void()> completion) override {
    // Thrown before completion is called, so the caller must recover from a drawing that never
    // reports its end.
    if (fails_) throw std::runtime_error("no pen");
    // Reports the end at once with the context untouched, so the preview must equal the plain
    // icon.
    completion();
  }

 private:
  bool fails_;
};

bool SamePixels(const Platform::Imaging::WriteableBitmap& a, const Platform::Imaging::WriteableBitmap& b) {
  // Sizes are compared first; with different sizes the row comparison below could read past the
  // smaller bitmap.
  if (a.PixelWidth() != b.PixelWidth() || a.PixelHeight() != b.PixelHeight()) return false;
  for (std::uint32_t y = 0; y < a.PixelHeight(); ++y) {
    // Compares only the visible bytes, four for each pixel, so differing padding at the end of a
    // row does not count.
    if (std::memcmp(a.PixelBuffer().Row(y), b.PixelBuffer().Row(y), std::size_t{a.PixelWidth()} * 4) != 0) return false;
  }
  return true;
}

}  // namespace

TEST_F(DxHelperTest, PresentsAtItsSizeAndKeepsOnePresenter) {
  DxHelper helper;
  EXPECT_EQ(helper.Size(), DxHelper::DefaultSize);
  auto layer = std::make_shared<Inkora::Layer>(FilledTexture(helper.Engine()->DrawContext(), 20, 20, {0, 0, 255, 255}), false);
  helper.Engine()->AddLayer(layer);
  helper.Draw();
  EXPECT_EQ(helper.Panel()->BufferSize(), (Platform::Graphics::SizeU{100, 50}));
  // Keeps the first presenter alive past its replacement, so that its target can still be examined
  // below.
  const auto first = helper.Presenter();
  const auto presents = helper.Panel()->PresentCount();
  EXPECT_GT(presents, 0u);

  // A new size replaces the presenter but keeps the panel, whose present count goes on from the
  // earlier value.
  helper.UpdateDxHelper({300, 200});
  EXPECT_NE(helper.Presenter(), first);
  EXPECT_EQ(first->Target(), nullptr);  // disposed: it lets the panel go
  helper.Draw();
  EXPECT_EQ(helper.Panel()->BufferSize(), (Platform::Graphics::SizeU{300, 200}));
  EXPECT_EQ(helper.Panel()->FrontBuffer()->PixelSize(), (Platform::Graphics::SizeU{300, 200}));
  EXPECT_GT(helper.Panel()->PresentCount(), presents);
  helper.Dispose();
}

TEST_F(DxHelperTest, DisposedRendererRefusesEveryMember) {
  DxHelper helper;
  helper.Dispose();
  helper.Dispose();  // a second time does nothing
  using Platform::Runtime::ObjectDisposedException;
  // Even reading the size is refused. The calls with null arguments must report the disposal too,
  // so that check comes before any use of the arguments.
  EXPECT_THROW(helper.Draw(), ObjectDisposedException);
  EXPECT_THROW(helper.UpdateDxHelper({10, 10}), ObjectDisposedException);
  EXPECT_THROW(helper.Size(), ObjectDisposedException);
  EXPECT_THROW(helper.CreateImages({}, nullptr), ObjectDisposedException);
  // The typed null selects the overload for UImage, as CreateIcon also accepts the inner engine
  // image.
  EXPECT_THROW(helper.CreateIcon(std::shared_ptr<Inkor::UImage>{}, false), ObjectDisposedException);
}

TEST_F(DxHelperTest, CreateIconDisposesOnlyWhenAsked) {
  DxHelper helper;
  auto picture = Inkor::UImage::CreateUImage(FilledTexture(helper.Engine()->DrawContext(), 1000, 500, {0, 255, 0, 255}));
  const auto icon = helper.CreateIcon(picture, false);
  // The longer side becomes 120: 1000 × 0.12 = 120 and 500 × 0.12 = 60.
  EXPECT_EQ(icon->PixelWidth(), 120u);
  EXPECT_EQ(icon->PixelHeight(), 60u);
  EXPECT_FALSE(helper.IsDisposed());
  // Drawing still works, which shows that the icon made without the flag left the renderer usable.
  helper.Draw();
  // Goes through the overload for the inner image; the flag disposes the renderer once the icon is
  // made, so no Dispose call follows.
  const auto last = helper.CreateIcon(picture->InnerUImage(), true);
  EXPECT_EQ(last->PixelWidth(), 120u);
  EXPECT_TRUE(helper.IsDisposed());
}

TEST_F(DxHelperTest, FontNames) {
  EXPECT_EQ(DxHelper::GetFontName(Platform::Text::Testing::DejaVu("DejaVuSans.ttf").string()), "DejaVu Sans");
  // An empty path gives no name, whereas a damaged font file below raises an exception.
  EXPECT_EQ(DxHelper::GetFontName(""), std::nullopt);
  Platform::Text::Testing::FontBytes truncated(Platform::Text::Testing::DejaVu("DejaVuSans.ttf"));
  // Keeps the first 600 bytes, so the file exists and opens but its font data is incomplete.
  truncated.Truncate(600);
  const auto path = folders.Local() / "truncated.ttf";
  truncated.Save(path);
  EXPECT_ANY_THROW(DxHelper::GetFontName(path.string()));
}

TEST_F(DxHelperTest, ConvertsAStickerAtTenTimesItsSize) {
  auto png = Await(DxHelper::ConvertSvgToPng(WriteText("sticker.svg", Sticker)));
  ASSERT_TRUE(png);
  const auto picture = ReadPng(png->FileFullPath());
  EXPECT_EQ(picture->PixelSize(), (Platform::Graphics::SizeU{240, 320}));
  EXPECT_TRUE(MatchesGolden(*picture, "svg_sticker"));

  // Packaged stickers are read-only files.
  const auto readOnly = WriteText("readonly.svg", Sticker);
  // Leaves read permission alone, so a conversion that opened its source for writing would fail
  // here.
  std::filesystem::permissions(folders.Local() / "readonly.svg", std::filesystem::perms::owner_read);
  // This route takes the engine as an argument, here the editor's, and must give the same picture
  // as the private one.
  auto again = Await(DrawingExtension::ConvertSvgToPng(readOnly, service->Engine()));
  ASSERT_TRUE(again);
  EXPECT_TRUE(MatchesGolden(*ReadPng(again->FileFullPath()), "svg_sticker"));
}

// A sticker of a hundred bytes may declare a picture of a gigabyte at ten times its size: it becomes
// the largest picture of its shape within the working image limits, on either engine.
TEST_F(DxHelperTest, AStickerDeclaringAHugeSizeBecomesAPictureWithinTheWorkingLimits) {
  // Bounds the time the conversion may take; where the child process has done the work, the body
  // is not run again.
  if (Lumiva::Testing::RanInChildWithin(std::chrono::seconds(60))) return;
  // Ten times 1638 is 16380 a side, and 16380 × 16380 × 4 bytes is about 1.07 billion. The square
  // shape must survive the reduction, hence 2048 × 2048 below.
  const std::string huge = R"(<svg xmlns="http://www.w3.org/2000/svg" width="1638" height="1638" viewBox="0 0 16380 16380">)"
                           R"(<rect width="16380" height="16380" fill="red"/></svg>)";
  const auto file = WriteText("huge.svg", huge);
  // Both conversions finish before the first check, because the list is built before the loop
  // starts.
  for (const auto& png : {Await(DxHelper::ConvertSvgToPng(file)), Await(service->ConvertSvgToPng(file))}) {
    ASSERT_TRUE(png);
    const auto picture = ReadPng(png->FileFullPath());
    EXPECT_EQ(picture->PixelSize(), (Platform::Graphics::SizeU{2048, 2048}));
    // The first, middle and last pixels of the diagonal must be opaque red, stored as blue, green,
    // red, alpha. A picture that was cropped, or scaled without filling its bitmap, would fail at
    // one of them.
    for (std::uint32_t at : {0u, 1024u, 2047u})
      EXPECT_EQ(Platform::Graphics::Testing::PixelAt(*picture, at, at), (Platform::Graphics::Testing::Bgra{0, 0, 255, 255})) << at;
  }
}

TEST_F(DxHelperTest, ConvertingOnTheEditorsEngineLeavesItsPictureAsItWas) {
  // Covers the whole 160 × 120 panel, so the frame compared below has content everywhere.
  auto layer = std::make_shared<Inkora::Layer>(FilledTexture(Context(), 160, 120, {30, 90, 200, 255}), false);
  service->AddLayer(layer);
  const auto count = service->GetDXLayersCount();
  // Taken before the conversion, as a layer left behind or a changed target would show as a
  // difference in the later frame.
  const auto before = Frame();
  auto png = Await(service->ConvertSvgToPng(WriteText("sticker.svg", Sticker)));
  ASSERT_TRUE(png);
  EXPECT_EQ(service->GetDXLayersCount(), count);
  EXPECT_EQ(Frame(), before);
  EXPECT_TRUE(MatchesGolden(*ReadPng(png->FileFullPath()), "svg_sticker"));
}

TEST_F(DxHelperTest, FilesThatCannotBeConverted) {
  auto log = Lumiva::Testing::FakeLogService::Install();
  auto layer = std::make_shared<Inkora::Layer>(FilledTexture(Context(), 160, 120, {30, 90, 200, 255}), false);
  service->AddLayer(layer);
  const auto count = service->GetDXLayersCount();
  const auto missing = std::make_shared<Lumiva::IO::VFile>("missing.svg");
  // The text stops inside the opening tag, so the file can be read but not parsed.
  const auto broken = WriteText("broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2\"");
  for (const auto& file : {missing, broken}) {
    const auto entries = log->records.size();
    // The three routes report failure differently: this one logs and gives null, while the two
    // below throw to the caller.
    EXPECT_EQ(Await(DxHelper::ConvertSvgToPng(file)), nullptr);
    // Lets queued work finish before the records are counted, so that an entry logged through the
    // dispatcher is included.
    dispatcher->RunUntilIdle();
    EXPECT_EQ(log->records.size(), entries + 1);
    EXPECT_ANY_THROW(Await(DrawingExtension::ConvertSvgToPng(file, service->Engine())));
    EXPECT_ANY_THROW(Await(service->ConvertSvgToPng(file)));
    // A failed conversion must also take back whatever it added to the editor's layers.
    EXPECT_EQ(service->GetDXLayersCount(), count);
  }
  // Trying to open a missing source must not create it.
  EXPECT_FALSE(std::filesystem::exists(folders.Local() / "missing.svg"));
  EXPECT_EQ(TemporaryFileCount(), 0u);
  // Ends the services set up for this test, so the fake log does not stay for the next one.
  LumivaPro::ServiceLocator::DisposeCurrent();
}

TEST_F(DxHelperTest, TheDrawingServicesGuardsInTheirOrder) {
  auto file = WriteText("sticker.svg", Sticker);
  // With a live engine the null file is what gets reported. The repeated spaces belong to the
  // expected message.
  EXPECT_EQ(MessageOf([&] { Await(service->ConvertSvgToPng(nullptr)); }), "SvgFile   is null");
  service->Dispose();
  // Both the engine and the file are unusable now, and the engine is named, so its check comes
  // first.
  EXPECT_EQ(MessageOf([&] { Await(service->ConvertSvgToPng(nullptr)); }), "Engine is null");
  EXPECT_EQ(MessageOf([&] { Await(service->ConvertSvgToPng(file)); }), "Engine is null");
}

TEST_F(DxHelperTest, PreviewsDrawOnACopyOfThePicture) {
  DxHelper helper;
  const auto context = helper.Engine()->DrawContext();
  // Builds new brushes on each call, so the second round below does not depend on brushes the
  // first has drawn.
  const auto strokes = [] {
    return std::vector<std::shared_ptr<Inkora::Brush>>{
        Stroke({{20, 20}, {100, 60}, {180, 30}}, Platform::Graphics::Color::FromArgb(255, 220, 30, 30)),
        Stroke({{40, 130}, {120, 90}, {160, 140}}, Platform::Graphics::Color::FromArgb(255, 30, 30, 220))};
  };
  // A picture made in memory.
  auto picture = Await(helper.CreateUImage(WritePicture("Photos/photo.png", Lumiva::Testing::Gradient(200, 150))));
  // The copy has the same pixels but was not loaded from a file, so both kinds of picture can be
  // held to the same golden images.
  auto inMemory = Inkor::UImage::CreateUImage(picture->InnerUImage()->GetCopy(context));
  // A separate copy of the pixels is needed: the previews receive the picture itself, and
  // comparing its bitmap with itself would prove nothing.
  const auto pixels = context->CreateBitmapCopy(*inMemory->InnerUImage()->GetBitmap());
  const auto icons = helper.CreateImages(strokes(), inMemory);
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_TRUE(MatchesGolden(*Pixels(*icons[0]), "preview_red_stroke"));
  // Only the second stroke may appear, although the first was drawn by the same call.
  EXPECT_TRUE(MatchesGolden(*Pixels(*icons[1]), "preview_blue_stroke"));
  ASSERT_TRUE(inMemory->InnerUImage()->IsLoaded());
  // The point (100, 60) is the middle point of the red stroke, so a stroke drawn on the picture
  // itself would show here.
  EXPECT_EQ(Platform::Graphics::Testing::PixelAt(*inMemory->InnerUImage()->GetBitmap(), 100, 60),
            Platform::Graphics::Testing::PixelAt(*pixels, 100, 60));

  // The same over the picture loaded from its file.
  const auto fromFile = helper.CreateImages(strokes(), picture);
  ASSERT_EQ(fromFile.size(), 2u);
  EXPECT_TRUE(MatchesGolden(*Pixels(*fromFile[0]), "preview_red_stroke"));
  EXPECT_TRUE(MatchesGolden(*Pixels(*fromFile[1]), "preview_blue_stroke"));
  EXPECT_TRUE(picture->InnerUImage()->IsLoaded());
  // No brushes give an empty result, not a plain icon.
  EXPECT_TRUE(helper.CreateImages({}, picture).empty());
  // The layers used for the previews must be gone, or they would show in whatever this renderer
  // draws next.
  EXPECT_EQ(helper.Engine()->GetLayersCount(), 0);
  helper.Dispose();
}

// A preview is drawn at the icon's size over the picture as its icon shows it: with nothing drawn
// it is the icon, a failing brush leaves the icon, and what one preview keeps for the next (the
// picture at icon size, the bitmap drawn on) changes no other: each equals the same preview made
// on a renderer of its own, also after the picture itself changed and at another size.
TEST_F(DxHelperTest, PreviewsKeepNothingThatShowsInTheNext) {
  DxHelper helper;
  const auto context = helper.Engine()->DrawContext();
  auto picture = Inkor::UImage::CreateUImage(FilledTexture(context, 300, 200, {30, 160, 90, 255}));
  // The reference for the two checks below: 300 × 200 scaled by 0.4 to 120 × 80.
  const auto icon = helper.CreateIcon(picture, false);
  EXPECT_TRUE(SamePixels(*helper.CreateImage(std::make_shared<InertBrush>(false), picture), *icon));
  // The brush's exception must not reach the caller; the result is still a complete icon.
  EXPECT_TRUE(SamePixels(*helper.CreateImage(std::make_shared<InertBrush>(true), picture), *icon));

  const auto red = [] { return Stroke({{20, 20}, {150, 120}, {280, 30}}, Platform::Graphics::Color::FromArgb(255, 220, 30, 30)); };
  // The alpha of 200 lets what lies beneath show through, so remains of an earlier preview would
  // alter these pixels even under the stroke.
  const auto blue = [] { return Stroke({{10, 180}, {150, 60}, {290, 170}}, Platform::Graphics::Color::FromArgb(200, 30, 30, 220)); };
  // Makes the same preview on a new renderer, which has nothing kept from earlier calls, as the
  // reference for the shared one.
  const auto alone = [&](const std::shared_ptr<Inkor::UImage>& image, const std::shared_ptr<Inkora::Brush>& brush) {
    DxHelper own;
    auto result = own.CreateImage(brush, image);
    own.Dispose();
    return result;
  };
  const auto afterRed = helper.CreateImages({red(), blue()}, picture);
  // Makes sure the stroke is visible; otherwise the comparisons below could pass with nothing
  // drawn on either side.
  EXPECT_FALSE(SamePixels(*afterRed[1], *icon));
  EXPECT_TRUE(SamePixels(*afterRed[0], *alone(picture, red())));
  EXPECT_TRUE(SamePixels(*afterRed[1], *alone(picture, blue())));

  // The picture drawn on: the next preview shows it.
  const auto bitmap = picture->InnerUImage()->GetBitmap();
  // Setting every byte to 255 turns the top 40 of the 200 rows opaque white, about 16 rows at icon
  // size.
  std::memset(bitmap->Bits(), 255, std::size_t{bitmap->Stride()} * 40);
  // Writing through Bits changes memory directly, so the bitmap has to be told that its content is
  // new. The picture kept at icon size must then be made again.
  bitmap->MarkDirty();
  EXPECT_TRUE(SamePixels(*helper.CreateImage(blue(), picture), *alone(picture, blue())));

  // Another picture of another shape.
  auto tall = Inkor::UImage::CreateUImage(FilledTexture(context, 90, 400, {200, 40, 40, 255}));
  const auto tallPreview = helper.CreateImage(red(), tall);
  // Here the height is the longer side: 400 × 0.3 = 120 and 90 × 0.3 = 27. The bitmap kept from
  // the 120 × 80 previews therefore does not fit.
  EXPECT_EQ(tallPreview->PixelWidth(), 27u);
  EXPECT_EQ(tallPreview->PixelHeight(), 120u);
  EXPECT_TRUE(SamePixels(*tallPreview, *alone(tall, red())));
  EXPECT_EQ(helper.Engine()->GetLayersCount(), 0);
  helper.Dispose();
}

TEST_F(DxHelperTest, SvgStickerBecomesAnImageSpriteOfItsPng) {
  // Comes before the factory is asked for a sprite, so that the image kind is known to it.
  ImageSpriteViewModel::RegisterKind();
  service->SetUpEngine(CanvasSize(1600, 1200));
  auto resource = std::make_shared<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>();
  resource->ResourceItemType = ResourceItemType::Sticker;
  resource->ItemVFile = WriteText("sticker.svg", Sticker);
  // Marks the item for conversion; the factory clears the mark once the item refers to a PNG.
  resource->IsSvg = true;
  auto sprite = Await(SpriteFactory::CreateSprite(resource, common, service, std::nullopt));
  ASSERT_TRUE(sprite);
  EXPECT_FALSE(resource->IsSvg);
  // CreateSprite has changed the resource it was given: its file is now the converted one, kept
  // here for the comparison at the end.
  const auto png = resource->ItemVFile;
  // Decodes the content, so a file that merely carried a PNG name would not pass.
  EXPECT_EQ(Lumiva::Testing::DecodeFile(png->FileFullPath()).Format, Platform::Imaging::ImageFormat::Png);
  // The texture has the converted size, 24 × 10 by 32 × 10, independent of the 1600 × 1200 canvas.
  EXPECT_EQ(sprite->DxLayer()->TexturePixelWidth(), 240);
  EXPECT_EQ(sprite->DxLayer()->TexturePixelHeight(), 320);

  auto second = Await(SpriteFactory::CreateSprite(resource, common, service, std::nullopt));
  ASSERT_TRUE(second);
  // Compares the file objects themselves: a second conversion would have put a new one in the
  // resource.
  EXPECT_EQ(resource->ItemVFile, png);  // loaded again, not converted again
}
