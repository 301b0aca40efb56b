/*
 * Exercises the message bus through Subscribe, Send and Unsubscribe, with handlers that append to
 * a Listener or to local variables. The sample classes and interfaces are described to the runtime
 * type system with PLATFORM_TYPE, because matching follows bases and interfaces. Each test builds
 * a new bus with a few possible senders and targets, sends messages on it and compares what was
 * recorded, including the order of calls. Later tests change registrations while a message is
 * being delivered and use the bus from several threads.
 */
#include "shell/services/MessageService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/runtime/TypeBuilder.h"

using namespace Lumiva::Services;
using Platform::Runtime::ArgumentException;
using Platform::Runtime::ArgumentNullException;
using Platform::Runtime::InvalidOperationException;
using Platform::Runtime::Object;
using Platform::Runtime::TargetInvocationException;
using Platform::Runtime::Value;

namespace BusSamples {

// Not derived from Object, so a pointer to this interface can differ in address from a pointer to
// the object that implements it.
class IAnnouncer {
 public:
  virtual ~IAnnouncer() = default;
};
class IShiny {
 public:
  virtual ~IShiny() = default;
};

class Model : public Object, public IAnnouncer {};
class SubModel : public Model {};
class Sprite : public Object {};
class SpecialSprite : public Sprite, public IShiny {};

// A subscriber that records what reached it, in order.
class Listener : public Object {
 public:
  std::vector<std::string> seen;
  // The root parameter types let the same handler serve Subscribe<Object> and Subscribe<Model>,
  // since a shared_ptr<Model> converts to a shared_ptr<Object>. It captures a raw this pointer, so
  // the Listener has to be alive whenever the handler runs; the tests register it with that
  // Listener as the target.
  MessageHandler<Object, Value> Record(std::string tag) {
    return [this, tag](const std::shared_ptr<Object>&, const std::string& key, const Value&) {
      seen.push_back(tag + ":" + key);
    };
  }
  // Payload<A> decides how the payload arrives: an int or a string as itself, a class or interface
  // as a shared_ptr to it.
  template <class S, class A>
  MessageHandler<S, A> RecordAs(std::string tag) {
    return [this, tag](const std::shared_ptr<S>&, const std::string& key, const Payload<A>&) {
      seen.push_back(tag + ":" + key);
    };
  }
};

}  // namespace BusSamples

using namespace BusSamples;

PLATFORM_TYPE(BusSamples::IAnnouncer) {}
PLATFORM_TYPE(BusSamples::IShiny) {}
// An interface is named where it is introduced and not again below: SubModel states just its base
// Model, and a SubModel sender still has to match handlers for IAnnouncer.
PLATFORM_TYPE(BusSamples::Model) { type.Base<Object>().Implements<BusSamples::IAnnouncer>(); }
PLATFORM_TYPE(BusSamples::SubModel) { type.Base<BusSamples::Model>(); }
PLATFORM_TYPE(BusSamples::Sprite) { type.Base<Object>(); }
PLATFORM_TYPE(BusSamples::SpecialSprite) {
  type.Base<BusSamples::Sprite>().Implements<BusSamples::IShiny>();
}

namespace {

class MessageServiceTest : public ::testing::Test {
 protected:
  std::shared_ptr<MessageService> bus = std::make_shared<MessageService>();
  std::shared_ptr<Listener> listener = std::make_shared<Listener>();
  std::shared_ptr<SubModel> subModel = std::make_shared<SubModel>();
  std::shared_ptr<Model> model = std::make_shared<Model>();
  std::shared_ptr<SpecialSprite> special = std::make_shared<SpecialSprite>();
};

}  // namespace

