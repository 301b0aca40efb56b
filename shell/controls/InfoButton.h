#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/Event.h"
#include "platform/runtime/Value.h"
#include "platform/ui/core/Control.h"
#include "platform/ui/core/ContentPresenter.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/input/PointerRoutedEventArgs.h"

namespace LumivaPro::CustomControl {

// An icon whose flyout, holding the button's Content, opens while the pointer rests on the icon
// and closes once the pointer is over neither the icon nor the flyout's content. The icon
// ("VectorResource") is any element with a context flyout; the flyout lets pointer input through
// to the button's host (its parent's parent) so that the host keeps seeing the pointer move.
class InfoButton : public Platform::UI::Control {
 public:
  using Sender = std::shared_ptr<Platform::Runtime::Object>;

  InfoButton();

  std::optional<std::string> ResourceName() const;
  void ResourceName(std::optional<std::string> value);
  Platform::Runtime::Value Content() const;
  void Content(Platform::Runtime::Value value);
  static const Platform::UI::DependencyProperty& ResourceNameProperty();
  static const Platform::UI::DependencyProperty& ContentProperty();

 protected:
  void OnApplyTemplate() override;
  Platform::Runtime::Type DefaultStyleKey() const override;

 private:
  void InfoButton_Loaded(const Sender& sender, const Platform::UI::RoutedEventArgs& e);
  void InfoButton_Unloaded(const Sender& sender, const Platform::UI::RoutedEventArgs& e);
  void _vectorResource_PointerEntered(const Sender& sender, Platform::UI::PointerRoutedEventArgs& e);
  void ContentPointerExited(const Sender& sender, Platform::UI::PointerRoutedEventArgs& e);
  void Element_PointerExited(const Sender& sender, Platform::UI::PointerRoutedEventArgs& e);
  void Grid_PointerMoved(const Sender& sender, Platform::UI::PointerRoutedEventArgs& e);
  // Hides the flyout unless the pointer is over one of the watched elements, hidden ones counted.
  // Whether the pointer over the icon, not only over the content, keeps the flyout open.
  enum class Keepers { Content, ContentAndIcon };
  void CloseUnlessOver(const Platform::UI::PointerRoutedEventArgs& e, Keepers keepers);

  std::shared_ptr<Platform::UI::Grid> _rootGrid;
  std::shared_ptr<Platform::UI::UIElement> _vectorResource;
  std::shared_ptr<Platform::UI::ContentPresenter> _contentPresenter;
  Platform::Runtime::EventToken iconEntered_{}, contentExited_{};
};

}  // namespace LumivaPro::CustomControl
