/*
 * Checks pipes as named queues of objects that handles of the same name share, whether typed or
 * untyped. A write goes to the oldest waiting reader if there is one and otherwise stays in the
 * pipe for a later read. The tests follow objects along both paths, through cancellation, failed
 * conversions and competing threads, mostly by looking at what is left in the pipe afterwards.
 */
#include "foundation/io/Pipe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/runtime/Exceptions.h"
#include "tests/support/DispatcherTest.h"

using namespace Lumiva::IO;
using Platform::Runtime::Value;
using Platform::Threading::CancellationTokenSource;
using Platform::Threading::OperationCanceledException;

namespace {

// Pipes live as long as the process: every test takes names of its own.
std::string Fresh(const std::string& name) {
  // The counter is shared by the tests, so two calls with "x" give different names, such as "x#1"
  // and "x#2", and nothing left by one test reaches another.
  static int counter = 0;
  return name + "#" + std::to_string(++counter);
}

class PipeTest : public Lumiva::Testing::DispatcherTest {};

}  // namespace

TEST_F(PipeTest, ObjectsComeOutInTheOrderTheyWentIn) {
  auto x = Fresh("x");
  PipeManager::Write(x, std::string("a"));
  PipeManager::Write(x, std::string("b"));
  // A null is stored like any other object: the pipe is not empty until it has been read, and
  // reading it gives an empty Value instead of the exception below.
  PipeManager::Write(x, nullptr);
  EXPECT_EQ(PipeManager::Read(x).As<std::string>(), "a");
  EXPECT_EQ(PipeManager::Read(x).As<std::string>(), "b");
  EXPECT_FALSE(PipeManager::IsEmpty(x));
  EXPECT_TRUE(PipeManager::Read(x).IsEmpty());
  EXPECT_TRUE(PipeManager::IsEmpty(x));
  try {
    PipeManager::Read(x);
    FAIL();
  } catch (const Platform::Runtime::ArgumentOutOfRangeException& error) {
    EXPECT_EQ(error.ParamName(), "name");
    EXPECT_NE(std::string(error.what()).find("pipe is empty, you can use WaitAndReadAsync"), std::string::npos);
  }
  EXPECT_TRUE(PipeManager::IsEmpty(Fresh("X")));
}

TEST_F(PipeTest, OneWriteServesOneWaiterTheOldestFirst) {
  Pipe pipe(Fresh("x"));
  auto first = PipeManager::WaitAndReadAsync(pipe);
  auto second = PipeManager::WaitAndReadAsync(pipe);
  pipe.Write(1);
  EXPECT_TRUE(first.IsCompleted());
  EXPECT_FALSE(second.IsCompleted());
  // The object went straight to the first waiter and was not stored, so the second has to wait for
  // a write of its own.
  EXPECT_TRUE(pipe.IsEmpty());
  pipe.Write(2);
  EXPECT_EQ(Await(first).As<int>(), 1);
  EXPECT_EQ(Await(second).As<int>(), 2);
  // Here the write comes first, so the object is stored and the wait that follows takes it.
  pipe.Write(3);
  EXPECT_EQ(Await(PipeManager::WaitAndReadAsync(pipe)).As<int>(), 3);
}

TEST_F(PipeTest, ACancelledWaiterIsRemovedAndTheNextWriteWaitsForTheNextReader) {
  Pipe pipe(Fresh("x"));
  CancellationTokenSource source;
  auto cancelled = PipeManager::WaitAndReadAsync(pipe, source.Token());
  CancellationTokenSource other;
  auto served = PipeManager::WaitAndReadAsync(pipe, other.Token());
  source.Cancel();
  ASSERT_TRUE(cancelled.IsCanceled());
  try {
    Await(cancelled);
    FAIL();
  } catch (const OperationCanceledException& error) {
    EXPECT_EQ(error.Token(), source.Token());
  }
  // Had the cancelled wait kept its place at the front, this object would have gone to it and not
  // to the second waiter.
  pipe.Write(std::string("for the second"));
  EXPECT_EQ(Await(served).As<std::string>(), "for the second");
  // Cancelling a served wait changes nothing.
  other.Cancel();
  EXPECT_TRUE(served.IsCompletedSuccessfully());

  // The source is already cancelled, so the wait ends at once and takes no place in the line; the
  // next write therefore stays in the pipe.
  auto lone = PipeManager::WaitAndReadAsync(pipe, source.Token());
  EXPECT_TRUE(lone.IsCanceled());
  pipe.Write(std::string("kept"));
  EXPECT_TRUE(pipe.Any());
  EXPECT_EQ(pipe.Read().As<std::string>(), "kept");
}

