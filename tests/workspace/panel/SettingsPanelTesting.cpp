#include "SettingsPanelTesting.h"

#include <gtest/gtest.h>

#include "editor/document/BrushSpriteViewModel.h"
#include "editor/document/CollageFrameSpriteViewModel.h"
#include "editor/document/ExposureSpriteViewModel.h"
#include "editor/document/LutEffectSpriteViewModel.h"
#include "editor/document/MagicSpriteViewModel.h"
#include "editor/document/PhotoAsCanvasSpriteViewModel.h"
#include "editor/document/PolygonSpriteViewModel.h"
#include "editor/document/ResourceContext.h"
#include "editor/document/ResourceSettings.h"
#include "editor/document/RunoutSpriteViewModel.h"
#include "editor/document/SettingsGroup.h"
#include "editor/document/SketchSpriteViewModel.h"
#include "editor/document/SpriteFactory.h"
#include "editor/document/StyleTransferSpriteViewModel.h"
#include "editor/document/WindowSpriteViewModel.h"
#include "editor/workspace/ExplorerRegistry.h"
#include "editor/workspace/views/BackgroundControl.h"
#include "editor/workspace/views/BrushesSettingSuggested.h"
#include "editor/workspace/views/EffectTextureSettingControl.h"
#include "editor/workspace/views/ImageChooserSetting.h"
#include "editor/workspace/views/LocalFontsControl.h"
#include "editor/workspace/views/PatternControl.h"
#include "editor/workspace/views/UpDownButtonControl.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/controls/ToggleSwitch.h"
#include "platform/ui/core/ContentControl.h"
#include "platform/ui/core/VisualTreeHelper.h"
#include "platform/ui/lists/ListViewBase.h"
#include "shell/controls/ColorPicker.h"
#include "tests/support/FileText.h"
#include "tests/support/Pictures.h"
#include "tools/effect-tables/EffectTables.h"

