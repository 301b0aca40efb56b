/*
 * Hosts the drawing surface and the sprite overlays, and carries input from the window to the view
 * model. Once the view is loaded and has a model, the engine is set up on surface_; each window
 * rendering then draws the document and updates the registered sprite frames. Taps are resolved to
 * a sprite through the element tree, while key and pointer events are passed on to the model.
 * Window handlers and frame registrations last from load to unload.
 */
#include "pages/Views/DrawingView.h"

#include <algorithm>
#include <cmath>

#include "editor/document/IDrawingServices.h"
#include "editor/document/SpriteViewModelBase.h"
#include "editor/document/SpritesModel.h"
#include "editor/workspace/DrawingViewModel.h"
#include "editor/workspace/views/GroupSpriteView.h"
#include "editor/workspace/views/NewTransformSpriteView.h"
#include "editor/workspace/views/SpritesItemsControl.h"
#include "editor/workspace/views/SwapChainHost.h"
#include "engine/core/SwapChainPanel.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/core/VisualTreeHelper.h"
#include "platform/ui/input/InputManager.h"
#include "platform/ui/window/WindowEventArgs.h"
#include "platform/ui/input/PointerRoutedEventArgs.h"
#include "platform/ui/input/TappedRoutedEventArgs.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/media/CompositeTransform.h"
#include "platform/ui/media/SwapChainPanel.h"
#include "platform/ui/shapes/Path.h"
#include "platform/ui/shapes/Rectangle.h"
#include "platform/ui/window/Window.h"

