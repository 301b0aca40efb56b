/*
 * Hosts one editor for one visit and ties it to a service scope. OnNavigatedTo creates the scope,
 * resolves the editor and initializes it with the start context; setting ViewModel hands the
 * drawing, layer and tool box view models to their views. The editor starts once the page is
 * loaded and the canvas has been sized with a view model, whichever comes last. Unloading unhooks
 * the buttons, stops the canvas's rendering and disposes the scope. A page without an editor goes
 * back to the landing page on its first load.
 */
#include "pages/Views/SinglePaneEditorView.h"

#include <string>
#include <utility>

#include "editor/workspace/DrawingViewModel.h"
#include "editor/workspace/EditorViewModel.h"
#include "pages/Views/Chooser/ViewClicks.h"
#include "pages/Views/DrawingView.h"
#include "pages/Views/LayerView.h"
#include "pages/Views/SinglePaneLandingView.h"
#include "pages/Views/ToolBoxView.h"
#include "platform/runtime/DiagnosticTrace.h"
#include "platform/runtime/ServiceProvider.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/controls/ButtonBase.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/layout/SplitView.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/navigation/Frame.h"
#include "platform/ui/navigation/NavigationEventArgs.h"
#include "shell/LogManager.h"
#include "shell/ServiceLocator.h"
#include "shell/controls/VectorResource.h"

