/*
 * Starts the editor's contexts over lists of tools and checks what each one offers and which tool
 * it selects. The fixture registers a small class for each tool kind, because tools are matched by
 * their registered class and not by what Kind() returns. Start takes a shared list, sets the offer
 * and then looks for the tool to select, throwing when there is none. The offer is a view over
 * that list, so later changes to the list show up in it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/workspace/CollageQuickContext.h"
#include "editor/workspace/DefaultContext.h"
#include "editor/workspace/HookContext.h"
#include "editor/workspace/QuickContext.h"
#include "editor/workspace/TemplateContext.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/GlobalSlot.h"

using namespace LumivaPro::EditorStartedContext::Contexts;
using LumivaPro::Editor::ToolKind;
using LumivaPro::Editor::ToolModelBase;

namespace {

// A stand-in tool class per kind, registered as that kind's class.
template <ToolKind K>
class StandIn : public ToolModelBase {
 public:
  // The kind is a template argument, so two kinds give two distinct classes that can be registered
  // separately.
  ToolKind Kind() const override { return K; }
};

// Inherits the photo tool's Kind() but is a class of its own.
class PhotoSubclass : public StandIn<ToolKind::PhotoToolModel> {};

template <ToolKind K>
std::shared_ptr<ToolModelBase> Tool() {
  // Each call makes a new object, so a test that compares pointers has to keep the one it put in
  // the list.
  return std::make_shared<StandIn<K>>();
}

class StartContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The slots are saved before the registrations below change them, which lets TearDown put back
    // what was there and keeps these classes out of other tests.
    saved_ = Platform::Runtime::GlobalSlots::SaveAll();
    Register<ToolKind::CanvasToolModel, ToolKind::BrushesToolModel, ToolKind::MaskToolModel, ToolKind::PhotoToolModel,
             ToolKind::StickerToolModel, ToolKind::TextToolModel, ToolKind::SketchToolModel,
             ToolKind::RunoutToolModel, ToolKind::CollageGridToolModel, ToolKind::CollageTemplateToolModel,
             ToolKind::TemplateToolModel, ToolKind::LutEffectToolModel>();
  }
  void TearDown() override { saved_.Restore(); }

  // The fold over the comma operator makes one registration call per kind, from left to right.
  template <ToolKind... Kinds>
  static void Register() {
    (ToolModelBase::Register<StandIn<Kinds>>(Kinds), ...);
  }

  // The toolbox's full list, in its order.
  static std::shared_ptr<ToolList> FullList() {
    using enum ToolKind;
    // LutEffectToolModel sits between brushes and mask, and RunoutToolModel between text and
    // sketch, so a context has to skip entries in the middle and still keep the order of the rest.
    return std::make_shared<ToolList>(ToolList{
        Tool<CanvasToolModel>(), Tool<BrushesToolModel>(), Tool<LutEffectToolModel>(), Tool<MaskToolModel>(),
        Tool<PhotoToolModel>(), Tool<StickerToolModel>(), Tool<TextToolModel>(), Tool<RunoutToolModel>(),
        Tool<SketchToolModel>(), Tool<CollageGridToolModel>(), Tool<CollageTemplateToolModel>(),
        Tool<TemplateToolModel>()});
  }

  // Walking the selection runs it over the list as it is now, so two calls on one offer can give
  // different names.
  static std::vector<std::string> Kinds(const ToolSelection& tools) {
    std::vector<std::string> names;
    for (const auto& tool : tools) names.push_back(LumivaPro::Editor::ToString(tool->Kind()));
    return names;
  }

  Platform::Runtime::GlobalSlots::Saved saved_;
};

std::shared_ptr<StartResourceContext> Resources() { return std::make_shared<StartResourceContext>(); }

}  // namespace

TEST_F(StartContextTest, EachKindOffersItsToolsInTheListsOrderAndSelectsItsTool) {
  using enum ToolKind;
  // One row is a context, the list it starts with, the kinds it must offer in order, and the kind
  // it must select.
  struct Case {
    std::string name;
    std::shared_ptr<StartContext> context;
    std::shared_ptr<ToolList> tools;
    std::vector<std::string> offered;
    std::string selected;
  };
  // This context and the two hooks get their tool kind before Start, which reads it. The quick
  // context offers just that tool. The hook offers five layer tools when its kind is among them,
  // as with text, and otherwise the chosen tool alone, as with the LUT effect.
  auto quick = std::make_shared<QuickContext>(Resources());
  quick->SelectedToolType(RunoutToolModel);
  auto hookOnLayerTool = std::make_shared<HookContext>(Resources());
  hookOnLayerTool->SelectedToolType(TextToolModel);
  auto hookOnOther = std::make_shared<HookContext>(Resources());
  hookOnOther->SelectedToolType(LutEffectToolModel);
  auto photoSubclassFirst = FullList();
  photoSubclassFirst->insert(photoSubclassFirst->begin(), std::make_shared<PhotoSubclass>());

  // The first row lists brushes, photo, canvas, an order unlike the full list's, to show that the
  // order comes from the list and not from the context.
  for (auto& test : std::vector<Case>{
           {"default over three", std::make_shared<DefaultContext>(Resources()),
            std::make_shared<ToolList>(ToolList{Tool<BrushesToolModel>(), Tool<PhotoToolModel>(), Tool<CanvasToolModel>()}),
            {"BrushesToolModel", "PhotoToolModel", "CanvasToolModel"}, "PhotoToolModel"},
           {"default over all", std::make_shared<DefaultContext>(Resources()), FullList(),
            {"CanvasToolModel", "BrushesToolModel", "MaskToolModel", "PhotoToolModel", "StickerToolModel",
             "TextToolModel", "SketchToolModel"},
            "PhotoToolModel"},
           {"template", std::make_shared<TemplateContext>(Resources()), FullList(),
            {"CanvasToolModel", "BrushesToolModel", "MaskToolModel", "PhotoToolModel", "StickerToolModel",
             "TextToolModel", "SketchToolModel", "TemplateToolModel"},
            "CanvasToolModel"},
           {"quick", quick, FullList(), {"RunoutToolModel"}, "RunoutToolModel"},
           {"collage", std::make_shared<CollageQuickContext>(Resources()), FullList(),
            {"CollageGridToolModel", "CollageTemplateToolModel"}, "CollageTemplateToolModel"},
           {"hook on a layer tool", hookOnLayerTool, FullList(),
            {"CanvasToolModel", "MaskToolModel", "PhotoToolModel", "StickerToolModel", "TextToolModel"},
            "TextToolModel"},
           {"hook on another tool", hookOnOther, FullList(), {"LutEffectToolModel"}, "LutEffectToolModel"},
       }) {
    test.context->Start(test.tools);
    // These assertions guard the dereferences that follow; a failure leaves the whole test, so
    // later rows are not run.
    ASSERT_TRUE(test.context->AvailableTools().has_value()) << test.name;
    EXPECT_EQ(Kinds(*test.context->AvailableTools()), test.offered) << test.name;
    ASSERT_NE(test.context->SelectedTool(), nullptr) << test.name;
    EXPECT_EQ(LumivaPro::Editor::ToString(test.context->SelectedTool()->Kind()), test.selected) << test.name;
    // Start leaves the start type alone: it still has its initial value, even for the template and
    // collage contexts.
    EXPECT_EQ(test.context->StartType(), StartType::Quick) << test.name;
  }
}

TEST_F(StartContextTest, ASubclassOfAToolIsNeitherOfferedNorSelected) {
  // Its Kind() also says PhotoToolModel, so a match by kind would offer it first and select it. A
  // match by exact class passes over it and finds the real photo tool at the end of the list.
  auto subclass = std::make_shared<PhotoSubclass>();
  auto photo = Tool<ToolKind::PhotoToolModel>();
  auto tools = std::make_shared<ToolList>(ToolList{subclass, Tool<ToolKind::CanvasToolModel>(), photo});
  DefaultContext context(Resources());
  context.Start(tools);
  EXPECT_EQ(Kinds(*context.AvailableTools()), (std::vector<std::string>{"CanvasToolModel", "PhotoToolModel"}));
  // Compares pointers, since both objects report the same kind.
  EXPECT_EQ(context.SelectedTool(), photo);

  DefaultContext onlySubclass(Resources());
  EXPECT_THROW(onlySubclass.Start(std::make_shared<ToolList>(ToolList{subclass})),
               Platform::Runtime::InvalidOperationException);
}

TEST_F(StartContextTest, AMissingToolClassFailsTheStartWithTheOfferMade) {
  auto tools = std::make_shared<ToolList>(ToolList{Tool<ToolKind::CanvasToolModel>(), Tool<ToolKind::TextToolModel>()});
  // The default context selects the photo tool, which this list lacks. The offer is set before
  // that search, so it survives the exception while the selection stays null.
  DefaultContext missing(Resources());
  EXPECT_THROW(missing.Start(tools), Platform::Runtime::InvalidOperationException);
  ASSERT_TRUE(missing.AvailableTools().has_value());
  EXPECT_EQ(Kinds(*missing.AvailableTools()), (std::vector<std::string>{"CanvasToolModel", "TextToolModel"}));
  EXPECT_EQ(missing.SelectedTool(), nullptr);

  // No tool kind was chosen before Start, so there is nothing to select.
  QuickContext unset(Resources());
  EXPECT_THROW(unset.Start(tools), Platform::Runtime::InvalidOperationException);
  EXPECT_TRUE(unset.AvailableTools().has_value());
  EXPECT_EQ(unset.SelectedTool(), nullptr);
}

TEST_F(StartContextTest, TheOfferIsWalkedAnewOverTheSharedList) {
  auto tools = std::make_shared<ToolList>(ToolList{Tool<ToolKind::PhotoToolModel>()});
  auto context = std::make_shared<DefaultContext>(Resources());
  context->Start(tools);
  EXPECT_EQ(Kinds(*context->AvailableTools()), (std::vector<std::string>{"PhotoToolModel"}));
  // The context shares the caller's list instead of copying it, so a tool added after Start
  // appears in the next walk.
  tools->push_back(Tool<ToolKind::MaskToolModel>());
  EXPECT_EQ(Kinds(*context->AvailableTools()), (std::vector<std::string>{"PhotoToolModel", "MaskToolModel"}));

  // The offer keeps the list alive after the caller lets go of it.
  auto offer = *context->AvailableTools();
  tools.reset();
  context.reset();
  // Both the photo tool and the mask tool added later are still reachable, although the list's
  // owner and the context are gone.
  EXPECT_EQ(offer.ToList().size(), 2u);
}

TEST_F(StartContextTest, TheCreatorSetsTheStartTypeAndTheResources) {
  auto resources = Resources();
  resources->Width = 1080;
  TemplateContext context(resources);
  // Before Start a context already has a start type, but no offer.
  EXPECT_EQ(context.StartType(), StartType::Quick);
  EXPECT_FALSE(context.AvailableTools().has_value());
  context.StartType(StartType::Template);
  EXPECT_EQ(context.StartType(), StartType::Template);
  // The context hands back the very object it was given, not a copy of it.
  EXPECT_EQ(context.ResourceContext(), resources);
}
