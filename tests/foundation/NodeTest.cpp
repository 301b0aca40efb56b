/*
 * Checks a node that looks a key up in its read source and, on a miss, fetches it from a secondary
 * source, stores it and reads it again. Shelf plays the writable read source and Remote the far
 * end, while nodes can also be chained by using one as the secondary source of another. Requests
 * advance as the dispatcher is pumped, so a test can hold the remote's answer, look at the state
 * in between and then release it. The mark that a shelf adds to stored values tells which stores a
 * result has passed through.
 */
#include "foundation/io/Node.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/io/ICache.h"
#include "tests/support/DispatcherTest.h"

using namespace Lumiva::IO;
using Lumiva::Operation::OperationInfo;
using Platform::Threading::CancellationToken;
using Platform::Threading::CancellationTokenSource;
using Platform::Threading::Task;
using Platform::Threading::TaskCompletionSource;
using Key = std::optional<std::string>;

namespace {

std::exception_ptr Offline() { return std::make_exception_ptr(std::runtime_error("offline")); }

// A read source that keeps what it is given; what it stores carries a mark, so a value read back
// after the store can be told from the converted value itself.
class Shelf : public Platform::Runtime::Object, public ICache<std::string, std::string> {
 public:
  std::map<std::string, std::string> values;
  std::string mark = " (stored)";
  bool failWrites = false;
  int writes = 0;

  // An absent key gives an empty string, the default value, which a node takes for a miss.
  Task<std::string> GetObjectAsync(const Key& key, CancellationToken) override {
    auto found = values.find(key.value_or(""));
    return Task<std::string>::FromResult(found == values.end() ? std::string() : found->second);
  }
  Task<void> SetObjectAsync(const Key& key, std::string value, CancellationToken) override {
    // Counted before the failure check, so that a failed attempt shows up too.
    ++writes;
    if (failWrites) return Task<void>::FromException(Offline());
    values[*key] = value + mark;
    return Task<void>::CompletedTask();
  }
  Task<std::vector<std::string>> AllKeysAsync() override { return Task<std::vector<std::string>>::FromResult(std::vector<std::string>()); }
};

// Implements just the reading half of a cache, so a node must refuse it as its read source.
class ReadOnlyShelf : public Platform::Runtime::Object, public IKeyReadable<std::string, std::string> {
 public:
  Task<std::string> GetObjectAsync(const Key&, CancellationToken) override {
    return Task<std::string>::FromResult(std::string());
  }
};

// The far end of a chain. While `hold` is set its answers wait until the test releases them, and
// it keeps a status for each key it is working on.
class Remote : public Platform::Runtime::Object,
               public IKeyReadable<std::string, std::string>,
               public Lumiva::Operation::IKeyOperationManager<std::string, OperationInfo> {
 public:
  std::map<std::string, std::string> values;
  std::vector<std::string> asked;
  bool hold = false;
  bool fail = false;
  // Held answers by key; indexing creates the source on first use, both when asked and when
  // released.
  std::map<std::string, TaskCompletionSource<std::string>> pending;
  std::map<std::string, std::shared_ptr<OperationInfo>> statuses;

  Task<std::string> GetObjectAsync(const Key& key, CancellationToken) override {
    // Recorded before anything can fail, so `asked` counts failed requests too. A set `fail` wins
    // over `hold`.
    asked.push_back(*key);
    if (fail) return Task<std::string>::FromException<std::string>(Offline());
    if (!hold) return Task<std::string>::FromResult(values[*key]);
    statuses[*key] = std::make_shared<OperationInfo>();
    return pending[*key].GetTask();
  }
  void Release(const std::string& key) {
    // The status goes first, because setting the result may let a waiting request run on, and by
    // then the key must no longer count as in progress.
    statuses.erase(key);
    pending[key].SetResult(values[key]);
  }

 protected:
  std::shared_ptr<OperationInfo> GetOperationStatus(const Key& key) const override {
    // Null for a key that is not being held, which is how a finished request disappears from the
    // status chain.
    auto found = statuses.find(key.value_or(""));
    return found == statuses.end() ? nullptr : found->second;
  }
};

using SimpleNode = Node<std::string, std::string>;
using ConvertingNode = Node<std::string, std::string, std::string, std::string>;

class NodeTest : public Lumiva::Testing::DispatcherTest {
 protected:
  std::shared_ptr<Shelf> shelf = std::make_shared<Shelf>();
  std::shared_ptr<Remote> remote = std::make_shared<Remote>();

  // Uses the shelf and remote of the moment, so a test that replaces either must do so before this
  // call.
  std::shared_ptr<SimpleNode> MakeNode() {
    auto node = std::make_shared<SimpleNode>(shelf);
    node->SecondaryReadSource(remote);
    return node;
  }
};

}  // namespace

TEST_F(NodeTest, AReadSourceHitAsksNothingElse) {
  shelf->values["a"] = "cached";
  remote->values["a"] = "remote";
  auto node = MakeNode();
  EXPECT_EQ(Await(node->GetObjectAsync("a", {})), "cached");
  EXPECT_TRUE(remote->asked.empty());
  EXPECT_EQ(node->GetOperationInfo("a"), nullptr);
}

