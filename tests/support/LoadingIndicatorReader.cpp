/*
 * Watches the root presenter's loading indicator for a test and counts how often it becomes
 * visible. The constructor needs a launched root presenter and throws without one.
 */
#include "tests/support/LoadingIndicatorReader.h"

#include "platform/runtime/Exceptions.h"
#include "shell/AppModel.h"

namespace Lumiva::Testing {

using Platform::UI::UIElement;
using Platform::UI::Visibility;

LoadingIndicatorReader::LoadingIndicatorReader()
    : presenter_(::AppModel::AppModel::CurrentModel()->RootGridPresenter()) {
  if (!presenter_) throw Platform::Runtime::InvalidOperationException("The root presenter is not launched");
  indicator_ = presenter_->LoadingIndicator();
  // The callback fires on visibility changes and counts those that end in Visible, so an indicator
  // already showing at this point is not counted.
  token_ = indicator_->RegisterPropertyChangedCallback(
      UIElement::VisibilityProperty(), [this](Platform::UI::DependencyObject&, const Platform::UI::DependencyProperty&) {
        if (IsShown()) ++timesShown_;
      });
}

LoadingIndicatorReader::~LoadingIndicatorReader() {
  // The callback holds a bare `this`, so it must be gone before the reader is.
  indicator_->UnregisterPropertyChangedCallback(UIElement::VisibilityProperty(), token_);
}

bool LoadingIndicatorReader::IsShown() const { return indicator_->Visibility() == Visibility::Visible; }

std::size_t LoadingIndicatorReader::OpenRequests() const { return presenter_->OpenLoadingRequests(); }

::AppModel::LoadingState LoadingIndicatorReader::Position() const {
  return static_cast<::AppModel::LoadingState>(indicator_->LoadingState());
}

}  // namespace Lumiva::Testing
