/*
 * Connects a sprite's view model to its overlay on the canvas. Each layout pass computes the
 * view's centre on the swap chain's host and passes it to the sprite through OnRender. Pointer
 * events store the position in the sprite, and a drag of the handle reads that stored position
 * back. Each path checks for a view model first, so a view without a sprite does nothing with it.
 */
#include "editor/workspace/views/StaticSpriteView.h"

#include <cmath>

#include "editor/document/TransformSpriteBase.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/input/ManipulationEventArgs.h"
#include "platform/ui/input/PointerRoutedEventArgs.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/media/CompositeTransform.h"

namespace LumivaPro::Views {

using namespace Platform::UI;

PLATFORM_UI_PROPERTY_REGISTRATION(StaticSpriteView, StaticSpriteView::Sprite, ViewModel,
                                  PropertyMetadata(StaticSpriteView::Sprite(), [](DependencyObject& d, const auto& args) {
                                    // The sprite also becomes the data context, so bindings in the
                                    // markup resolve against it.
                                    static_cast<StaticSpriteView&>(d).DataContext(args.NewValue());
                                  }))

StaticSpriteView::Sprite StaticSpriteView::ViewModel() const { return GetValue<Sprite>(ViewModelProperty()); }
void StaticSpriteView::ViewModel(Sprite value) { SetValue(ViewModelProperty(), std::move(value)); }

std::shared_ptr<StaticSpriteView> StaticSpriteView::Create() {
  auto view = std::make_shared<StaticSpriteView>();
  Initialise(view);
  return view;
}

// Takes a view that already exists, so a derived class can create its own type and still share
// this markup and wiring.
void StaticSpriteView::Initialise(const std::shared_ptr<StaticSpriteView>& view) {
  XamlReader::LoadComponent(*view, Address);
  view->mainGrid_ = XamlReader::GetPart<Grid>(*view, "MainGrid");
  view->comTransform_ = XamlReader::GetPart<CompositeTransform>(*view, "ComTransform");
  view->pricel_ = XamlReader::GetPart<FrameworkElement>(*view, "Pricel");
  view->ellipse_ = XamlReader::GetPart<CompositeTransform>(*view, "ellipse");
  // The handle is dragged by translation alone; markup cannot combine the flags.
  view->pricel_->ManipulationMode(ManipulationModes::TranslateX | ManipulationModes::TranslateY);
  // The view itself owns the event and the follower that hold this pointer. A shared pointer here
  // would make the view keep itself alive.
  StaticSpriteView* self = view.get();
  view->Loaded.add([self](const auto&, const auto&) { self->StaticSpriteView_Loaded(); });
  view->layout_.Follow(*view, [self] { self->StaticSpriteView_LayoutUpdated(); });
}

void StaticSpriteView::StaticSpriteView_Loaded() {
  if (const auto sprite = ViewModel()) sprite->OnLoaded();
}

void StaticSpriteView::StaticSpriteView_LayoutUpdated() { OnRender(GetTransformToVisualOnSwapChain()); }

Point StaticSpriteView::GetTransformToVisualOnSwapChain() const {
  // Width and Height are NaN until set explicitly, so the measured size stands in for each one
  // separately. With Width unset, ActualWidth 200 and Height 100, the point mapped to the host is
  // (100, 50).
  double width = Width(), height = Height();
  if (!std::isfinite(width)) width = ActualWidth();
  if (!std::isfinite(height)) height = ActualHeight();
  return layout_.OnHost({width / 2, height / 2});
}

void StaticSpriteView::OnRender(Point point) {
  if (const auto sprite = ViewModel()) sprite->RenderSprite(point);
}

void StaticSpriteView::Ellipse_ManipulationDelta(const Sender&, ManipulationDeltaRoutedEventArgs& e) {
  // The translation is the step since the last event, so it is added to the offset: 10 and a step
  // of 3 give 13.
  const auto& move = e.Delta().Translation;
  ellipse_->TranslateX(ellipse_->TranslateX() + move.X);
  ellipse_->TranslateY(ellipse_->TranslateY() + move.Y);
  if (const auto sprite = ViewModel()) {
    // The sprite receives the pointer's position relative to the view, as last stored by
    // ReportPointer, and not the handle's offset.
    const Point pointer = sprite->MouseCurrentPointOnThis();
    sprite->EllipseManipulation(static_cast<float>(pointer.X), static_cast<float>(pointer.Y));
  }
}

// Passing this view to GetCurrentPoint makes the position relative to it, the same space
// EllipseManipulation is given.
void StaticSpriteView::ReportPointer(const PointerRoutedEventArgs& args) {
  if (const auto sprite = ViewModel())
    sprite->MouseCurrentPointOnThis(args.GetCurrentPoint(std::static_pointer_cast<UIElement>(shared_from_this())).Position);
}

// The sprite learns that the pointer is over it before it gets the position, and both come before
// the base class's handling.
void StaticSpriteView::OnPointerEntered(PointerRoutedEventArgs& args) {
  if (const auto sprite = ViewModel()) sprite->IsPointerOnSprite(true);
  ReportPointer(args);
  SpriteViewBase::OnPointerEntered(args);
}

// No position is reported on leaving, so the sprite keeps the last one from inside.
void StaticSpriteView::OnPointerExited(PointerRoutedEventArgs& args) {
  if (const auto sprite = ViewModel()) sprite->IsPointerOnSprite(false);
  SpriteViewBase::OnPointerExited(args);
}

// Here and on a press the base class handles the event first, and the sprite gets the position
// afterwards.
void StaticSpriteView::OnPointerMoved(PointerRoutedEventArgs& args) {
  SpriteViewBase::OnPointerMoved(args);
  ReportPointer(args);
}

void StaticSpriteView::OnPointerPressed(PointerRoutedEventArgs& args) {
  SpriteViewBase::OnPointerPressed(args);
  ReportPointer(args);
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::StaticSpriteView) {
  using V = LumivaPro::Views::StaticSpriteView;
  type.Base<LumivaPro::Views::SpriteViewBase>();
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
  // Initialise does not attach the drag handler; it is registered here so that it can be found by
  // name.
  type.Method("Ellipse_ManipulationDelta", &V::Ellipse_ManipulationDelta);
}
