/*
 * Switches a list between a short copy of its collection and the whole of it, and relays what
 * happens in the inner list. A new ItemsCollection or a flip of the toggle leads to SetItemSource,
 * which dresses the header by item count and then writes ItemsSource. Template parts are looked up
 * in OnApplyTemplate, while their handlers come and go through AttachParts and DetachParts, which
 * share one flag and one set of tokens.
 */
#include "shell/controls/ExpandableListViewV2.h"

#include "platform/runtime/ObservableCollection.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/markup/ApplicationResources.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/markup/ResourceDictionary.h"
#include "platform/ui/markup/Style.h"
#include "platform/ui/core/TypeRegistration.h"

namespace LumivaPro::CustomControl {

using namespace Platform::UI;
using Platform::Runtime::Value;

namespace {
// Gives null when the value holds no object, a null one, or one that is not a bindable vector. The
// pointer owns nothing, so the property must keep the object alive while it is used.
const Platform::Runtime::IBindableVector* CollectionOf(const Value& value) {
  auto object = value.TryGet<std::shared_ptr<Platform::Runtime::Object>>();
  return object ? dynamic_cast<const Platform::Runtime::IBindableVector*>(object->get()) : nullptr;
}

// A missing key gives null, on which SetItemSource leaves the header's present style in place.
std::shared_ptr<Style> ApplicationStyle(std::string_view key) {
  auto found = ApplicationResources::Current()->TryLookup(key);
  return found ? found->As<std::shared_ptr<Style>>() : nullptr;
}
}  // namespace

// Of these properties only ItemsCollection has a change callback, so SetItemSource can write
// ItemsSource without setting itself off again.
PLATFORM_UI_PROPERTY(ExpandableListViewV2, bool, IsMoreItemsRequested, PropertyMetadata(false))
PLATFORM_UI_PROPERTY(ExpandableListViewV2, Value, SelectedItem, PropertyMetadata(nullptr))
PLATFORM_UI_PROPERTY(ExpandableListViewV2, ListViewSelectionMode, SelectionMode, PropertyMetadata(ListViewSelectionMode::None))
PLATFORM_UI_PROPERTY(ExpandableListViewV2, bool, IsItemClickEnabled, PropertyMetadata(false))
PLATFORM_UI_PROPERTY(ExpandableListViewV2, Value, ItemsCollection,
                     PropertyMetadata(nullptr, &ExpandableListViewV2::PropertyChangedCallback))
PLATFORM_UI_PROPERTY(ExpandableListViewV2, Value, ItemsSource, PropertyMetadata(nullptr))
PLATFORM_UI_PROPERTY(ExpandableListViewV2, std::shared_ptr<DataTemplate>, ExpandableHeaderTemplate, PropertyMetadata(nullptr))
PLATFORM_UI_PROPERTY(ExpandableListViewV2, std::shared_ptr<DataTemplate>, ItemTemplate, PropertyMetadata(nullptr))

ExpandableListViewV2::ExpandableListViewV2() {
  // The parts' handlers follow each showing: a list shown again forwards its clicks again.
  Loaded.add([this](const Sender&, const RoutedEventArgs&) { AttachParts(); });
  Unloaded.add([this](const Sender& sender, const RoutedEventArgs& e) { ExpandableListViewV2_Unloaded(sender, e); });
}

Platform::Runtime::Type ExpandableListViewV2::DefaultStyleKey() const {
  return Platform::Runtime::Type::Of<ExpandableListViewV2>();
}

void ExpandableListViewV2::PropertyChangedCallback(DependencyObject& d, const DependencyPropertyChangedEventArgs&) {
  if (auto* list = dynamic_cast<ExpandableListViewV2*>(&d)) list->SetItemSource();
}

void ExpandableListViewV2::OnApplyTemplate() {
  Control::OnApplyTemplate();
  // Must run before the part pointers are replaced: the tokens belong to the old parts. It also
  // clears the flag, without which AttachParts would skip the new ones.
  DetachParts();
  _toggleButton = std::dynamic_pointer_cast<ToggleButton>(GetTemplateChild("Expander"));
  _radioButton = std::dynamic_pointer_cast<RadioButton>(GetTemplateChild("RadioButtonPanel"));
  _listView = std::dynamic_pointer_cast<ListViewBase>(GetTemplateChild("MainListView"));
  AttachParts();
}

// Reached from both OnApplyTemplate and Loaded, in either order. The flag makes the second call do
// nothing; otherwise each click would be forwarded twice and the first tokens would be
// overwritten, leaving handlers that could no longer be removed.
void ExpandableListViewV2::AttachParts() {
  if (partsAttached_) return;
  partsAttached_ = true;
  if (_toggleButton) {
    checked_ = _toggleButton->Checked.add([this](const Sender& s, RoutedEventArgs& e) { ToggleButton_Checked(s, e); });
    unchecked_ = _toggleButton->Unchecked.add([this](const Sender& s, RoutedEventArgs& e) { ToggleButton_Unchecked(s, e); });
  }
  if (_listView) {
    itemClick_ = _listView->ItemClick.add([this](const Sender& s, const Platform::UI::ItemClickEventArgs& e) { ListView_ItemClick(s, e); });
    selectionChanged_ = _listView->SelectionChanged.add(
        [this](const Sender& s, const Platform::UI::SelectionChangedEventArgs& e) { ListView_SelectionChanged(s, e); });
    // Asking for more items is optional for the inner list; one without the interface still
    // forwards clicks and selection changes.
    if (auto incremental = std::dynamic_pointer_cast<IIncrementalListView>(_listView))
      moreItems_ = incremental->MoreItemsRequested().add(
          [this](const Sender& s, const Platform::Runtime::EventArgs& e) { _listView_MoreItemsRequested(s, e); });
  }
}

// Recomputes everything from the current collection and toggle state, so it may be called at any
// time, even before the template has supplied parts. A value that is no bindable vector leaves the
// header and ItemsSource as they were.
void ExpandableListViewV2::SetItemSource() {
  const auto* collection = CollectionOf(ItemsCollection());
  if (!collection) return;
  const std::size_t count = collection->Size();
  // Strictly greater: four items already fit the short list and get the header without a button,
  // while five make the list long.
  const bool isLong = count > static_cast<std::size_t>(_shortListCount);
  if (_toggleButton) {
    if (auto style = ApplicationStyle(isLong ? "ExplorerExpanderHeaderStyle" : "HeaderWithoutButtonStyle"))
      _toggleButton->Style(style);
  }
  if (_radioButton) _radioButton->Visibility(isLong ? Visibility::Visible : Visibility::Collapsed);
  // Without a toggle, or with one in the undetermined state, the list counts as collapsed.
  // Collapsed shows a separate copy; expanded hands over the collection object itself.
  if (!_toggleButton || _toggleButton->IsChecked() != true)
    ItemsSource(Value(GetFirstFourItems(*collection)));
  else
    ItemsSource(ItemsCollection());
}

// Copies from the front into a new collection on each call: six items give those at 0 to 3, two
// give both, and none gives an empty collection, not null.
std::shared_ptr<Platform::Runtime::Object> ExpandableListViewV2::GetFirstFourItems(
    const Platform::Runtime::IBindableVector& collection) const {
  auto items = std::make_shared<Platform::Runtime::ObservableCollection<Value>>();
  for (std::size_t i = 0; i < collection.Size() && items->Count() < static_cast<std::size_t>(_shortListCount); ++i)
    items->Add(collection.GetAt(i));
  return items;
}

void ExpandableListViewV2::ListView_ItemClick(const Sender&, const Platform::UI::ItemClickEventArgs& e) {
  // Stored before the event is raised, so that a listener reading SelectedItem already finds the
  // clicked item. The event names this control as sender, not the inner list.
  SelectedItem(e.ClickedItem());
  ItemClick(shared_from_this(), ItemClickEventArgs(e.ClickedItem()));
}

void ExpandableListViewV2::ListView_SelectionChanged(const Sender&, const Platform::UI::SelectionChangedEventArgs& e) {
  SelectionChanged(shared_from_this(), SelectionChangedEventArgs(e.RemovedItems(), e.AddedItems()));
}

// The flag is set first, so listeners see it as true. Unlike the click and selection events, this
// one passes on the sender it received.
void ExpandableListViewV2::_listView_MoreItemsRequested(const Sender& sender, const Platform::Runtime::EventArgs& e) {
  IsMoreItemsRequested(true);
  MoreItemsRequested(sender, e);
}

// Checked and unchecked need no separate handling, because SetItemSource reads the toggle's state
// itself.
void ExpandableListViewV2::ToggleButton_Checked(const Sender&, RoutedEventArgs&) { SetItemSource(); }

void ExpandableListViewV2::ToggleButton_Unchecked(const Sender&, RoutedEventArgs&) { SetItemSource(); }

void ExpandableListViewV2::ExpandableListViewV2_Unloaded(const Sender&, const RoutedEventArgs&) { DetachParts(); }

// Keeps the part pointers, so that the next Loaded can attach to the same parts. The early return
// keeps tokens from being removed twice.
void ExpandableListViewV2::DetachParts() {
  if (!partsAttached_) return;
  partsAttached_ = false;
  if (_toggleButton) {
    _toggleButton->Checked.remove(checked_);
    _toggleButton->Unchecked.remove(unchecked_);
  }
  if (_listView) {
    _listView->ItemClick.remove(itemClick_);
    _listView->SelectionChanged.remove(selectionChanged_);
    if (auto incremental = std::dynamic_pointer_cast<IIncrementalListView>(_listView))
      incremental->MoreItemsRequested().remove(moreItems_);
  }
}

}  // namespace LumivaPro::CustomControl

