/*
 * Checks that ItemsExplorerViewModel passes on the messages of its explorers under its own name,
 * once each, however often the explorer is switched. The fixture listens on the same message bus
 * for any sender and records what arrives. Messages are sent on the bus in an explorer's name, and
 * the recorded senders then tell the original from the host's relay. The last tests check that
 * disposing or dropping the host ends the relay.
 */
#include "editor/workspace/ItemsExplorerViewModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/Value.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"

using LumivaPro::Editor::ItemsExplorerViewModel;
using LumivaPro::Explorers::ItemExplorerViewModelBase;
using Platform::Runtime::Value;

namespace {

// Serves as a message sender; its load is already complete when it is returned.
class RelayedExplorer : public ItemExplorerViewModelBase {
 protected:
  Platform::Threading::Task<void> InternalLoadAsync() override {
    return Platform::Threading::TaskFactory::CompletedTask();
  }
};

// The sender is kept as a pointer so that it can be compared by identity with the host or an
// explorer.
struct Received {
  std::shared_ptr<Platform::Runtime::Object> sender;
  std::string key;
  std::string payload;
};

class ItemsExplorerHostTest : public testing::Test {
 protected:
  void SetUp() override {
    // Everything the bus delivers, whoever sends it, as the page's views would see it.
    bus->Subscribe<Platform::Runtime::Object>(
        listener, [this](const std::shared_ptr<Platform::Runtime::Object>& sender, const std::string& key,
                         const Value& payload) {
          // TryGet gives null for a payload of another type, which is then recorded as an empty
          // string.
          const auto* text = payload.TryGet<std::string>();
          received.push_back({sender, key, text ? *text : std::string()});
        });
  }

  // Puts the message on the bus directly with the explorer as sender; the explorer itself does
  // nothing. The sender type is spelled out, as subscriptions are made by type.
  void SendFrom(const std::shared_ptr<RelayedExplorer>& explorer, const std::string& key, const std::string& text) {
    bus->Send<RelayedExplorer, Value>(explorer, key, Value(text));
  }
  // Keeps the messages whose sender is the host, which are the relayed ones. It needs a live host:
  // after a reset the comparison would be against null.
  std::vector<Received> FromHost() const {
    std::vector<Received> relayed;
    for (const auto& message : received)
      if (message.sender == host) relayed.push_back(message);
    return relayed;
  }

  // Members are initialized in the order of declaration, so the bus has to stand before the
  // services built on it, and those before the host.
  std::shared_ptr<Lumiva::Services::MessageService> bus = std::make_shared<Lumiva::Services::MessageService>();
  std::shared_ptr<Lumiva::Services::CommonServices> common = std::make_shared<Lumiva::Services::CommonServices>(bus);
  std::shared_ptr<ItemsExplorerViewModel> host = std::make_shared<ItemsExplorerViewModel>(common);
  std::shared_ptr<RelayedExplorer> first = std::make_shared<RelayedExplorer>();
  std::shared_ptr<RelayedExplorer> second = std::make_shared<RelayedExplorer>();
  // Identifies the subscriber to the bus; the number it holds is not used.
  std::shared_ptr<int> listener = std::make_shared<int>();
  std::vector<Received> received;
};

}  // namespace

TEST_F(ItemsExplorerHostTest, StartsVisibleDisabledAndEmpty) {
  EXPECT_TRUE(host->IsVisible());
  EXPECT_FALSE(host->Enable());
  EXPECT_EQ(host->ItemExplorerViewModel(), nullptr);
}

TEST_F(ItemsExplorerHostTest, SwitchesNotifyOnlyOnAChange) {
  std::vector<std::string> names;
  auto token = host->PropertyChanged().add(
      [&](const auto&, const Platform::Runtime::PropertyChangedEventArgs& args) { names.push_back(args.PropertyName()); });
  host->ItemExplorerViewModel(first);
  // Setting the same explorer again is no change, so three calls give two notifications: null to
  // first, and first to null.
  host->ItemExplorerViewModel(first);
  host->ItemExplorerViewModel(nullptr);
  // The handler refers to the local names, while the host lives on in the fixture, so it is
  // removed before names goes out of scope.
  host->PropertyChanged().remove(token);
  EXPECT_EQ(names, (std::vector<std::string>{"ItemExplorerViewModel", "ItemExplorerViewModel"}));
}

// If each switch added a subscription without giving up the one before, the three switches would
// relay this message three times.
TEST_F(ItemsExplorerHostTest, ThreeSwitchesRelayEachMessageOnceFromTheHost) {
  host->ItemExplorerViewModel(first);
  host->ItemExplorerViewModel(second);
  host->ItemExplorerViewModel(first);
  SendFrom(first, "NavigateToEditor", "template 7");
  const auto relayed = FromHost();
  ASSERT_EQ(relayed.size(), 1U);
  EXPECT_EQ(relayed[0].key, "NavigateToEditor");
  EXPECT_EQ(relayed[0].payload, "template 7");
  // The explorer's own message and its one relay; the relay is not relayed again.
  EXPECT_EQ(received.size(), 2U);
}

TEST_F(ItemsExplorerHostTest, SwitchingToNoneStillHoldsOneSubscription) {
  host->ItemExplorerViewModel(first);
  host->ItemExplorerViewModel(nullptr);
  host->ItemExplorerViewModel(nullptr);
  // The second explorer was never given to the host, yet its message is relayed: the relay does
  // not depend on which explorer is current, or on there being one. Setting null twice neither
  // removes the subscription nor adds another.
  SendFrom(second, "Key", "x");
  EXPECT_EQ(FromHost().size(), 1U);
}

TEST_F(ItemsExplorerHostTest, DisposeStopsTheRelay) {
  host->ItemExplorerViewModel(first);
  host->Dispose();
  SendFrom(first, "Key", "x");
  EXPECT_TRUE(FromHost().empty());
  // The one message left is the explorer's own, so the bus still delivers and only the relay has
  // stopped.
  EXPECT_EQ(received.size(), 1U);
}

TEST_F(ItemsExplorerHostTest, ADroppedHostFreesItsSubscription) {
  host->ItemExplorerViewModel(first);
  std::weak_ptr<ItemsExplorerViewModel> weak = host;
  host.reset();
  // The fixture held the last owning reference, so neither the subscription on the bus nor the
  // current explorer keeps the host alive.
  EXPECT_TRUE(weak.expired());
  SendFrom(first, "Key", "x");
  // Looks at the raw list, because FromHost would compare against a null host by now.
  ASSERT_EQ(received.size(), 1U);
  EXPECT_EQ(received[0].sender, first);
}