TEST_F(PipeTest, TypedPipesConvertAndReportObjectsOfAnotherType) {
  auto name = Fresh("typed");
  Pipe<int> numbers(name);
  // Both handles share one name, so the text written here is the first thing the int handle reads.
  Pipe<> untyped(name, std::string("text"));
  try {
    numbers.Read();
    FAIL();
  } catch (const PipeException& error) {
    EXPECT_STREQ(error.what(), "typed pipe error");
    EXPECT_NE(error.InnerException(), nullptr);
  }
  // The failed read still took the text out; a wrong object does not block the pipe for later
  // reads.
  EXPECT_TRUE(numbers.IsEmpty());

  numbers.Write(1);
  untyped.Write(2);
  untyped.Write(std::string("tail"));
  // Returns the first object and drops the rest unconverted: "tail" is no int, yet nothing is
  // thrown.
  EXPECT_EQ(numbers.ReadAndClear(), 1);
  EXPECT_TRUE(numbers.IsEmpty());

  untyped.Write(std::string("wrong"));
  EXPECT_THROW(numbers.ReadAndClear(), PipeException);
  auto wait = PipeManager::WaitAndReadAsync(numbers);
  untyped.Write(std::string("wrong again"));
  try {
    Await(wait);
    FAIL();
  } catch (const PipeException& error) {
    EXPECT_STREQ(error.what(), "WaitAndReadAsync");
  }
  // Getting 5 here shows that both wrong objects were used up by the reads that failed on them.
  auto good = PipeManager::WaitAndReadAsync(numbers);
  numbers.Write(5);
  EXPECT_EQ(Await(good), 5);
}

TEST_F(PipeTest, HandlesAreNamesAndNamesAreCaseSensitive) {
  auto name = Fresh("x");
  Pipe<int> typed(name);
  Pipe untyped(name);
  Pipe<> converted = typed;
  // The operator compares names alone, while Equals also tells a typed handle from an untyped one.
  // Equal names give equal hash codes in both cases.
  EXPECT_TRUE(untyped == typed);
  EXPECT_TRUE(converted == untyped);
  EXPECT_FALSE(untyped.Equals(typed));
  EXPECT_TRUE(untyped.Equals(converted));
  EXPECT_FALSE(Pipe(name + "A") == Pipe(name + "a"));
  EXPECT_EQ(untyped.GetHashCode(), typed.GetHashCode());
  EXPECT_EQ(Pipe("x").ToString(), "Pipe(x)");
  EXPECT_EQ(Pipe<int>("x").ToString(), "Pipe<int>(x)");
  Pipe<int>(name + "A").Write(1);
  EXPECT_TRUE(Pipe(name + "a").IsEmpty());
  Pipe(name + "A").Clear();
  EXPECT_TRUE(Pipe(name + "A").IsEmpty());
}

TEST_F(PipeTest, WritersAndCancellingWaitersOnOtherThreadsLoseNothing) {
  const std::string name = Fresh("threads");
  constexpr int Writes = 200;
  std::vector<Platform::Threading::Task<Value>> waits;
  std::vector<CancellationTokenSource> sources(Writes);
  // The waits are all in place before the threads start, so writes and cancellations compete for
  // the same waiters.
  for (int i = 0; i < Writes; ++i) waits.push_back(PipeManager::WaitAndReadAsync(Pipe(name), sources[i].Token()));
  std::thread writer([&] {
    for (int i = 0; i < Writes; ++i) PipeManager::Write(name, i);
  });
  std::thread canceller([&] {
    for (int i = 0; i < Writes; i += 2) sources[i].Cancel();
  });
  writer.join();
  canceller.join();
  int served = 0;
  for (const auto& wait : waits) served += wait.IsCompletedSuccessfully() ? 1 : 0;
  int left = 0;
  while (PipeManager::TryRead(name)) ++left;
  // Holds for any interleaving: if 40 waits are cancelled before a write reaches them, 160 are
  // served and 40 objects stay in the pipe.
  EXPECT_EQ(served + left, Writes);
}