// The sender matches by its run-time type, the payload by the type Send names, each against the
// registered type, its bases and its interfaces.
TEST_F(MessageServiceTest, RegistrationsMatchBySenderRunTimeTypeAndPayloadStaticType) {
  // One target holds all six registrations, so the expected lists also fix the order of calls
  // within a subscriber, which here is the order of registration.
  bus->Subscribe<Object>(listener, listener->Record("any"));
  bus->Subscribe<IAnnouncer, Sprite>(listener, listener->RecordAs<IAnnouncer, Sprite>("announcer/sprite"));
  bus->Subscribe<SubModel, Sprite>(listener, listener->RecordAs<SubModel, Sprite>("sub/sprite"));
  bus->Subscribe<Model, IShiny>(listener, listener->RecordAs<Model, IShiny>("model/shiny"));
  bus->Subscribe<Model, SpecialSprite>(listener, listener->RecordAs<Model, SpecialSprite>("model/special"));
  bus->Subscribe<Model, int>(listener, listener->RecordAs<Model, int>("model/int"));

  struct Case {
    std::string name;
    std::function<void()> send;
    std::vector<std::string> expected;
  };
  // In the first case the sender's run-time type SubModel fits Object, IAnnouncer, SubModel and
  // Model, and SpecialSprite fits Value, Sprite, IShiny and itself, so five of the six handlers
  // run and the int one stays out. The second case passes the same special object but names
  // Sprite, which shuts out the IShiny and SpecialSprite handlers.
  std::vector<Case> cases = {
      {"a sub-model sends a special sprite",
       [&] { bus->Send<Model, SpecialSprite>(subModel, "k", special); },
       {"any:k", "announcer/sprite:k", "sub/sprite:k", "model/shiny:k", "model/special:k"}},
      {"a model sends a sprite", [&] { bus->Send<Model, Sprite>(model, "k", special); },
       {"any:k", "announcer/sprite:k"}},
      {"sent as the root type, only root handlers match",
       [&] { bus->Send<Model, Value>(model, "k", Value(special)); }, {"any:k"}},
      {"a plain value matches its own type", [&] { bus->Send<SubModel, int>(subModel, "k", 3); },
       {"any:k", "model/int:k"}},
      {"a sprite as sender matches only the root sender type",
       [&] { bus->Send<Sprite, SpecialSprite>(special, "k", special); }, {"any:k"}},
  };
  for (const auto& c : cases) {
    listener->seen.clear();
    c.send();
    EXPECT_EQ(listener->seen, c.expected) << c.name;
  }
}

TEST_F(MessageServiceTest, HandlersGetTypedSenderAndPayload) {
  std::shared_ptr<IAnnouncer> announcer;
  std::shared_ptr<IShiny> shiny;
  Value boxed;
  std::string text;
  bus->Subscribe<IAnnouncer, IShiny>(
      listener, [&](const std::shared_ptr<IAnnouncer>& s, const std::string&,
                    const std::shared_ptr<IShiny>& p) {
        announcer = s;
        shiny = p;
      });
  // Without a payload type the registration is for Value, so this handler runs for all three sends
  // below and boxed holds the latest payload.
  bus->Subscribe<Model>(listener, [&](const std::shared_ptr<Model>&, const std::string&,
                                      const Value& p) { boxed = p; });
  bus->Subscribe<Model, std::string>(
      listener, [&](const std::shared_ptr<Model>&, const std::string&, const std::string& p) { text = p; });

  bus->Send<Model, SpecialSprite>(model, "k", special);
  // The cast is needed for the comparison: the handler received a pointer to the IAnnouncer part,
  // which need not have the address of the Model.
  EXPECT_EQ(announcer.get(), static_cast<IAnnouncer*>(model.get()));
  EXPECT_EQ(shiny.get(), static_cast<IShiny*>(special.get()));
  EXPECT_EQ(boxed.As<std::shared_ptr<Sprite>>(), special);

  std::shared_ptr<IShiny> asInterface = special;
  bus->Send<Model, IShiny>(model, "k", asInterface);
  EXPECT_EQ(boxed.As<std::shared_ptr<SpecialSprite>>(), special)
      << "an interface payload boxes as the object behind it";

  // Naming std::string turns the literal into a string before matching; otherwise the payload type
  // would come from a character array.
  bus->Send<Model, std::string>(model, "k", "text");
  EXPECT_EQ(text, "text");
  EXPECT_EQ(boxed.As<std::string>(), "text");
}

// Both objects have the same type and the same registration, so type matching cannot explain why
// one of them is left out; the sender is recognised by identity.
TEST_F(MessageServiceTest, TheSenderNeverReceivesItsOwnMessages) {
  auto other = std::make_shared<Model>();
  std::vector<Model*> receivers;
  // Each handler captures its target as a raw pointer, so that it does not become an owner of the
  // object it is registered for.
  for (const auto& each : {model, other})
    bus->Subscribe<Model>(each, [&receivers, self = each.get()](auto&, auto&, auto&) {
      receivers.push_back(self);
    });
  bus->Send<Model, Value>(model, "k", {});
  EXPECT_EQ(receivers, std::vector<Model*>{other.get()});
}

