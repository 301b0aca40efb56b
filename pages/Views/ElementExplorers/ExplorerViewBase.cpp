#include "pages/Views/ElementExplorers/ExplorerViewBase.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "editor/workspace/MessageHelper.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/core/VisualTreeHelper.h"
#include "platform/ui/markup/ComponentBindings.h"

namespace LumivaPro::Views::ElementExplorers {

using namespace Platform::UI;

void ExplorerViewBase::OnLoadedStateChanged(bool loaded) {
  UserControl::OnLoadedStateChanged(loaded);
  if (loaded == loaded_) return;
  loaded_ = loaded;
  if (!loaded) {
    for (const auto& click : clicks_)
      if (auto list = click.list.lock()) list->ItemClick.remove(click.token);
    clicks_.clear();
    for (const auto& layout : layouts_)
      if (auto list = layout.list.lock()) list->LayoutUpdated.remove(layout.token);
    layouts_.clear();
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
  if (!loaded_) return;
  WatchExplorer(false);
  WatchExplorer(true);
  Fill();
  Load();
}

void ExplorerViewBase::WatchExplorer(bool watch) {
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
  auto self = std::static_pointer_cast<ExplorerViewBase>(shared_from_this());
  auto explorer = Explorer();
  if (!explorer) co_return;
  // A failure goes on to the application's handler; the explorer stays unloaded and the next
  // showing loads again.
  auto load = LoadExplorer(explorer);
  co_await load;
  Fill();
}

Platform::Threading::FireAndForget ExplorerViewBase::RunClick(std::function<Platform::Threading::Task<void>()> operation) {
  auto self = shared_from_this();
  std::exception_ptr failure;
  try {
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
  auto nested = std::make_shared<NestedLists>();
  nested->parent = parent;
  nested->handler = std::move(handler);
  std::weak_ptr<ExplorerViewBase> weakSelf = std::static_pointer_cast<ExplorerViewBase>(shared_from_this());
  std::weak_ptr<NestedLists> weakNested = nested;
  AfterLayout(parent, [weakSelf, weakNested] {
    auto self = weakSelf.lock();
    auto lists = weakNested.lock();
    if (self && lists) self->FollowNestedLists(*lists);
  });
  nested_.push_back(nested);
  FollowNestedLists(*nested);
}

void ExplorerViewBase::AfterLayout(const std::shared_ptr<ListViewBase>& list, std::function<void()> handler) {
  if (!list) return;
  auto token = list->LayoutUpdated.add([handler = std::move(handler)](const auto&, const auto&) { handler(); });
  layouts_.push_back({list, token});
}

void ExplorerViewBase::FollowNestedLists(NestedLists& nested) {
  auto parent = nested.parent.lock();
  if (!parent) return;
  std::erase_if(nested.followed, [](const auto& list) { return list.expired(); });
  const auto count = parent->ItemCount();
  for (std::size_t i = 0; i < count; ++i) {
    auto container = parent->ContainerFromIndex(i);
    if (!container) continue;
    for (const auto& element : VisualTreeHelper::GetDescendants(*container)) {
      auto list = std::dynamic_pointer_cast<ListViewBase>(element);
      if (!list) continue;
      const bool known = std::any_of(nested.followed.begin(), nested.followed.end(),
                                     [&](const auto& followed) { return followed.lock() == list; });
      if (known) continue;
      nested.followed.push_back(list);
      OnItemClick(list, nested.handler);
    }
  }
}

}  // namespace LumivaPro::Views::ElementExplorers

PLATFORM_TYPE(LumivaPro::Views::ElementExplorers::ExplorerViewBase) { type.Base<Platform::UI::UserControl>(); }
