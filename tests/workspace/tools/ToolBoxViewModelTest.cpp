#include "editor/workspace/ToolBoxViewModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorkspaceTestSupport.h"
#include "editor/workspace/StartContext.h"
#include "editor/workspace/DefaultContext.h"
#include "platform/runtime/Exceptions.h"

using namespace LumivaPro::Editor;
using namespace LumivaPro::Editor::Testing;
using LumivaPro::EditorStartedContext::Contexts::StartResourceContext;
using Lumiva::EditorStartedContext::ResourceItems::ResourceContext;
using ToolList = ToolBoxViewModel::ToolList;

namespace {

// A stand-in whose explorer is set up from the start like a real tool's.
template <ToolKind K>
class ExploringTool : public StandInTool<K> {
 public:
  // The start context is ignored, so a StartResource found on the explorer after Initialize was
  // not put there by this override. `this->` is needed because the base class depends on K.
  void SetupItemsExplorer(ToolModelBase::StartContextPtr) override {
    this->ItemExplorerViewModel(std::make_shared<StandInExplorer>(ToString(K)));
  }
};

class ToolBoxTest : public WorkspaceTest {
 protected:
  void SetUp() override {
    WorkspaceTest::SetUp();
    ConfigureServices([](Platform::Runtime::ServiceCollection& services) { AddAll(services); });
    toolBox = host->toolBox;
    // Subscribing in SetUp, before a test touches the selection, means `contexts` holds a test's
    // changes from the first one on.
    common->MessageService()->Subscribe<ToolBoxViewModel, ToolBoxViewModel::ToolChangeContext>(
        recorder, [this](const std::shared_ptr<ToolBoxViewModel>& sender, const std::string& key,
                         const std::shared_ptr<ToolBoxViewModel::ToolChangeContext>& context) {
          EXPECT_EQ(sender, toolBox);
          EXPECT_EQ(key, "ToolSelectedEvent");
          // Recorded before onContext runs, so when a handler selects again, the outer change
          // still stands ahead of the nested one.
          contexts.push_back(context);
          if (onContext) onContext(*context);
        });
  }

  // Every kind of the tool box as a stand-in row; the photo tool has an explorer.
  static void AddAll(Platform::Runtime::ServiceCollection& services) {
    using enum ToolKind;
    Add<TemplateToolModel, CanvasToolModel, LutEffectToolModel, MaskToolModel, StickerToolModel, TextToolModel,
        BrushesToolModel, PolygonToolModel, MagicToolModel, CanvasEffectToolModel, StyleTransferToolModel,
        SketchToolModel, ColorExposureToolModel, DoubleExposureToolModel, RunoutToolModel, EraserToolModel,
        DrawToolModel, PersonCutOutToolModel, LassoToolModel, ShapeEraseToolModel, CollageGridToolModel,
        CollageTemplateToolModel, StaticPhotoToolModel>(services);
    ToolModelBase::Register<ExploringTool<PhotoToolModel>>(PhotoToolModel);
    services.AddScoped<ExploringTool<PhotoToolModel>>();
  }
  // Both folds walk the same kinds, so a registered class also has its scoped row. Registering a
  // kind again replaces its class, so running this for each test also undoes a registration that
  // an earlier test changed.
  template <ToolKind... Kinds>
  static void Add(Platform::Runtime::ServiceCollection& services) {
    (ToolModelBase::Register<StandInTool<Kinds>>(Kinds), ...);
    (services.AddScoped<StandInTool<Kinds>>(), ...);
  }
  // The flag has to be set before the tool is handed over, since UpdateToolsAvailablities sorts
  // tools into the two lists when it is called.
  static std::shared_ptr<ToolModelBase> Toggle() {
    auto tool = std::make_shared<StandInTool<ToolKind::PersonCutOutToolModel>>();
    tool->IsToogle(true);
    return tool;
  }

  // Serves only as the subscriber's identity; the number in it plays no part.
  std::shared_ptr<int> recorder = std::make_shared<int>();
  std::shared_ptr<ToolBoxViewModel> toolBox;
  std::vector<std::shared_ptr<ToolBoxViewModel::ToolChangeContext>> contexts;
  std::function<void(const ToolBoxViewModel::ToolChangeContext&)> onContext;
};

}  // namespace

