#pragma once

#include <memory>
#include <vector>

#include "platform/ui/lists/ItemsControl.h"

namespace LumivaPro::Views {

// The canvas's items control of sprite overlays: one per sprite of the document, each by the
// template its selector picks for the sprite's kind.
class SpritesItemsControl : public Platform::UI::ItemsControl {
 public:
  using Elements = std::vector<std::shared_ptr<Platform::UI::UIElement>>;

  SpritesItemsControl() = default;

  // A further copy of each template a container was given directly; a template picked by a
  // selector adds nothing here.
  const Elements& NestedControls() const { return nestedControls_; }
  void NestedControls(Elements value) { nestedControls_ = std::move(value); }

 protected:
  void PrepareContainerForItemOverride(const std::shared_ptr<Platform::UI::DependencyObject>& element,
                                       const Platform::Runtime::Value& item) override;

 private:
  Elements nestedControls_;
};

}  // namespace LumivaPro::Views
