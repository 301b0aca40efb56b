/*
 * Resolves one tool per kind, prepares their explorers, sorts the shown tools into two observable
 * lists and announces selection changes. Initialize reaches the tools through AllTools, which
 * resolves them once and caches the list. UpdateToolsAvailablities then refills the same two
 * collection objects in place, so bindings to them stay valid. Selection is separate: it neither
 * checks the shown lists nor changes them.
 */
#include "editor/workspace/ToolBoxViewModel.h"

#include "editor/document/GroupResource.h"
#include "editor/workspace/ItemExplorerViewModelBase.h"
#include "editor/workspace/StartContext.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "shell/ServiceRegistrations.h"

namespace LumivaPro::Editor {

ToolBoxViewModel::ToolBoxViewModel(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices)
    : Lumiva::ViewModelBase(std::move(commonServices)) {
  ModeAlignment("Top");
  selectableTools_ = std::make_shared<ToolCollection>();
  NotifyPropertyChanged("SelectableTools");
  toggleTools_ = std::make_shared<ToolCollection>();
  NotifyPropertyChanged("ToggleTools");
}

ToolBoxViewModel::~ToolBoxViewModel() = default;

void ToolBoxViewModel::ProvideServices() {
  ServiceRegistrations::Provide<ToolBoxViewModel>([](Platform::Runtime::IServiceProvider& provider) {
    return std::make_shared<ToolBoxViewModel>(provider.GetRequiredService<Lumiva::Services::ICommonServices>());
  });
}

const std::vector<ToolKind>& ToolBoxViewModel::ToolOrder() {
  using enum ToolKind;
  // Sets the order of AllTools, and so the order in which Initialize sets the tools up. Each kind
  // listed needs a registered class, as a single missing one makes AllTools throw.
  static const std::vector<ToolKind> order = {
      TemplateToolModel,        CanvasToolModel,        PhotoToolModel,         LutEffectToolModel,
      MaskToolModel,            StickerToolModel,       TextToolModel,          BrushesToolModel,
      PolygonToolModel,         MagicToolModel,         CanvasEffectToolModel,  StyleTransferToolModel,
      SketchToolModel,          ColorExposureToolModel, DoubleExposureToolModel, RunoutToolModel,
      EraserToolModel,          DrawToolModel,          PersonCutOutToolModel,  LassoToolModel,
      ShapeEraseToolModel,      CollageGridToolModel,   CollageTemplateToolModel, StaticPhotoToolModel,
  };
  return order;
}

std::shared_ptr<const ToolBoxViewModel::ToolList> ToolBoxViewModel::AllTools() {
  if (allTools_) return allTools_;
  // Filled locally and stored only when complete, so a throw from Resolve halfway leaves allTools_
  // null instead of caching a partial list.
  auto tools = std::make_shared<ToolList>();
  tools->reserve(ToolOrder().size());
  for (ToolKind kind : ToolOrder()) tools->push_back(ToolModelBase::Resolve(kind));
  allTools_ = std::move(tools);
  return allTools_;
}

void ToolBoxViewModel::Initialize(const std::shared_ptr<EditorStartedContext::Contexts::StartContext>& startContext) {
  for (const auto& tool : *AllTools()) {
    // Must come before the explorer is read, because this call is what assigns it; a tool that
    // keeps the base behaviour ends up with none and is skipped.
    tool->SetupItemsExplorer(startContext);
    const auto& explorer = tool->ItemExplorerViewModel();
    if (!explorer) continue;
    // Each explorer gets a group object of its own, which stays empty when there is no start
    // context, resource or item list.
    auto start = std::make_shared<GroupResource>();
    const auto& resource = startContext ? startContext->ResourceContext() : nullptr;
    if (resource && resource->Items) start->ResourceItems = *resource->Items;
    explorer->StartResource = std::move(start);
  }
}

void ToolBoxViewModel::UpdateToolsAvailablities(const std::optional<ToolList>& source) {
  // Checked before the lists are cleared, so a missing source leaves the shown tools as they were.
  if (!source) throw Platform::Runtime::ArgumentNullException("source");
  selectableTools_->Clear();
  toggleTools_->Clear();
  for (const auto& tool : *source) {
    if (!tool) continue;
    (tool->IsToogle() ? toggleTools_ : selectableTools_)->Add(tool);
  }
}

void ToolBoxViewModel::UpdateToolsAvailablities(
    const std::optional<EditorStartedContext::Contexts::ToolSelection>& source) {
  if (!source) throw Platform::Runtime::ArgumentNullException("source");
  // The selection is walked to the end before the other overload clears anything, so a test that
  // throws leaves the shown lists untouched.
  UpdateToolsAvailablities(std::optional<ToolList>(source->ToList()));
}

void ToolBoxViewModel::SelectedTool(Tool value) {
  // Copied before SetProperty overwrites the field. Going from A to B sends A and B; the first
  // selection of B has no previous tool, so the payload carries B twice.
  Tool previous = selectedTool_;
  // Selecting the current tool again changes nothing and sends no message.
  if (!SetProperty(selectedTool_, value, "SelectedTool")) return;
  const auto& messages = MessageService();
  if (!messages) return;
  messages->Send<ToolBoxViewModel, ToolChangeContext>(
      std::static_pointer_cast<ToolBoxViewModel>(shared_from_this()), ToolSelectedEvent,
      std::make_shared<ToolChangeContext>(std::move(previous), std::move(value)));
}

}  // namespace LumivaPro::Editor

// The names given here match those used in the change notifications, so a rename has to be made in
// both places. The two lists are exposed without a setter.
PLATFORM_TYPE(LumivaPro::Editor::ToolBoxViewModel) {
  using M = LumivaPro::Editor::ToolBoxViewModel;
  type.Base<Lumiva::ViewModelBase>();
  type.Property("SelectableTools", &M::SelectableTools);
  type.Property("ToggleTools", &M::ToggleTools);
  type.Property("IsEnable", &M::IsEnable, &M::IsEnable);
}
PLATFORM_TYPE(LumivaPro::Editor::ToolBoxViewModel::ToolChangeContext) { type.Base<Platform::Runtime::Object>(); }
