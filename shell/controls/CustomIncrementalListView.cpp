#include "shell/controls/CustomIncrementalListView.h"

#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/TypeRegistration.h"

namespace LumivaPro::UserControls::StraggeredView {

using namespace Platform::UI;

CustomIncrementalListView::~CustomIncrementalListView() { Detach(); }

void CustomIncrementalListView::Detach() {
  if (_scrollViewer) _scrollViewer->ViewChanged.remove(viewChanged_);
  _scrollViewer.reset();
}

void CustomIncrementalListView::OnApplyTemplate() {
  ListView::OnApplyTemplate();
  Detach();
  _scrollViewer = std::dynamic_pointer_cast<ScrollViewer>(GetTemplateChild("ScrollViewer"));
  if (!_scrollViewer) return;
  viewChanged_ = _scrollViewer->ViewChanged.add(
      [this](const std::shared_ptr<Platform::Runtime::Object>&, const ScrollViewerViewChangedEventArgs&) {
        _scrollViewer_ViewChanged();
      });
}

void CustomIncrementalListView::OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) {
  ListView::OnPropertyChanged(args);
  // New content starts a new count: a new list whose height equals the one the old list stopped
  // at must still ask at its end.
  if (&args.Property() == &ItemsSourceProperty()) _lastVerticalOffset = 0;
}

void CustomIncrementalListView::_scrollViewer_ViewChanged() {
  if (!_scrollViewer) return;
  const double offset = _scrollViewer->VerticalOffset();
  const double scrollable = _scrollViewer->ScrollableHeight();
  if (scrollable >= 0) {
    if (offset < scrollable - 5) return;
    if (scrollable == _lastVerticalOffset) return;
  }
  // Keep the viewer alive across handlers that may retemplate the list.
  auto sender = _scrollViewer;
  moreItemsRequested_(sender, Platform::Runtime::EventArgs());
  _lastVerticalOffset = scrollable;
}

}  // namespace LumivaPro::UserControls::StraggeredView

PLATFORM_TYPE(LumivaPro::UserControls::StraggeredView::CustomIncrementalListView) {
  type.Base<Platform::UI::ListView>();
}