namespace LumivaPro::Views {

using namespace Platform::UI;
using Platform::Runtime::Object;
using Platform::Runtime::Value;

namespace {

// A sprite's body in its overlay's markup: what a tap on the canvas selects by.
bool IsSpriteBody(const UIElement& element) {
  // Type and name must both match, so other grids in the tree are not taken for sprites.
  if (dynamic_cast<const Grid*>(&element)) return static_cast<const Grid&>(element).Name() == "SpriteGrid";
  if (dynamic_cast<const Path*>(&element)) return static_cast<const Path&>(element).Name() == "SpritePath";
  if (dynamic_cast<const Rectangle*>(&element))
    return static_cast<const Rectangle&>(element).Name() == "SpriteRectangle";
  return false;
}

// Finds the sprite through the element's data context. Any other context gives null, which lets
// the tap search go on to the next element.
std::shared_ptr<Editor::SpriteViewModelBase> SpriteOfBody(const UIElement& element) {
  const auto* framework = dynamic_cast<const FrameworkElement*>(&element);
  if (!framework) return nullptr;
  const Value context = framework->DataContext();
  if (!context.Is<std::shared_ptr<Object>>()) return nullptr;
  return std::dynamic_pointer_cast<Editor::SpriteViewModelBase>(context.As<std::shared_ptr<Object>>());
}

// Held exactly: a lock key reported with it does not count.
bool HeldExactly(const Window& window, VirtualKey key) { return window.GetKeyState(key) == CoreVirtualKeyStates::Down; }

}  // namespace

PLATFORM_UI_PROPERTY_REGISTRATION(DrawingView, std::shared_ptr<DrawingView::ViewModel_t>, ViewModel,
                                  PropertyMetadata(std::shared_ptr<DrawingView::ViewModel_t>(),
                                                   [](DependencyObject& d, const auto&) {
                                                     // Runs for each change of model, before or after
                                                     // loading.
                                                     static_cast<DrawingView&>(d).OnViewModelChanged();
                                                   }))

DrawingView::DrawingView() : surface_(std::make_shared<Inkora::SwapChainPanel>()) {}

DrawingView::~DrawingView() = default;

std::shared_ptr<DrawingView> DrawingView::Create() {
  auto view = std::make_shared<DrawingView>();
  XamlReader::LoadComponent(*view, Address);
  view->imageArea_ = XamlReader::GetPart<Grid>(*view, "ImageAreaGrid");
  view->parentGrid_ = XamlReader::GetPart<Grid>(*view, "SwapChainParentGrid");
  view->parentTransform_ = XamlReader::GetPart<CompositeTransform>(*view, "SwapChainParentGridTransform");
  view->mainSwapChain_ = XamlReader::GetPart<SwapChainPanel>(*view, "MainSwapChain");
  view->items_ = XamlReader::GetPart<SpritesItemsControl>(*view, "SpritesItemsControl");
  view->groupView_ = XamlReader::GetPart<GroupSpriteView>(*view, "GroupSpriteView");
  // The same surface object later goes to the engine in SetUpEngine, so what the engine draws
  // there belongs to this panel.
  view->mainSwapChain_->Surface(view->surface_);
  // Markup sets no attached property of a prefixed owner, so the host is marked here.
  SwapChainHost::SetIsHost(*view->parentGrid_, true);
  // The element tree raises SizeChanged after arranging, before Loaded in the same pass: the
  // first fit happens then, whether or not the view model is set yet.
  DrawingView* self = view.get();
  // A bare pointer is enough, as the event is a member of the view itself; a shared pointer stored
  // here would keep the view alive for good.
  view->SizeChanged.add([self](const auto&, const auto&) { self->DrawingView_SizeChanged(); });
  return view;
}

std::shared_ptr<DrawingView::ViewModel_t> DrawingView::ViewModel() const {
  return GetValue<std::shared_ptr<ViewModel_t>>(ViewModelProperty());
}
void DrawingView::ViewModel(std::shared_ptr<ViewModel_t> value) { SetValue(ViewModelProperty(), std::move(value)); }

void DrawingView::OnViewModelChanged() {
  auto vm = ViewModel();
  DataContext(vm ? Value(std::static_pointer_cast<Object>(vm)) : Value());
  // Before loading the model is only stored, and the load handler sets up the engine. After
  // loading, a new model needs it at once.
  if (IsLoaded()) SetUpEngine();
}

void DrawingView::SetUpEngine() {
  auto vm = ViewModel();
  // Remembers the model last set up, so loading the same one again does not repeat the work, while
  // a different model does get its own setup. A model without a drawing service is not remembered
  // and can be tried again later.
  if (!vm || !vm->DrawingService() || engineSetUpFor_.lock() == vm) return;
  engineSetUpFor_ = vm;
  std::weak_ptr<ViewModel_t> weak = vm;
  // The callback goes to the model's own service, so it refers to the model weakly to avoid a
  // cycle.
  vm->DrawingService()->SetUpEngine(surface_, vm->DrawingService()->SwapChainCurrentSize(), [weak] {
    if (auto model = weak.lock()) model->SwapChainOnUpdated();
  });
}

void DrawingView::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  if (loaded) {
    // Bindings stopped at the last unload follow their sources again.
    if (!Bindings().Tracking()) Bindings().Update();
    SetSwapChainCompositeTransform();
    auto window = Window::Current();
    // Remembered so that unloading removes the handlers from the window they were added to, even
    // if the current window has changed.
    window_ = window;
    // The flags renders_ and hearsKeys_ tell whether a handler is attached, so a repeated load
    // adds no second one.
    if (window && !renders_) {
      // Captures a bare this, so the handler has to be removed while the view still exists;
      // unloading does that.
      rendering_ = window->Rendering.add([this](const auto&, const auto&) { CompositionTarget_Rendering(); });
      renders_ = true;
    }
    if (window && !hearsKeys_) {
      keyDown_ = window->KeyDown.add([this](const auto& sender, KeyEventArgs& args) { CoreWindow_KeyDown(sender, args); });
      hearsKeys_ = true;
    }
    // Does nothing if the model is not there yet; OnViewModelChanged then calls it when the model
    // arrives.
    SetUpEngine();
    return;
  }
  Bindings().StopTracking();
  if (auto window = window_.lock(); window && hearsKeys_) window->KeyDown.remove(keyDown_);
  hearsKeys_ = false;
  StopCompositionTargetRendering();
  // frames_ and frameUnloads_ run in parallel: the token at index i belongs to the frame at index
  // i. Both are cleared together to keep that true.
  for (std::size_t i = 0; i < frames_.size(); ++i) frames_[i]->Unloaded.remove(frameUnloads_[i]);
  frames_.clear();
  frameUnloads_.clear();
}

