/*
 * Turns a list of items into visual containers and keeps the two in step inside a panel. entries_
 * pairs each item with its container and is filled from ItemsSource when that is set, otherwise
 * from items_. Collection changes arrive in OnCollectionChanged, which edits entries_ through
 * InsertEntry and RemoveEntry or rebuilds it with Regenerate. EnsurePanel makes the panel late,
 * and HostPanel puts it in the template's ItemsPresenter or, without a template, under the control
 * itself. With a VirtualizingPanel, plain items have containers only inside the range last given
 * to RealizeRange, and released containers wait in recycled_.
 */
#include "platform/ui/lists/ItemsControl.h"

#include <algorithm>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/IBindableVector.h"
#include "platform/ui/core/ContentPresenter.h"
#include "platform/ui/core/ContentPropertyAttribute.h"
#include "platform/ui/markup/DataTemplate.h"
#include "platform/ui/markup/DataTemplateSelector.h"
#include "platform/ui/lists/ItemsPresenter.h"
#include "platform/ui/layout/Panel.h"
#include "platform/ui/core/PropertyAccessors.h"
#include "platform/ui/layout/StackPanel.h"
#include "platform/ui/core/TypeRegistration.h"
#include "platform/ui/lists/VirtualizingPanel.h"

namespace Platform::UI {

using Runtime::NotifyCollectionChangedAction;
using Runtime::NotifyCollectionChangedEventArgs;
using Runtime::Value;

namespace {

// The list behind a value: any object that is an IBindableVector.
const Runtime::IBindableVector* VectorOf(const Value& value) {
  // Null when the value holds no object pointer, when that pointer is null, or when the object is
  // not a list.
  if (!value.Is<std::shared_ptr<Runtime::Object>>()) return nullptr;
  return dynamic_cast<const Runtime::IBindableVector*>(value.As<std::shared_ptr<Runtime::Object>>().get());
}

}  // namespace

// None of these properties carries a layout option; their changes are handled in
// OnPropertyChanged.
PLATFORM_UI_PROPERTY(ItemsControl, Value, ItemsSource, PropertyMetadata())
PLATFORM_UI_PROPERTY(ItemsControl, std::shared_ptr<DataTemplate>, ItemTemplate, PropertyMetadata())
PLATFORM_UI_PROPERTY(ItemsControl, std::shared_ptr<DataTemplateSelector>, ItemTemplateSelector, PropertyMetadata())
PLATFORM_UI_PROPERTY(ItemsControl, std::shared_ptr<ItemsPanelTemplate>, ItemsPanel, PropertyMetadata())

ItemsControl::ItemsControl() : items_(std::make_shared<Runtime::ObservableCollection<Value>>()) {
  IsTabStop(false);
  items_->CollectionChanged().add([this](const std::shared_ptr<Runtime::Object>&, const NotifyCollectionChangedEventArgs& args) {
    // While an ItemsSource is set, changes to items_ are not followed. Regenerate reads the whole
    // of items_ again once the source is cleared.
    if (ItemsSource().IsEmpty()) OnCollectionChanged(args);
  });
}

ItemsControl::~ItemsControl() {
  // An element used as its own container can be held by others and outlive the control, so its
  // logical link is undone here.
  for (const auto& entry : entries_)
    if (entry.container && entry.item.Is<std::shared_ptr<UIElement>>()) RemoveLogicalChild(*entry.container);
  // observed_ does not keep the source alive, so it may be gone by now; if it still lives, the
  // handler must come off it.
  if (auto observed = observed_.lock())
    if (auto notifying = dynamic_cast<Runtime::INotifyCollectionChanged*>(observed.get()))
      notifying->CollectionChanged().remove(observedToken_);
}

Runtime::Type ItemsControl::DefaultStyleKey() const { return Runtime::Type::Of<ItemsControl>(); }

std::size_t ItemsControl::ItemCount() const { return entries_.size(); }

Value ItemsControl::ItemAt(std::size_t index) const {
  // A bad index throws here, while ContainerFromIndex answers it with null.
  if (index >= entries_.size()) throw Runtime::ArgumentOutOfRangeException("index");
  return entries_[index].item;
}

std::shared_ptr<UIElement> ItemsControl::ContainerFromIndex(std::size_t index) const {
  return index < entries_.size() ? entries_[index].container : nullptr;
}

// Null has two meanings here: the item is not in the list, or it is there but has no container at
// the moment, as happens outside the realized range.
std::shared_ptr<UIElement> ItemsControl::ContainerFromItem(const Value& item) const {
  auto index = IndexOfItem(item);
  return index ? entries_[*index].container : nullptr;
}

std::optional<std::size_t> ItemsControl::IndexFromContainer(const UIElement& container) const {
  auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.container.get() == &container; });
  if (found == entries_.end()) return std::nullopt;
  return static_cast<std::size_t>(found - entries_.begin());
}

