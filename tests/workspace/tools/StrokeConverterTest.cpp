/*
 * Runs a table of values through a converter that turns a selection flag into an outline
 * thickness, and checks that it works one way only.
 */
#include "editor/workspace/views/StrokeConverter.h"

#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

namespace {

TEST(StrokeConverterTest, OnlyASelectedCellIsOutlinedAndNothingConvertsBack) {
  LumivaPro::Views::StrokeConverter converter;
  struct Case {
    Platform::Runtime::Value value;
    double thickness;
  };
  // Just the boolean true gives 3; the text "True" and the integer 1 give 0 like an empty value.
  const std::vector<Case> cases{{true, 3.0}, {false, 0.0}, {Platform::Runtime::Value(), 0.0},
                                {std::string("True"), 0.0}, {1, 0.0}};
  for (const auto& c : cases) {
    const auto converted = converter.Convert(c.value, typeid(double), {}, "en-US");
    ASSERT_TRUE(converted.Is<double>()) << c.value.TypeName();
    EXPECT_EQ(converted.As<double>(), c.thickness) << c.value.TypeName();
  }
  EXPECT_TRUE(converter.ConvertBack(3.0, typeid(bool), {}, "en-US").IsEmpty());
}

}  // namespace
