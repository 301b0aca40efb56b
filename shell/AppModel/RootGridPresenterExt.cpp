/*
 * Gives static access to the presenter of the current model, so that callers need not hold one.
 * Calls look the presenter up anew and forward to it; the ancestor tests climb the visual tree and
 * ask about one element at a time. The loading helpers first sort out requests that are already
 * over, then turn a token or a task into a presenter request.
 */
#include "shell/AppModel/RootGridPresenterExt.h"

#include "platform/ui/core/VisualTreeHelper.h"
#include "shell/AppModel.h"
#include "shell/AppModel/RootGridPresenter.h"

namespace AppModel {

namespace {

// Not cached, because Launch replaces the presenter. The lookup fails in two ways: CurrentModel
// throws before Init, and the check below throws between Init and Launch.
std::shared_ptr<RootGridPresenter> Presenter() {
  auto presenter = AppModel::CurrentModel()->RootGridPresenter();
  if (!presenter) throw Platform::Runtime::InvalidOperationException("The root presenter is not launched");
  return presenter;
}

// Gives null at the root or when the parent is no FrameworkElement, which ends the climbing loops.
// The element itself must not be null.
std::shared_ptr<Platform::UI::FrameworkElement> VisualParent(const std::shared_ptr<Platform::UI::FrameworkElement>& element) {
  return std::dynamic_pointer_cast<Platform::UI::FrameworkElement>(Platform::UI::VisualTreeHelper::GetParent(*element));
}

}  // namespace

void RootGridPresenterExt::PresentAsRootElemenet(const ElementPtr& element) { Presenter()->Present(element); }

bool RootGridPresenterExt::DismissRootElemenet(const ElementPtr& element) { return Presenter()->Dismiss(element); }

bool RootGridPresenterExt::IsRootElement(const ElementPtr& element) { return Presenter()->IsRootElement(element); }

bool RootGridPresenterExt::IsTopRootElement(const ElementPtr& element) noexcept {
  try {
    return Presenter()->IsTopRootElement(element);
  } catch (...) {
    return false;
  }
}

bool RootGridPresenterExt::IsChildOfRootElement(const ElementPtr& element) {
  // Starts with the element itself. A null element answers false without looking up the presenter.
  for (auto current = element; current; current = VisualParent(current))
    if (IsRootElement(current)) return true;
  return false;
}

bool RootGridPresenterExt::IsChildOfTopRootElement(const ElementPtr& element) noexcept {
  try {
    for (auto current = element; current; current = VisualParent(current))
      if (IsTopRootElement(current)) return true;
  } catch (...) {
  }
  return false;
}

RootGridPresenterLoadingExt::Source RootGridPresenterLoadingExt::ShowLoadingUntilCanceled(
    Platform::Runtime::Value info, Platform::Threading::CancellationToken token, LoadingState state) {
  // Checked before the presenter lookup, so a cancelled token yields an unlinked source even when
  // nothing is launched.
  if (token.IsCancellationRequested()) return Source();
  return Presenter()->ShowLoading(std::move(info), token, state);
}

RootGridPresenterLoadingExt::Source RootGridPresenterLoadingExt::ShowLoadingUntilEnd(Platform::Runtime::Value info,
                                                                                     Platform::Threading::Task<void> task) {
  if (!task || task.IsCompleted()) return Source();
  // Bridges the task to the token-based request: completion cancels this source, the presenter's
  // linked source follows, and that closes the request. Cancelling the returned source hides the
  // indicator earlier but does not stop the task.
  Source ended;
  task.OnCompleted([task, ended]() mutable {
    (void)task.Exception();  // its failure only ends the wait
    if (!ended.IsCancellationRequested()) ended.Cancel();
  });
  return Presenter()->ShowLoading(std::move(info), ended.Token(), LoadingState::Center);
}

}  // namespace AppModel
