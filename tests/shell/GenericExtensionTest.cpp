/*
 * Checks the generic helpers: appending one range to another, visiting items, walking a chain from
 * one value to the next, and joining the messages of nested exceptions. Each test builds its own
 * data, so nothing is shared between them.
 */
#include "shell/extensions/GenericExtension.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/ObservableCollection.h"

using Lumiva::Extensions::GenericExtension;

namespace {

struct Base {
  virtual ~Base() = default;
  std::string name;
};
struct Category : Base {};

struct Node {
  int value;
  std::shared_ptr<Node> parent;
};

}  // namespace

TEST(GenericExtensionTest, AddRangeAppendsInOrderAndIgnoresNone) {
  std::vector<int> list{1};
  GenericExtension::AddRange(list, std::vector<int>{2, 3});
  // A null pointer to a range counts as no items, so the list stays 1, 2, 3.
  GenericExtension::AddRange(list, std::shared_ptr<std::vector<int>>());
  EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));

  Platform::Runtime::ObservableCollection<std::shared_ptr<Base>> bases;
  auto category = std::make_shared<Category>();
  // The element types differ here: each shared_ptr<Category> has to convert to shared_ptr<Base> as
  // it is appended.
  GenericExtension::AddRange(bases, std::vector<std::shared_ptr<Category>>{category});
  EXPECT_EQ(bases.Items(), std::vector<std::shared_ptr<Base>>{category});

  std::vector<int> seen;
  GenericExtension::ForEach(list, [&](int v) { seen.push_back(v); });
  EXPECT_EQ(seen, list);
}

TEST(GenericExtensionTest, FromHierarchyWalksLazilyWhileTheConditionHolds) {
  auto root = std::make_shared<Node>(Node{1, nullptr});
  // The chain runs 3, 2, 1. No condition is passed, so the walk ends by itself at the root's null
  // parent.
  auto leaf = std::make_shared<Node>(Node{3, std::make_shared<Node>(Node{2, root})});
  std::vector<int> values;
  for (const auto& node : GenericExtension::FromHierarchy<std::shared_ptr<Node>>(
           leaf, [](const auto& n) { return n->parent; }))
    values.push_back(node->value);
  EXPECT_EQ(values, (std::vector<int>{3, 2, 1}));

  int steps = 0;
  auto counting = GenericExtension::FromHierarchy<int>(
      1, [&steps](const int& n) { ++steps; return n * 2; }, [](const int& n) { return n < 100; });
  for (int n : counting) {
    // The values read are 1, 2, 4 and 8, which takes three doublings, although the condition would
    // allow the walk to go on to 64.
    if (n == 8) break;
  }
  EXPECT_EQ(steps, 3) << "nothing is computed beyond what is read";
}

TEST(GenericExtensionTest, AllMessagesOutermostFirst) {
  using namespace Platform::Runtime;
  auto inner = std::make_exception_ptr(IOException("disk"));
  auto middle = std::make_exception_ptr(InvalidOperationException("save", inner));
  // This exception gets only an inner one and no text, so the first expected line is its default
  // message.
  auto outer = std::make_exception_ptr(TargetInvocationException(middle));
  EXPECT_EQ(GenericExtension::GetAllMessages(outer),
            "Exception has been thrown by the target of an invocation.\r\nsave\r\ndisk");

  std::exception_ptr nested;
  try {
    try {
      throw std::runtime_error("low");
    } catch (...) {
      // throw_with_nested captures the exception being handled, so it has to be called inside the
      // catch block. Standard nesting must be followed just like the platform's inner exceptions.
      std::throw_with_nested(std::logic_error("high"));
    }
  } catch (...) {
    nested = std::current_exception();
  }
  EXPECT_EQ(GenericExtension::GetAllMessages(nested), "high\r\nlow");
  EXPECT_EQ(GenericExtension::GetAllMessages(nullptr), "");
}