std::optional<Value> ItemsControl::ItemFromContainer(const UIElement& container) const {
  auto index = IndexFromContainer(container);
  if (!index) return std::nullopt;
  return entries_[*index].item;
}

std::optional<std::size_t> ItemsControl::IndexOfItem(const Value& item) const {
  // The first match wins, so of two equal items the second cannot be found by value.
  auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.item == item; });
  if (found == entries_.end()) return std::nullopt;
  return static_cast<std::size_t>(found - entries_.begin());
}

std::shared_ptr<UIElement> ItemsControl::GetContainerForItemOverride() { return std::make_shared<ContentPresenter>(); }

bool ItemsControl::IsItemItsOwnContainerOverride(const Value& item) { return item.Is<std::shared_ptr<UIElement>>(); }

// Fills only a ContentPresenter, and not when the item is itself an element. A null template or
// selector is not written, so calling this again would not clear one set earlier;
// RetemplateContainers makes new containers instead.
void ItemsControl::PrepareContainerForItemOverride(const std::shared_ptr<DependencyObject>& element, const Value& item) {
  auto presenter = std::dynamic_pointer_cast<ContentPresenter>(element);
  if (!presenter || item.Is<std::shared_ptr<UIElement>>()) return;
  if (auto chosen = ItemTemplate()) presenter->ContentTemplate(chosen);
  if (auto selector = ItemTemplateSelector()) presenter->ContentTemplateSelector(selector);
  presenter->Content(item);
}

void ItemsControl::ClearContainerForItemOverride(const std::shared_ptr<DependencyObject>&, const Value&) {}

void ItemsControl::OnItemsChanged(const NotifyCollectionChangedEventArgs&) {}

// False as well while there is no panel, so code that must tell the two cases apart tests panel_
// too.
bool ItemsControl::Virtualizing() const noexcept { return dynamic_cast<const VirtualizingPanel*>(panel_.get()) != nullptr; }

// Counts the containers made by the control: the spares plus those now holding an item. Under a
// virtualizing panel only the realized range is scanned, so the cost does not grow with the list.
std::size_t ItemsControl::ContainersAlive() const noexcept {
  std::size_t alive = recycled_.size();
  for (std::size_t i = Virtualizing() ? realizedFirst_ : 0, n = Virtualizing() ? realizedLast_ : entries_.size();
       i < n && i < entries_.size(); ++i)
    if (entries_[i].container && !entries_[i].item.Is<std::shared_ptr<UIElement>>()) ++alive;
  return alive;
}

std::shared_ptr<UIElement> ItemsControl::NewContainer() {
  auto container = GetContainerForItemOverride();
  if (auto element = std::dynamic_pointer_cast<FrameworkElement>(container)) {
    // Set once at creation; a container taken from recycled_ later is not given them again.
    element->SetTemplatedParent(std::static_pointer_cast<FrameworkElement>(shared_from_this()));
    element->SetMarkupOrigin(BaseUri());
  }
  return container;
}

std::shared_ptr<UIElement> ItemsControl::TakeContainer() {
  if (recycled_.empty()) return NewContainer();
  auto container = std::move(recycled_.back());
  recycled_.pop_back();
  return container;
}

