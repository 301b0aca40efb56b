/*
 * Drives a dependency container through its whole path: registrations go into a ServiceCollection,
 * which builds a root provider, which in turn creates scopes, and services are resolved by type
 * from either. The fixture registers one tracked class for each lifetime. Tracked objects write
 * their names to a shared log when disposed, which makes both sharing and disposal order visible.
 * Tests that need other registrations add them before building the provider.
 */
#include "platform/runtime/ServiceProvider.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/ServiceCollection.h"

using namespace Platform::Runtime;

namespace {

// Records the order in which tracked objects are disposed.
struct DisposeLog {
  std::vector<std::string> entries;
};

class Tracked : public Object, public IDisposable {
 public:
  Tracked(std::shared_ptr<DisposeLog> log, std::string name)
      : log_(std::move(log)), name_(std::move(name)) {}
  // Has no guard against repeated calls, so a provider that disposed an object twice would show up
  // as a count of 2 and a second log entry.
  void Dispose() override {
    ++disposals;
    log_->entries.push_back(name_);
  }
  int disposals = 0;

 private:
  std::shared_ptr<DisposeLog> log_;
  std::string name_;
};

class IGreeter {
 public:
  virtual ~IGreeter() = default;
  virtual std::string Greet() const = 0;
};
class Greeter : public Object, public IGreeter {
 public:
  std::string Greet() const override { return "hello"; }
};

// Registrations are keyed by type, so each lifetime needs a class of its own; the lifetime itself
// comes only from the fixture's Add call.
struct Singleton : Tracked { using Tracked::Tracked; };
struct Scoped : Tracked { using Tracked::Tracked; };
struct Transient : Tracked { using Tracked::Tracked; };

// Depends on the other three, so its factory resolves them explicitly.
struct Consumer : Object {
  std::shared_ptr<Singleton> singleton;
  std::shared_ptr<Scoped> scoped;
  std::shared_ptr<Transient> transient;
};

class ServiceProviderTest : public ::testing::Test {
 protected:
  ServiceProviderTest() {
    // The factory holds its own copy of the log pointer instead of the fixture, and passes it on
    // to the object, so the log lives as long as anything that may still write to it.
    services.AddSingleton<Singleton>([log = log](IServiceProvider&) {
      return std::make_shared<Singleton>(log, "singleton");
    });
    services.AddScoped<Scoped>([log = log](IServiceProvider&) {
      return std::make_shared<Scoped>(log, "scoped");
    });
    services.AddTransient<Transient>([log = log](IServiceProvider&) {
      return std::make_shared<Transient>(log, "transient");
    });
    // The order of these three lookups matters to the disposal test: the scoped object is created
    // before the transient one. Consumer itself is not disposable and leaves no log entry.
    services.AddScoped<Consumer>([](IServiceProvider& provider) {
      auto consumer = std::make_shared<Consumer>();
      consumer->singleton = provider.GetRequiredService<Singleton>();
      consumer->scoped = provider.GetRequiredService<Scoped>();
      consumer->transient = provider.GetRequiredService<Transient>();
      return consumer;
    });
    services.AddSingleton<IGreeter, Greeter>();
  }

  std::shared_ptr<DisposeLog> log = std::make_shared<DisposeLog>();
  ServiceCollection services;
};

}  // namespace

TEST_F(ServiceProviderTest, EachLifetimeGivesItsOwnSharing) {
  auto root = services.BuildServiceProvider();
  auto first = root->CreateScope();
  auto second = root->CreateScope();

  EXPECT_EQ(first->GetService<Singleton>(), second->GetService<Singleton>());
  EXPECT_EQ(first->GetService<Singleton>(), root->GetService<Singleton>());
  EXPECT_EQ(first->GetService<Scoped>(), first->GetService<Scoped>());
  EXPECT_NE(first->GetService<Scoped>(), second->GetService<Scoped>());
  EXPECT_NE(first->GetService<Transient>(), first->GetService<Transient>());

  auto consumer = first->GetRequiredService<Consumer>();
  // Holds because the factory is handed the scope that is resolving, not the root.
  EXPECT_EQ(consumer->scoped, first->GetService<Scoped>()) << "dependencies come from the same scope";
  EXPECT_EQ(consumer->singleton, root->GetService<Singleton>());
  EXPECT_EQ(first->GetRequiredService<IGreeter>()->Greet(), "hello");
}

