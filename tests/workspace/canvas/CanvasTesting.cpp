/*
 * Implements two layered fixtures for canvas tests. CanvasTest registers the sprite kinds, builds
 * a package folder with a font in it, and creates the sprites model with a drawing view model on
 * top; its Add methods describe a resource and pass it through Generate, which waits for the model
 * to make the sprite. FrameTest adds a host grid in the window, sizes photos by hand and raises
 * manipulation events directly on elements. Teardown runs in the reverse order of setup, so views
 * go before the models they use.
 */
#include "CanvasTesting.h"

#include <gtest/gtest.h>

#include "editor/document/CanvasSpriteViewModel.h"
#include "editor/document/CanvasValues.h"
#include "editor/document/GroupResource.h"
#include "editor/document/ImageSpriteViewModel.h"
#include "editor/document/SpriteFactory.h"
#include "editor/document/TextSpriteViewModel.h"
#include "platform/text/FontCollection.h"
#include "tests/support/Pictures.h"
#include "tests/support/SourceTree.h"

namespace LumivaPro::Editor::Workspace::Testing {

namespace fs = std::filesystem;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;

// The base setup comes first because the service, folders and other inherited members are used
// below. The package folder is filled and announced through the environment before the model is
// created.
void CanvasTest::SetUp() {
  SpriteKindTest::SetUp();
  ImageSpriteViewModel::RegisterKind();
  CanvasSpriteViewModel::RegisterKind();
  TextSpriteViewModel::RegisterKind();
  const auto face = Platform::Text::FontCollection::System()->MatchFace(
      "Liberation Sans", Platform::Text::FontWeight::Normal, Platform::Text::FontStyle::Normal,
      Platform::Text::FontStretch::Normal);
  ASSERT_TRUE(face) << "install fonts-liberation2";
  regularFont = face->FilePath();
  // The application's own packaged files, and the test's font beside them.
  const fs::path assets = Lumiva::Testing::SourcePath("assets");
  fs::copy(assets, package.Path(), fs::copy_options::recursive);
  fs::create_directories(package.Path() / "Assets/Fonts");
  // Overwriting lets the copy succeed even if the packaged assets already hold a font of this
  // name.
  fs::copy_file(regularFont, package.Path() / "Assets/Fonts/LiberationSans-Regular.ttf",
                fs::copy_options::overwrite_existing);
  folders.SetEnvironment("LUMIVA_PACKAGE_DIR", package.Path().string());
  model = std::make_shared<SpritesModel>(service, common);
  canvas = std::make_shared<DrawingViewModel>(service, model);
}

void CanvasTest::TearDown() {
  // A failed assertion in SetUp skips the test body but still runs TearDown, so either pointer may
  // be null here. The view model is disposed before the model it was built on.
  if (canvas) canvas->Dispose();
  canvas.reset();
  if (model) model->Dispose();
  model.reset();
  // Registrations are static and would otherwise carry over into the next test.
  for (const char* kind : {"ImageSpriteViewModel", "CanvasSpriteViewModel", "TextSpriteViewModel"})
    SpriteFactory::Unregister(kind);
  SpriteKindTest::TearDown();
}

// Wraps the item in a group of one and waits for the model. The result is the last sprite in the
// list, so this relies on new sprites being appended; the count check confirms that exactly one
// was added.
std::shared_ptr<SpriteViewModelBase> CanvasTest::Generate(std::shared_ptr<ResourceContext> item) {
  const auto before = model->Sprites()->Count();
  auto resource = std::make_shared<GroupResource>();
  resource->ResourceItems = {std::move(item)};
  Await(model->GenerateSprite(resource));
  EXPECT_EQ(model->Sprites()->Count(), before + 1);
  return model->Sprites()->Items().back();
}

std::shared_ptr<SpriteViewModelBase> CanvasTest::AddCanvas() {
  auto item = std::make_shared<ResourceContext>();
  item->ResourceItemType = ResourceItemType::Canvas;
  item->Type = ToolKind::CanvasToolModel;
  item->ResourceGroupId = Platform::Security::Guid::NewGuid();
  item->ItemVFile = std::make_shared<Lumiva::IO::VFile>(
      std::string(CanvasSpriteViewModel::PackagedCanvasFolder) + "/canvas_512x512.png");
  return Generate(item);
}

std::shared_ptr<SpriteViewModelBase> CanvasTest::AddPhoto() {
  // Static, so the number keeps rising across tests in the same process and each photo gets its
  // own file name.
  static int count = 0;
  auto item = std::make_shared<ResourceContext>();
  item->ResourceItemType = ResourceItemType::Photo;
  item->Type = ToolKind::PhotoToolModel;
  item->ResourceGroupId = Platform::Security::Guid::NewGuid();
  item->LayerItemTitle = "gen_apply";
  item->ItemVFile = WritePicture("Photos/photo" + std::to_string(++count) + ".png",
                                 Lumiva::Testing::Filled(8, 6, {0, 0, 255, 255}));
  return Generate(item);
}

std::shared_ptr<SpriteViewModelBase> CanvasTest::AddText(std::string text) {
  auto item = std::make_shared<ResourceContext>();
  item->ResourceItemType = ResourceItemType::Text;
  item->Type = ToolKind::TextToolModel;
  item->ResourceGroupId = Platform::Security::Guid::NewGuid();
  item->Text = std::move(text);
  // Has to name the file that SetUp copied to Assets/Fonts.
  item->FontPath = PackagedFont;
  item->FontName = "Liberation Sans";
  item->FontSize = 30;
  item->LayerItemTitle = "layer_text";
  return Generate(item);
}

}  // namespace LumivaPro::Editor::Workspace::Testing