// A plain item gets its container at once unless the panel virtualizes or, before there is a
// panel, ContainersWaitForPanel says to wait. Entries left without one are filled by Realize or
// EnsurePanel.
ItemsControl::Entry ItemsControl::MakeEntry(const Value& item) {
  Entry entry{item, nullptr};
  if (IsItemItsOwnContainerOverride(item)) {
    entry.container = item.As<std::shared_ptr<UIElement>>();
    // This link lasts as long as the entry does and ends in ClearEntry. Realize and Unrealize move
    // the element in and out of the panel without touching it.
    if (entry.container) AddLogicalChild(*entry.container);
  } else if (panel_ ? !Virtualizing() : !ContainersWaitForPanel()) {
    entry.container = NewContainer();
  }
  if (entry.container) PrepareContainerForItemOverride(entry.container, item);
  return entry;
}

void ItemsControl::ClearEntry(const Entry& entry) {
  if (!entry.container) return;
  bool own = entry.item.Is<std::shared_ptr<UIElement>>();
  // Under a virtualizing panel an element item keeps its container while out of the panel, so the
  // parent is checked before removing it.
  if (panel_ && (!Virtualizing() || entry.container->VisualParent() == panel_)) panel_->Children().Remove(entry.container);
  ClearContainerForItemOverride(entry.container, entry.item);
  // Only containers made by the control are kept for reuse. An element item is itself the content
  // and cannot stand for another item.
  if (own) RemoveLogicalChild(*entry.container);
  else if (Virtualizing()) recycled_.push_back(entry.container);
}

void ItemsControl::InsertEntry(std::size_t index, Entry entry) {
  if (Virtualizing()) {
    // Keeps the half-open realized range on the same items. With 3 to 6 realized, an insert at 1
    // makes it 4 to 7, an insert at 4 makes it 3 to 7, and one at 6 changes nothing. A plain item
    // inserted inside the range has no container until the next RealizeRange, hence the new
    // measure.
    if (index < realizedFirst_) ++realizedFirst_;
    if (index < realizedLast_) ++realizedLast_;
    panel_->InvalidateMeasure();
  } else if (panel_ && entry.container) {
    // The panel holds only containers, in item order; skip items that have none.
    std::size_t at = 0;
    for (std::size_t i = 0; i < index && i < entries_.size(); ++i)
      if (entries_[i].container) ++at;
    panel_->Children().InsertAt(at, entry.container);
  }
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(index), std::move(entry));
}

void ItemsControl::RemoveEntry(std::size_t index) {
  // The entry leaves the list before it is cleared, so a ClearContainerForItemOverride that looks
  // at the items no longer finds it.
  Entry entry = std::move(entries_[index]);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  ClearEntry(entry);
  if (Virtualizing()) {
    // The reverse of InsertEntry: with 3 to 6 realized, removing 1 gives 2 to 5 and removing 4
    // gives 3 to 5.
    if (index < realizedFirst_) --realizedFirst_;
    if (index < realizedLast_) --realizedLast_;
    panel_->InvalidateMeasure();
  }
}

// Needs a panel and a valid index. An entry that is already realized is left alone, so
// RealizeRange can call this for its whole range. Containers are appended, so the children of a
// virtualizing panel are not in item order.
void ItemsControl::Realize(std::size_t index) {
  auto& entry = entries_[index];
  if (entry.item.Is<std::shared_ptr<UIElement>>()) {
    if (entry.container && entry.container->VisualParent() != panel_) panel_->Children().Append(entry.container);
    return;
  }
  if (entry.container) return;
  entry.container = TakeContainer();
  if (!entry.container) return;
  PrepareContainerForItemOverride(entry.container, entry.item);
  panel_->Children().Append(entry.container);
}

// A plain item gives its container up to recycled_. An element item only leaves the panel and
// keeps its container, which is the item itself.
void ItemsControl::Unrealize(std::size_t index) {
  auto& entry = entries_[index];
  if (!entry.container) return;
  if (entry.item.Is<std::shared_ptr<UIElement>>()) {
    if (entry.container->VisualParent() == panel_) panel_->Children().Remove(entry.container);
    return;
  }
  panel_->Children().Remove(entry.container);
  ClearContainerForItemOverride(entry.container, entry.item);
  recycled_.push_back(std::move(entry.container));
  entry.container = nullptr;
}