namespace LumivaPro::Views {

using namespace Platform::UI;
using StartContextPtr = Editor::EditorViewModel::StartContextPtr;

namespace {

// The layer pane's open width, in view units.
constexpr double kEditorLayerPaneLength = 200;

}  // namespace

PLATFORM_UI_PROPERTY_REGISTRATION(SinglePaneEditorView, std::shared_ptr<SinglePaneEditorView::ViewModel_t>, ViewModel,
                                  PropertyMetadata(std::shared_ptr<SinglePaneEditorView::ViewModel_t>(),
                                                   [](DependencyObject& d, const auto&) {
                                                     static_cast<SinglePaneEditorView&>(d).OnViewModelChanged();
                                                   }))

std::shared_ptr<SinglePaneEditorView> SinglePaneEditorView::Create() {
  auto page = std::make_shared<SinglePaneEditorView>();
  XamlReader::LoadComponent(*page, Address);
  page->drawingControl_ = XamlReader::GetPart<DrawingView>(*page, "DrawingControl");
  page->layerView_ = XamlReader::GetPart<LayerView>(*page, "LayerView");
  page->toolBox_ = XamlReader::GetPart<ToolBoxView>(*page, "ToolBoxView");
  page->layerSplitView_ = XamlReader::GetPart<SplitView>(*page, "LayerModelSplitView");
  page->layerSplitIcon_ = XamlReader::GetPart<CustomControl::VectorResource>(*page, "LayerModelSplitButtonName");
  page->layerSplitButton_ = XamlReader::GetPart<ButtonBase>(*page, "LayerModelSplitButton");
  page->explorerSplitButton_ = XamlReader::GetPart<ButtonBase>(*page, "ExplorerSplitButton");
  page->closeButton_ = XamlReader::GetPart<ButtonBase>(*page, "EditorCloseButton");
  page->saveButton_ = XamlReader::GetPart<ButtonBase>(*page, "EditorSaveButton");
  // Markup gives an icon no name that is not bound.
  page->layerSplitIcon_->ResourceName(std::string("LayerSplitButtonIconOpen"));
  // Added after the canvas's own handler, so this runs once the canvas has fitted.
  SinglePaneEditorView* self = page.get();
  // The handler captures a raw pointer because the page owns the canvas; a shared one would make
  // the two keep each other alive.
  page->drawingControl_->SizeChanged.add([self](const auto&, const auto&) {
    // A size change that arrives before the canvas has its view model does not count as a fit.
    if (self->drawingControl_->ViewModel()) self->canvasFitted_ = true;
    self->Page_Loaded();
  });
  return page;
}

SinglePaneEditorView::~SinglePaneEditorView() {
  // A page dropped without ever unloading still owns its scope.
  DisposeOwnScope();
}

void SinglePaneEditorView::DisposeOwnScope() {
  // The member is emptied before disposal, so the calls from a failed arrival, the unloading and
  // the destructor dispose the scope once between them.
  auto scope = std::exchange(scope_, nullptr);
  if (!scope) return;
  // A scope normally goes back through the locator that made it; if that locator is gone, the
  // scope is disposed directly.
  if (auto locator = locator_.lock())
    locator->DisposeScope(scope);
  else
    scope->Dispose();
}

std::shared_ptr<SinglePaneEditorView::ViewModel_t> SinglePaneEditorView::ViewModel() const {
  return GetValue<std::shared_ptr<ViewModel_t>>(ViewModelProperty());
}
void SinglePaneEditorView::ViewModel(std::shared_ptr<ViewModel_t> value) { SetValue(ViewModelProperty(), std::move(value)); }

void SinglePaneEditorView::OnViewModelChanged() {
  // The editor type is not described to the binding engine, so its panels are handed over here.
  auto vm = ViewModel();
  // The views are set by Create, so a page built without it has nothing to hand over to.
  if (!drawingControl_) return;
  // Without an editor the three views get null and let go of the previous panels.
  drawingControl_->ViewModel(vm ? vm->DrawingViewModel() : nullptr);
  layerView_->ViewModel(vm ? vm->LayerViewModel() : nullptr);
  toolBox_->ViewModel(vm ? vm->ToolBoxViewModel() : nullptr);
}

void SinglePaneEditorView::OnNavigatedTo(const NavigationEventArgs& args) {
  Page::OnNavigatedTo(args);
  const auto& parameter = args.Parameter();
  // A parameter of another type, or a null context below, leaves the page without scope and view
  // model; SinglePaneEditorView_Loaded then sends it back.
  if (!parameter.Is<StartContextPtr>()) return;
  auto context = parameter.As<StartContextPtr>();
  if (!context) return;
  auto locator = ServiceLocator::Current();
  // The scope must exist before the editor is resolved, so that the editor's services come from it
  // and end with this page.
  scope_ = locator->CreateScope();
  locator_ = locator;
  auto editor = locator->GetService<ViewModel_t>();
  // Set before Initialize, so the views already hold their view models while the editor takes in
  // the context.
  ViewModel(editor);
  try {
    editor->Initialize(std::move(context));
  } catch (const std::exception&) {
    // A context the editor refuses leaves the page as one without a context: logged, and the
    // page goes back to the start screen once loaded, its scope already given back.
    Managers::LogManager::LogError(std::current_exception());
    // The views let go of the editor's panels before the scope behind them is disposed.
    ViewModel(nullptr);
    DisposeOwnScope();
  }
}

void SinglePaneEditorView::OnLoadedStateChanged(bool loaded) {
  Page::OnLoadedStateChanged(loaded);
  if (!drawingControl_ || loaded == attached_) return;
  attached_ = loaded;
  if (loaded) {
    // Covers a canvas that was fitted before the page loaded; the SizeChanged handler covers the
    // opposite order.
    Page_Loaded();
    SinglePaneEditorView_Loaded();
  } else {
    SinglePaneEditorView_Unloaded();
  }
}

void SinglePaneEditorView::Page_Loaded() {
  auto vm = ViewModel();
  // Each caller may come too early, so every condition is checked on each call. The scope test
  // also keeps an editor from starting after its scope has been disposed.
  if (started_ || !attached_ || !canvasFitted_ || !vm || !scope_) return;
  // Set before Start and not reset, so later size changes, including one raised during the start,
  // do not start the editor again.
  started_ = true;
  RunViewClick(vm->Start());
}

void SinglePaneEditorView::SinglePaneEditorView_Loaded() {
  if (!ViewModel()) {
    // Arrived without a start context: there is no editor to show.
    if (leftWithoutContext_) return;
    // Set before leaving, so that a further load of the same page does not navigate a second time.
    leftWithoutContext_ = true;
    Platform::Runtime::DiagnosticTrace::Write("editor: opened without a start context; back to the start screen");
    CloseEditor();
    return;
  }
  SinglePaneEditorView* self = this;
  layerSplitToken_ = layerSplitButton_->Click.add([self](const auto&, auto&) { self->LayerModelSplitButton_Click(); });
  explorerSplitToken_ = explorerSplitButton_->Click.add([self](const auto&, auto&) { self->ExplorerSplitButton_Click(); });
}

void SinglePaneEditorView::SinglePaneEditorView_Unloaded() {
  // The buttons are hooked only when there is an editor, so the tokens are valid only in that
  // case.
  if (ViewModel()) {
    layerSplitButton_->Click.remove(layerSplitToken_);
    explorerSplitButton_->Click.remove(explorerSplitToken_);
  }
  // Rendering stops before the scope goes, so no frame is drawn from services already disposed.
  drawingControl_->StopCompositionTargetRendering();
  // Exactly this page's scope: the current one may already be the next editor's.
  DisposeOwnScope();
}

void SinglePaneEditorView::CloseEditor() {
  auto frame = Frame();
  if (!frame) return;
  // Navigate puts the page being left on the back stack, so the last entry is removed first: a
  // stack of one entry drops to none and returns to one. An empty stack must skip this, as
  // pop_back needs an element.
  if (!frame->BackStack().empty()) frame->BackStack().pop_back();
  frame->Navigate(Platform::Runtime::Type::Of<SinglePaneLandingView>());
}

void SinglePaneEditorView::LayerModelSplitButton_Click() {
  // Takes the new state from the pane itself, then sets icon and width to match: opening gives the
  // open icon and a length of 200, closing the close icon and 0.
  const bool open = !layerSplitView_->IsPaneOpen();
  layerSplitView_->IsPaneOpen(open);
  layerSplitIcon_->ResourceName(std::string(open ? "LayerSplitButtonIconOpen" : "LayerSplitButtonIconClose"));
  layerSplitView_->OpenPaneLength(open ? kEditorLayerPaneLength : 0);
}

void SinglePaneEditorView::ExplorerSplitButton_Click() {
  // Flips the flag on the view model only; the page keeps no state of its own for this panel.
  if (auto vm = ViewModel()) vm->IsLeftSplitViewPanelOpen(!vm->IsLeftSplitViewPanelOpen());
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::SinglePaneEditorView) {
  using V = LumivaPro::Views::SinglePaneEditorView;
  type.Base<Platform::UI::Page>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
}