TEST_F(ToolBoxTest, StartsAtTheTopWithEmptyListsAndNoTool) {
  EXPECT_EQ(toolBox->ModeAlignment(), "Top");
  EXPECT_FALSE(toolBox->IsEnable());
  EXPECT_EQ(toolBox->SelectedTool(), nullptr);
  EXPECT_EQ(toolBox->SelectableTools()->Count(), 0U);
  EXPECT_EQ(toolBox->ToggleTools()->Count(), 0U);
}

TEST_F(ToolBoxTest, ASelectionPublishesOnlyOnChangeTheFirstWithItselfAsPrevious) {
  auto photo = std::make_shared<StandInTool<ToolKind::PhotoToolModel>>();
  auto text = std::make_shared<StandInTool<ToolKind::TextToolModel>>();
  // Four assignments give three messages, because selecting photo twice is one change. With
  // nothing selected before, the first message names photo as both previous and current tool, not
  // null as previous. Clearing the selection is a change too, with a null current tool.
  toolBox->SelectedTool(photo);
  toolBox->SelectedTool(photo);
  toolBox->SelectedTool(text);
  toolBox->SelectedTool(nullptr);
  ASSERT_EQ(contexts.size(), 3U);
  EXPECT_EQ(contexts[0]->PreviousTool, photo);
  EXPECT_EQ(contexts[0]->CurrentTool, photo);
  EXPECT_EQ(contexts[1]->PreviousTool, photo);
  EXPECT_EQ(contexts[1]->CurrentTool, text);
  EXPECT_EQ(contexts[2]->PreviousTool, text);
  EXPECT_EQ(contexts[2]->CurrentTool, nullptr);
}

TEST_F(ToolBoxTest, AHandlerThatSelectsAgainIsServedAtOnceInsideThePublication) {
  auto staticPhoto = std::make_shared<StandInTool<ToolKind::StaticPhotoToolModel>>();
  auto photo = std::make_shared<StandInTool<ToolKind::PhotoToolModel>>();
  onContext = [&](const ToolBoxViewModel::ToolChangeContext& context) {
    // The nested selection calls this handler again with photo as the current tool; the comparison
    // then fails and ends the recursion.
    if (context.CurrentTool == staticPhoto) toolBox->SelectedTool(photo);
  };
  toolBox->SelectedTool(staticPhoto);
  // The inner choice has to last: the outer assignment must not write staticPhoto back once its
  // publication returns.
  EXPECT_EQ(toolBox->SelectedTool(), photo);
  ASSERT_EQ(contexts.size(), 2U);
  EXPECT_EQ(contexts[1]->PreviousTool, staticPhoto);
  EXPECT_EQ(contexts[1]->CurrentTool, photo);
}

TEST_F(ToolBoxTest, AvailabilitySplitsToggleToolsOffInTheGivenOrder) {
  auto canvas = std::make_shared<StandInTool<ToolKind::CanvasToolModel>>();
  auto toggle = Toggle();
  auto text = std::make_shared<StandInTool<ToolKind::TextToolModel>>();
  // The toggle tool sits between the other two, so the check shows that taking it out keeps text
  // ahead of canvas.
  toolBox->UpdateToolsAvailablities(ToolList{text, toggle, canvas});
  ASSERT_EQ(toolBox->SelectableTools()->Count(), 2U);
  EXPECT_EQ((*toolBox->SelectableTools())[0], text);
  EXPECT_EQ((*toolBox->SelectableTools())[1], canvas);
  ASSERT_EQ(toolBox->ToggleTools()->Count(), 1U);
  EXPECT_EQ((*toolBox->ToggleTools())[0], toggle);

  // A second call replaces both lists and does not add to them, so the earlier toggle tool
  // disappears.
  toolBox->UpdateToolsAvailablities(ToolList{canvas});
  EXPECT_EQ(toolBox->SelectableTools()->Count(), 1U);
  EXPECT_EQ(toolBox->ToggleTools()->Count(), 0U);
}

TEST_F(ToolBoxTest, AvailabilityWithoutASequenceIsAnArgumentNullErrorAndKeepsTheLists) {
  // One tool is put in first, so that clearing the lists before checking the argument would show
  // up as a count of 0.
  toolBox->UpdateToolsAvailablities(ToolList{Toggle()});
  try {
    toolBox->UpdateToolsAvailablities(std::optional<ToolList>());
    FAIL() << "no error";
  } catch (const Platform::Runtime::ArgumentNullException& error) {
    EXPECT_EQ(error.ParamName(), "source");
  }
  EXPECT_EQ(toolBox->ToggleTools()->Count(), 1U);
}