void DrawingView::StopCompositionTargetRendering() {
  if (auto window = window_.lock(); window && renders_) window->Rendering.remove(rendering_);
  // Cleared even when the window is already gone, so the next load can attach again.
  renders_ = false;
}

// Puts the canvas back to scale 1 and offset 0, so a zoom or shift of the parent grid does not
// survive a reload or a resize.
void DrawingView::SetSwapChainCompositeTransform() {
  if (!parentTransform_) return;
  parentTransform_->ScaleX(1.0);
  parentTransform_->ScaleY(1.0);
  parentTransform_->TranslateY(0);
  parentTransform_->TranslateX(0);
}

void DrawingView::CompositionTarget_Rendering() {
  auto vm = ViewModel();
  if (!vm) return;
  // Drawn first, so each frame is updated after the sprites of the same rendering.
  vm->DrawingService()->Draw();
  // By index: a frame's update may load or unload others.
  for (std::size_t i = 0; i < frames_.size(); ++i) {
    // A copy of the pointer, not a reference into the vector: the frame stays alive even if its
    // update removes it from frames_.
    auto frame = frames_[i];
    frame->UpdateSpriteView();
  }
}

void DrawingView::OnTapped(TappedRoutedEventArgs& args) {
  UserControl::OnTapped(args);
  auto vm = ViewModel();
  if (!vm || !vm->SpriteModel()) return;
  // While the current sprite is being cropped, a tap must not change the selection.
  if (const auto& current = vm->SpriteModel()->CurrentSprite(); current && current->IsCropeMode()) return;
  if (!IsTapEnabled()) return;
  auto window = Window::Current();
  const auto content = window ? window->Content() : nullptr;
  if (!content) return;
  // Measured against the window's content because the search below starts at that same element.
  const Point point = args.GetPosition(content);
  std::shared_ptr<Editor::SpriteViewModelBase> tapped;
  for (const auto& element : VisualTreeHelper::FindElementsInHostCoordinates(point, content, true)) {
    if (!element || !IsSpriteBody(*element)) continue;
    // The first body that leads to a sprite wins; a body with some other data context is passed
    // over.
    if ((tapped = SpriteOfBody(*element))) break;
  }
  // Control is tested before Shift, so with both held the sprite goes to AddSpriteToSelection. A
  // tap that hits no sprite passes null to whichever call is chosen.
  if (HeldExactly(*window, VirtualKey::Control)) vm->AddSpriteToSelection(tapped);
  else if (HeldExactly(*window, VirtualKey::Shift)) vm->AddSpriteToGroupSelection(tapped);
  else vm->SelectSprite(tapped);
}

void DrawingView::DrawingView_SizeChanged() {
  auto vm = ViewModel();
  if (!vm || !imageArea_) return;
  const double width = imageArea_->ActualWidth(), height = imageArea_->ActualHeight();
  // A size that is not a number would spoil the fit, so the view waits for the next size change.
  if (std::isnan(width) || std::isnan(height)) return;
  // The fit, then the sprites follow it unless the view model is applying a pixel-size change.
  vm->SetSize(static_cast<float>(width), static_cast<float>(height));
  // The fit assumes an unscaled, unshifted parent grid, so the transform is reset along with it.
  SetSwapChainCompositeTransform();
}