TEST_F(ServiceProviderTest, AScopeDisposesWhatItCreatedNewestFirstButNotSingletons) {
  auto root = services.BuildServiceProvider();
  auto scope = root->CreateScope();
  auto singleton = scope->GetRequiredService<Singleton>();
  auto consumer = scope->GetRequiredService<Consumer>();  // scoped, then a transient
  auto extra = scope->GetRequiredService<Transient>();

  scope->Dispose();
  // The scope created "scoped", then the consumer's transient, then the extra transient; reversed,
  // that gives the two transients followed by "scoped". The singleton was first requested through
  // this scope but belongs to the root, so it is absent.
  EXPECT_EQ(log->entries, (std::vector<std::string>{"transient", "transient", "scoped"}));
  EXPECT_EQ(singleton->disposals, 0);

  scope->Dispose();
  EXPECT_EQ(consumer->scoped->disposals, 1) << "a second dispose does nothing";
  // The scoped object still exists, held by consumer, yet a disposed scope must throw instead of
  // handing it out again.
  EXPECT_THROW(scope->GetService<Scoped>(), ObjectDisposedException);
  EXPECT_TRUE(root->GetService<Singleton>()) << "the root lives on";

  root->Dispose();
  EXPECT_EQ(singleton->disposals, 1);
  EXPECT_THROW(root->CreateScope(), ObjectDisposedException);
}

TEST_F(ServiceProviderTest, AnInstanceMadeElsewhereIsNeverDisposed) {
  auto instance = std::make_shared<Singleton>(log, "instance");
  services.AddSingleton<Singleton>(instance);  // the last registration of a type wins
  auto root = services.BuildServiceProvider();
  EXPECT_EQ(root->GetService<Singleton>(), instance);
  root->Dispose();
  // A provider disposes what its own factories made; an instance passed in ready-made stays the
  // caller's to dispose.
  EXPECT_EQ(instance->disposals, 0);
}

TEST_F(ServiceProviderTest, RequiredAndOptionalResolutionOfAnUnregisteredType) {
  auto root = services.BuildServiceProvider();
  auto scope = root->CreateScope();
  EXPECT_EQ(scope->GetService<std::string>(), nullptr);
  try {
    scope->GetRequiredService<std::string>();
    // Without this line the test would pass when nothing is thrown.
    FAIL() << "an unregistered type must fail";
  } catch (const InvalidOperationException& e) {
    EXPECT_NE(e.Message().find("'std::string'"), std::string::npos) << e.Message();
  }
}

TEST_F(ServiceProviderTest, AFailingFactoryKeepsNothingAndTheNextResolutionRetries) {
  int attempts = 0;
  services.AddScoped<Scoped>([&attempts, log = log](IServiceProvider&) {
    if (++attempts == 1) throw IOException("not yet");
    return std::make_shared<Scoped>(log, "scoped");
  });
  // The pointer to the root is a temporary that ends with this statement, so the scope must work
  // without its caller holding the root.
  auto scope = services.BuildServiceProvider()->CreateScope();
  EXPECT_THROW(scope->GetService<Scoped>(), IOException);
  EXPECT_TRUE(scope->GetService<Scoped>());
  // One call threw and the next one succeeded: the failure was not cached, and the factory really
  // ran again.
  EXPECT_EQ(attempts, 2);
}

// A's factory asks for B, whose factory asks for A before the first A exists. The provider has to
// notice this itself, or the two factories would call each other until the stack runs out.
TEST_F(ServiceProviderTest, ACycleOfDependenciesFailsClearly) {
  struct A : Object {};
  struct B : Object {};
  services.AddScoped<A>([](IServiceProvider& p) {
    p.GetRequiredService<B>();
    return std::make_shared<A>();
  });
  services.AddTransient<B>([](IServiceProvider& p) {
    p.GetRequiredService<A>();
    return std::make_shared<B>();
  });
  auto scope = services.BuildServiceProvider()->CreateScope();
  EXPECT_THROW(scope->GetService<A>(), InvalidOperationException);
  EXPECT_THROW(scope->GetService<A>(), InvalidOperationException) << "the guard was unwound";
}

TEST_F(ServiceProviderTest, EveryDisposableIsDisposedWhenOneFails) {
  struct Failing : Object, IDisposable {
    void Dispose() override { throw IOException("disk gone"); }
  };
  services.AddScoped<Failing>();
  auto scope = services.BuildServiceProvider()->CreateScope();
  auto scoped = scope->GetRequiredService<Scoped>();
  // Resolved after Scoped, so it is disposed first. Its exception must not keep Scoped from being
  // disposed, and must still reach the caller of Dispose.
  scope->GetRequiredService<Failing>();
  EXPECT_THROW(scope->Dispose(), IOException);
  EXPECT_EQ(scoped->disposals, 1);
}

TEST_F(ServiceProviderTest, ConcurrentFirstResolutionsMakeOneSingleton) {
  std::atomic<int> made{0};
  struct Slow : Object {};
  services.AddSingleton<Slow>([&made](IServiceProvider&) {
    ++made;
    // Gives the other threads a chance to ask for the singleton while it is still being made, the
    // moment at which a second one could be created.
    std::this_thread::yield();
    return std::make_shared<Slow>();
  });
  auto root = services.BuildServiceProvider();
  // Sized before the threads start and never resized, so each thread writes its own element
  // without a lock; the elements are read only after the joins.
  std::vector<std::shared_ptr<Slow>> seen(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&, i] { seen[i] = root->CreateScope()->GetRequiredService<Slow>(); });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(made.load(), 1);
  for (const auto& each : seen) EXPECT_EQ(each, seen.front());
}
