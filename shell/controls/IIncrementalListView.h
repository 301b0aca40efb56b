#pragma once

#include <memory>

#include "platform/runtime/Event.h"
#include "platform/runtime/Object.h"

namespace LumivaPro::CustomControl {

// A list view that asks its owner for more items when the user reaches its end. The expandable
// list takes any list view that implements it as its inner list.
class IIncrementalListView {
 public:
  using MoreItemsEvent =
      Platform::Runtime::Event<const std::shared_ptr<Platform::Runtime::Object>&, const Platform::Runtime::EventArgs&>;

  virtual ~IIncrementalListView() = default;
  virtual MoreItemsEvent& MoreItemsRequested() = 0;
};

}  // namespace LumivaPro::CustomControl
