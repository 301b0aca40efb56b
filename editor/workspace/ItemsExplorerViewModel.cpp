/*
 * Passes explorers' messages on with the host as sender. Setting an explorer renews the bus
 * subscription, and OnMessageViewModelBase then sends each message again with key and payload
 * unchanged. No relay exists until an explorer is first set, and Dispose ends it. The host must be
 * owned by a shared pointer, because subscribing, relaying and unsubscribing call
 * shared_from_this.
 */
#include "editor/workspace/ItemsExplorerViewModel.h"

#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/Value.h"
#include "shell/ServiceRegistrations.h"

namespace LumivaPro::Editor {

ItemsExplorerViewModel::ItemsExplorerViewModel(std::shared_ptr<Lumiva::Services::ICommonServices> commonServices)
    : ViewModelBase(std::move(commonServices)) {}

ItemsExplorerViewModel::~ItemsExplorerViewModel() = default;

void ItemsExplorerViewModel::ProvideServices() {
  ServiceRegistrations::Provide<ItemsExplorerViewModel>([](Platform::Runtime::IServiceProvider& provider) {
    return std::make_shared<ItemsExplorerViewModel>(
        provider.GetRequiredService<Lumiva::Services::ICommonServices>());
  });
}

void ItemsExplorerViewModel::ItemExplorerViewModel(Explorer value) {
  // Dropping the old registration first keeps a message from being relayed once per past switch.
  // The new one is made even when the value is null.
  UnsubscribeFromExplorers();
  SetProperty(itemExplorerViewModel_, std::move(value), "ItemExplorerViewModel");
  SubscribeToExplorers();
}

// The destructor cannot do this: by then no shared owner is left for shared_from_this to return.
void ItemsExplorerViewModel::Dispose() { UnsubscribeFromExplorers(); }

void ItemsExplorerViewModel::SubscribeToExplorers() {
  const auto& bus = MessageService();
  if (!bus) return;
  // The bus holds the host weakly; so does the handler, so a dropped host frees its registration.
  // A relay has the host as its sender, which is no explorer, so it is never relayed again.
  std::weak_ptr<Platform::Runtime::Object> weakSelf = weak_from_this();
  // Registered by the explorers' base type, not for the held object, and the handler ignores the
  // sender.
  bus->Subscribe<Explorers::ItemExplorerViewModelBase>(
      shared_from_this(),
      [weakSelf](const std::shared_ptr<Explorers::ItemExplorerViewModelBase>&, const std::string& key,
                 const Platform::Runtime::Value& payload) {
        // The lock keeps the host alive while it relays; once the host is gone the message is
        // dropped.
        if (auto self = std::static_pointer_cast<ItemsExplorerViewModel>(weakSelf.lock()))
          self->OnMessageViewModelBase(key, payload);
      });
}

void ItemsExplorerViewModel::OnMessageViewModelBase(const std::string& key, const Platform::Runtime::Value& payload) {
  auto self = std::static_pointer_cast<ItemsExplorerViewModel>(shared_from_this());
  MessageService()->Send<ItemsExplorerViewModel, Platform::Runtime::Value>(self, key, payload);
}

void ItemsExplorerViewModel::UnsubscribeFromExplorers() {
  const auto& bus = MessageService();
  if (!bus) return;
  bus->Unsubscribe<Explorers::ItemExplorerViewModelBase>(shared_from_this());
}

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::ItemsExplorerViewModel) {
  using M = LumivaPro::Editor::ItemsExplorerViewModel;
  type.Base<Lumiva::ViewModelBase>();
  type.Property("ItemExplorerViewModel", &M::ItemExplorerViewModel, &M::ItemExplorerViewModel);
  type.Property("IsVisible", &M::IsVisible, &M::IsVisible);
  type.Property("Enable", &M::Enable, &M::Enable);
}