void DrawingView::CoreWindow_KeyDown(const Sender& sender, KeyEventArgs& args) {
  auto vm = ViewModel();
  if (!vm || !vm->SpriteModel()) return;
  // Keys typed into a text input, or meant for a dialog, flyout or popup over the page, are not
  // the canvas's: Delete there would remove the current sprite.
  auto window = window_.lock();
  // Without a window the focus cannot be checked, so the key is dropped. An open
  // ConfirmationDialogView is one case that raises the overlay count.
  if (!window || window->Input().FocusTakesText() || window->OverlayCount() > 0) return;
  vm->SpriteModel()->CoreWindow_KeyDown(sender, args);
}

// Registers a sprite's frame for updates on each rendering and gives it the document.
void DrawingView::NewTransformSpriteView_Loaded(const Sender& sender, const RoutedEventArgs&) {
  auto frame = std::dynamic_pointer_cast<NewTransformSpriteView>(sender);
  if (!frame) return;
  // Loaded may be raised again for a frame already listed; it is then not added twice, but still
  // receives the current document below.
  if (std::find(frames_.begin(), frames_.end(), frame) == frames_.end()) {
    frames_.push_back(frame);
    // Used only for comparison in Unregister. Capturing the shared pointer in the frame's own
    // event would make the frame hold itself.
    const NewTransformSpriteView* key = frame.get();
    std::weak_ptr<DrawingView> weak = std::static_pointer_cast<DrawingView>(shared_from_this());
    frameUnloads_.push_back(frame->Unloaded.add([weak, key](const auto&, const auto&) {
      if (auto self = weak.lock()) self->Unregister(key);
    }));
  }
  auto vm = ViewModel();
  const auto& document = vm ? vm->SpriteModel() : nullptr;
  frame->SpritesModel(document);
  // Assigns the group its present value. The value does not change, but the setter runs again now
  // that this frame has the document.
  if (document) document->CurrentGroup(document->CurrentGroup());
}

// Removes the frame and its token at the same index. With frames A, B and C, taking out B erases
// index 1 in both vectors, and C moves to index 1 in both.
void DrawingView::Unregister(const NewTransformSpriteView* frame) {
  for (std::size_t i = 0; i < frames_.size(); ++i) {
    if (frames_[i].get() != frame) continue;
    // Done before erasing, while frames_ still holds the frame and both indexes match.
    frames_[i]->Unloaded.remove(frameUnloads_[i]);
    frames_.erase(frames_.begin() + static_cast<std::ptrdiff_t>(i));
    frameUnloads_.erase(frameUnloads_.begin() + static_cast<std::ptrdiff_t>(i));
    // Each frame is listed once, so the search can stop; the indexes have also shifted by now.
    return;
  }
}

// The model is told that a press happened, but not where; the arguments are not passed on.
void DrawingView::SwapChainParentGrid_PointerPressed(const Sender&, PointerRoutedEventArgs&) {
  if (auto vm = ViewModel()) vm->OnMousePressed();
}

void DrawingView::SwapChainParentGrid_PointerMoved(const Sender&, PointerRoutedEventArgs&) {
  if (auto vm = ViewModel()) vm->OnMouseMoved();
}

void DrawingView::SwapChainParentGrid_PointerReleased(const Sender&, PointerRoutedEventArgs&) {
  if (auto vm = ViewModel()) vm->OnMouseReleased();
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::DrawingView) {
  using V = LumivaPro::Views::DrawingView;
  type.Base<Platform::UI::UserControl>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
  // Handlers are registered under text names, so renaming a method means changing its text here
  // and wherever that name is used.
  type.Method("NewTransformSpriteView_Loaded", &V::NewTransformSpriteView_Loaded);
  type.Method("SwapChainParentGrid_PointerPressed", &V::SwapChainParentGrid_PointerPressed);
  type.Method("SwapChainParentGrid_PointerMoved", &V::SwapChainParentGrid_PointerMoved);
  type.Method("SwapChainParentGrid_PointerReleased", &V::SwapChainParentGrid_PointerReleased);
}
