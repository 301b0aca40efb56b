/*
 * Keeps two process-wide tables: functions that add an item to a named collection, and functions
 * that subscribe a code-behind method to a named event. Both are keyed by the type that owns the
 * member and by the member's name. A static initializer fills them with the framework's own
 * members, and the Register functions add more. Lookup starts at the given type and climbs through
 * its bases, so one entry for UIElement serves the types derived from it.
 */
#include "platform/ui/markup/XamlMembers.h"

#include <map>
#include <mutex>

#include "platform/runtime/Exceptions.h"
#include "platform/ui/core/Control.h"
#include "platform/ui/core/FrameworkElement.h"
#include "platform/ui/shapes/GeometryGroup.h"
#include "platform/ui/media/GradientStop.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/lists/ItemsControl.h"
#include "platform/ui/input/KeyRoutedEventArgs.h"
#include "platform/ui/media/LinearGradientBrush.h"
#include "platform/ui/input/LosingFocusEventArgs.h"
#include "platform/ui/input/ManipulationEventArgs.h"
#include "platform/ui/layout/Panel.h"
#include "platform/ui/input/PointerRoutedEventArgs.h"
#include "platform/ui/markup/ResourceDictionary.h"
#include "platform/ui/core/SizeChangedEventArgs.h"
#include "platform/ui/markup/Style.h"
#include "platform/ui/input/TappedRoutedEventArgs.h"

namespace Platform::UI {

namespace {

// The mutex guards insertion and each step of a lookup, but the pointer from Find is used after
// the lock is gone. That works because entries are not erased and a std::map node keeps its
// address when others are inserted.
template <class Entry>
struct Table {
  std::mutex mutex;
  std::map<std::pair<std::type_index, std::string>, Entry, std::less<>> entries;