namespace LumivaPro::Editor::Workspace::Testing {

using Lumiva::EditorStartedContext::Contexts::ResourceSettings;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using namespace Platform::UI;

void SettingsPanelTest::SetUp() {
  CanvasTest::SetUp();
  // SpriteOf goes through SpriteFactory, so the kinds have to be registered before a test asks for
  // a sprite.
  PolygonSpriteViewModel::RegisterKind();
  LutEffectSpriteViewModel::RegisterKind();
  StyleTransferSpriteViewModel::RegisterKind();
  MagicSpriteViewModel::RegisterKind();
  RunoutSpriteViewModel::RegisterKind();
  SketchSpriteViewModel::RegisterKind();
  ExposureSpriteViewModel::RegisterKind();
  WindowSpriteViewModel::RegisterKind();
  CollageFrameSpriteViewModel::RegisterKind();
  BrushSpriteViewModel::RegisterKind();
  PhotoAsCanvasSpriteViewModel::RegisterKind();
  // One name for each registration above. TearDown unregisters by these strings, so a kind added
  // above needs its name here too or it stays registered after the test.
  registeredKinds = {"PolygonSpriteViewModel", "LutEffectSpriteViewModel", "StyleTransferSpriteViewModel",
                     "MagicSpriteViewModel", "RunoutSpriteViewModel", "SketchSpriteViewModel",
                     "ExposureSpriteViewModel", "WindowSpriteViewModel", "CollageFrameSpriteViewModel",
                     "BrushSpriteViewModel", "PhotoAsCanvasSpriteViewModel"};
  // Kept as a member so that a test can set the answer before it taps a button that asks for a
  // file.
  chooser = std::make_shared<Lumiva::Testing::ScriptedChooser>();
  Explorers::IFileChooser::Current(chooser);
  // Two families, because tests choose the second one, index 1, to get a font other than the
  // first.
  fonts = std::make_shared<Lumiva::Testing::StandInFonts>(std::vector<std::string>{"Liberation Sans", "Liberation Serif"},
                                                          std::string(PackagedFont) + "#Liberation Sans");
  Lumiva::AppManager::IInstalledFonts::Current(fonts);
  // Runs once for each explorer asked for and records it, so back() is the explorer of the chooser
  // built last.
  Explorers::ExplorerRegistry::Register(Views::ImageChooserSetting::ExplorerName, [this](const auto&) {
    photoExplorers.push_back(std::make_shared<Lumiva::Testing::StandInPhotoExplorer>());
    return photoExplorers.back();
  });
  // The height gives the lower controls of a long page a place on the screen, where the tests can
  // tap them.
  window->Resize({600, 3000});
  settings = std::make_shared<Editor::SettingsViewModel>(model);
  view = Views::SettingsView::Create();
  view->ViewModel(settings);
  window->Content(view);
  dispatcher->RunUntilIdle();
}

void SettingsPanelTest::TearDown() {
  // The view unloads while its view model and explorers still exist; releasing them first would
  // leave it in the window without them.
  if (window) window->Content(nullptr);
  dispatcher->RunUntilIdle();
  view.reset();
  settings.reset();
  photoExplorers.clear();
  for (const auto& kind : registeredKinds) SpriteFactory::Unregister(kind);
  CanvasTest::TearDown();
}

// Canvas and text sprites come from the base fixture. Any other kind gets a resource with a
// picture, changed by the second switch where the kind needs something else, and is then made by
// SpriteFactory. On failure the result is null besides the failed expectation, so callers check
// it.
std::shared_ptr<SpriteViewModelBase> SettingsPanelTest::SpriteOf(ResourceItemType type) {
  switch (type) {
    case ResourceItemType::Canvas: return AddCanvas();
    case ResourceItemType::Text: return AddText();
    default: break;
  }
  // Static, so the numbers run on from one test to the next and no two sprites share a picture
  // path: kind1.png, kind2.png and so on.
  static int count = 0;
  auto resource = std::make_shared<ResourceContext>();
  resource->ResourceItemType = type;
  resource->ResourceGroupId = Platform::Security::Guid::NewGuid();
  resource->ItemVFile = WritePicture("Photos/kind" + std::to_string(++count) + ".png", Lumiva::Testing::Gradient(64, 48));
  // Made for every kind, so the cases below can add an item without a null check.
  resource->ResourceInitialSettings = std::make_shared<ResourceSettings>();
  std::optional<std::string> tool;
  switch (type) {
    case ResourceItemType::Lut: {
      const auto& table = LumivaTools::Tables().front();
      const std::string path = "Effects/" + std::string(table.name) + ".png";
      // Written under the local folder at the same relative path that the VFile below names; the
      // two have to agree.
      Lumiva::Testing::WriteBytes(folders.Local() / path, LumivaTools::EncodeTable(LumivaTools::MakeTable(table.function)));
      resource->Resources = std::make_shared<std::vector<std::shared_ptr<Lumiva::IO::VFile>>>(
          std::vector{resource->ItemVFile, std::make_shared<Lumiva::IO::VFile>(path)});
      break;
    }
    case ResourceItemType::Stretch: resource->Text = "Horizontal"; break;
    case ResourceItemType::PixelStretch: resource->Text = "Radial"; break;
    case ResourceItemType::Sketch:
    case ResourceItemType::SketchPolygon:
    case ResourceItemType::SketchBackground:
      Lumiva::Testing::WriteText(folders.Local() / "sketch.svg",
                                 R"(<svg xmlns="http://www.w3.org/2000/svg" width="800" height="600">)"
                                 R"(<path d="M100 100 L700 500" stroke="black" stroke-width="4"/></svg>)");
      // Replaces the gradient picture from above. The three sketch kinds use the same drawing.
      resource->ItemVFile = std::make_shared<Lumiva::IO::VFile>("sketch.svg");
      resource->AdditionalInfo = type == ResourceItemType::SketchPolygon ? "Sketch5" : "Sketch1";
      // Keeps the drawing's shape: 160 by 120 is 4 to 3, as is 800 by 600.
      resource->ResourceInitialSettings->Item(ResourceSettings::Size, std::string("160 120"));
      break;
    case ResourceItemType::CollageImage:
      // Corners at 0.25 and 0.75 make a centred cell half as wide and half as high as the frame.
      resource->ResourceInitialSettings->Item(ResourceSettings::TemplateCollagePath,
                                              std::string("0.25,0.25 0.75,0.25 0.75,0.75 0.25,0.75"));
      resource->ResourceInitialSettings->Item(ResourceSettings::Rotate, 0.0F);
      break;
    case ResourceItemType::Collage:
      // The whole unit square as one frame path. The collage is also the one kind here that passes
      // a tool name; for the others tool stays empty.
      resource->CollageFramePath = std::make_shared<std::vector<Point>>(std::vector<Point>{{0, 0}, {1, 0}, {1, 1}, {0, 1}});
      tool = "CollageGridToolModel";
      break;
    // Drops the picture made above.
    case ResourceItemType::Brushes: resource->ItemVFile.reset(); break;
    default: break;
  }
  auto sprite = Await(SpriteFactory::CreateSprite(resource, common, service, tool));
  EXPECT_TRUE(sprite) << "kind " << static_cast<int>(type);
  // Every part of the run-out's page shows.
  if (auto runout = std::dynamic_pointer_cast<RunoutSpriteViewModel>(sprite)) {
    // A test of the parts that can be hidden has to switch these off again before it shows the
    // page.
    runout->IsAdvanced(true);
    runout->IsSplitStretch(true);
  }
  return sprite;
}

// The group is a new one that holds nothing but its key. It goes on the sprite before the sprite
// goes to the panel, because the page is picked when CurrentSettings is set; a group changed later
// shows only after another set.
void SettingsPanelTest::ShowPage(const std::shared_ptr<SpriteViewModelBase>& sprite, const std::string& groupKey) {
  auto group = std::make_shared<SettingsGroup>();
  group->GroupKey = groupKey;
  sprite->CurrentSettingsGroup(group);
  settings->CurrentSettings(sprite);
  dispatcher->RunUntilIdle();
}

// A tool has no settings group, so the object alone decides the page.
void SettingsPanelTest::ShowTool(const std::shared_ptr<Platform::Runtime::Object>& tool) {
  settings->CurrentSettings(tool);
  dispatcher->RunUntilIdle();
}

std::shared_ptr<UIElement> SettingsPanelTest::Page() const {
  const auto& content = view->SettingsContent();
  // No child means that no page fits what is set, or that nothing is set.
  if (VisualTreeHelper::GetChildrenCount(*content) == 0) return nullptr;
  return VisualTreeHelper::GetChild(*content, 0);
}

namespace {

// The casts accept subclasses too. A control type added here also needs a branch in the Move of
// the settings view tests, which fails on a control it does not know.
bool IsSettingControl(const UIElement& element) {
  return dynamic_cast<const Slider*>(&element) || dynamic_cast<const ToggleSwitch*>(&element) ||
         dynamic_cast<const ListViewBase*>(&element) || dynamic_cast<const Lumiva::ColorPicker::ColorPicker*>(&element) ||
         dynamic_cast<const Views::UpDownButtonControl*>(&element) ||
         dynamic_cast<const Views::BrushesSettingSuggested*>(&element) ||
         dynamic_cast<const Views::ImageChooserSetting*>(&element) ||
         dynamic_cast<const Views::EffectTextureSettingControl*>(&element) ||
         dynamic_cast<const Views::PatternControl*>(&element) || dynamic_cast<const Views::BackgroundControl*>(&element) ||
         dynamic_cast<const Views::LocalFontsControl*>(&element);
}

void CollectSettingControls(const std::shared_ptr<UIElement>& element, std::vector<std::shared_ptr<UIElement>>& found) {
  if (IsSettingControl(*element)) {
    found.push_back(element);
    // Composite controls hold lists and buttons of their own. Stopping here keeps those from being
    // listed, and moved, as if they were separate controls of the page.
    return;
  }
  for (std::size_t i = 0; i < VisualTreeHelper::GetChildrenCount(*element); ++i)
    CollectSettingControls(VisualTreeHelper::GetChild(*element, i), found);
}

}  // namespace

std::vector<std::shared_ptr<UIElement>> SettingsPanelTest::Controls() const {
  std::vector<std::shared_ptr<UIElement>> found;
  // Without a page the list is empty, just as for a page without controls; a caller who must tell
  // them apart asks Page first.
  if (auto page = Page()) CollectSettingControls(page, found);
  return found;
}

}  // namespace LumivaPro::Editor::Workspace::Testing
