/*
 * Shows a pane at the side of a content element, either pushing it aside or lying over it. Display
 * mode, open state and lengths are reduced to two widths, that of the visible pane and that of the
 * part beside the content; measure and arrange work from both. A new pane or content is checked
 * before the change and swapped into the visual and logical trees after it. Opening and closing
 * raise events, and a tap outside an open overlaying pane closes it.
 */
#include "platform/ui/layout/SplitView.h"

#include <algorithm>

#include "platform/ui/core/ContentPropertyAttribute.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/input/TappedRoutedEventArgs.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

// Pane and Content carry no layout option, because OnPropertyChanged swaps the child and
// invalidates measure itself.
PLATFORM_UI_PROPERTY(SplitView, bool, IsPaneOpen, PropertyMetadata(false, PropertyOptions::AffectsMeasure))
PLATFORM_UI_PROPERTY(SplitView, double, OpenPaneLength, PropertyMetadata(320.0, PropertyOptions::AffectsMeasure))
PLATFORM_UI_PROPERTY(SplitView, double, CompactPaneLength, PropertyMetadata(48.0, PropertyOptions::AffectsMeasure))
PLATFORM_UI_PROPERTY(SplitView, SplitViewDisplayMode, DisplayMode,
                     PropertyMetadata(SplitViewDisplayMode::Overlay, PropertyOptions::AffectsMeasure))
PLATFORM_UI_PROPERTY(SplitView, SplitViewPanePlacement, PanePlacement,
                     PropertyMetadata(SplitViewPanePlacement::Left, PropertyOptions::AffectsMeasure))
PLATFORM_UI_PROPERTY(SplitView, std::shared_ptr<UIElement>, Pane, PropertyMetadata())
PLATFORM_UI_PROPERTY(SplitView, std::shared_ptr<UIElement>, Content, PropertyMetadata())

SplitView::SplitView() { IsTabStop(false); }

bool SplitView::Overlays() const {
  auto mode = DisplayMode();
  return mode == SplitViewDisplayMode::Overlay || mode == SplitViewDisplayMode::CompactOverlay;
}

// The open length applies in every mode; a closed pane keeps a strip only in the compact modes.
// With the default lengths that is 320 open, and 48 or 0 closed. Negative lengths count as 0.
double SplitView::ShownPaneWidth() const {
  if (IsPaneOpen()) return std::max(0.0, OpenPaneLength());
  auto mode = DisplayMode();
  bool compact = mode == SplitViewDisplayMode::CompactOverlay || mode == SplitViewDisplayMode::CompactInline;
  return compact ? std::max(0.0, CompactPaneLength()) : 0.0;
}

void SplitView::AppendChildrenInZOrder(std::vector<UIElement*>& ordered) const {
  // A hidden pane draws nothing and takes no hits; a shown one is above the content.
  if (auto content = Content()) ordered.push_back(content.get());
  // Elements later in the list lie on top, so the pane follows the content.
  if (auto pane = Pane(); pane && ShownPaneWidth() > 0) ordered.push_back(pane.get());
}

void SplitView::OnPropertyChanging(const DependencyProperty& property, const Runtime::Value& newValue) {
  Control::OnPropertyChanging(property, newValue);
  // Properties are told apart by address, so this relies on each accessor returning the same
  // object every time.
  if (&property == &PaneProperty() || &property == &ContentProperty()) {
    auto incoming = newValue.IsEmpty() ? nullptr : newValue.As<std::shared_ptr<UIElement>>();
    // The check runs while the old child is still in place. Setting the current element again
    // skips it, as that element is already a child here.
    if (incoming && incoming != GetValue<std::shared_ptr<UIElement>>(property)) CheckCanAdopt(*incoming);
  }
}

void SplitView::OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) {
  Control::OnPropertyChanged(args);
  const auto& property = args.Property();
  if (&property == &PaneProperty() || &property == &ContentProperty()) {
    auto previous = args.OldValue().IsEmpty() ? nullptr : args.OldValue().As<std::shared_ptr<UIElement>>();
    auto next = args.NewValue().IsEmpty() ? nullptr : args.NewValue().As<std::shared_ptr<UIElement>>();
    // The old child leaves both trees before the new one enters.
    if (previous) {
      RemoveLogicalChild(*previous);
      RemoveVisualChild(*previous);
    }
    if (next) {
      // The position among the visual children does not decide what is on top;
      // AppendChildrenInZOrder does.
      InsertVisualChild(VisualChildrenCount(), next);
      AddLogicalChild(*next);
    }
    InvalidateMeasure();
  } else if (&property == &IsPaneOpenProperty()) {
    // Serves as the sender, and the shared pointer keeps the view alive while handlers run.
    auto self = weak_from_this().lock();
    if (args.NewValue().As<bool>()) PaneOpening(self, Runtime::EventArgs{});
    else PaneClosed(self, Runtime::EventArgs{});
  }
}

