/*
 * Checks the text and details that the runtime's exceptions carry, and the two helpers that
 * describe any error held in a std::exception_ptr, whether or not it is one of the runtime's own.
 */
#include "platform/runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Platform::Runtime;

TEST(ExceptionsTest, ArgumentErrorsNameTheirParameter) {
  // A single string here is the parameter name and the message is a default. For the plain
  // ArgumentException below, a single string is the message and the name stays empty.
  ArgumentNullException null("source");
  EXPECT_EQ(null.ParamName(), "source");
  EXPECT_EQ(null.Message(), "Value cannot be null. (Parameter 'source')");

  ArgumentNullException model("CurrentModel", "Model not initialized");
  EXPECT_EQ(model.Message(), "Model not initialized (Parameter 'CurrentModel')");

  ArgumentException plain("Bad value");
  EXPECT_EQ(plain.Message(), "Bad value");
  EXPECT_EQ(plain.ParamName(), "");
}

TEST(ExceptionsTest, DisposedObjectsAreNamed) {
  EXPECT_EQ(ObjectDisposedException("Layer").Message(),
            "Cannot access a disposed object.\nObject name: 'Layer'.");
  EXPECT_EQ(ObjectDisposedException().Message(), "Cannot access a disposed object.");
}

TEST(ExceptionsTest, ShortTypeNamesAndMessagesOfAnyException) {
  struct Case {
    std::exception_ptr error;
    std::string type;
    std::string message;
  };
  const Case cases[] = {
      {std::make_exception_ptr(ArgumentNullException("x")), "ArgumentNullException",
       "Value cannot be null. (Parameter 'x')"},
      {std::make_exception_ptr(InvalidCastException()), "InvalidCastException",
       "Specified cast is not valid."},
      {std::make_exception_ptr(FileNotFoundException("gone", "a.txt")), "FileNotFoundException",
       "gone"},
      {std::make_exception_ptr(std::runtime_error("std")), "runtime_error", "std"},
      {std::make_exception_ptr(42), "Exception", "Unknown exception"},
  };
  for (const auto& c : cases) {
    // The name comes without its namespace, so std::runtime_error reads as "runtime_error". A
    // thrown int has no message to ask for and falls back to general texts.
    EXPECT_EQ(TypeNameOf(c.error), c.type);
    EXPECT_EQ(MessageOf(c.error), c.message);
  }
}

TEST(ExceptionsTest, AggregateKeepsEveryInnerFailure) {
  auto a = std::make_exception_ptr(IOException("a"));
  auto b = std::make_exception_ptr(FormatException("b"));
  AggregateException aggregate({a, b});
  ASSERT_EQ(aggregate.InnerExceptions().size(), 2u);
  // Equal exception pointers refer to the same exception object, so this shows that the first
  // failure itself is handed back.
  EXPECT_EQ(aggregate.InnerException(), a);
  EXPECT_EQ(aggregate.Message(), "One or more errors occurred.");
}
