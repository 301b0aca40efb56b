#pragma once

#include <memory>

#include "platform/runtime/Event.h"
#include "platform/ui/lists/ListViewBase.h"
#include "platform/ui/lists/ScrollViewer.h"
#include "shell/controls/IIncrementalListView.h"

namespace LumivaPro::UserControls::StraggeredView {

// A list view that asks its owner for more items once each time the user reaches the last five
// pixels of content that has grown since the previous request. It lives beside the expandable
// list, whose default template takes it as its inner list.
class CustomIncrementalListView : public Platform::UI::ListView, public LumivaPro::CustomControl::IIncrementalListView {
 public:
  CustomIncrementalListView() = default;
  ~CustomIncrementalListView() override;

  MoreItemsEvent& MoreItemsRequested() override { return moreItemsRequested_; }

  // The scrollable height at which the last request was raised.
  double LastVerticalOffset() const noexcept { return _lastVerticalOffset; }

 protected:
  void OnApplyTemplate() override;
  void OnPropertyChanged(const Platform::UI::DependencyPropertyChangedEventArgs& args) override;

 private:
  void _scrollViewer_ViewChanged();
  void Detach();

  MoreItemsEvent moreItemsRequested_;
  std::shared_ptr<Platform::UI::ScrollViewer> _scrollViewer;
  Platform::Runtime::EventToken viewChanged_{};
  double _lastVerticalOffset = 0;
};

}  // namespace LumivaPro::UserControls::StraggeredView
