/*
 * Builds menus out of flyouts: each opening refills a stack panel with the entries and tells each
 * entry which menu holds it. Entries turn taps and keys into a click and a command, or into
 * opening a nested menu. Nested menus link back through parent_, which lets a chosen entry climb
 * to the outermost menu and hide it; closing then runs down again through OnClosing. The file also
 * registers the menu types and their members for markup.
 */
#include "platform/ui/popups/MenuFlyout.h"

#include "platform/runtime/ICommand.h"
#include "platform/ui/layout/Border.h"
#include "platform/ui/core/ContentPropertyAttribute.h"
#include "platform/ui/input/KeyRoutedEventArgs.h"
#include "platform/ui/input/PointerRoutedEventArgs.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/core/RoutedEventArgs.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "platform/ui/layout/StackPanel.h"
#include "platform/ui/input/TappedRoutedEventArgs.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/markup/XamlMembers.h"

namespace Platform::UI {

namespace {
bool IsPressKey(VirtualKey key) { return key == VirtualKey::Enter || key == VirtualKey::Space; }
}  // namespace

MenuFlyoutItemBase::MenuFlyoutItemBase() = default;

Runtime::Type MenuFlyoutItemBase::DefaultStyleKey() const { return Runtime::Type::Of<MenuFlyoutItemBase>(); }

// Hides just the outermost menu, since its OnClosing hides the open sub-menus below it, level by
// level. From an entry in a third-level menu the loop climbs two parents. An entry in no menu does
// nothing.
void MenuFlyoutItemBase::CloseMenus() const {
  auto root = Menu();
  while (root && root->ParentMenu()) root = root->ParentMenu();
  if (root) root->Hide();
}

PLATFORM_UI_PROPERTY(MenuFlyoutItem, std::string, Text, PropertyMetadata(std::string()))
PLATFORM_UI_PROPERTY(MenuFlyoutItem, std::shared_ptr<Runtime::Object>, Command, PropertyMetadata())
PLATFORM_UI_PROPERTY(MenuFlyoutItem, Runtime::Value, CommandParameter, PropertyMetadata())

MenuFlyoutItem::MenuFlyoutItem() = default;
MenuFlyoutItem::~MenuFlyoutItem() = default;

Runtime::Type MenuFlyoutItem::DefaultStyleKey() const { return Runtime::Type::Of<MenuFlyoutItem>(); }

void MenuFlyoutItem::OnTapped(TappedRoutedEventArgs& args) {
  MenuFlyoutItemBase::OnTapped(args);
  // The base class runs first, and a tap it has handled does not invoke the entry a second time.
  if (args.Handled()) return;
  args.Handled(true);
  Invoke();
}

void MenuFlyoutItem::OnKeyDown(KeyRoutedEventArgs& args) {
  MenuFlyoutItemBase::OnKeyDown(args);
  if (args.Handled() || !IsPressKey(args.Key())) return;
  args.Handled(true);
  Invoke();
}

// Order matters here: Click handlers run first, then the command, and the menus close last. A
// Click handler can therefore still change Command or CommandParameter for this very click.
void MenuFlyoutItem::Invoke() {
  // Keeps the entry alive while handlers run, even if one of them drops it from its menu.
  auto self = shared_from_this();
  RoutedEventArgs click;
  click.OriginalSource(self);
  Click(self, click);
  // An object that is no ICommand gives a null cast and is skipped, as is a null command; the
  // menus close all the same.
  if (auto* command = dynamic_cast<Runtime::ICommand*>(Command().get()); command && command->CanExecute(CommandParameter()))
    command->Execute(CommandParameter());
  CloseMenus();
}

// Takes the separator out of keyboard tabbing, as there is nothing to invoke on it.
MenuFlyoutSeparator::MenuFlyoutSeparator() { IsTabStop(false); }

Runtime::Type MenuFlyoutSeparator::DefaultStyleKey() const { return Runtime::Type::Of<MenuFlyoutSeparator>(); }

PLATFORM_UI_PROPERTY(MenuFlyoutSubItem, std::string, Text, PropertyMetadata(std::string()))

MenuFlyoutSubItem::MenuFlyoutSubItem() : subMenu_(std::make_shared<MenuFlyout>()) {
  subMenu_->Placement(FlyoutPlacementMode::Right);
}

MenuFlyoutSubItem::~MenuFlyoutSubItem() = default;

Runtime::Type MenuFlyoutSubItem::DefaultStyleKey() const { return Runtime::Type::Of<MenuFlyoutSubItem>(); }

// The entry keeps no list of its own. Items added here belong to the sub-menu and appear when that
// menu next opens.
std::vector<std::shared_ptr<MenuFlyoutItemBase>>& MenuFlyoutSubItem::Items() { return subMenu_->Items(); }

void MenuFlyoutSubItem::OnTapped(TappedRoutedEventArgs& args) {
  MenuFlyoutItemBase::OnTapped(args);
  if (args.Handled()) return;
  args.Handled(true);
  OpenSubMenu();
}

// Hovering is enough to open the sub-menu. Coming back over the entry while it is open does
// nothing, because OpenSubMenu returns early.
void MenuFlyoutSubItem::OnPointerEntered(PointerRoutedEventArgs& args) {
  MenuFlyoutItemBase::OnPointerEntered(args);
  OpenSubMenu();
}

void MenuFlyoutSubItem::OnKeyDown(KeyRoutedEventArgs& args) {
  MenuFlyoutItemBase::OnKeyDown(args);
  // Right opens the sub-menu as well as Enter and Space, matching the side on which it appears.
  if (args.Handled() || (!IsPressKey(args.Key()) && args.Key() != VirtualKey::Right)) return;
  args.Handled(true);
  OpenSubMenu();
}

// Needs an entry that is in a menu and shown in a window, because ShowAt throws for a target
// without one.
void MenuFlyoutSubItem::OpenSubMenu() {
  auto menu = Menu();
  if (!menu || !OwnerWindow() || subMenu_->IsOpen()) return;
  // One sub-menu of a menu at a time.
  for (const auto& item : menu->Items())
    if (auto* other = dynamic_cast<MenuFlyoutSubItem*>(item.get()); other && other != this) other->subMenu_->Hide();
  // Set before showing, so that ParentMenu already answers for Opening handlers and CloseMenus can
  // climb from the new menu.
  subMenu_->parent_ = menu;
  subMenu_->ShowAt(std::static_pointer_cast<UIElement>(shared_from_this()));
}

MenuFlyout::MenuFlyout() = default;
MenuFlyout::~MenuFlyout() = default;

std::shared_ptr<FrameworkElement> MenuFlyout::CreatePresenter() {
  auto border = std::make_shared<Border>();
  border->Background(std::make_shared<SolidColorBrush>(Color{255, 249, 249, 249}));
  border->BorderBrush(std::make_shared<SolidColorBrush>(Color{255, 128, 128, 128}));
  border->BorderThickness(Thickness(1));
  border->Padding(Thickness(0, 4));
  // list_ is made together with the presenter, so it is null until Presenter() has run once.
  list_ = std::make_shared<StackPanel>();
  border->Child(list_);
  return border;
}

void MenuFlyout::OnOpening() {
  // Called for its side effect: on the first opening it creates list_, which the next lines use.
  Presenter();
  auto self = std::static_pointer_cast<MenuFlyout>(shared_from_this());
  // The panel is rebuilt from items_ at each opening, which is how entries added or removed since
  // the last one take effect. Changes made while the menu is open wait for the next opening.
  list_->Children().Clear();
  for (const auto& item : items_) {
    item->menu_ = self;
    list_->Children().Append(item);
  }
}

// Sub-menus go before this menu's own layer does, so their Closed events come before this menu's.
// Hide returns at once for a sub-menu that is not open.
void MenuFlyout::OnClosing() {
  for (const auto& item : items_)
    if (auto* sub = dynamic_cast<MenuFlyoutSubItem*>(item.get())) sub->SubMenu()->Hide();
}

}  // namespace Platform::UI

