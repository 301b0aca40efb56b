/*
 * Shows one presenter element as a layer in the window's popup root and keeps the open state there
 * instead of in a flag. Showing runs in a fixed order: the Opening event, the OnOpening hook,
 * measuring, placing, adding the layer, then Opened. Hiding runs OnClosing while the layer is
 * still present, removes it, then raises Closed. Derived flyouts supply the presenter through
 * CreatePresenter, and the simple Flyout wraps a single element in a border.
 */
#include "platform/ui/popups/FlyoutBase.h"

#include <algorithm>
#include <limits>

#include "platform/runtime/Exceptions.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/core/ContentPropertyAttribute.h"
#include "platform/ui/media/GeneralTransform.h"
#include "platform/ui/popups/PopupRoot.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/window/Window.h"

namespace Platform::UI {

PLATFORM_UI_PROPERTY(FlyoutBase, FlyoutPlacementMode, Placement, PropertyMetadata(FlyoutPlacementMode::Top))
PLATFORM_UI_PROPERTY(FlyoutBase, std::shared_ptr<UIElement>, OverlayInputPassThroughElement, PropertyMetadata())

FlyoutBase::FlyoutBase() = default;
FlyoutBase::~FlyoutBase() = default;

// Creates the presenter on first use, so CreatePresenter runs when the derived object is complete
// and not from a constructor.
const std::shared_ptr<FrameworkElement>& FlyoutBase::Presenter() {
  if (!presenter_) presenter_ = CreatePresenter();
  return presenter_;
}

// Asks the popup root itself, so a layer that has gone by another route counts as closed. window_
// stays set after Hide and proves nothing alone.
bool FlyoutBase::IsOpen() const {
  auto window = window_.lock();
  return window && presenter_ && window->Popups().IsOpen(*presenter_);
}

void FlyoutBase::ShowAt(const std::shared_ptr<UIElement>& target) { Show(target, std::nullopt); }

void FlyoutBase::ShowAt(const std::shared_ptr<UIElement>& target, Point position) { Show(target, position); }

void FlyoutBase::Show(const std::shared_ptr<UIElement>& target, std::optional<Point> position) {
  VerifyAccess();
  if (!target || !target->OwnerWindow())
    throw Runtime::InvalidOperationException("A flyout can only be shown at an element that is shown in a window.");
  auto& window = *target->OwnerWindow();
  auto self = std::static_pointer_cast<FlyoutBase>(shared_from_this());
  if (IsOpen()) {
    // Shown again: it moves, it does not open twice.
    target_ = target;
    // A move raises no Opening or Opened and does not measure again; Place works from the
    // presenter's present desired size.
    window.Popups().MoveTo(*presenter_, Place(*target, position));
    return;
  }
  // Handlers and the hook run before the presenter is measured and before the placement and
  // pass-through properties are read, so changes they make count for this showing.
  Opening(self, {});
  OnOpening();
  const auto& presenter = Presenter();
  target_ = target;
  window_ = std::static_pointer_cast<Window>(window.shared_from_this());
  // Unbounded measuring gives the presenter its natural size, which Place reads through
  // DesiredSize. It must come before Place.
  presenter->Measure(Size(std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()));
  PopupRoot::Layer layer;
  layer.element = presenter;
  layer.kind = PopupLayerKind::LightDismiss;
  layer.position = Place(*target, position);
  // The layer holds the callbacks, so they capture a weak pointer; a strong one would let the
  // popup root keep the flyout alive.
  std::weak_ptr<FlyoutBase> weak = self;
  layer.dismiss = [weak] {
    if (auto flyout = weak.lock()) flyout->Hide();
  };
  layer.end = layer.dismiss;
  layer.passThrough = OverlayInputPassThroughElement();
  window.Popups().Open(std::move(layer));
  Opened(self, {});
}

void FlyoutBase::Hide() {
  VerifyAccess();
  if (!IsOpen()) return;
  // Runs while IsOpen still holds, so a menu can close its sub-menus before its own layer goes.
  OnClosing();
  if (auto window = window_.lock()) window->Popups().Close(*presenter_);
  Closed(shared_from_this(), {});
}

// Works out the top-left corner in window coordinates. An explicit position replaces Placement,
// but both ways end in the same clamping. Needs a presenter that exists and has been measured.
Point FlyoutBase::Place(const UIElement& target, std::optional<Point> position) const {
  Rect bounds = target.TransformToVisual(nullptr)->TransformBounds(Rect(Point(), target.RenderSize()));
  Size size = presenter_->DesiredSize();
  Rect window = target.OwnerWindow()->Bounds();
  Point at;
  if (position) {
    at = target.TransformToVisual(nullptr)->TransformPoint(*position);
  } else {
    auto placement = Placement();
    // Auto is settled before the switch and tests just the room below: Bottom if the flyout fits
    // there, else Top.
    if (placement == FlyoutPlacementMode::Auto)
      placement = bounds.Bottom() + size.Height <= window.Bottom() ? FlyoutPlacementMode::Bottom : FlyoutPlacementMode::Top;
    // Centres the flyout on the target. With a target at X 100, 80 wide, and a flyout 120 wide,
    // centreX is 100 + (80 - 120) / 2 = 80.
    const double centreX = bounds.X + (bounds.Width - size.Width) / 2;
    const double centreY = bounds.Y + (bounds.Height - size.Height) / 2;
    switch (placement) {
      case FlyoutPlacementMode::Top: at = {centreX, bounds.Y - size.Height}; break;
      case FlyoutPlacementMode::Bottom: at = {centreX, bounds.Bottom()}; break;
      case FlyoutPlacementMode::Left: at = {bounds.X - size.Width, centreY}; break;
      case FlyoutPlacementMode::Right: at = {bounds.Right(), centreY}; break;
      case FlyoutPlacementMode::Full:
      case FlyoutPlacementMode::Auto:
        at = {(window.Width - size.Width) / 2, (window.Height - size.Height) / 2};
        break;
    }
  }
  // Kept inside the window where it fits; a larger one starts at the window's corner.
  at.X = std::max(0.0, std::min(at.X, window.Width - size.Width));
  at.Y = std::max(0.0, std::min(at.Y, window.Height - size.Height));
  return at;
}

Flyout::Flyout() = default;

void Flyout::Content(std::shared_ptr<UIElement> value) {
  VerifyAccess();
  content_ = std::move(value);
  // content_ is stored first because Presenter() may create the border here, and CreatePresenter
  // reads it. The cast lets a derived class use a presenter that is not a Border.
  if (auto* border = dynamic_cast<Border*>(Presenter().get())) border->Child(content_);
}

std::shared_ptr<FrameworkElement> Flyout::CreatePresenter() {
  auto border = std::make_shared<Border>();
  border->Background(std::make_shared<SolidColorBrush>(Color{255, 255, 255, 255}));
  border->BorderBrush(std::make_shared<SolidColorBrush>(Color{255, 128, 128, 128}));
  border->BorderThickness(Thickness(1));
  border->Padding(Thickness(12));
  border->Child(content_);
  return border;
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::FlyoutBase) {
  using namespace Platform::UI;
  type.Base<DependencyObject>();
  RegisterProperty(type, FlyoutBase::PlacementProperty(), &FlyoutBase::Placement, &FlyoutBase::Placement);
  RegisterProperty(type, FlyoutBase::OverlayInputPassThroughElementProperty(), &FlyoutBase::OverlayInputPassThroughElement,
                   &FlyoutBase::OverlayInputPassThroughElement);
}

PLATFORM_TYPE(Platform::UI::Flyout) {
  using namespace Platform::UI;
  // Lets markup nest the element directly inside the flyout without naming Content.
  type.Base<FlyoutBase>().Attribute(ContentPropertyAttribute("Content"));
  type.Property("Content", &Flyout::Content, &Flyout::Content);
}

PLATFORM_TYPE(Platform::UI::FlyoutPlacementMode) {
  using Platform::UI::FlyoutPlacementMode;
  type.Member("Top", FlyoutPlacementMode::Top);
  type.Member("Bottom", FlyoutPlacementMode::Bottom);
  type.Member("Left", FlyoutPlacementMode::Left);
  type.Member("Right", FlyoutPlacementMode::Right);
  type.Member("Full", FlyoutPlacementMode::Full);
  type.Member("Auto", FlyoutPlacementMode::Auto);
}