  void Add(std::type_index owner, std::string name, Entry entry) {
    std::lock_guard lock(mutex);
    // Registering the same owner and name again replaces the earlier entry.
    entries.insert_or_assign(std::make_pair(owner, std::move(name)), std::move(entry));
  }
  const Entry* Find(const Runtime::Type& owner, std::string_view name) {
    // The nearest type wins: an entry on a derived type hides one of the same name on its base.
    // The walk ends when BaseType() gives a type that tests false.
    for (Runtime::Type type = owner; type; type = type.BaseType()) {
      std::lock_guard lock(mutex);
      auto found = entries.find(std::make_pair(type.Id(), std::string(name)));
      if (found != entries.end()) return &found->second;
    }
    return nullptr;
  }
};

// Made on first use, so static initializers in other source files can register before or after
// this one's. It is not deleted, which keeps lookups working while static objects are destroyed at
// exit.
Table<XamlMembers::Adder>& Collections() {
  static auto* table = new Table<XamlMembers::Adder>();
  return *table;
}

Table<XamlMembers::EventEntry>& Events() {
  static auto* table = new Table<XamlMembers::EventEntry>();
  return *table;
}

// Checks the stored type before taking the item out, so a wrong item fails with what was expected,
// as in "The item is not a Setter."
template <class T>
std::shared_ptr<T> ItemAs(const Runtime::Value& item, const char* what) {
  if (!item.Is<std::shared_ptr<T>>()) throw Runtime::InvalidCastException(std::string("The item is not ") + what + ".");
  return item.As<std::shared_ptr<T>>();
}

const bool g_builtIns = [] {
  using Runtime::Object;
  using Runtime::Value;
  XamlMembers::RegisterCollection(typeid(Panel), "Children", [](Object& owner, const Value& item) {
    dynamic_cast<Panel&>(owner).Children().Append(ItemAs<UIElement>(item, "an element"));
  });
  XamlMembers::RegisterCollection(typeid(Grid), "RowDefinitions", [](Object& owner, const Value& item) {
    dynamic_cast<Grid&>(owner).RowDefinitions().Append(ItemAs<RowDefinition>(item, "a RowDefinition"));
  });
  XamlMembers::RegisterCollection(typeid(Grid), "ColumnDefinitions", [](Object& owner, const Value& item) {
    dynamic_cast<Grid&>(owner).ColumnDefinitions().Append(ItemAs<ColumnDefinition>(item, "a ColumnDefinition"));
  });
  // Takes the value unchecked, unlike its neighbours: an item here need not be an element.
  XamlMembers::RegisterCollection(typeid(ItemsControl), "Items", [](Object& owner, const Value& item) {
    dynamic_cast<ItemsControl&>(owner).Items().Add(item);
  });
  XamlMembers::RegisterCollection(typeid(Style), "Setters", [](Object& owner, const Value& item) {
    dynamic_cast<Style&>(owner).Setters().push_back(ItemAs<Setter>(item, "a Setter"));
  });
  XamlMembers::RegisterCollection(typeid(ResourceDictionary), "MergedDictionaries", [](Object& owner, const Value& item) {
    dynamic_cast<ResourceDictionary&>(owner).MergedDictionaries().push_back(ItemAs<ResourceDictionary>(item, "a ResourceDictionary"));
  });
  // Shares its name with Panel's collection; the owner type in the key keeps the two apart.
  XamlMembers::RegisterCollection(typeid(GeometryGroup), "Children", [](Object& owner, const Value& item) {
    dynamic_cast<GeometryGroup&>(owner).Children().push_back(ItemAs<Geometry>(item, "a Geometry"));
  });
  XamlMembers::RegisterCollection(typeid(LinearGradientBrush), "GradientStops", [](Object& owner, const Value& item) {
    dynamic_cast<LinearGradientBrush&>(owner).GradientStops().push_back(ItemAs<GradientStop>(item, "a GradientStop"));
  });

  // Event deduces owner, sender and argument types from the member pointer and records the last
  // two as the handler's signature. Its connector holds the target weakly, so a subscription does
  // not keep the code-behind object alive and does nothing once that object is gone. It also
  // stores the address of the MethodInfo, which must therefore outlive the subscription.
  XamlMembers::Event("PointerPressed", &UIElement::PointerPressed);
  XamlMembers::Event("PointerMoved", &UIElement::PointerMoved);
  XamlMembers::Event("PointerReleased", &UIElement::PointerReleased);
  XamlMembers::Event("PointerCanceled", &UIElement::PointerCanceled);
  XamlMembers::Event("PointerWheelChanged", &UIElement::PointerWheelChanged);
  XamlMembers::Event("PointerEntered", &UIElement::PointerEntered);
  XamlMembers::Event("PointerExited", &UIElement::PointerExited);
  XamlMembers::Event("PointerCaptureLost", &UIElement::PointerCaptureLost);
  XamlMembers::Event("Tapped", &UIElement::Tapped);
  XamlMembers::Event("DoubleTapped", &UIElement::DoubleTapped);
  XamlMembers::Event("RightTapped", &UIElement::RightTapped);
  XamlMembers::Event("ManipulationStarting", &UIElement::ManipulationStarting);
  XamlMembers::Event("ManipulationStarted", &UIElement::ManipulationStarted);
  XamlMembers::Event("ManipulationDelta", &UIElement::ManipulationDelta);
  XamlMembers::Event("ManipulationCompleted", &UIElement::ManipulationCompleted);
  XamlMembers::Event("KeyDown", &UIElement::KeyDown);
  XamlMembers::Event("KeyUp", &UIElement::KeyUp);
  XamlMembers::Event("LosingFocus", &UIElement::LosingFocus);
  XamlMembers::Event("GotFocus", &UIElement::GotFocus);
  XamlMembers::Event("LostFocus", &UIElement::LostFocus);
  XamlMembers::Event("Loaded", &FrameworkElement::Loaded);
  XamlMembers::Event("Unloaded", &FrameworkElement::Unloaded);
  XamlMembers::Event("SizeChanged", &FrameworkElement::SizeChanged);
  XamlMembers::Event("LayoutUpdated", &FrameworkElement::LayoutUpdated);
  XamlMembers::Event("DataContextChanged", &FrameworkElement::DataContextChanged);
  XamlMembers::Event("IsEnabledChanged", &Control::IsEnabledChanged);
  return true;
}();

}  // namespace

void XamlMembers::RegisterCollection(std::type_index owner, std::string name, Adder adder) {
  Collections().Add(owner, std::move(name), std::move(adder));
}

// Null when neither the type nor a base has the collection, so test the result before calling
// through it.
const XamlMembers::Adder* XamlMembers::FindCollection(const Runtime::Type& owner, std::string_view name) {
  return Collections().Find(owner, name);
}

void XamlMembers::RegisterEvent(std::type_index owner, std::string name, EventEntry entry) {
  Events().Add(owner, std::move(name), std::move(entry));
}

const XamlMembers::EventEntry* XamlMembers::FindEvent(const Runtime::Type& owner, std::string_view name) {
  return Events().Find(owner, name);
}

}  // namespace Platform::UI