void ItemsControl::RealizeRange(std::size_t first, std::size_t last) {
  if (!Virtualizing()) return;
  // Clamps the request to the list: 5 to 20 of 12 items becomes 5 to 12, and a start past the end
  // gives an empty range.
  last = std::min(last, entries_.size());
  first = std::min(first, last);
  // Entries leaving the range go first, so that their containers are there to be reused below.
  // Going from 0 to 10 to 5 to 15, the five freed by items 0 to 4 serve items 10 to 14.
  for (std::size_t i = realizedFirst_; i < realizedLast_ && i < entries_.size(); ++i)
    if (i < first || i >= last) Unrealize(i);
  realizedFirst_ = first;
  realizedLast_ = last;
  for (std::size_t i = first; i < last; ++i) Realize(i);
  // Keep no more spares than containers in use: a list that shrank need not hold its old size.
  if (recycled_.size() > last - first) recycled_.resize(last - first);
}

// Lets go of the containers the control made, spares included. Element items keep theirs and may
// still sit in the panel, so a caller that changes the panel has to take them out itself.
void ItemsControl::DropContainers() {
  for (auto& entry : entries_) {
    if (!entry.container || entry.item.Is<std::shared_ptr<UIElement>>()) continue;
    if (panel_ && entry.container->VisualParent() == panel_) panel_->Children().Remove(entry.container);
    ClearContainerForItemOverride(entry.container, entry.item);
    entry.container = nullptr;
  }
  recycled_.clear();
  realizedFirst_ = realizedLast_ = 0;
}

// Rebuilds the entries from the current source. Removal runs from the back, so no erase has to
// shift other entries, and each one still passes through ClearEntry.
void ItemsControl::Regenerate() {
  while (!entries_.empty()) RemoveEntry(entries_.size() - 1);
  Value source = ItemsSource();
  const Runtime::IBindableVector* vector = source.IsEmpty() ? static_cast<const Runtime::IBindableVector*>(items_.get())
                                                            : VectorOf(source);
  if (!vector) return;
  for (std::size_t i = 0, n = vector->Size(); i < n; ++i) InsertEntry(i, MakeEntry(vector->GetAt(i)));
}

void ItemsControl::OnCollectionChanged(const NotifyCollectionChangedEventArgs& args) {
  // A negative index becomes the end of the list, and one past the end is clamped to it. Add then
  // appends, Remove and Replace find nothing to do, and Move falls back to a rebuild.
  auto index = [](int i, std::size_t size) { return i < 0 ? size : std::min(static_cast<std::size_t>(i), size); };
  switch (args.Action()) {
    case NotifyCollectionChangedAction::Add: {
      std::size_t at = index(args.NewStartingIndex(), entries_.size());
      for (const auto& item : args.NewItems()) InsertEntry(at++, MakeEntry(item));
      break;
    }
    case NotifyCollectionChangedAction::Remove: {
      std::size_t at = index(args.OldStartingIndex(), entries_.size());
      // The index stays put, because each removal brings the next entry down to it.
      for (std::size_t i = 0; i < args.OldItems().size() && at < entries_.size(); ++i) RemoveEntry(at);
      break;
    }
    case NotifyCollectionChangedAction::Replace: {
      std::size_t at = index(args.NewStartingIndex(), entries_.size());
      for (const auto& item : args.NewItems()) {
        if (at >= entries_.size()) break;
        RemoveEntry(at);
        InsertEntry(at, MakeEntry(item));
        ++at;
      }
      break;
    }
    case NotifyCollectionChangedAction::Move: {
      std::size_t from = index(args.OldStartingIndex(), entries_.size());
      std::size_t to = index(args.NewStartingIndex(), entries_.size());
      if (from >= entries_.size() || to >= entries_.size()) {
        Regenerate();
        break;
      }
      if (Virtualizing()) {
        // The item is copied before RemoveEntry destroys its entry. Going through removal and
        // insertion keeps the realized range right.
        Value item = entries_[from].item;
        RemoveEntry(from);
        InsertEntry(to, MakeEntry(item));
        break;
      }
      // The container travels with its entry, so it is neither cleared nor prepared again. The
      // target counts positions after the removal: moving 0 to 2 in A B C D leaves B C D and then
      // gives B C A D.
      Entry entry = std::move(entries_[from]);
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(from));
      if (panel_ && entry.container) panel_->Children().Remove(entry.container);
      InsertEntry(to, std::move(entry));
      break;
    }
    case NotifyCollectionChangedAction::Reset:
      Regenerate();
      break;
  }
  // Called once entries_ is up to date, so overrides can query the new items.
  OnItemsChanged(args);
}

