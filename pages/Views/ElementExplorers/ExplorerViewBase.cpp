/*
 * Runs each showing of an explorer view from load to unload. Loading attaches the handlers,
 * watches the explorer, fills the lists with what it already has and then starts its load, which
 * fills them again when done. Unloading removes the subscriptions through their stored tokens.
 * Views must be owned by a shared_ptr, since the watching and the coroutines call
 * shared_from_this.
 */
#include "pages/Views/ElementExplorers/ExplorerViewBase.h"

#include <exception>
#include <utility>
#include <vector>

#include "editor/workspace/MessageHelper.h"
#include "pages/Views/ElementExplorers/ContainerHooks.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/VisualTreeHelper.h"
#include "platform/ui/markup/ComponentBindings.h"

namespace LumivaPro::Views::ElementExplorers {

using namespace Platform::UI;

namespace {

// Every list inside the realised containers of `parent`.
std::vector<std::shared_ptr<Platform::Runtime::Object>> ListsInRealisedContainers(const ListViewBase& parent) {
  std::vector<std::shared_ptr<Platform::Runtime::Object>> lists;
  for (std::size_t i = 0; i < parent.ItemCount(); ++i)
    if (auto container = parent.ContainerFromIndex(i))
      for (const auto& element : VisualTreeHelper::GetDescendants(*container))
        if (auto list = std::dynamic_pointer_cast<ListViewBase>(element)) lists.push_back(std::move(list));
  return lists;
}

}  // namespace

void ExplorerViewBase::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  // A repeated notice of the same state stops here; a second load in a row would otherwise
  // subscribe the handlers twice.
  if (loaded == loaded_) return;
  loaded_ = loaded;
  if (!loaded) {
    for (const auto& click : clicks_)
      if (auto list = click.list.lock()) list->ItemClick.remove(click.token);
    clicks_.clear();
    for (const auto& layout : layouts_)
      if (auto list = layout.list.lock()) list->LayoutUpdated.remove(layout.token);
    layouts_.clear();
    // The layout handlers hold these hook sets weakly, so clearing the vector lets their
    // destructors detach the nested click handlers.
    nested_.clear();
    Detach();
    WatchExplorer(false);
    Bindings().StopTracking();
    return;
  }
  Attach();
  WatchExplorer(true);
  Fill();
  Load();
}

void ExplorerViewBase::ExplorerChanged() {
  // An explorer bound before the view is loaded needs nothing here, as loading watches, fills and
  // loads it.
  if (!loaded_) return;
  WatchExplorer(false);
  WatchExplorer(true);
  Fill();
  Load();
}

void ExplorerViewBase::WatchExplorer(bool watch) {
  // The old explorer is reached through watched_, because Explorer() already returns the new one
  // when ExplorerChanged runs.
  if (auto old = watched_.lock()) old->PropertyChanged().remove(explorerChanged_);
  watched_.reset();
  if (!watch) return;
  auto explorer = Explorer();
  if (!explorer) return;
  std::weak_ptr<ExplorerViewBase> weak = std::static_pointer_cast<ExplorerViewBase>(shared_from_this());
  // A list the explorer replaces shows at once.
  explorerChanged_ = explorer->PropertyChanged().add([weak](const auto&, const auto&) {
    if (auto self = weak.lock()) self->Fill();
  });
  watched_ = explorer;
}

Platform::Threading::Task<void> ExplorerViewBase::LoadExplorer(std::shared_ptr<Explorer_t> explorer) {
  return explorer->LoadAsync();
}

Platform::Threading::FireAndForget ExplorerViewBase::Load() {
  // Holds the view across the co_await, so the Fill after it has a live object even if the host
  // lets go of the view.
  auto self = std::static_pointer_cast<ExplorerViewBase>(shared_from_this());
  auto explorer = Explorer();
  if (!explorer) co_return;
  // A failure goes on to the application's handler; the explorer stays unloaded and the next
  // showing loads again.
  auto load = LoadExplorer(explorer);
  // An exception here skips the Fill below.
  co_await load;
  Fill();
}

// `operation` is taken by value so that it and its captures live in the coroutine until the work
// ends.
Platform::Threading::FireAndForget ExplorerViewBase::RunClick(std::function<Platform::Threading::Task<void>()> operation) {
  auto self = shared_from_this();
  std::exception_ptr failure;
  try {
    // Starting the operation inside the try catches what it throws at once as well as what its
    // task throws later.
    auto work = operation();
    co_await work;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) LumivaPro::Editor::MessageHelper::ShowError(failure);
}

void ExplorerViewBase::OnItemClick(const std::shared_ptr<ListViewBase>& list,
                                   std::function<void(const Platform::Runtime::Value&)> handler) {
  if (!list) return;
  auto token = list->ItemClick.add([handler = std::move(handler)](const auto&, const ItemClickEventArgs& args) {
    handler(args.ClickedItem());
  });
  clicks_.push_back({list, token});
}

void ExplorerViewBase::OnNestedItemClick(const std::shared_ptr<ListViewBase>& parent,
                                         std::function<void(const Platform::Runtime::Value&)> handler) {
  if (!parent) return;
  auto hooks = std::make_shared<ContainerHooks>();
  nested_.push_back(hooks);
  // The parent's own event will store this function, so a strong pointer to the parent would form
  // a cycle and keep it alive.
  auto follow = [weakParent = std::weak_ptr<ListViewBase>(parent), weakHooks = std::weak_ptr<ContainerHooks>(hooks),
                 handler = std::move(handler)] {
    auto list = weakParent.lock();
    auto lists = weakHooks.lock();
    if (list && lists) SyncItemClicks(*lists, ListsInRealisedContainers(*list), handler);
  };
  // Covers the containers that exist already; later ones are found after a layout pass.
  follow();
  AfterLayout(parent, std::move(follow));
}

void ExplorerViewBase::AfterLayout(const std::shared_ptr<ListViewBase>& list, std::function<void()> handler) {
  if (!list) return;
  auto token = list->LayoutUpdated.add([handler = std::move(handler)](const auto&, const auto&) { handler(); });
  layouts_.push_back({list, token});
}

}  // namespace LumivaPro::Views::ElementExplorers

PLATFORM_TYPE(LumivaPro::Views::ElementExplorers::ExplorerViewBase) { type.Base<Platform::UI::UserControl>(); }