TEST_F(MessageServiceTest, NullArgumentsAreNamedAndChangeNothing) {
  // Passes when the call throws ArgumentNullException with the given parameter name. Another type
  // of exception is not caught here and fails the test.
  auto expectNull = [](const std::function<void()>& call, const std::string& name) {
    try {
      call();
      ADD_FAILURE() << "no error for " << name;
    } catch (const ArgumentNullException& e) {
      EXPECT_EQ(e.ParamName(), name);
    }
  };
  expectNull([&] { bus->Subscribe<Model>(nullptr, listener->RecordAs<Model, Value>("x")); }, "target");
  expectNull([&] { bus->Subscribe<Model>(listener, nullptr); }, "action");
  expectNull([&] { bus->Unsubscribe<Model>(nullptr); }, "target");
  expectNull([&] { bus->Send<Model, Value>(nullptr, "k", {}); }, "sender");
  bus->Send<Model, Value>(model, "k", {});  // nobody listens: nothing happens
  // Had the Subscribe with the null target kept its handler, the send above would have recorded
  // "x:k".
  EXPECT_TRUE(listener->seen.empty());
}

TEST_F(MessageServiceTest, ThePairRegisteredTwiceFailsAndTheFirstHandlerStays) {
  bus->Subscribe<Model, Sprite>(listener, listener->RecordAs<Model, Sprite>("first"));
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // arguments.
  EXPECT_THROW((bus->Subscribe<Model, Sprite>(listener, listener->RecordAs<Model, Sprite>("second"))),
               ArgumentException);
  // SpecialSprite derives from Sprite but makes another pair with Model, so this is no duplicate,
  // and the one message below reaches both handlers.
  bus->Subscribe<Model, SpecialSprite>(listener, listener->RecordAs<Model, SpecialSprite>("special"));
  bus->Send<Model, SpecialSprite>(model, "k", special);
  EXPECT_EQ(listener->seen, (std::vector<std::string>{"first:k", "special:k"}));
}

TEST_F(MessageServiceTest, AReclaimedTargetIsSkipped) {
  int calls = 0;
  auto gone = std::make_shared<Listener>();
  // The handler captures the counter and not the target; holding the target would keep it alive
  // after the reset below.
  bus->Subscribe<Model>(gone, [&calls](auto&, auto&, auto&) { ++calls; });
  // Drops the last strong reference. The bus must not own its targets, or the handler would still
  // be called.
  gone.reset();
  bus->Subscribe<Model>(listener, listener->Record("alive"));
  bus->Send<Model, Value>(model, "k", {});
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(listener->seen, std::vector<std::string>{"alive:k"});
}

TEST_F(MessageServiceTest, UnsubscribingUsesExactTypesAndEmptySubscribersLeaveTheList) {
  auto second = std::make_shared<Listener>();
  std::vector<std::string> order;
  // The tag is copied into the returned handler, which outlives this call, while order is shared
  // by reference.
  auto log = [&order](std::string tag) {
    return [&order, tag](auto&, auto&, auto&) { order.push_back(tag); };
  };
  bus->Subscribe<Model>(listener, log("first/model"));
  bus->Subscribe<SubModel>(listener, log("first/sub"));
  bus->Subscribe<Model>(second, log("second"));

  // A SubModel sender fits both Model and SubModel, so the next send shows which of the two
  // registrations is left.
  bus->Unsubscribe<Model>(listener);
  bus->Send<SubModel, Value>(subModel, "k", {});
  EXPECT_EQ(order, (std::vector<std::string>{"first/sub", "second"}))
      << "the registration for the derived type stays";

  // Removing the last pair removes the subscriber; registering again puts it last.
  bus->Unsubscribe<SubModel, Value>(listener);
  bus->Subscribe<Model>(listener, log("first again"));
  order.clear();
  bus->Send<SubModel, Value>(subModel, "k", {});
  EXPECT_EQ(order, (std::vector<std::string>{"second", "first again"}));

  bus->Unsubscribe(second);
  bus->Unsubscribe(second);  // not subscribed any more: nothing happens
  order.clear();
  bus->Send<SubModel, Value>(subModel, "k", {});
  EXPECT_EQ(order, std::vector<std::string>{"first again"});
}

// The handler's exception reaches the sender wrapped in a TargetInvocationException, with the
// original as its inner exception. Later subscribers miss that message, and the next send works as
// usual.
TEST_F(MessageServiceTest, AFailingHandlerStopsThisMessageOnly) {
  auto later = std::make_shared<Listener>();
  bus->Subscribe<Model>(listener, [](auto&, const std::string& key, auto&) {
    if (key == "bad") throw InvalidOperationException("handler failed");
  });
  bus->Subscribe<Model>(later, later->Record("later"));
  try {
    bus->Send<Model, Value>(model, "bad", {});
    FAIL() << "the failure must reach the sender";
  } catch (const TargetInvocationException& e) {
    EXPECT_EQ(Platform::Runtime::MessageOf(e.InnerException()), "handler failed");
  }
  EXPECT_TRUE(later->seen.empty());
  bus->Send<Model, Value>(model, "good", {});
  EXPECT_EQ(later->seen, std::vector<std::string>{"later:good"});
}

