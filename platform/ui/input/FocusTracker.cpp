/*
 * Keeps a window's focused element as a weak reference and moves it in a fixed order: checks,
 * LosingFocus, the change itself, LostFocus, GotFocus, then the changed_ event. Text and
 * composition input goes to the focused element if it is a TextInputReceiver and is dropped
 * otherwise. Lookups go through FocusedElement, which treats an element no longer shown in the
 * window as no focus.
 */
#include "platform/ui/input/FocusTracker.h"

#include "platform/ui/core/UIElement.h"
#include "platform/ui/input/InputRoute.h"
#include "platform/ui/input/LosingFocusEventArgs.h"
#include "platform/ui/media/GeneralTransform.h"
#include "platform/ui/text/TextInputReceiver.h"

namespace Platform::UI {

namespace {

// The cast gives null both for no element and for one that takes no text, so callers need a single
// test.
TextInputReceiver* FocusedReceiver(const std::shared_ptr<UIElement>& focused) {
  return dynamic_cast<TextInputReceiver*>(focused.get());
}

}  // namespace

std::shared_ptr<UIElement> FocusTracker::FocusedElement() const {
  auto focused = focused_.lock();
  return InputRoute::IsShown(focused, window_) ? focused : nullptr;
}

bool FocusTracker::SetFocusedElement(const std::shared_ptr<UIElement>& element, FocusState state) {
  auto previous = FocusedElement();
  // Setting the focus where it already is raises no events and only records the new state; null on
  // null succeeds too.
  if (element == previous) {
    if (element) element->focusState_ = state;
    return true;
  }
  if (element) {
    if (!InputRoute::IsShown(element, window_) || !element->IsFocusable()) return false;
    auto route = InputRoute::From(element);
    // The route has to begin at the element itself; one that is empty or begins elsewhere means it
    // cannot take the focus.
    if (route.empty() || route.front() != element) return false;
    // An element inside a collapsed ancestor is refused even when its own visibility is fine.
    for (auto ancestor = element; ancestor; ancestor = ancestor->VisualParent())
      if (ancestor->Visibility() == Visibility::Collapsed) return false;
  }
  // LosingFocus comes before any state changes, so a cancel leaves the old focus whole.
  if (previous) {
    LosingFocusEventArgs args(previous, element, state);
    args.OriginalSource(previous);
    InputRoute::Raise(InputRoute::From(previous), args, &UIElement::LosingFocus, &UIElement::OnLosingFocus);
    if (args.Cancel()) return false;
  }
  // Set ahead of LostFocus and GotFocus, so their handlers already find the new element when they
  // ask for the focus.
  focused_ = element;
  if (previous) {
    // A composition in progress stays with the control it was typed into, and ends there.
    if (auto* receiver = dynamic_cast<TextInputReceiver*>(previous.get())) receiver->OnCompositionEnded();
    previous->focusState_ = FocusState::Unfocused;
    RoutedEventArgs args;
    args.OriginalSource(previous);
    InputRoute::Raise(InputRoute::From(previous), args, &UIElement::LostFocus, &UIElement::OnLostFocus);
  }
  if (element) {
    element->focusState_ = state;
    RoutedEventArgs args;
    args.OriginalSource(element);
    InputRoute::Raise(InputRoute::From(element), args, &UIElement::GotFocus, &UIElement::OnGotFocus);
  }
  changed_();
  return true;
}

void FocusTracker::OnSubtreeDetached() {
  // Reads focused_ directly, because FocusedElement would already answer null for an element out
  // of the window. LosingFocus isn't raised, as this loss cannot be cancelled.
  if (auto focused = focused_.lock(); focused && !InputRoute::IsShown(focused, window_)) {
    focused_.reset();
    focused->focusState_ = FocusState::Unfocused;
    RoutedEventArgs args;
    args.OriginalSource(focused);
    InputRoute::Raise(InputRoute::From(focused), args, &UIElement::LostFocus, &UIElement::OnLostFocus);
    changed_();
  }
}

void FocusTracker::CharacterReceived(std::string_view text) {
  if (auto receiver = FocusedReceiver(FocusedElement())) receiver->OnTextInput(text);
}

void FocusTracker::CompositionChanged(std::string_view composed, int cursor) {
  if (auto receiver = FocusedReceiver(FocusedElement())) receiver->OnCompositionChanged(composed, cursor);
}

void FocusTracker::CompositionEnded() {
  if (auto receiver = FocusedReceiver(FocusedElement())) receiver->OnCompositionEnded();
}

bool FocusTracker::FocusTakesText() const { return FocusedReceiver(FocusedElement()) != nullptr; }

Rect FocusTracker::FocusedCaretRect() const {
  auto focused = FocusedElement();
  auto receiver = FocusedReceiver(focused);
  if (!receiver) return {};
  Rect caret = receiver->CaretRect();
  // Only the corner is transformed; the size is kept. A caret at 4, 2 sized 1 by 16, in an element
  // shifted by 100, 50, gives 104, 52, 1, 16.
  Point origin = focused->TransformToVisual(nullptr)->TransformPoint({caret.X, caret.Y});
  return {origin.X, origin.Y, caret.Width, caret.Height};
}

}  // namespace Platform::UI
