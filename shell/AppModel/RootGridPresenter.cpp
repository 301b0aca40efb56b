/*
 * Builds the window's root grid and manages what lies on it: a stack of presented elements, free
 * controls and the loading indicator. Present and Dismiss change the stack and tell the listeners
 * inside the affected elements. ShowLoading records a request and ties its end to a cancellation
 * source, whose cancellation leads to HideLoading. Changes to the stack, the free controls or the
 * indicator's visibility end in UpdateOverlay, which derives the window's overlay state from the
 * current contents instead of counting calls.
 */
#include "shell/AppModel/RootGridPresenter.h"

#include <typeinfo>

#include "foundation/FrameworkElementExt.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Type.h"
#include "platform/threading/Dispatcher.h"
#include "platform/ui/layout/Canvas.h"
#include "platform/ui/core/Colors.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "shell/extensions/FrameworkElementExtensions.h"

namespace AppModel {

using namespace Platform::UI;
using Platform::Runtime::Value;
using Platform::Threading::CancellationToken;

namespace {

constexpr int kLoadingZIndex = 999999;

enum class Notice { Actived, Deactived };

// Every listener below `holder` hears of `rootElement`; one that fails does not stop the rest.
void Notify(const std::shared_ptr<UIElement>& holder, Notice notice, const std::shared_ptr<FrameworkElement>& rootElement) {
  // Listeners are gathered before the first call because a handler may change the tree being
  // walked; the shared pointers also keep them alive until their turn.
  std::vector<std::shared_ptr<IRootGridActiveElement>> listeners;
  for (const auto& element : Lumiva::FrameworkElementExtensions::GetChildrenRecursive(holder))
    if (auto listener = std::dynamic_pointer_cast<IRootGridActiveElement>(element)) listeners.push_back(std::move(listener));
  for (const auto& listener : listeners) {
    try {
      if (notice == Notice::Actived) listener->RootGridItemActived(rootElement);
      else listener->RootGridItemDeactived(rootElement);
    } catch (...) {
      // A listener's fault is its own; the others and the stack go on.
    }
  }
}

}  // namespace

RootGridPresenter::RootGridPresenter(Window& window)
    : TestGrid(std::make_shared<Grid>()),
      progressControll(RoundLoadCtrl::Create()),
      windowFrameGrid(std::make_shared<Grid>()),
      windowFrame(std::make_shared<CoreFrame>("WindowFrame")),
      grid(std::make_shared<Grid>()) {
  window.Content(windowFrame);
  grid->Background(std::make_shared<SolidColorBrush>(Colors::Black()));
  windowFrameGrid->Children().Append(TestGrid);
  windowFrameGrid->Children().Append(grid);
  progressControll->Visibility(Visibility::Collapsed);
  windowFrameGrid->Children().Append(progressControll);
  // Siblings with equal z-index draw in child order, so a control appended later by AddControl
  // would otherwise cover the indicator.
  Canvas::SetZIndex(*progressControll, kLoadingZIndex);
  windowFrame->Content(Value(std::shared_ptr<Platform::Runtime::Object>(windowFrameGrid)));
  window_ = std::static_pointer_cast<Window>(window.shared_from_this());
  // Taken after the three own children are in place. UpdateOverlay compares against it: with one
  // added control the size is 4, which is above 3, and the window counts as covered.
  ownControls_ = windowFrameGrid->Children().Size();
}

void RootGridPresenter::UpdateOverlay() {
  // One element in the stack is the page itself, so the stack covers something only from the
  // second on.
  bool over = grid->Children().Size() > 1 || windowFrameGrid->Children().Size() > ownControls_ || !loadingObjects.empty();
  if (!over) {
    overlay_.reset();
  } else if (!overlay_) {
    // One handle stands for all reasons together and is released when the last one goes. If the
    // window is gone, the handle stays null.
    if (auto window = window_.lock()) overlay_ = window->AddOverlay();
  }
}

void RootGridPresenter::Present(const ElementPtr& element) {
  // Registered before the append below, so that the load which the append sets off is not missed.
  // The grid is held weakly because loading may finish after the presenter is gone.
  Lumiva::Extension::FrameworkElementExt::PerformOnceOnLoaded(
      element, [weak = std::weak_ptr<Grid>(grid), element](const auto&, const auto&) {
        auto stack = weak.lock();
        if (!stack) return;
        const auto& children = stack->Children();
        // With a page and a dialog on the stack the size is 2, so index 0, the page, is told that
        // it is covered. A first element covers nothing and skips this.
        if (children.Size() > 1) Notify(children.GetAt(children.Size() - 2), Notice::Deactived, element);
        Notify(element, Notice::Actived, element);
      });
  grid->Children().Append(element);
  UpdateOverlay();
}

bool RootGridPresenter::Dismiss(const ElementPtr& element) {
  auto& children = grid->Children();
  auto index = children.IndexOf(element);
  if (!index) return false;
  children.RemoveAt(*index);
  UpdateOverlay();
  Notify(element, Notice::Deactived, element);
  // The size is already reduced here, so equality means that the top was removed. Of three
  // elements, removing index 2 leaves size 2 and uncovers index 1; removing index 0 leaves the top
  // as it was, and nobody is activated.
  if (!children.Empty() && *index == children.Size())
    Notify(children.GetAt(children.Size() - 1), Notice::Actived, element);
  return true;
}

bool RootGridPresenter::IsRootElement(const ElementPtr& element) const {
  return grid->Children().IndexOf(element).has_value();
}

bool RootGridPresenter::IsTopRootElement(const ElementPtr& element) const {
  const auto& children = grid->Children();
  return !children.Empty() && children.GetAt(children.Size() - 1) == element;
}

void RootGridPresenter::AddControl(const std::shared_ptr<UIElement>& control) {
  windowFrameGrid->Children().Append(control);
  UpdateOverlay();
}

void RootGridPresenter::RemoveControl(const std::shared_ptr<UIElement>& control) {
  auto& children = windowFrameGrid->Children();
  // A null control skips the search and ends in the exception below, with "null" as its type name.
  auto index = control ? children.IndexOf(control) : std::nullopt;
  if (!index) {
    std::string typeName = "null";
    if (control) {
      auto type = Platform::Runtime::Type::Of(*control);
      // Types without a platform registration fall back to the C++ runtime name.
      typeName = type ? type.FullName() : typeid(*control).name();
    }
    throw Platform::Runtime::Exception("Control did not added on RootGrid. Control type is " + typeName);
  }
  children.RemoveAt(*index);
  UpdateOverlay();
}

RootGridPresenter::Source RootGridPresenter::ShowLoading(Value info) {
  return ShowLoading(std::move(info), CancellationToken::None(), ::AppModel::LoadingState::Center);
}

RootGridPresenter::Source RootGridPresenter::ShowLoading(Value info, CancellationToken token, ::AppModel::LoadingState state) {
  loadingObjects.push_back(info);
  // A token that can never be cancelled needs no link, so such a request ends through the returned
  // source alone.
  Source source = token.CanBeCanceled() ? Source::CreateLinkedTokenSource({token}) : Source();
  // Only the step from no request to one places the indicator. If a Top request is open and a
  // Bottom one follows, the indicator stays at the top.
  if (loadingObjects.size() == 1) {
    auto row = state == ::AppModel::LoadingState::Top || state == ::AppModel::LoadingState::Center
                   ? state
                   : ::AppModel::LoadingState::Bottom;
    progressControll->LoadingState(static_cast<int>(row));
    progressControll->Visibility(Visibility::Visible);
    UpdateOverlay();
  }
  auto weak = std::weak_ptr<RootGridPresenter>(std::static_pointer_cast<RootGridPresenter>(shared_from_this()));
  // Fetched now, so that a cancellation on another thread need not touch the control to find its
  // dispatcher.
  auto dispatcher = progressControll->Dispatcher();
  // The registration stays for the source's lifetime: the request closes on its cancellation.
  source.Token().Register([weak, dispatcher, info] {
    auto hide = [weak, info] {
      if (auto self = weak.lock()) self->HideLoading(info);
    };
    // Cancellation may come from any thread, while HideLoading changes the element tree, so it is
    // posted unless this is already the right thread.
    if (!dispatcher || dispatcher->HasThreadAccess()) hide();
    else dispatcher->Post(Platform::Threading::DispatcherPriority::Normal, hide);
  });
  return source;
}

void RootGridPresenter::HideLoading(const Value& info) {
  // Removes a single match. Two open requests with equal info are two entries, and the indicator
  // stays until both are cancelled.
  auto it = std::find(loadingObjects.begin(), loadingObjects.end(), info);
  if (it != loadingObjects.end()) loadingObjects.erase(it);
  if (loadingObjects.empty()) {
    progressControll->Visibility(Visibility::Collapsed);
    UpdateOverlay();
  }
}

}  // namespace AppModel
