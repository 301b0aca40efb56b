/*
 * Presents a control on the root grid inside its own background grid, animates it in and out, and
 * turns background taps, back requests and Enter into a close. ShowOnRoot prepares size, transform
 * and background before the popup joins that grid. Closing ends in FinishClose, either at once or
 * when the storyboard completes, which raises OnClose first and dismisses the grid only if Cancel
 * is not set. The size subscription lasts from construction until Close or destruction, while the
 * back and key subscriptions run from RootGridItemActived until StopListening.
 */
#include "shell/controls/PopupControl.h"

#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/animation/CircleEase.h"
#include "platform/ui/media/CompositeTransform.h"
#include "platform/ui/animation/DoubleAnimation.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "platform/ui/animation/Storyboard.h"
#include "platform/ui/input/TappedRoutedEventArgs.h"
#include "platform/ui/input/VirtualKey.h"
#include "platform/ui/window/Window.h"
#include "shell/AppModel.h"
#include "shell/AppModel/RootGridPresenterExt.h"

namespace Lumiva::Controls {

using namespace Platform::UI;
using AppModel::OnCloseEventArgs;

namespace {

// The closing storyboard runs both lengths side by side and completes with the longer one, so an
// animated close reaches FinishClose after about 300 ms, not 200.
constexpr std::chrono::milliseconds kSlide{200};
constexpr std::chrono::milliseconds kFade{300};
constexpr std::uint8_t kDimAlpha = 100;

// Builds one eased animation of a single property. An empty `from` makes it start at the
// property's current value, and the caller adds the result to a storyboard and begins it.
std::shared_ptr<DoubleAnimation> Animation(const std::shared_ptr<DependencyObject>& target, const char* path,
                                           std::optional<double> from, double to, std::chrono::milliseconds length,
                                           EasingMode mode) {
  auto animation = std::make_shared<DoubleAnimation>();
  animation->From(from);
  animation->To(to);
  animation->Duration(Duration(length));
  auto ease = std::make_shared<CircleEase>();
  ease->EasingMode(mode);
  animation->EasingFunction(std::move(ease));
  Storyboard::SetTarget(*animation, target);
  // The target object is set in any case; the name is added only for an element that has one.
  if (auto element = std::dynamic_pointer_cast<FrameworkElement>(target); element && !element->Name().empty())
    Storyboard::SetTargetName(*animation, element->Name());
  Storyboard::SetTargetProperty(*animation, path);
  return animation;
}

}  // namespace

// The handlers capture a bare `this`, so the window's size event must be released before the popup
// dies; sizeSubscribed_ records whether there is anything to release. With no current window the
// popup simply never follows size changes.
PopupControl::PopupControl() : tapGrid_(std::make_shared<Grid>()) {
  tapGrid_->HorizontalAlignment(HorizontalAlignment::Stretch);
  tapGrid_->VerticalAlignment(VerticalAlignment::Stretch);
  if (auto window = Window::Current()) {
    sizeWindow_ = window;
    sizeToken_ = window->SizeChanged.add([this](const auto&, const auto&) { VisibleBoundsSizeChanged(); });
    sizeSubscribed_ = true;
  }
  tapGrid_->Tapped.add([this](const auto&, TappedRoutedEventArgs& args) {
    // Only the dimmed area itself, never the popup's own content.
    if (IsClosingByBackgroundTap() && args.OriginalSource() == tapGrid_) Close();
  });
}

PopupControl::~PopupControl() {
  if (sizeSubscribed_)
    if (auto window = sizeWindow_.lock()) window->SizeChanged.remove(sizeToken_);
  StopListening();
}

// The full-screen flag has to be set before VisibleBoundsSizeChanged, which does nothing without
// it. The alignments have to be set before OpenAnimation, which reads them to choose the sides to
// slide from.
void PopupControl::ShowOnRoot(bool isFullScreen, Platform::UI::HorizontalAlignment horizontalAlignment,
                              Platform::UI::VerticalAlignment verticalAlignment, bool openAnimation) {
  IsFullScreen(isFullScreen);
  VisibleBoundsSizeChanged();
  // A fresh transform drops any offset left by an earlier slide and gives OpenAnimation the
  // CompositeTransform its property paths name.
  RenderTransform(std::make_shared<CompositeTransform>());
  // A message popup gets a fully transparent brush, not a null one: the area does not dim but
  // still receives taps.
  tapGrid_->Background(std::make_shared<SolidColorBrush>(Color::FromArgb(isMessage_ ? 0 : kDimAlpha, 0, 0, 0)));
  tapGrid_->Children().Clear();
  AppModel::RootGridPresenterExt::PresentAsRootElemenet(tapGrid_);
  HorizontalAlignment(horizontalAlignment);
  VerticalAlignment(verticalAlignment);
  tapGrid_->Children().Append(std::dynamic_pointer_cast<PopupControl>(shared_from_this()));
  if (openAnimation) OpenAnimation();
}

// Gives a full-screen popup the window's current size explicitly; it runs on showing and on each
// size change while subscribed.
void PopupControl::VisibleBoundsSizeChanged() {
  if (!isFullScreen_) return;
  auto window = Window::Current();
  if (!window) return;
  Height(window->Bounds().Height);
  Width(window->Bounds().Width);
}

// Each axis whose alignment is not Center gets its own slide, so Left with Top comes in
// diagonally. For example, a popup of Width 400 aligned Left moves from -400 to 0, and any other
// non-centred alignment, Stretch included, moves from 400 to 0. With both axes centred there is no
// animation to begin.
void PopupControl::OpenAnimation() {
  auto self = shared_from_this();
  auto storyboard = std::make_shared<Storyboard>();
  const auto horizontal = HorizontalAlignment();
  const auto vertical = VerticalAlignment();
  if (horizontal != HorizontalAlignment::Center)
    storyboard->Children().push_back(Animation(std::static_pointer_cast<DependencyObject>(self),
                                               "(UIElement.RenderTransform).(CompositeTransform.TranslateX)",
                                               horizontal == HorizontalAlignment::Left ? -Width() : Width(), 0,
                                               kSlide, EasingMode::EaseOut));
  if (vertical != VerticalAlignment::Center)
    storyboard->Children().push_back(Animation(std::static_pointer_cast<DependencyObject>(self),
                                               "(UIElement.RenderTransform).(CompositeTransform.TranslateY)",
                                               vertical == VerticalAlignment::Top ? -Height() : Height(), 0, kSlide,
                                               EasingMode::EaseOut));
  if (!storyboard->Children().empty()) storyboard->Begin();
}

void PopupControl::Close() {
  OnCloseEventArgs args;
  Close(args);
}

// Without animation the caller's own arguments go to the OnClose listeners, so the caller sees
// what they change. With animation this returns before OnClose is raised, and listeners get a copy
// of Ok and Cancel instead.
void PopupControl::Close(OnCloseEventArgs& eventargs) {
  if (sizeSubscribed_) {
    if (auto window = sizeWindow_.lock()) window->SizeChanged.remove(sizeToken_);
    sizeSubscribed_ = false;
  }
  if (closeWithoutAnimation_) {
    FinishClose(eventargs);
    return;
  }
  auto self = std::dynamic_pointer_cast<PopupControl>(shared_from_this());
  auto storyboard = std::make_shared<Storyboard>();
  RenderTransformOrigin({0, 0});
  if (!std::dynamic_pointer_cast<CompositeTransform>(RenderTransform()))
    RenderTransform(std::make_shared<CompositeTransform>());
  const auto horizontal = HorizontalAlignment();
  const auto vertical = VerticalAlignment();
  std::shared_ptr<DependencyObject> target = self;
  // Closing slides along one axis only. Top or Bottom slides vertically unless the popup is
  // aligned Left; everything else slides horizontally, to the left for Left and to the right
  // otherwise. A popup 300 high aligned Bottom and Center moves from 0 to 300 downwards.
  if ((vertical != VerticalAlignment::Top && vertical != VerticalAlignment::Bottom) ||
      horizontal == HorizontalAlignment::Left)
    storyboard->Children().push_back(Animation(target, "(UIElement.RenderTransform).(CompositeTransform.TranslateX)",
                                               0, horizontal == HorizontalAlignment::Left ? -ActualWidth() : ActualWidth(),
                                               kSlide, EasingMode::EaseInOut));
  else
    storyboard->Children().push_back(Animation(target, "(UIElement.RenderTransform).(CompositeTransform.TranslateY)",
                                               0, vertical == VerticalAlignment::Top ? -ActualHeight() : ActualHeight(),
                                               kSlide, EasingMode::EaseInOut));
  storyboard->Children().push_back(
      Animation(tapGrid_, "(UIElement.Opacity)", std::nullopt, 0, kFade, EasingMode::EaseInOut));
  // The caller's arguments may be gone by the time the slide ends; keep a copy to report back.
  auto args = std::make_shared<OnCloseEventArgs>();
  args->Ok = eventargs.Ok;
  args->Cancel = eventargs.Cancel;
  // Capturing `self` keeps the popup alive until the animation has completed.
  storyboard->Completed.add([self, args](const auto&, const auto&) { self->FinishClose(*args); });
  storyboard->Begin();
}

// Listeners run before the dismissal because they may set Cancel, which leaves the grid on the
// root. A Cancel already set by the caller has the same effect unless a listener clears it.
void PopupControl::FinishClose(OnCloseEventArgs& args) {
  OnClose(shared_from_this(), args);
  if (!args.Cancel) AppModel::RootGridPresenterExt::DismissRootElemenet(tapGrid_);
}

void PopupControl::RemoveFromRoot() { AppModel::RootGridPresenterExt::DismissRootElemenet(tapGrid_); }

void PopupControl::RootGridItemActived(const std::shared_ptr<FrameworkElement>&) {
  auto model = ::AppModel::AppModel::CurrentModel();
  // Dropping earlier subscriptions first means a repeated activation does not leave two handlers
  // behind a single token.
  StopListening();
  backToken_ = model->BackKeyPressed.add([this](const auto&, BackRequestedEventArgs& args) {
    // When background closing is off, the request stays unhandled and is left to other listeners.
    if (!IsClosingByBackgroundTap()) return;
    args.Handled(true);
    Close();
  });
  if (auto window = Window::Current()) {
    keyWindow_ = window;
    keyToken_ = window->KeyDown.add([this](const auto& sender, KeyEventArgs& args) { CoreWindow_KeyDown(sender, args); });
  }
  listening_ = true;
}

void PopupControl::RootGridItemDeactived(const std::shared_ptr<FrameworkElement>&) {
  ::AppModel::AppModel::CurrentModel();
  StopListening();
}

// Runs from deactivation, from a new activation and from the destructor, so a call with nothing
// subscribed returns at once. The exception is swallowed because the destructor must not throw and
// the key handler still has to be removed afterwards.
void PopupControl::StopListening() {
  if (!listening_) return;
  listening_ = false;
  try {
    ::AppModel::AppModel::CurrentModel()->BackKeyPressed.remove(backToken_);
  } catch (...) {
    // The model is gone, and its event with it.
  }
  if (auto window = keyWindow_.lock()) window->KeyDown.remove(keyToken_);
}

// Enter closes with Ok set, whatever IsClosingByBackgroundTap says. Marking the key handled before
// closing keeps another popup listening on the same window from closing on the same press, since
// this handler skips handled keys.
void PopupControl::CoreWindow_KeyDown(const std::shared_ptr<Platform::Runtime::Object>&, KeyEventArgs& args) {
  if (args.Handled() || args.VirtualKey() != VirtualKey::Enter) return;
  args.Handled(true);
  OnCloseEventArgs closeArgs;
  closeArgs.Ok = true;
  Close(closeArgs);
}

}  // namespace Lumiva::Controls

PLATFORM_TYPE(Lumiva::Controls::PopupControl) { type.Base<Platform::UI::UserControl>(); }