#include "editor/workspace/views/SwapChainHost.h"
#include "platform/ui/window/Window.h"

namespace LumivaPro::Editor::Workspace::Testing {

using namespace Platform::UI;

// The scale of 1 makes sprite units equal host units. Left and top alignment pins the fixed-size
// grid to the window's corner, so positions do not depend on the window's size.
void FrameTest::SetUp() {
  CanvasTest::SetUp();
  CanvasValues::SwapChainScaleStatic(1);
  host = std::make_shared<Grid>();
  host->Width(1000);
  host->Height(600);
  host->HorizontalAlignment(HorizontalAlignment::Left);
  host->VerticalAlignment(VerticalAlignment::Top);
  Views::SwapChainHost::SetIsHost(*host, true);
  window->Content(host);
  dispatcher->RunUntilIdle();
}

void FrameTest::TearDown() {
  if (window) window->Content(nullptr);
  // Lets the views unload while the model and view model still exist; the base teardown disposes
  // of both.
  dispatcher->RunUntilIdle();
  host.reset();
  CanvasTest::TearDown();
}

void FrameTest::Reattach(const std::shared_ptr<UIElement>& view) {
  auto& children = host->Children();
  for (std::size_t i = 0; i < children.Size(); ++i)
    if (children.GetAt(i) == view) {
      children.RemoveAt(i);
      break;
    }
  // Running to idle here completes the unload before the view is added again; otherwise removal
  // and return could merge into one pass. A view that was not in the host is simply added.
  dispatcher->RunUntilIdle();
  children.Append(view);
  dispatcher->RunUntilIdle();
}

// Raises the event on the element itself, with no pointer input or hit testing. The element must
// be owned by a shared_ptr, or shared_from_this throws.
void FrameTest::Start(UIElement& element, Point start) {
  auto self = std::static_pointer_cast<UIElement>(element.shared_from_this());
  ManipulationStartedRoutedEventArgs args(self, PointerDeviceType::Mouse, start, {});
  element.ManipulationStarted(self, args);
}

void FrameTest::Step(UIElement& element, Point now, ManipulationDelta delta) {
  auto self = std::static_pointer_cast<UIElement>(element.shared_from_this());
  // The same delta fills both delta arguments, so nothing is summed over several steps.
  ManipulationDeltaRoutedEventArgs args(self, PointerDeviceType::Mouse, now, delta, delta, {});
  element.ManipulationDelta(self, args);
}

void FrameTest::Complete(UIElement& element) {
  auto self = std::static_pointer_cast<UIElement>(element.shared_from_this());
  ManipulationCompletedRoutedEventArgs args(self, PointerDeviceType::Mouse, {}, {}, {});
  element.ManipulationCompleted(self, args);
}

ManipulationDelta FrameTest::Moved(double x, double y) { return ManipulationDelta{Point{x, y}, 1, 0, 0}; }
// Carries a small shift of (3, 4) besides the scale and rotation, unlike Moved, whose scale of 1
// and rotation of 0 are neutral.
ManipulationDelta FrameTest::Pinched(double scale, double rotation) {
  return ManipulationDelta{Point{3, 4}, scale, rotation, 0};
}

// The photo comes from an 8 × 6 picture and is then given the requested size. The size limit has
// to be lifted before Width and Height are set.
std::shared_ptr<TransformSpriteBase> FrameTest::Framed(double left, double top, float width, float height,
                                                       float rotation) {
  auto sprite = std::dynamic_pointer_cast<TransformSpriteBase>(AddPhoto());
  EXPECT_TRUE(sprite);
  // The document limits sizes from its second sprite's; these tests size sprites by hand.
  model->MaxSpriteSize(2147483648.0F);
  sprite->IsPlaced(true);  // absolute already: the frame must not centre it
  sprite->CanvasLeft(left);
  sprite->CanvasTop(top);
  sprite->Width(width);
  sprite->Height(height);
  sprite->Rotation(rotation);
  sprite->IsEnabled(true);
  return sprite;
}

}  // namespace LumivaPro::Editor::Workspace::Testing