TEST_F(ToolBoxTest, AllToolsIsOneListOfTheScopesToolsInTheToolBoxOrder) {
  auto tools = toolBox->AllTools();
  // The same pointer comes back, so the list is built once and kept. Tests that change a
  // registration must therefore do so before their first read.
  EXPECT_EQ(toolBox->AllTools(), tools);
  ASSERT_EQ(tools->size(), ToolBoxViewModel::ToolOrder().size());
  // The fixed number catches a kind dropped from ToolOrder, which the comparison with its own size
  // would miss.
  ASSERT_EQ(tools->size(), 24U);
  for (std::size_t i = 0; i < tools->size(); ++i)
    EXPECT_TRUE(ToolModelBase::IsExactly(*(*tools)[i], ToolBoxViewModel::ToolOrder()[i])) << i;
  EXPECT_EQ((*tools)[0]->Kind(), ToolKind::TemplateToolModel);
  EXPECT_EQ((*tools)[13]->Kind(), ToolKind::ColorExposureToolModel);
  EXPECT_EQ((*tools)[23]->Kind(), ToolKind::StaticPhotoToolModel);
  // The entry is the scope's own instance, not a second object of the same class.
  EXPECT_EQ((*tools)[2], Scoped<ExploringTool<ToolKind::PhotoToolModel>>());
}

TEST_F(ToolBoxTest, ARowTheScopeCannotSupplyFailsTheReadNamingItsClassAndKeepsNoList) {
  // A class of its own, which the scope has no row for.
  ToolModelBase::Register<ExploringTool<ToolKind::LassoToolModel>>(ToolKind::LassoToolModel);
  try {
    toolBox->AllTools();
    FAIL() << "no error";
  } catch (const Platform::Runtime::InvalidOperationException& error) {
    EXPECT_NE(std::string(error.what()).find("LassoToolModel"), std::string::npos) << error.what();
  }
  ToolModelBase::Register<StandInTool<ToolKind::LassoToolModel>>(ToolKind::LassoToolModel);
  // Nothing of the failed read was kept: the next read makes the whole list.
  EXPECT_EQ(toolBox->AllTools()->size(), 24U);
}

TEST_F(ToolBoxTest, AKindWithoutAToolClassFailsTheReadNamingIt) {
  // Here the kind has no class at all, as void stands in its place, so the error can name only the
  // kind. The LassoToolModel test has a class but no row for it.
  ToolModelBase::Register(ToolKind::MagicToolModel, typeid(void));
  try {
    toolBox->AllTools();
    FAIL() << "no error";
  } catch (const Platform::Runtime::InvalidOperationException& error) {
    EXPECT_NE(std::string(error.what()).find("MagicToolModel"), std::string::npos) << error.what();
  }
}

TEST_F(ToolBoxTest, InitializeSetsUpEveryExplorerWithTheStartsResourcesAndSelectsNothing) {
  auto resources = std::make_shared<StartResourceContext>();
  auto first = std::make_shared<ResourceContext>();
  auto second = std::make_shared<ResourceContext>();
  // Items is optional and holds nothing until this call gives it the two resources, whose order is
  // compared below.
  resources->Items.emplace({first, second});
  auto start = std::make_shared<LumivaPro::EditorStartedContext::Contexts::DefaultContext>(resources);
  toolBox->Initialize(start);
  auto tools = toolBox->AllTools();
  for (const auto& tool : *tools) {
    if (tool->Kind() != ToolKind::PhotoToolModel) {
      EXPECT_EQ(tool->ItemExplorerViewModel(), nullptr) << ToString(tool->Kind());
      continue;
    }
    ASSERT_NE(tool->ItemExplorerViewModel(), nullptr);
    const auto& startResource = tool->ItemExplorerViewModel()->StartResource;
    ASSERT_NE(startResource, nullptr);
    EXPECT_EQ(startResource->ResourceItems, (std::vector<std::shared_ptr<ResourceContext>>{first, second}));
  }
  EXPECT_EQ(toolBox->SelectedTool(), nullptr);
  EXPECT_TRUE(contexts.empty());
}
