/*
 * Declares a templated control whose public state lives in dependency properties and whose working
 * parts come from its template. Callers set ItemsCollection; the control derives ItemsSource from
 * it and derives it again whenever the toggle flips. Events from the parts arrive at the private
 * handlers, which update properties where needed and raise the public events. Those handlers are
 * connected only between AttachParts and DetachParts, so an unloaded control forwards nothing.
 */
#pragma once

#include <memory>

#include "platform/runtime/Event.h"
#include "platform/runtime/IBindableVector.h"
#include "platform/runtime/Value.h"
#include "platform/ui/core/Control.h"
#include "platform/ui/markup/DataTemplate.h"
#include "platform/ui/lists/ListViewBase.h"
#include "platform/ui/controls/RadioButton.h"
#include "platform/ui/controls/ToggleButton.h"
#include "shell/controls/ExpandableListViewEventArgs.h"
#include "shell/controls/IIncrementalListView.h"

namespace LumivaPro::CustomControl {

// A titled group of items, collapsed to its first four until its header toggle ("Expander") is
// checked. It forwards its inner list's clicks, selection changes and more-items requests. The
// inner list ("MainListView") is any list view; it asks for more items when it implements
// IIncrementalListView.
class ExpandableListViewV2 : public Platform::UI::Control {
 public:
  using Sender = std::shared_ptr<Platform::Runtime::Object>;
  using ItemClickEventArgs = LumivaPro::Models::EventArgsModel::ExpandableListViewItemClickEventArgs;
  using SelectionChangedEventArgs = LumivaPro::Models::EventArgsModel::ExpandableListViewSelectionChangedEventArgs;

  ExpandableListViewV2();

  // The sender of this event and of SelectionChanged is the control itself, obtained with
  // shared_from_this, so the control must be owned by a shared_ptr.
  Platform::Runtime::Event<const Sender&, const ItemClickEventArgs&> ItemClick;
  Platform::Runtime::Event<const Sender&, const SelectionChangedEventArgs&> SelectionChanged;
  // Passes on the sender given by the inner list, which for CustomIncrementalListView is its
  // scroll viewer.
  IIncrementalListView::MoreItemsEvent MoreItemsRequested;

  // Set when the inner list first asks for more items; never reset.
  bool IsMoreItemsRequested() const;
  void IsMoreItemsRequested(bool value);
  // Written by the control on an item click; its selection change handler does not touch it.
  Platform::Runtime::Value SelectedItem() const;
  void SelectedItem(Platform::Runtime::Value value);
  Platform::UI::ListViewSelectionMode SelectionMode() const;
  void SelectionMode(Platform::UI::ListViewSelectionMode value);
  bool IsItemClickEnabled() const;
  void IsItemClickEnabled(bool value);
  // The whole collection; ItemsSource shows it, or its first four items while collapsed.
  Platform::Runtime::Value ItemsCollection() const;
  void ItemsCollection(Platform::Runtime::Value value);
  Platform::Runtime::Value ItemsSource() const;
  // The control calls this itself, so a value set from outside lasts only until the next toggle
  // flip or new collection.
  void ItemsSource(Platform::Runtime::Value value);
  std::shared_ptr<Platform::UI::DataTemplate> ExpandableHeaderTemplate() const;
  void ExpandableHeaderTemplate(std::shared_ptr<Platform::UI::DataTemplate> value);
  std::shared_ptr<Platform::UI::DataTemplate> ItemTemplate() const;
  void ItemTemplate(std::shared_ptr<Platform::UI::DataTemplate> value);

  static const Platform::UI::DependencyProperty& IsMoreItemsRequestedProperty();
  static const Platform::UI::DependencyProperty& SelectedItemProperty();
  static const Platform::UI::DependencyProperty& SelectionModeProperty();
  static const Platform::UI::DependencyProperty& IsItemClickEnabledProperty();
  static const Platform::UI::DependencyProperty& ItemsCollectionProperty();
  static const Platform::UI::DependencyProperty& ItemsSourceProperty();
  static const Platform::UI::DependencyProperty& ExpandableHeaderTemplateProperty();
  static const Platform::UI::DependencyProperty& ItemTemplateProperty();

  static void PropertyChangedCallback(Platform::UI::DependencyObject& d,
                                      const Platform::UI::DependencyPropertyChangedEventArgs& e);

 protected:
  void OnApplyTemplate() override;
  Platform::Runtime::Type DefaultStyleKey() const override;

 private:
  void ListView_ItemClick(const Sender& sender, const Platform::UI::ItemClickEventArgs& e);
  void ListView_SelectionChanged(const Sender& sender, const Platform::UI::SelectionChangedEventArgs& e);
  void _listView_MoreItemsRequested(const Sender& sender, const Platform::Runtime::EventArgs& e);
  void ToggleButton_Checked(const Sender& sender, Platform::UI::RoutedEventArgs& e);
  void ToggleButton_Unchecked(const Sender& sender, Platform::UI::RoutedEventArgs& e);
  void ExpandableListViewV2_Unloaded(const Sender& sender, const Platform::UI::RoutedEventArgs& e);
  void SetItemSource();
  void AttachParts();
  void DetachParts();
  std::shared_ptr<Platform::Runtime::Object> GetFirstFourItems(const Platform::Runtime::IBindableVector& collection) const;

  // Serves both as the limit above which a list counts as long and as the length of the collapsed
  // copy, so a list that is not long is shown whole even when collapsed.
  int _shortListCount = 4;
  // These three are null before the template is applied, and stay null when it lacks the named
  // part or has another type there; each use checks first.
  std::shared_ptr<Platform::UI::ListViewBase> _listView;
  std::shared_ptr<Platform::UI::ToggleButton> _toggleButton;
  std::shared_ptr<Platform::UI::RadioButton> _radioButton;
  // Meaningful only while partsAttached_ is true, and only for the parts held at that time.
  Platform::Runtime::EventToken checked_{}, unchecked_{}, itemClick_{}, selectionChanged_{}, moreItems_{};
  // Can be true with no parts at all, when Loaded comes before the template; OnApplyTemplate then
  // detaches and attaches afresh.
  bool partsAttached_ = false;
};

}  // namespace LumivaPro::CustomControl