// Moves the subscription to the current source, dropping the old one first so that a replaced list
// no longer changes the entries. A source that does not notify is simply not followed.
void ItemsControl::Observe() {
  if (auto observed = observed_.lock())
    if (auto notifying = dynamic_cast<Runtime::INotifyCollectionChanged*>(observed.get()))
      notifying->CollectionChanged().remove(observedToken_);
  observed_.reset();
  observedToken_ = {};
  Value source = ItemsSource();
  if (!source.Is<std::shared_ptr<Runtime::Object>>()) return;
  auto object = source.As<std::shared_ptr<Runtime::Object>>();
  auto notifying = dynamic_cast<Runtime::INotifyCollectionChanged*>(object.get());
  if (!notifying) return;
  // The source holds the handler, so a strong pointer here would let a long-lived list keep the
  // control alive.
  std::weak_ptr<ItemsControl> weak = std::static_pointer_cast<ItemsControl>(shared_from_this());
  observedToken_ = notifying->CollectionChanged().add(
      [weak](const std::shared_ptr<Runtime::Object>&, const NotifyCollectionChangedEventArgs& args) {
        if (auto self = weak.lock()) self->OnCollectionChanged(args);
      });
  observed_ = object;
}

void ItemsControl::OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) {
  Control::OnPropertyChanged(args);
  const auto& property = args.Property();
  if (&property == &ItemsSourceProperty()) {
    Value source = args.NewValue();
    if (!source.IsEmpty() && !VectorOf(source))
      throw Runtime::ArgumentException("ItemsSource must be a list.", "value");
    // A cleared source gets here too: Observe then only unsubscribes and Regenerate falls back to
    // items_. Overrides are told of either change as a Reset.
    Observe();
    Regenerate();
    OnItemsChanged(NotifyCollectionChangedEventArgs::Reset());
  } else if (&property == &ItemTemplateProperty() || &property == &ItemTemplateSelectorProperty()) {
    RetemplateContainers();
  } else if (&property == &ItemsPanelProperty()) {
    // With no panel made yet there is nothing to swap; EnsurePanel will read the new template when
    // it runs.
    if (panel_) {
      auto old = panel_;
      // Must run while panel_ is still the old panel, since that is where it takes the containers
      // from. The loop after it removes the element items, which would otherwise still have the
      // old panel as parent when the new one takes them.
      DropContainers();
      for (const auto& entry : entries_)
        if (entry.container && entry.container->VisualParent() == old) old->Children().Remove(entry.container);
      if (auto virtualizing = std::dynamic_pointer_cast<VirtualizingPanel>(old)) virtualizing->owner_.reset();
      if (old->VisualParent()) {
        if (auto presenter = presenter_.lock()) presenter->Host(nullptr);
        else RemoveVisualChild(*old);
      }
      panel_.reset();
      EnsurePanel();
      HostPanel();
    }
  }
}

void ItemsControl::RetemplateContainers() {
  if (Virtualizing()) {
    // Spare containers keep the old template: make every container again.
    DropContainers();
    panel_->InvalidateMeasure();
    return;
  }
  // Remakes each entry in place. Missing containers, containers that are no ContentPresenter and
  // element items are passed over, as the base preparation gives them no template.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (!std::dynamic_pointer_cast<ContentPresenter>(entries_[i].container) || entries_[i].item.Is<std::shared_ptr<UIElement>>())
      continue;
    Value item = entries_[i].item;
    RemoveEntry(i);
    InsertEntry(i, MakeEntry(item));
  }
}

