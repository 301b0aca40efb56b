#pragma once

#include <memory>

#include "editor/document/CollageDetail.h"
#include "pages/Views/ElementExplorers/ExplorerViewBase.h"

namespace LumivaPro::Views::ElementExplorers {

// What the two collage views share: `ParentListView` shows the explorer's categories, each with a
// list of its layouts drawn by collage tiles. A click on a layout writes it into the explorer's
// SelectedItem every time, the layout already picked included, since the explorer picks on each
// write.
template <class Derived, class ViewModelType>
class CollageExplorerViewBase : public ExplorerListView<Derived, ViewModelType> {
 protected:
  void Fill() override {
    auto vm = this->ViewModel();
    this->Show(this->parentListView_, vm ? vm->CollageItems() : nullptr);
  }

  void Attach() override {
    this->OnNestedItemClick(this->parentListView_, [weak = this->Weak()](const Platform::Runtime::Value& clicked) {
      auto self = weak.lock();
      auto vm = self ? self->ViewModel() : nullptr;
      if (auto layout = ClickedAs<LumivaPro::Editor::CollageDetail>(clicked); layout && vm) vm->SelectedItem(layout);
    });
  }
};

}  // namespace LumivaPro::Views::ElementExplorers