namespace {
using Platform::Runtime::Object;
using Platform::Runtime::Value;

// Registers how markup adds a child to Owner's Items: the value's type is checked first, so a
// wrong element fails with a message naming the owner instead of reaching the list. The owner
// pointer is captured as it stands, so it must outlive the registration; string literals do.
template <class Owner>
void RegisterItems(const char* owner) {
  Platform::UI::XamlMembers::RegisterCollection(typeid(Owner), "Items", [owner](Object& target, const Value& item) {
    if (!item.Is<std::shared_ptr<Platform::UI::MenuFlyoutItemBase>>())
      throw Platform::Runtime::InvalidCastException(std::string("An item of a ") + owner + " is not a menu entry.");
    dynamic_cast<Owner&>(target).Items().push_back(item.As<std::shared_ptr<Platform::UI::MenuFlyoutItemBase>>());
  });
}

// The value is unused; initialising it runs the registrations during static initialisation.
const bool g_menuMembers = [] {
  RegisterItems<Platform::UI::MenuFlyout>("MenuFlyout");
  RegisterItems<Platform::UI::MenuFlyoutSubItem>("MenuFlyoutSubItem");
  Platform::UI::XamlMembers::Event("Click", &Platform::UI::MenuFlyoutItem::Click);
  return true;
}();
}  // namespace

PLATFORM_TYPE(Platform::UI::MenuFlyoutItemBase) { type.Base<Platform::UI::Control>(); }

PLATFORM_TYPE(Platform::UI::MenuFlyoutItem) {
  using namespace Platform::UI;
  using M = MenuFlyoutItem;
  type.Base<MenuFlyoutItemBase>();
  RegisterProperty(type, M::TextProperty(), &M::Text, &M::Text);
  RegisterProperty(type, M::CommandProperty(), &M::Command, &M::Command);
  RegisterProperty(type, M::CommandParameterProperty(), &M::CommandParameter, &M::CommandParameter);
}

PLATFORM_TYPE(Platform::UI::MenuFlyoutSeparator) { type.Base<Platform::UI::MenuFlyoutItemBase>(); }

PLATFORM_TYPE(Platform::UI::MenuFlyoutSubItem) {
  using namespace Platform::UI;
  type.Base<MenuFlyoutItemBase>().Attribute(ContentPropertyAttribute("Items"));
  RegisterProperty(type, MenuFlyoutSubItem::TextProperty(), &MenuFlyoutSubItem::Text, &MenuFlyoutSubItem::Text);
}

PLATFORM_TYPE(Platform::UI::MenuFlyout) {
  using namespace Platform::UI;
  // Items here names the collection registered through XamlMembers above, as the type declares no
  // property of that name.
  type.Base<FlyoutBase>().Attribute(ContentPropertyAttribute("Items"));
}
