/*
 * Checks how a Value gives back and compares what was put into it. The tests build a Value by
 * implicit conversion, then read it with As, which throws when the type does not fit, or ask with
 * Is. The small class hierarchy serves the object cases, where the object's real class decides and
 * not the pointer type asked for.
 */
#include "platform/runtime/Value.h"

#include <gtest/gtest.h>

using namespace Platform::Runtime;

namespace {
class Mammal : public Object {};
class Terrier : public Mammal {};
class Tabby : public Mammal {};
enum class Color { Red, Blue };
}  // namespace

TEST(ValueTest, ReadsBackOnlyAsTheStoredType) {
  Value number = std::int32_t{7};
  EXPECT_EQ(number.As<std::int32_t>(), 7);
  // Numbers are not widened: 7 would fit an int64, yet the read throws because an int32 was
  // stored.
  EXPECT_THROW(number.As<std::int64_t>(), InvalidCastException);
  EXPECT_THROW(number.As<double>(), InvalidCastException);
  EXPECT_THROW(number.As<std::string>(), InvalidCastException);

  Value text = "hello";
  EXPECT_TRUE(text.Is<std::string>());
  EXPECT_EQ(text.As<std::string>(), "hello");
}

TEST(ValueTest, NullReadsAsNullOrFails) {
  Value empty;
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_THROW(empty.As<int>(), NullReferenceException);
  // A target type that can express null gets null where a plain int has to throw.
  EXPECT_EQ(empty.As<std::optional<int>>(), std::nullopt);
  EXPECT_EQ(empty.As<std::shared_ptr<Terrier>>(), nullptr);

  Value fromOptional = std::optional<std::string>();
  EXPECT_TRUE(fromOptional.IsEmpty());
  Value fromNullObject = std::shared_ptr<Terrier>();
  EXPECT_TRUE(fromNullObject.IsEmpty());
}

TEST(ValueTest, ObjectsReadAsAnyClassTheyAre) {
  auto dog = std::make_shared<Terrier>();
  Value boxed = dog;
  EXPECT_EQ(boxed.As<std::shared_ptr<Terrier>>(), dog);
  EXPECT_EQ(boxed.As<std::shared_ptr<Mammal>>(), dog);
  EXPECT_TRUE(boxed.Is<std::shared_ptr<Object>>());
  EXPECT_FALSE(boxed.Is<std::shared_ptr<Tabby>>());
  EXPECT_THROW(boxed.As<std::shared_ptr<Tabby>>(), InvalidCastException);
}

TEST(ValueTest, EqualityComparesValuesOfTheSameType) {
  EXPECT_EQ(Value(1), Value(1));
  EXPECT_NE(Value(1), Value(2));
  // The type is part of equality, so an int 1 and a long 1 differ.
  EXPECT_NE(Value(1), Value(1L));
  EXPECT_EQ(Value("a"), Value(std::string("a")));
  EXPECT_EQ(Value(Color::Red), Value(Color::Red));
  EXPECT_NE(Value(Color::Red), Value(Color::Blue));
  EXPECT_EQ(Value(), Value(nullptr));
  EXPECT_NE(Value(), Value(0));
  auto dog = std::make_shared<Terrier>();
  // Objects compare by identity: one dog seen through two pointer types is equal, two separate
  // dogs are not.
  EXPECT_EQ(Value(dog), Value(std::static_pointer_cast<Mammal>(dog)));
  EXPECT_NE(Value(dog), Value(std::make_shared<Terrier>()));
}
