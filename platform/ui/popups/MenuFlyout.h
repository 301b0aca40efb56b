#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/core/Control.h"
#include "platform/ui/popups/FlyoutBase.h"

namespace Platform::UI {

class MenuFlyout;
class RoutedEventArgs;
class StackPanel;

// An entry of a menu flyout.
class MenuFlyoutItemBase : public Control {
 public:
  // The menu that shows it; null while it is in none.
  std::shared_ptr<MenuFlyout> Menu() const { return menu_.lock(); }

 protected:
  MenuFlyoutItemBase();
  Runtime::Type DefaultStyleKey() const override;
  // Closes the menu it is in and every menu that opened that one.
  void CloseMenus() const;

 private:
  friend class MenuFlyout;
  std::weak_ptr<MenuFlyout> menu_;
};

// A command of a menu: a tap, Enter or Space raises Click, runs the command when it can execute,
// and closes the menus.
class MenuFlyoutItem : public MenuFlyoutItemBase {
 public:
  MenuFlyoutItem();
  ~MenuFlyoutItem() override;

  std::string Text() const;
  void Text(std::string value);
  // A Runtime::ICommand; other objects are kept and ignored.
  std::shared_ptr<Runtime::Object> Command() const;
  void Command(std::shared_ptr<Runtime::Object> value);
  Runtime::Value CommandParameter() const;
  void CommandParameter(Runtime::Value value);
  static const DependencyProperty& TextProperty();
  static const DependencyProperty& CommandProperty();
  static const DependencyProperty& CommandParameterProperty();

  RoutedEvent<RoutedEventArgs> Click;

 protected:
  Runtime::Type DefaultStyleKey() const override;
  void OnTapped(TappedRoutedEventArgs& args) override;
  void OnKeyDown(KeyRoutedEventArgs& args) override;

 private:
  void Invoke();
};

class MenuFlyoutSeparator : public MenuFlyoutItemBase {
 public:
  MenuFlyoutSeparator();

 protected:
  Runtime::Type DefaultStyleKey() const override;
};

// An entry that opens a menu of its own items beside it, on a tap or when the pointer comes over it.
class MenuFlyoutSubItem : public MenuFlyoutItemBase {
 public:
  MenuFlyoutSubItem();
  ~MenuFlyoutSubItem() override;

  std::string Text() const;
  void Text(std::string value);
  static const DependencyProperty& TextProperty();
  std::vector<std::shared_ptr<MenuFlyoutItemBase>>& Items();
  // The menu of its items; made with the entry.
  const std::shared_ptr<MenuFlyout>& SubMenu() const { return subMenu_; }

 protected:
  Runtime::Type DefaultStyleKey() const override;
  void OnTapped(TappedRoutedEventArgs& args) override;
  void OnPointerEntered(PointerRoutedEventArgs& args) override;
  void OnKeyDown(KeyRoutedEventArgs& args) override;

 private:
  void OpenSubMenu();
  std::shared_ptr<MenuFlyout> subMenu_;
};

// A flyout listing menu entries, one under the other.
class MenuFlyout : public FlyoutBase {
 public:
  MenuFlyout();
  ~MenuFlyout() override;

  std::vector<std::shared_ptr<MenuFlyoutItemBase>>& Items() { return items_; }
  // The menu whose sub-item opened this one; null for a menu of its own.
  std::shared_ptr<MenuFlyout> ParentMenu() const { return parent_.lock(); }

 protected:
  std::shared_ptr<FrameworkElement> CreatePresenter() override;
  void OnOpening() override;
  void OnClosing() override;

 private:
  friend class MenuFlyoutSubItem;
  std::vector<std::shared_ptr<MenuFlyoutItemBase>> items_;
  std::shared_ptr<StackPanel> list_;
  std::weak_ptr<MenuFlyout> parent_;
};

}  // namespace Platform::UI
