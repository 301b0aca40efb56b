/*
 * Shows the current sprite's size in two number boxes and passes on what the user types. A press
 * or keyboard focus marks one box as being edited; a value change in the marked box goes to the
 * view model, and the box is then set from the sprite again. When focus moves to certain other
 * controls, the typed text is read straight from the box instead. The handlers are hooked while
 * the view is loaded, and showingSprite_ keeps the view's own writes from being taken for edits.
 */
#include "pages/Views/SpriteDimensionView.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "editor/document/SpriteViewModelBase.h"
#include "pages/Views/PixelSizeConverter.h"
#include "platform/globalization/DecimalFormatter.h"
#include "platform/globalization/IncrementNumberRounder.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/input/LosingFocusEventArgs.h"
#include "platform/ui/input/ManipulationEventArgs.h"
#include "platform/ui/lists/ListViewBase.h"
#include "platform/ui/markup/ComponentBindings.h"
#include "platform/ui/markup/XamlReader.h"

namespace LumivaPro::Views {

using namespace Platform::UI;

namespace {

// Tells controls of the same class apart by the markup they were declared in, so renaming one of
// those markup files breaks the match.
bool DeclaredIn(const FrameworkElement& element, std::string_view markup) {
  return element.BaseUri().find(markup) != std::string::npos;
}

// The places a typed size is taken along to: a canvas size preset, or the other box.
bool TakesTypedSizeAlong(const std::shared_ptr<UIElement>& next) {
  // A null next element makes the cast give null, so focus that goes nowhere counts as no match.
  auto* element = dynamic_cast<FrameworkElement*>(next.get());
  if (!element) return false;
  if (dynamic_cast<SelectorItem*>(element)) return DeclaredIn(*element, "CanvasExplorerView");
  if (dynamic_cast<TextBox*>(element)) return DeclaredIn(*element, "SpriteDimensionView");
  return false;
}

// NaN stands for an empty box or no sprite. It never equals itself, so without the second test an
// empty box would look different from a missing sprite and be rewritten.
bool SameShownSize(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

}  // namespace

// The view model is null until one is set; SpriteSize, Apply and Lock_Click each allow for that.
PLATFORM_UI_PROPERTY(SpriteDimensionView, std::shared_ptr<SpriteDimensionView::ViewModel_t>, ViewModel,
                     PropertyMetadata(std::shared_ptr<SpriteDimensionView::ViewModel_t>()))

std::shared_ptr<SpriteDimensionView> SpriteDimensionView::Create() {
  auto view = std::make_shared<SpriteDimensionView>();
  XamlReader::LoadComponent(*view, "ms-appx:///Views/SpriteDimensionView.xaml");
  view->withBox_ = XamlReader::GetPart<NumberBox>(*view, "withBox");
  view->heightBox_ = XamlReader::GetPart<NumberBox>(*view, "heightBox");
  view->lockButton_ = XamlReader::GetPart<Button>(*view, "LockButton");
  return view;
}

// At least one integer digit makes zero show as "0". Rounding down in steps of 1 shows 99.9 as 99.
std::shared_ptr<Platform::Globalization::DecimalFormatter> SpriteDimensionView::GetFormatter() {
  auto formatter = std::make_shared<Platform::Globalization::DecimalFormatter>();
  formatter->IntegerDigits(1);
  formatter->FractionDigits(0);
  Platform::Globalization::IncrementNumberRounder rounder;
  rounder.Increment(1.0);
  rounder.Algorithm(Platform::Globalization::RoundingAlgorithm::RoundDown);
  formatter->NumberRounder(rounder);
  return formatter;
}

void SpriteDimensionView::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  // Dropping the old hooks first means a repeated load does not leave two handlers on one event.
  hooks_.UnhookAll();
  if (!loaded) {
    Bindings().StopTracking();
    return;
  }
  // Taken at each load, so the boxes follow a change of the user's culture.
  withBox_->NumberFormatter(GetFormatter());
  heightBox_->NumberFormatter(GetFormatter());
  // Weak, because the view owns the boxes that hold these handlers.
  std::weak_ptr<SpriteDimensionView> weak = std::static_pointer_cast<SpriteDimensionView>(shared_from_this());
  hooks_.Hook(withBox_->ManipulationStarting, [weak](const auto&, auto&) {
    if (auto self = weak.lock()) self->Width_ManipulationStarting();
  });
  hooks_.Hook(heightBox_->ManipulationStarting, [weak](const auto&, auto&) {
    if (auto self = weak.lock()) self->Height_ManipulationStarting();
  });
  hooks_.Hook(withBox_->ValueChanged, [weak](const auto&, const RangeBaseValueChangedEventArgs& args) {
    if (auto self = weak.lock()) self->Width_ValueChanged(args);
  });
  hooks_.Hook(heightBox_->ValueChanged, [weak](const auto&, const RangeBaseValueChangedEventArgs& args) {
    if (auto self = weak.lock()) self->Height_ValueChanged(args);
  });
  hooks_.Hook(withBox_->LosingFocus, [weak](const auto&, const LosingFocusEventArgs& args) {
    if (auto self = weak.lock()) self->WidthBox_LosingFocus(args);
  });
  hooks_.Hook(heightBox_->LosingFocus, [weak](const auto&, const LosingFocusEventArgs& args) {
    if (auto self = weak.lock()) self->HeightBox_LosingFocus(args);
  });
  for (const Side side : {Side::Width, Side::Height}) {
    hooks_.Hook(BoxOf(side)->GotFocus, [weak, side](const auto&, auto&) {
      if (auto self = weak.lock()) self->Box_GotFocus(side);
    });
  }
  hooks_.Hook(lockButton_->Click, [weak](const auto&, auto&) {
    if (auto self = weak.lock()) self->Lock_Click();
  });
}

void SpriteDimensionView::Width_ManipulationStarting() { Box_ManipulationStarting(Side::Width); }
void SpriteDimensionView::Height_ManipulationStarting() { Box_ManipulationStarting(Side::Height); }
void SpriteDimensionView::Width_ValueChanged(const RangeBaseValueChangedEventArgs& args) {
  Box_ValueChanged(Side::Width, args);
}
void SpriteDimensionView::Height_ValueChanged(const RangeBaseValueChangedEventArgs& args) {
  Box_ValueChanged(Side::Height, args);
}
void SpriteDimensionView::WidthBox_LosingFocus(const LosingFocusEventArgs& args) { Box_LosingFocus(Side::Width, args); }
void SpriteDimensionView::HeightBox_LosingFocus(const LosingFocusEventArgs& args) { Box_LosingFocus(Side::Height, args); }

// Clears the other side first, so at most one box is marked. Both can be unmarked, as after
// Box_LosingFocus.
void SpriteDimensionView::Box_ManipulationStarting(Side side) {
  FlagOf(side == Side::Width ? Side::Height : Side::Width) = false;
  FlagOf(side) = true;
}

// Focus gained by pointer or from code does not start an edit here; a press is reported through
// ManipulationStarting.
void SpriteDimensionView::Box_GotFocus(Side side) {
  // Tabbing in starts an edit as a press does; otherwise a value typed then was dropped.
  if (BoxOf(side)->FocusState() == FocusState::Keyboard) Box_ManipulationStarting(side);
}

double SpriteDimensionView::SpriteSize(Side side) const {
  auto vm = ViewModel();
  const auto& sprite = vm ? vm->CurrentSprite() : nullptr;
  if (!sprite) return std::numeric_limits<double>::quiet_NaN();
  return PixelSizeConverter::Shown(side == Side::Width ? sprite->PixelWidth() : sprite->PixelHeight());
}

void SpriteDimensionView::Apply(Side side, float pixels) {
  auto vm = ViewModel();
  if (!vm) return;
  if (side == Side::Width) vm->WidthChanging(pixels);
  else vm->HeightChanging(pixels);
}

void SpriteDimensionView::Box_ValueChanged(Side side, const RangeBaseValueChangedEventArgs& args) {
  // ShowSpriteSize is writing to a box, so this change did not come from the user.
  if (showingSprite_) return;
  if (FlagOf(side)) {
    // An emptied box reports NaN, and the old value takes its place. Clearing a box that showed
    // 300 gives 300 again, which equals the sprite's size, so nothing is applied and the box gets
    // its 300 back.
    const double value = std::isnan(args.NewValue()) ? args.OldValue() : args.NewValue();
    // The sprite's own size coming back through the binding is no edit.
    if (!std::isnan(value) && !SameShownSize(value, SpriteSize(side))) Apply(side, static_cast<float>(value));
  }
  // Runs for an unmarked box too, so a change that is not an edit is replaced by the sprite's
  // size, as is a value the sprite did not take.
  ShowSpriteSize(side);
}

void SpriteDimensionView::ShowSpriteSize(Side side) {
  const auto& box = BoxOf(side);
  const double size = SpriteSize(side);
  if (SameShownSize(box->Value(), size)) return;
  showingSprite_ = true;
  // The flag is shared by both boxes. If a throw left it set, later edits in either box would be
  // ignored.
  try {
    box->Value(size);
  } catch (...) {
    showingSprite_ = false;
    throw;
  }
  showingSprite_ = false;
}

// Takes typed text along before the box has turned it into a value. For other destinations it
// returns with the mark still set, so the box's own value change is applied in the usual way.
void SpriteDimensionView::Box_LosingFocus(Side side, const LosingFocusEventArgs& args) {
  if (!TakesTypedSizeAlong(args.NewFocusedElement())) return;
  auto* leaving = dynamic_cast<TextBox*>(args.OldFocusedElement().get());
  if (!leaving) return;
  // With the mark cleared, a value change the box raises while losing focus does not apply the
  // size a second time.
  FlagOf(side) = false;
  const auto& formatter = BoxOf(side)->NumberFormatter();
  const auto parsed = formatter ? formatter->ParseDouble(leaving->Text()) : std::nullopt;
  // Text that is no number, or a box without a formatter, leaves the sprite alone.
  if (!parsed) return;
  const auto pixels = static_cast<float>(*parsed);
  const double current = SpriteSize(side);
  // Compares whole pixels: with a sprite of 300, a typed 300.7 changes nothing and 301 is applied.
  // Without a sprite the size is NaN and the value is handed on regardless.
  if (std::isnan(current) || std::trunc(pixels) != std::trunc(current)) Apply(side, pixels);
}

void SpriteDimensionView::Lock_Click() {
  // The view model writes nothing without a sprite and announces "LockIcon" and "IsLocked".
  if (auto vm = ViewModel()) vm->IsLocked(!vm->IsLocked());
}

}  // namespace LumivaPro::Views

PLATFORM_TYPE(LumivaPro::Views::SpriteDimensionView) {
  using V = LumivaPro::Views::SpriteDimensionView;
  type.Base<Platform::UI::UserControl>();
  // The load handler uses the boxes and the button unchecked, so views have to be made through
  // Create.
  type.Factory(&V::Create);
  Platform::UI::RegisterProperty(type, V::ViewModelProperty(), &V::ViewModel, &V::ViewModel);
}
