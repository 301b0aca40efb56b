/*
 * Loads a sprite's view from markup and keeps the sprite in step with where that view lies. Create
 * takes the two outlines from the markup, lets both be dragged and subscribes to layout passes. A
 * pass computes the rectangle's position on the host, hands the sprite its swap-chain place if
 * that changed, and then renders. Drags travel the other way, from outline to sprite. Without a
 * view model both paths do nothing.
 */
#include "editor/workspace/views/WindowSpriteView.h"

#include "editor/document/WindowSpriteViewModel.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/input/ManipulationEventArgs.h"
#include "platform/ui/layout/Canvas.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/shapes/Path.h"
#include "platform/ui/shapes/Rectangle.h"

namespace LumivaPro::Views {

using namespace Platform::UI;

// Passes a new view model on as the data context; the setter below goes through SetValue, so
// assigning ViewModel is enough to switch both.
PLATFORM_UI_PROPERTY_REGISTRATION(WindowSpriteView, WindowSpriteView::Sprite, ViewModel,
                                  PropertyMetadata(WindowSpriteView::Sprite(), [](DependencyObject& d, const auto& args) {
                                    static_cast<WindowSpriteView&>(d).DataContext(args.NewValue());
                                  }))

WindowSpriteView::Sprite WindowSpriteView::ViewModel() const { return GetValue<Sprite>(ViewModelProperty()); }
void WindowSpriteView::ViewModel(Sprite value) { SetValue(ViewModelProperty(), std::move(value)); }

std::shared_ptr<WindowSpriteView> WindowSpriteView::Create() {
  auto view = std::make_shared<WindowSpriteView>();
  XamlReader::LoadComponent(*view, Address);
  view->rectangle_ = XamlReader::GetPart<Rectangle>(*view, "SpriteRectangle");
  view->path_ = XamlReader::GetPart<Path>(*view, "SpritePath");
  // Translation alone reaches the pan; markup cannot combine the flags.
  view->rectangle_->ManipulationMode(ManipulationModes::TranslateX | ManipulationModes::TranslateY);
  view->path_->ManipulationMode(ManipulationModes::TranslateX | ManipulationModes::TranslateY);
  // A raw pointer, because layout_ is a member of the view: a shared pointer kept in its callback
  // would make the view own itself and never be freed.
  WindowSpriteView* self = view.get();
  view->layout_.Follow(*view, [self] { self->WindowSpriteView_LayoutUpdated(); });
  return view;
}

Point WindowSpriteView::GetTransformToVisual() const {
  return layout_.OnHost({Canvas::GetLeft(*rectangle_), Canvas::GetTop(*rectangle_)});
}

void WindowSpriteView::OnRender(Point point) {
  // The qualified call picks the base class's RenderSprite even where a derived view model
  // overrides it.
  if (const auto sprite = ViewModel()) sprite->SpriteViewModelBase::RenderSprite(point, sprite->DxLayer());
}

void WindowSpriteView::WindowSpriteView_LayoutUpdated() {
  const auto sprite = ViewModel();
  if (!sprite) return;
  // Told only of a move: the sprite's notice names the property in a string that would be made anew every pass.
  const Point onHost = GetTransformToVisual();
  if (const Point place = PlaceOnSwapChain(onHost); sprite->RelativePositionToSwapChain() != place)
    sprite->RelativePositionToSwapChain(place);
  // Runs in each pass that has a sprite, moved or not, and takes the host position, not the
  // swap-chain one.
  OnRender(onHost);
}

void WindowSpriteView::SpriteRectangle_OnManipulationDelta(const Sender&, ManipulationDeltaRoutedEventArgs& e) {
  const auto sprite = ViewModel();
  if (!sprite || !sprite->IsEnabled()) return;
  const auto& move = e.Delta().Translation;
  sprite->WindowSpriteTranslation(static_cast<float>(move.X), static_cast<float>(move.Y));
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::WindowSpriteView) {
  using V = LumivaPro::Views::WindowSpriteView;
  type.Base<LumivaPro::Views::TransformSpriteViewBase>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
  type.Method("SpriteRectangle_OnManipulationDelta", &V::SpriteRectangle_OnManipulationDelta);
}