TEST_F(MessageServiceTest, ANestedSendIsDeliveredBeforeTheOuterOneGoesOn) {
  auto second = std::make_shared<Listener>();
  std::vector<std::string> order;
  bus->Subscribe<Model>(listener, [&](auto&, const std::string& key, auto&) {
    order.push_back("first:" + key);
    // The key check limits the nesting to one level; without it the inner message would send
    // another one without end. The inner sender is a SubModel, so it matches both Model
    // registrations.
    if (key == "outer") bus->Send<SubModel, Value>(subModel, "inner", {});
  });
  bus->Subscribe<Model>(second, [&](auto&, const std::string& key, auto&) {
    order.push_back("second:" + key);
  });
  bus->Send<Model, Value>(model, "outer", {});
  EXPECT_EQ(order, (std::vector<std::string>{"first:outer", "first:inner", "second:inner",
                                             "second:outer"}));
}

TEST_F(MessageServiceTest, ChangingTheSubscriberBeingDeliveredTo) {
  std::vector<std::string> order;
  bus->Subscribe<Model, Sprite>(listener, [&](auto&, auto&, auto&) {
    order.push_back("sprite");
    // Runs while the bus is walking this subscriber's registrations, before the SpecialSprite one
    // has had its turn. Removing that one neither calls it nor makes the send fail.
    bus->Unsubscribe<Model, SpecialSprite>(listener);
  });
  bus->Subscribe<Model, SpecialSprite>(listener, [&](auto&, auto&, auto&) { order.push_back("special"); });
  bus->Send<Model, SpecialSprite>(model, "k", special);
  EXPECT_EQ(order, std::vector<std::string>{"sprite"}) << "a removed registration is not called";

  // Additions end the walk at its next step, like the walk of a changed collection.
  struct Case {
    std::string name;
    std::function<void(const std::shared_ptr<Listener>&)> add;
  };
  // The second case adds a sender type that the Model sent below does not fit, and the walk still
  // ends: the change itself counts, not whether the new registration matches.
  std::vector<Case> cases = {
      {"a payload type under the sender type being walked",
       [&](const auto& target) { bus->Subscribe<Model, IShiny>(target, [](auto&, auto&, auto&) {}); }},
      {"a sender type of the subscriber being delivered to",
       [&](const auto& target) { bus->Subscribe<SubModel>(target, [](auto&, auto&, auto&) {}); }},
  };
  for (const auto& c : cases) {
    auto target = std::make_shared<Listener>();
    bool added = false;
    // The weak pointer lets the target die with its loop round. A strong one would leave the
    // handler registered with references to locals that are gone.
    bus->Subscribe<Model, Sprite>(target, [&, weak = std::weak_ptr(target)](auto&, auto&, auto&) {
      // Adds once. A second Subscribe for the same pair would throw and spoil the send that is
      // expected to succeed.
      if (!std::exchange(added, true)) c.add(weak.lock());
    });
    // This error comes from the bus's own walk, so it is expected as it is and not wrapped like a
    // handler's failure.
    EXPECT_THROW((bus->Send<Model, SpecialSprite>(model, "k", special)), InvalidOperationException)
        << c.name;
    EXPECT_NO_THROW((bus->Send<Model, SpecialSprite>(model, "k", special)))
        << c.name << ": once added, the registration is delivered to like any other";
  }
}

TEST_F(MessageServiceTest, ConcurrentSubscribersAndSendersStayConsistent) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 200;
  std::atomic<int> delivered{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      auto own = std::make_shared<Listener>();
      auto sender = std::make_shared<Model>();
      for (int i = 0; i < kRounds; ++i) {
        // Registers the same pair in every round, which works only if the Unsubscribe of the round
        // before has removed it. An exception here would leave the thread and end the process.
        bus->Subscribe<Model>(own, [&delivered](auto&, auto&, auto&) { ++delivered; });
        bus->Send<Model, Value>(sender, "k", {});
        bus->Unsubscribe(own);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // The bound is 4 * 200 = 800. The count can be higher, because a send also reaches targets that
  // other threads have registered at that moment.
  EXPECT_GE(delivered.load(), kThreads * kRounds) << "each send reaches at least its own thread's target";
  bus->Subscribe<Model>(listener, listener->Record("after"));
  bus->Send<Model, Value>(model, "k", {});
  EXPECT_EQ(listener->seen, std::vector<std::string>{"after:k"}) << "nothing was left behind";
}