double SplitView::BesideWidth() const {
  // The part of the pane that pushes the content aside: all of it inline, the compact strip when
  // it overlays.
  double pane = ShownPaneWidth();
  switch (DisplayMode()) {
    case SplitViewDisplayMode::Overlay:
      return 0;
    case SplitViewDisplayMode::CompactOverlay:
      // Open in this mode with lengths 320 and 48, the pane is 320 wide but pushes the content by
      // only 48. The minimum matters when the open length is the smaller one.
      return std::min(pane, std::max(0.0, CompactPaneLength()));
    default:
      return pane;
  }
}

Size SplitView::MeasureOverride(Size availableSize) {
  double pane = ShownPaneWidth();
  double beside = BesideWidth();
  Size desired;
  if (auto content = Content()) {
    // The content is offered what the pane leaves beside it, and that width is added back to the
    // result: content asking for 500 next to a 48 strip makes 548.
    content->Measure({std::max(0.0, availableSize.Width - beside), availableSize.Height});
    desired = content->DesiredSize();
    desired.Width += beside;
  }
  if (auto element = Pane()) {
    element->Measure({pane, availableSize.Height});
    // An overlaying pane adds no width to the content's, but the view still asks for enough to
    // show it.
    desired.Width = std::max(desired.Width, pane);
    desired.Height = std::max(desired.Height, element->DesiredSize().Height);
  }
  return desired;
}

Size SplitView::ArrangeOverride(Size finalSize) {
  double pane = ShownPaneWidth();
  double beside = BesideWidth();
  bool right = PanePlacement() == SplitViewPanePlacement::Right;
  // At width 1000 with the pane on the right, open in CompactOverlay at the default lengths, the
  // content takes 0 to 952 and the pane 680 to 1000, covering part of it.
  double contentWidth = std::max(0.0, finalSize.Width - beside);
  if (auto content = Content()) content->Arrange(Rect(right ? 0 : beside, 0, contentWidth, finalSize.Height));
  if (auto element = Pane()) element->Arrange(Rect(right ? finalSize.Width - pane : 0, 0, pane, finalSize.Height));
  return finalSize;
}

bool SplitView::HitTestCore(Point local) const {
  // An open overlaying pane takes taps anywhere, so a tap on empty content still closes it.
  return (IsPaneOpen() && Overlays()) || Control::HitTestCore(local);
}

void SplitView::OnTapped(TappedRoutedEventArgs& args) {
  Control::OnTapped(args);
  // The base class runs first and may already have handled the tap. Inline modes are left out, as
  // their pane covers nothing.
  if (args.Handled() || !IsPaneOpen() || !Overlays()) return;
  auto pane = Pane();
  // Climbs from the tapped element through its visual parents; meeting the pane means the tap was
  // inside it. A source that is no UIElement skips the loop and closes the pane.
  for (auto element = std::dynamic_pointer_cast<UIElement>(args.OriginalSource()); element; element = element->VisualParent())
    if (element == pane) return;
  // Goes through the property, so OnPropertyChanged raises PaneClosed.
  IsPaneOpen(false);
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::SplitViewDisplayMode) {
  using Platform::UI::SplitViewDisplayMode;
  type.Member("Overlay", SplitViewDisplayMode::Overlay);
  type.Member("Inline", SplitViewDisplayMode::Inline);
  type.Member("CompactOverlay", SplitViewDisplayMode::CompactOverlay);
  type.Member("CompactInline", SplitViewDisplayMode::CompactInline);
}

PLATFORM_TYPE(Platform::UI::SplitViewPanePlacement) {
  using Platform::UI::SplitViewPanePlacement;
  type.Member("Left", SplitViewPanePlacement::Left);
  type.Member("Right", SplitViewPanePlacement::Right);
}

PLATFORM_TYPE(Platform::UI::SplitView) {
  using namespace Platform::UI;
  using S = SplitView;
  // Names Content, not Pane, as the content property.
  type.Base<Control>().Attribute(ContentPropertyAttribute("Content"));
  RegisterProperty(type, S::IsPaneOpenProperty(), &S::IsPaneOpen, &S::IsPaneOpen);
  RegisterProperty(type, S::OpenPaneLengthProperty(), &S::OpenPaneLength, &S::OpenPaneLength);
  RegisterProperty(type, S::CompactPaneLengthProperty(), &S::CompactPaneLength, &S::CompactPaneLength);
  RegisterProperty(type, S::DisplayModeProperty(), &S::DisplayMode, &S::DisplayMode);
  RegisterProperty(type, S::PanePlacementProperty(), &S::PanePlacement, &S::PanePlacement);
  RegisterProperty(type, S::PaneProperty(), &S::Pane, &S::Pane);
  RegisterProperty(type, S::ContentProperty(), &S::Content, &S::Content);
}