void ItemsControl::EnsurePanel() {
  if (panel_) return;
  std::shared_ptr<UIElement> made;
  if (auto panelTemplate = ItemsPanel()) made = panelTemplate->LoadContent();
  panel_ = std::dynamic_pointer_cast<Panel>(made);
  // Covers both a missing ItemsPanel and one whose content is not a Panel.
  if (!panel_) panel_ = std::make_shared<StackPanel>();
  panel_->SetTemplatedParent(std::static_pointer_cast<FrameworkElement>(shared_from_this()));
  if (auto virtualizing = std::dynamic_pointer_cast<VirtualizingPanel>(panel_)) {
    // Containers may have been made before it was known that the panel virtualizes. They are
    // dropped here, and RealizeRange makes them as needed.
    DropContainers();
    virtualizing->owner_ = std::static_pointer_cast<ItemsControl>(shared_from_this());
    return;
  }
  // Gives waiting entries their containers and appends them in item order, the order InsertEntry
  // counts on later.
  for (auto& entry : entries_) {
    if (!entry.container) {
      entry.container = NewContainer();
      if (entry.container) PrepareContainerForItemOverride(entry.container, entry.item);
    }
    if (entry.container) panel_->Children().Append(entry.container);
  }
}

// Does nothing once the panel has a parent, so it can be called on every measure. If there is a
// template without an ItemsPresenter, the panel is not placed.
void ItemsControl::HostPanel() {
  if (!panel_ || panel_->VisualParent()) return;
  if (auto presenter = presenter_.lock()) presenter->Host(panel_);
  else if (!TemplateRoot()) InsertVisualChild(VisualChildrenCount(), panel_);
}

// Takes the panel out of the outgoing tree but keeps it and its containers, so that
// OnApplyTemplate can host the same panel again.
void ItemsControl::OnTemplateRootChanging(bool) {
  if (panel_ && panel_->VisualParent()) {
    if (auto presenter = presenter_.lock()) presenter->Host(nullptr);
    else if (panel_->VisualParent().get() == this) RemoveVisualChild(*panel_);
  }
  presenter_.reset();
}

void ItemsControl::OnApplyTemplate() {
  Control::OnApplyTemplate();
  // The first ItemsPresenter of the template's tree, depth first.
  std::function<std::shared_ptr<ItemsPresenter>(const UIElement&)> find = [&](const UIElement& element) -> std::shared_ptr<ItemsPresenter> {
    for (std::size_t i = 0; i < element.VisualChildrenCount(); ++i) {
      const auto& child = element.VisualChild(i);
      if (auto presenter = std::dynamic_pointer_cast<ItemsPresenter>(child)) return presenter;
      if (auto found = find(*child)) return found;
    }
    return nullptr;
  };
  // Without a template presenter_ stays empty, and HostPanel then uses the control itself as the
  // parent.
  presenter_ = TemplateRoot() ? find(*this) : nullptr;
  EnsurePanel();
  HostPanel();
}

Size ItemsControl::MeasureOverride(Size availableSize) {
  // The order matters: the template decides where the panel goes, and the panel must exist before
  // it can be placed. On later measures EnsurePanel and HostPanel return early.
  ApplyTemplate();
  EnsurePanel();
  HostPanel();
  return Control::MeasureOverride(availableSize);
}

ItemsPresenter::ItemsPresenter() = default;
ItemsPresenter::~ItemsPresenter() = default;

// Replaces whatever is shown; null just empties the presenter. The children are taken into a local
// list first, because removing them changes the one being walked.
void ItemsPresenter::Host(const std::shared_ptr<UIElement>& panel) {
  auto previous = VisualChildren();
  for (const auto& child : previous) RemoveVisualChild(*child);
  if (panel) InsertVisualChild(0, panel);
}

Size ItemsPresenter::MeasureOverride(Size availableSize) { return FrameworkElement::MeasureOverride(availableSize); }

}  // namespace Platform::UI

PLATFORM_TYPE(Platform::UI::ItemsPresenter) { type.Base<Platform::UI::FrameworkElement>(); }

PLATFORM_TYPE(Platform::UI::ItemsControl) {
  using namespace Platform::UI;
  using I = ItemsControl;
  // Content nested in the control's markup goes to Items.
  type.Base<Control>().Attribute(ContentPropertyAttribute("Items"));
  RegisterProperty(type, I::ItemsSourceProperty(), &I::ItemsSource, &I::ItemsSource);
  RegisterProperty(type, I::ItemTemplateProperty(), &I::ItemTemplate, &I::ItemTemplate);
  RegisterProperty(type, I::ItemTemplateSelectorProperty(), &I::ItemTemplateSelector, &I::ItemTemplateSelector);
  RegisterProperty(type, I::ItemsPanelProperty(), &I::ItemsPanel, &I::ItemsPanel);
}
