#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/INotifyCollectionChanged.h"
#include "platform/runtime/ObservableCollection.h"
#include "platform/ui/core/Control.h"

namespace Platform::UI {

class DataTemplate;
class DataTemplateSelector;
class ItemsPanelTemplate;
class ItemsPresenter;
class Panel;
class VirtualizingPanel;

// Shows a list of items, one container per item in its items panel (a vertical stack panel
// unless ItemsPanel says otherwise), placed where its template's ItemsPresenter is, or as its own
// child without a template. The items are ItemsSource when set (any list that notifies its
// changes, or any IBindableVector), else Items. The containers follow each insert, removal,
// replacement, move and reset one by one.
//
// A virtualizing items panel instead asks for the containers of the items it shows: the others
// have none (ContainerFromIndex is null for them), and containers it lets go are kept and given to
// the next items it asks for.
class ItemsControl : public Control {
 public:
  ItemsControl();
  ~ItemsControl() override;

  Runtime::ObservableCollection<Runtime::Value>& Items() noexcept { return *items_; }
  Runtime::Value ItemsSource() const;
  void ItemsSource(Runtime::Value value);
  std::shared_ptr<DataTemplate> ItemTemplate() const;
  void ItemTemplate(std::shared_ptr<DataTemplate> value);
  std::shared_ptr<DataTemplateSelector> ItemTemplateSelector() const;
  void ItemTemplateSelector(std::shared_ptr<DataTemplateSelector> value);
  std::shared_ptr<ItemsPanelTemplate> ItemsPanel() const;
  void ItemsPanel(std::shared_ptr<ItemsPanelTemplate> value);

  static const DependencyProperty& ItemsSourceProperty();
  static const DependencyProperty& ItemTemplateProperty();
  static const DependencyProperty& ItemTemplateSelectorProperty();
  static const DependencyProperty& ItemsPanelProperty();

  std::size_t ItemCount() const;
  Runtime::Value ItemAt(std::size_t index) const;
  // Lookups between items, containers and indexes; null or nullopt when there is no match.
  std::shared_ptr<UIElement> ContainerFromIndex(std::size_t index) const;
  std::shared_ptr<UIElement> ContainerFromItem(const Runtime::Value& item) const;
  std::optional<std::size_t> IndexFromContainer(const UIElement& container) const;
  std::optional<Runtime::Value> ItemFromContainer(const UIElement& container) const;
  std::optional<std::size_t> IndexOfItem(const Runtime::Value& item) const;
  // The panel the containers are in; null until it is made (first template application).
  const std::shared_ptr<Panel>& ItemsPanelRoot() const noexcept { return panel_; }
  // How many containers exist: realised ones and those kept for reuse.
  std::size_t ContainersAlive() const noexcept;

 protected:
  virtual std::shared_ptr<UIElement> GetContainerForItemOverride();
  virtual bool IsItemItsOwnContainerOverride(const Runtime::Value& item);
  // The base sets a content presenter's Content to the item, its ContentTemplate from
  // ItemTemplate and its ContentTemplateSelector from ItemTemplateSelector.
  virtual void PrepareContainerForItemOverride(const std::shared_ptr<DependencyObject>& element, const Runtime::Value& item);
  virtual void ClearContainerForItemOverride(const std::shared_ptr<DependencyObject>& element, const Runtime::Value& item);
  virtual void OnItemsChanged(const Runtime::NotifyCollectionChangedEventArgs& args);
  // True when no container is made before the items panel is: the panel may want only some.
  virtual bool ContainersWaitForPanel() const { return false; }

  void OnPropertyChanged(const DependencyPropertyChangedEventArgs& args) override;
  void OnApplyTemplate() override;
  void OnTemplateRootChanging(bool hasNewRoot) override;
  Size MeasureOverride(Size availableSize) override;
  Runtime::Type DefaultStyleKey() const override;

 private:
  struct Entry {
    Runtime::Value item;
    std::shared_ptr<UIElement> container;
  };

  void Observe();
  void Regenerate();
  void OnCollectionChanged(const Runtime::NotifyCollectionChangedEventArgs& args);
  Entry MakeEntry(const Runtime::Value& item);
  void ClearEntry(const Entry& entry);
  void InsertEntry(std::size_t index, Entry entry);
  void RemoveEntry(std::size_t index);
  void EnsurePanel();
  void HostPanel();
  void RetemplateContainers();
  bool Virtualizing() const noexcept;
  std::shared_ptr<UIElement> NewContainer();
  std::shared_ptr<UIElement> TakeContainer();

  // For a virtualizing panel: realise the containers of [first, last) and let the others go.
  friend class VirtualizingPanel;
  void RealizeRange(std::size_t first, std::size_t last);
  void Realize(std::size_t index);
  void Unrealize(std::size_t index);
  void DropContainers();

  std::shared_ptr<Runtime::ObservableCollection<Runtime::Value>> items_;
  std::vector<Entry> entries_;
  std::shared_ptr<Panel> panel_;
  std::weak_ptr<ItemsPresenter> presenter_;
  // Virtualizing: only entries in [realizedFirst_, realizedLast_) may have realised containers.
  std::size_t realizedFirst_ = 0;
  std::size_t realizedLast_ = 0;
  std::vector<std::shared_ptr<UIElement>> recycled_;
  std::weak_ptr<Runtime::Object> observed_;
  Runtime::EventToken observedToken_;
};

}  // namespace Platform::UI