TEST_F(NodeTest, AMissIsFetchedAndStoredAndWhatTheSecondReadGivesIsReturned) {
  for (bool writeThrough : {true, false}) {
    SCOPED_TRACE(writeThrough);
    // A new shelf for each pass; the value stored in the first would otherwise be a hit in the
    // second.
    shelf = std::make_shared<Shelf>();
    remote->values["a"] = "fetched";
    auto node = MakeNode();
    node->WriteThrough(writeThrough);
    EXPECT_EQ(node->WriteThrough(), writeThrough);
    // The mark proves that the result was read back from the shelf. Without write-through nothing
    // is stored, and the fetched value comes back as it is.
    EXPECT_EQ(Await(node->GetObjectAsync("a", {})), writeThrough ? "fetched (stored)" : "fetched");
    EXPECT_EQ(shelf->values.contains("a"), writeThrough);
  }
}

TEST_F(NodeTest, TwoRequestsForAMissingKeyFetchItOnce) {
  remote->values["a"] = "fetched";
  remote->hold = true;
  auto node = MakeNode();
  auto first = node->GetObjectAsync("a", {});
  auto second = node->GetObjectAsync("a", {});
  dispatcher->RunUntilIdle();
  // Both requests are under way, but the second waits behind the first and has not reached the
  // remote.
  ASSERT_EQ(remote->asked.size(), 1u);
  EXPECT_FALSE(first.IsCompleted());
  EXPECT_FALSE(second.IsCompleted());

  remote->Release("a");
  EXPECT_EQ(Await(first), "fetched (stored)");
  // The second request finds the value that the first one stored, so there is neither another
  // fetch nor another write.
  EXPECT_EQ(Await(second), "fetched (stored)");
  EXPECT_EQ(remote->asked.size(), 1u);
  EXPECT_EQ(shelf->writes, 1);
}

TEST_F(NodeTest, TheStatusFollowsARequestDownTheChain) {
  // outer node -> inner node -> remote, with the outer node turning "a" into "remote/a".
  auto inner = std::make_shared<SimpleNode>(std::make_shared<Shelf>());
  inner->SecondaryReadSource(remote);
  auto outer = std::make_shared<ConvertingNode>(shelf);
  outer->SecondaryReadSource(inner);
  outer->FirstToSecondaryKeyAsyncConverter = [](std::string key, CancellationToken) {
    return Task<std::string>::FromResult("remote/" + key);
  };
  outer->SecondaryToFirstValueAsyncConverter = [](std::string value, CancellationToken) {
    return Task<std::string>::FromResult(value);
  };
  // The value lies under the converted key, since the inner node passes on the key it is given.
  remote->values["remote/a"] = "fetched";
  remote->hold = true;

  auto request = outer->GetObjectAsync("a", {});
  dispatcher->RunUntilIdle();
  auto status = outer->GetOperationInfo("a");
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->State(), NodeOperationState::ReadingFromSecondarySource);
  EXPECT_EQ(status->Key2().As<std::string>(), "remote/a");
  EXPECT_TRUE(status->Key().IsEmpty());
  // Each status leads to the one below it: outer node, inner node, remote. The inner node knows
  // the request by the converted key.
  auto innerStatus = std::dynamic_pointer_cast<NodeOperationInfo>(status->InnerInfo());
  ASSERT_NE(innerStatus, nullptr);
  EXPECT_EQ(innerStatus, inner->GetOperationInfo("remote/a"));
  EXPECT_EQ(innerStatus->InnerInfo(), remote->statuses.at("remote/a"));

  remote->Release("remote/a");
  // The inner shelf adds the first mark and the outer shelf the second, as the value passes back
  // up the chain.
  EXPECT_EQ(Await(request), "fetched (stored) (stored)");
  EXPECT_EQ(outer->GetOperationInfo("a"), nullptr);
}

TEST_F(NodeTest, EveryFailureInsideARequestGivesTheDefaultValue) {
  enum class Fault { Remote, ConvertsToDefault, NoConverter, Store };
  for (Fault fault : {Fault::Remote, Fault::ConvertsToDefault, Fault::NoConverter, Fault::Store}) {
    SCOPED_TRACE(static_cast<int>(fault));
    shelf = std::make_shared<Shelf>();
    remote = std::make_shared<Remote>();
    remote->values["a"] = "fetched";
    remote->fail = fault == Fault::Remote;
    shelf->failWrites = fault == Fault::Store;
    auto node = std::make_shared<ConvertingNode>(shelf);
    node->SecondaryReadSource(remote);
    node->FirstToSecondaryKeyAsyncConverter = [](std::string key, CancellationToken) {
      return Task<std::string>::FromResult(std::move(key));
    };
    // NoConverter matches neither branch, which leaves the value converter unset.
    if (fault == Fault::ConvertsToDefault)
      node->SecondaryToFirstValueAsyncConverter = [](std::string, CancellationToken) {
        return Task<std::string>::FromResult(std::string());
      };
    else if (fault != Fault::NoConverter)
      node->SecondaryToFirstValueAsyncConverter = [](std::string value, CancellationToken) {
        return Task<std::string>::FromResult(std::move(value));
      };

    auto first = node->GetObjectAsync("a", {});
    EXPECT_EQ(Await(first), "");
    // The fault stays inside the node: the caller sees a successful task with an empty string.
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    // Only the Store case gets as far as writing; a value that converts to the default is not
    // stored.
    EXPECT_EQ(shelf->writes, fault == Fault::Store ? 1 : 0);
    // Nothing was kept, so the next request walks the chain again.
    Await(node->GetObjectAsync("a", {}));
    EXPECT_EQ(remote->asked.size(), 2u);
  }
}

