/*
 * Carries out page navigation for a frame. Navigate, GoBack and GoForward all end in NavigateTo,
 * which asks for consent, creates the page, moves the history and only then swaps the content. The
 * history holds types and parameters, not pages, so going back builds a fresh page.
 */
#include "platform/ui/navigation/Frame.h"

#include "platform/runtime/Exceptions.h"
#include "platform/ui/navigation/Page.h"
#include "platform/ui/core/TypeRegistration.h"

namespace Platform::UI {

Frame::Frame() { IsTabStop(false); }
Frame::~Frame() = default;

bool Frame::Navigate(const Runtime::Type& sourcePageType, Runtime::Value parameter) {
  if (!sourcePageType) throw Runtime::ArgumentNullException("sourcePageType");
  return NavigateTo({sourcePageType, std::move(parameter)}, NavigationMode::New);
}

bool Frame::Navigate(const Runtime::Type& sourcePageType, Runtime::Value parameter,
                     const std::shared_ptr<NavigationTransitionInfo>&) {
  return Navigate(sourcePageType, std::move(parameter));
}

void Frame::GoBack() {
  if (CanGoBack()) NavigateTo(backStack_.back(), NavigationMode::Back);
}

void Frame::GoForward() {
  if (CanGoForward()) NavigateTo(forwardStack_.back(), NavigationMode::Forward);
}

std::shared_ptr<Page> Frame::CreatePage(const Runtime::Type& type) const {
  // Checked before CreateInstance, so a type that is not a page is never constructed here.
  if (!Runtime::Type::Of<Page>().IsAssignableFrom(type))
    throw Runtime::ArgumentException("'" + type.Name() + "' is not a page type.", "sourcePageType");
  auto page = std::dynamic_pointer_cast<Page>(type.CreateInstance());
  if (!page) throw Runtime::InvalidCastException("'" + type.Name() + "' did not create a page.");
  return page;
}

bool Frame::NavigateTo(const PageStackEntry& requested, NavigationMode mode) {
  VerifyAccess();
  // A copy: the entry may live in a stack that moves below.
  PageStackEntry target = requested;
  auto self = std::static_pointer_cast<Frame>(shared_from_this());
  auto content = Content();
  // Content that is not a page has no navigation hooks, so it is replaced without being asked.
  auto previous = content.Is<std::shared_ptr<Page>>() ? content.As<std::shared_ptr<Page>>() : nullptr;

  NavigatingCancelEventArgs navigating(target.Parameter, target.SourcePageType, mode);
  if (previous) previous->OnNavigatingFrom(navigating);
  // Not raised once the page itself has cancelled.
  if (!navigating.Cancel()) Navigating(self, navigating);
  if (navigating.Cancel()) return false;

  std::shared_ptr<Page> page;
  try {
    // Created before the stacks are touched, so a failure has nothing to undo.
    page = CreatePage(target.SourcePageType);
  } catch (...) {
    NavigationFailedEventArgs failed(std::current_exception(), target.SourcePageType);
    NavigationFailed(self, failed);
    if (!failed.Handled()) throw;
    return false;
  }

  bool hadPage = static_cast<bool>(current_.SourcePageType);
  switch (mode) {
    case NavigationMode::Back:
      // With back stack [A, B] and C current, going back leaves [A], pushes C on the forward stack
      // and makes B current.
      backStack_.pop_back();
      forwardStack_.push_back(current_);
      break;
    case NavigationMode::Forward:
      forwardStack_.pop_back();
      backStack_.push_back(current_);
      break;
    default:
      // Before the first navigation there is no current entry, and pushing it would leave an empty
      // step to go back to.
      if (hadPage) backStack_.push_back(current_);
      forwardStack_.clear();
      break;
  }
  current_ = target;

  NavigationEventArgs navigated(page, target.Parameter, target.SourcePageType, mode);
  if (previous) {
    previous->OnNavigatedFrom(navigated);
    // Cleared after OnNavigatedFrom, so the old page can still reach its frame in that hook.
    previous->frame_.reset();
  }
  // Set before the page becomes content, so Frame() already works in whatever that change and the
  // later notifications run.
  page->frame_ = self;
  Content(page);
  Navigated(self, navigated);
  page->OnNavigatedTo(navigated);
  return true;
}

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::Frame) { type.Base<Platform::UI::ContentControl>(); }
