#pragma once

#include <functional>
#include <memory>
#include <string>

#include "editor/workspace/ItemExplorerViewModelBase.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Value.h"
#include "platform/threading/Task.h"
#include "platform/threading/UnhandledErrors.h"
#include "platform/ui/core/UserControl.h"
#include "platform/ui/core/DependencyProperty.h"
#include "platform/ui/core/PropertyMetadata.h"
#include "platform/ui/lists/ListViewBase.h"
#include "platform/ui/markup/XamlReader.h"

namespace LumivaPro::Views::ElementExplorers {

class ContainerHooks;

// What every explorer view does around its explorer: at each load it attaches its handlers and
// starts the explorer's load, at each unload it detaches them, so a view shown again answers
// clicks again and never twice. A failed load reaches the application's handler and is tried
// again at the next showing; a failed click is logged and shown to the user once.
class ExplorerViewBase : public Platform::UI::UserControl {
 public:
  using Explorer_t = LumivaPro::Explorers::ItemExplorerViewModelBase;

  // The explorer shown; none until the host binds one.
  virtual std::shared_ptr<Explorer_t> Explorer() const = 0;
  // Called when the ViewModel property changes.
  void ExplorerChanged();

 protected:
  void OnLoadedStateChanged(bool loaded) override;

  // Subscriptions of one showing; the base has none.
  virtual void Attach() {}
  virtual void Detach() {}
  // The load a showing starts: the explorer's own, once per explorer.
  virtual Platform::Threading::Task<void> LoadExplorer(std::shared_ptr<Explorer_t> explorer);
  // Fills the lists from the explorer after a load or when its lists change.
  virtual void Fill() {}

  // Runs a click's operation; a failure is logged and shown once.
  Platform::Threading::FireAndForget RunClick(std::function<Platform::Threading::Task<void>()> operation);
  // Subscribes `handler` to a list's item clicks for this showing.
  void OnItemClick(const std::shared_ptr<Platform::UI::ListViewBase>& list,
                   std::function<void(const Platform::Runtime::Value&)> handler);
  // Subscribes `handler` to the item clicks of the lists inside `parent`'s realised containers
  // for this showing. The list makes and recycles its containers as it lays out, so they are
  // looked for again after each of its layout passes.
  void OnNestedItemClick(const std::shared_ptr<Platform::UI::ListViewBase>& parent,
                         std::function<void(const Platform::Runtime::Value&)> handler);
  // Calls `handler` after each of `list`'s layout passes for this showing.
  void AfterLayout(const std::shared_ptr<Platform::UI::ListViewBase>& list, std::function<void()> handler);

 private:
  Platform::Threading::FireAndForget Load();
  void WatchExplorer(bool watch);

  struct Subscription {
    std::weak_ptr<Platform::UI::ListViewBase> list;
    Platform::Runtime::EventToken token;
  };
  std::vector<Subscription> clicks_;
  std::vector<Subscription> layouts_;
  // The click hooks on the lists inside each parent's containers, one set a parent.
  std::vector<std::shared_ptr<ContainerHooks>> nested_;
  std::weak_ptr<Explorer_t> watched_;
  Platform::Runtime::EventToken explorerChanged_{};
  bool loaded_ = false;
};

// A view of one explorer class: its ViewModel property, registered with the view as owner, and
// the list named "ParentListView" of its markup.
template <class Derived, class ViewModelType>
class ExplorerListView : public ExplorerViewBase {
 public:
  using ViewModel_t = ViewModelType;

  std::shared_ptr<ViewModel_t> ViewModel() const { return GetValue<std::shared_ptr<ViewModel_t>>(ViewModelProperty()); }
  void ViewModel(std::shared_ptr<ViewModel_t> value) { SetValue(ViewModelProperty(), std::move(value)); }
  static const Platform::UI::DependencyProperty& ViewModelProperty() {
    static const auto& property = Platform::UI::DependencyProperty::Register<std::shared_ptr<ViewModel_t>>(
        "ViewModel", typeid(Derived),
        Platform::UI::PropertyMetadata(std::shared_ptr<ViewModel_t>(), [](Platform::UI::DependencyObject& d, const auto&) {
          static_cast<Derived&>(d).ExplorerChanged();
        }));
    return property;
  }

  std::shared_ptr<Explorer_t> Explorer() const override { return ViewModel(); }
  const std::shared_ptr<Platform::UI::ListView>& ParentListView() const noexcept { return parentListView_; }

 protected:
  // The view with its markup "ms-appx:///Views/ElementExplorers/<name>.xaml" loaded, and its
  // main list, which is named `listName`.
  static std::shared_ptr<Derived> Load(const std::string& name, const std::string& listName = "ParentListView") {
    auto view = std::make_shared<Derived>();
    Platform::UI::XamlReader::LoadComponent(*view, "ms-appx:///Views/ElementExplorers/" + name + ".xaml");
    view->parentListView_ = Platform::UI::XamlReader::GetPart<Platform::UI::ListView>(*view, listName);
    return view;
  }
  // Shows `items` (none: nothing) unless the list shows them already.
  template <class List>
  void Show(const std::shared_ptr<Platform::UI::ListView>& list, const List& items) {
    Platform::Runtime::Value value = items ? Platform::Runtime::Value(items) : Platform::Runtime::Value();
    if (!(list->ItemsSource() == value)) list->ItemsSource(value);
  }
  std::weak_ptr<Derived> Weak() { return std::static_pointer_cast<Derived>(shared_from_this()); }

  std::shared_ptr<Platform::UI::ListView> parentListView_;
};

// An object of class T, or of a class derived from it, in `value`; none otherwise.
template <class T>
std::shared_ptr<T> ClickedAs(const Platform::Runtime::Value& value) {
  return value.Is<std::shared_ptr<T>>() ? value.As<std::shared_ptr<T>>() : nullptr;
}

}  // namespace LumivaPro::Views::ElementExplorers