PLATFORM_TYPE(LumivaPro::CustomControl::ExpandableListViewV2) {
  using namespace Platform::UI;
  using C = LumivaPro::CustomControl::ExpandableListViewV2;
  type.Base<Control>();
  // Each accessor name appears twice because getter and setter are overloads of one name.
  RegisterProperty(type, C::IsMoreItemsRequestedProperty(), &C::IsMoreItemsRequested, &C::IsMoreItemsRequested);
  RegisterProperty(type, C::SelectedItemProperty(), &C::SelectedItem, &C::SelectedItem);
  RegisterProperty(type, C::SelectionModeProperty(), &C::SelectionMode, &C::SelectionMode);
  RegisterProperty(type, C::IsItemClickEnabledProperty(), &C::IsItemClickEnabled, &C::IsItemClickEnabled);
  RegisterProperty(type, C::ItemsCollectionProperty(), &C::ItemsCollection, &C::ItemsCollection);
  RegisterProperty(type, C::ItemsSourceProperty(), &C::ItemsSource, &C::ItemsSource);
  RegisterProperty(type, C::ExpandableHeaderTemplateProperty(), &C::ExpandableHeaderTemplate, &C::ExpandableHeaderTemplate);
  RegisterProperty(type, C::ItemTemplateProperty(), &C::ItemTemplate, &C::ItemTemplate);
}