TEST_F(NodeTest, AFilterCanSkipASourceAnywhereInTheChain) {
  auto innerShelf = std::make_shared<Shelf>();
  auto inner = std::make_shared<SimpleNode>(innerShelf);
  inner->SecondaryReadSource(remote);
  auto outer = std::make_shared<SimpleNode>(shelf);
  outer->SecondaryReadSource(inner);
  remote->values["a"] = "fetched";
  innerShelf->values["b"] = "on disk";
  // Remote has several bases, so its address is taken as an Object once, in the form in which the
  // filter receives its sources.
  const Platform::Runtime::Object* remoteObject = remote.get();
  SourcePredicate localOnly = [remoteObject](const Platform::Runtime::Object* source) { return source != remoteObject; };

  // The filter is passed on by the outer node to the inner one, whose remote is skipped. An empty
  // result is not stored, so "a" can still be fetched later.
  EXPECT_EQ(Await(outer->GetObjectAsync("a", {}, localOnly)), "");
  EXPECT_TRUE(remote->asked.empty());
  // The inner shelf was filled directly, so the one mark comes from the outer shelf.
  EXPECT_EQ(Await(outer->GetObjectAsync("b", {}, localOnly)), "on disk (stored)");
  EXPECT_EQ(Await(outer->GetObjectAsync("a", {})), "fetched (stored) (stored)");
  EXPECT_EQ(remote->asked.size(), 1u);
}

TEST_F(NodeTest, TokensCancelAtOnceOnlyBeforeTheRequestIsQueued) {
  remote->values["a"] = "fetched";
  remote->hold = true;
  auto node = MakeNode();
  CancellationTokenSource early;
  early.Cancel();
  auto refused = node->GetObjectAsync("a", early.Token());
  dispatcher->RunUntilIdle();
  EXPECT_TRUE(refused.IsCanceled());
  EXPECT_TRUE(remote->asked.empty());

  auto first = node->GetObjectAsync("a", {});
  CancellationTokenSource late;
  // Queued behind `first`, which is held by the remote, so its token is cancelled while it waits.
  auto waiting = node->GetObjectAsync("a", late.Token());
  dispatcher->RunUntilIdle();
  late.Cancel();
  dispatcher->RunUntilIdle();
  EXPECT_FALSE(waiting.IsCompleted());  // it waits for its turn
  remote->Release("a");
  EXPECT_EQ(Await(first), "fetched (stored)");
  // Once its turn comes, the cancelled request ends with the default value, although the shelf
  // holds "a" by then.
  EXPECT_EQ(Await(waiting), "");
  EXPECT_EQ(remote->asked.size(), 1u);
}

TEST_F(NodeTest, ANodeNeedsAWritableReadSource) {
  struct Case {
    std::shared_ptr<IKeyReadable<std::string, std::string>> source;
    std::string innerMessage;
  };
  // Both sources give the same outer message; the inner exception tells a read-only source from a
  // missing one.
  const Case cases[] = {{std::make_shared<ReadOnlyShelf>(), "The read source cannot be written."},
                        {nullptr, "ReadSource == null"}};
  for (const auto& c : cases) {
    try {
      std::make_shared<SimpleNode>(c.source);
      ADD_FAILURE() << "constructed";
    } catch (const Platform::Runtime::ArgumentException& error) {
      EXPECT_EQ(error.Message(), "ReadSource must implement IKeyWritable<TKey, TValue>");
      EXPECT_EQ(Platform::Runtime::MessageOf(error.InnerException()), c.innerMessage);
    }
  }
  auto node = MakeNode();
  // Switching write-through off and on again must bring back the shelf as the write source.
  node->WriteThrough(false);
  node->WriteThrough(true);
  using Writable = IKeyWritable<std::string, std::string>;
  EXPECT_EQ(node->WriteSource(), std::dynamic_pointer_cast<Writable>(shelf));
  // The call returns a faulted task here, while the constructor above throws directly.
  auto nullKey = node->GetObjectAsync(std::nullopt, {});
  EXPECT_TRUE(nullKey.IsFaulted());
  EXPECT_THROW(nullKey.Result(), Platform::Runtime::ArgumentNullException);
}
