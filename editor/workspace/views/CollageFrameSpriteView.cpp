/*
 * Connects a sprite outline loaded from markup with its view model in both directions. Each layout
 * pass works out where the outline stands on the host and hands that place to the sprite, while a
 * drag on the outline hands its translation to the sprite as a pan. Both paths read the ViewModel
 * property and do nothing while it is null. Views have to come from Create, because the path part
 * and the layout subscription are set only there.
 */
#include "editor/workspace/views/CollageFrameSpriteView.h"

#include "editor/document/CollageFrameSpriteViewModel.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/input/ManipulationEventArgs.h"
#include "platform/ui/layout/Canvas.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/shapes/Path.h"

namespace LumivaPro::Views {

using namespace Platform::UI;

PLATFORM_UI_PROPERTY_REGISTRATION(CollageFrameSpriteView, CollageFrameSpriteView::Sprite, ViewModel,
                                  PropertyMetadata(CollageFrameSpriteView::Sprite(),
                                                   [](DependencyObject& d, const auto& args) {
                                                     // The sprite also becomes the data context, so
                                                     // bindings in the markup resolve against it.
                                                     static_cast<CollageFrameSpriteView&>(d).DataContext(args.NewValue());
                                                   }))

CollageFrameSpriteView::Sprite CollageFrameSpriteView::ViewModel() const { return GetValue<Sprite>(ViewModelProperty()); }
void CollageFrameSpriteView::ViewModel(Sprite value) { SetValue(ViewModelProperty(), std::move(value)); }

std::shared_ptr<CollageFrameSpriteView> CollageFrameSpriteView::Create() {
  auto view = std::make_shared<CollageFrameSpriteView>();
  XamlReader::LoadComponent(*view, Address);
  view->path_ = XamlReader::GetPart<Path>(*view, "SpritePath");
  // Translation alone reaches the pan; markup cannot combine the flags.
  view->path_->ManipulationMode(ManipulationModes::TranslateX | ManipulationModes::TranslateY);
  // A plain pointer, because a shared one kept by the view's own member would make the view own
  // itself.
  CollageFrameSpriteView* self = view.get();
  view->layout_.Follow(*view, [self] { self->TransformSpriteView_LayoutUpdated(); });
  return view;
}

Point CollageFrameSpriteView::GetTransformToVisual() const {
  // Precondition: path_ has been found, since it is dereferenced unchecked.
  return layout_.OnHost({Canvas::GetLeft(*path_), Canvas::GetTop(*path_)});
}

void CollageFrameSpriteView::OnRender(Point point) {
  if (const auto sprite = ViewModel()) sprite->RenderSprite(point);
}

void CollageFrameSpriteView::TransformSpriteView_LayoutUpdated() {
  const auto sprite = ViewModel();
  if (!sprite) return;
  // Told only of a move: the sprite's notice names the property in a string that would be made anew every pass.
  const Point onHost = GetTransformToVisual();
  // The sprite stores the converted place, while the render call below takes the host point as it
  // is, and takes it on every pass, moved or not.
  if (const Point place = PlaceOnSwapChain(onHost); sprite->RelativePositionToSwapChain() != place)
    sprite->RelativePositionToSwapChain(place);
  OnRender(onHost);
}

void CollageFrameSpriteView::FramePath_OnManipulationDelta(const Sender&, ManipulationDeltaRoutedEventArgs& e) {
  const auto sprite = ViewModel();
  if (!sprite || !sprite->IsEnabled()) return;
  // Delta is the step since the previous event, not the drag's total.
  const auto& move = e.Delta().Translation;
  sprite->SetCollageTranslation(static_cast<float>(move.X), static_cast<float>(move.Y));
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::CollageFrameSpriteView) {
  using V = LumivaPro::Views::CollageFrameSpriteView;
  type.Base<LumivaPro::Views::TransformSpriteViewBase>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
  type.Method("FramePath_OnManipulationDelta", &V::FramePath_OnManipulationDelta);
}
