/*
 * Exercises SvgElement as a tree node and as a holder of attributes that can be written and read
 * either as text or as typed values. The tests start from a new document, edit its elements, then
 * compare tag order, sibling links and attribute values. Writing with SetString and reading with a
 * typed getter tests the parsers; writing with a typed setter and reading with GetString tests the
 * formatters. Text that a getter can't read gives an empty optional, whereas a refused edit raises
 * an error whose code CodeOf hands back.
 */
#include "platform/graphics/SvgElement.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "TestPictures.h"
#include "platform/graphics/SvgDocument.h"

using namespace Platform::Graphics;
using Platform::Graphics::Testing::CodeOf;

namespace {

// Lists direct children only, in order, so one vector comparison catches a wrong order as well as
// a missing or doubled child.
std::vector<std::string> TagsOf(const SvgElement& parent) {
  std::vector<std::string> tags;
  for (const auto& child : parent.Children()) tags.push_back(child->TagName());
  return tags;
}

}  // namespace

TEST(SvgElementTest, ChildrenAreCreatedInsertedMovedAndRemoved) {
  const auto document = SvgDocument::Create();
  const auto root = document->Root();
  EXPECT_EQ(root->TagName(), "svg");
  EXPECT_EQ(root->FirstChild(), nullptr);

  const auto drawing = root->CreateChild("g");
  const auto clip = root->CreateChild("clipPath");
  const auto rect = root->CreateChild("rect");
  EXPECT_EQ(TagsOf(*root), (std::vector<std::string>{"g", "clipPath", "rect"}));
  EXPECT_EQ(rect->Parent(), root);
  EXPECT_EQ(rect->Document(), document);

  // The element to move comes first and the sibling it goes in front of second. The list must
  // still hold three tags afterwards, so the move has to unlink rect from its old place at the
  // end.
  root->InsertChildBefore(rect, drawing);  // moves within the parent
  EXPECT_EQ(TagsOf(*root), (std::vector<std::string>{"rect", "g", "clipPath"}));
  EXPECT_EQ(root->FirstChild(), rect);
  EXPECT_EQ(rect->NextSibling(), drawing);
  EXPECT_EQ(drawing->PreviousSibling(), rect);
  // rect used to follow clip, so a null here shows that the old link was cleared by the move.
  EXPECT_EQ(clip->NextSibling(), nullptr);

  drawing->AppendChild(rect);  // moves to another parent
  EXPECT_EQ(rect->Parent(), drawing);
  EXPECT_EQ(TagsOf(*root), (std::vector<std::string>{"g", "clipPath"}));

  drawing->RemoveChild(rect);
  EXPECT_EQ(rect->Parent(), nullptr);
  EXPECT_EQ(drawing->FirstChild(), nullptr);
  rect->SetFloat("width", 5);  // a removed element stays usable and can come back
  // A null reference sibling means "at the end", which makes this the same as an append.
  root->InsertChildBefore(rect, nullptr);
  EXPECT_EQ(root->LastChild(), rect);
  EXPECT_EQ(rect->GetFloat("width"), 5.0f);
}

TEST(SvgElementTest, EditsThatWouldBreakTheTreeAreRefused) {
  const auto document = SvgDocument::Create();
  const auto root = document->Root();
  const auto group = root->CreateChild("g");
  const auto inner = group->CreateChild("g");
  // A sound element in every other way, so only its belonging to a second document can cause the
  // refusal.
  const auto stranger = SvgDocument::Create()->Root()->CreateChild("path");
  const auto other = root->CreateChild("rect");
  struct Case {
    const char* name;
    std::function<void()> edit;
    std::int32_t code;
  };
  // The two number cases cover both kinds of non-finite value: infinity in SetFloat and NaN in a
  // point's y for SetPoints.
  const Case cases[] = {
      {"into itself", [&] { group->AppendChild(group); }, ErrorCode::InvalidArgument},
      {"into its own descendant", [&] { inner->AppendChild(group); }, ErrorCode::InvalidArgument},
      {"from another document", [&] { root->AppendChild(stranger); }, ErrorCode::InvalidArgument},
      {"before a non-child", [&] { root->InsertChildBefore(other, inner); }, ErrorCode::InvalidArgument},
      {"remove a non-child", [&] { group->RemoveChild(other); }, ErrorCode::InvalidArgument},
      {"no element", [&] { root->AppendChild(nullptr); }, ErrorCode::InvalidArgument},
      {"bad tag", [&] { root->CreateChild("a b"); }, ErrorCode::InvalidArgument},
      {"empty tag", [&] { root->CreateChild(""); }, ErrorCode::InvalidArgument},
      {"bad attribute name", [&] { root->SetString("x=\"1\"", "2"); }, ErrorCode::InvalidArgument},
      {"infinite number", [&] { other->SetFloat("x", std::numeric_limits<float>::infinity()); },
       ErrorCode::InvalidArgument},
      {"infinite point", [&] { other->SetPoints("points", std::vector<PointF>{{0, std::numeric_limits<float>::quiet_NaN()}}); },
       ErrorCode::InvalidArgument},
  };
  for (const Case& c : cases) EXPECT_EQ(CodeOf(c.edit), c.code) << c.name;
  // A refused edit must leave the tree untouched. Had one been half applied, rect could have left
  // the root or a stray tag could have joined it.
  EXPECT_EQ(TagsOf(*root), (std::vector<std::string>{"g", "rect"}));
  EXPECT_EQ(inner->Parent(), group);

  // Depth is bounded for trees built by code as for loaded ones.
  auto deepest = root;
  // The root counts as level 0, so after SvgLimits::Depth rounds the last group sits exactly on
  // the deepest level allowed.
  for (std::size_t level = 1; level <= SvgLimits::Depth; ++level) deepest = deepest->CreateChild("g");
  EXPECT_EQ(CodeOf([&] { deepest->CreateChild("g"); }), ErrorCode::MaximumSizeExceeded);
  EXPECT_EQ(CodeOf([&] { deepest->AppendChild(other); }), ErrorCode::MaximumSizeExceeded);
  // One level higher there is still room: the parent is at Depth - 1, so rect lands on Depth
  // itself. A code of 0 means the edit went through.
  EXPECT_EQ(CodeOf([&] { deepest->Parent()->AppendChild(other); }), 0);
  EXPECT_EQ(CodeOf([&] { deepest->AppendChild(group); }), ErrorCode::MaximumSizeExceeded);
}

TEST(SvgElementTest, NumbersReadOnlyAsPlainNumbers) {
  const auto element = SvgDocument::Create()->Root();
  struct Case {
    const char* text;
    std::optional<float> value;
  };
  // Too small and too large are treated differently: 1e-50 underflows to 0 and is accepted, while
  // 1e39 is beyond the largest float, about 3.4e38, and reads as nothing. Units and percentages
  // are not resolved by this getter either.
  const Case cases[] = {
      {"24", 24.0f},   {" -1.5e2 ", -150.0f}, {"+.5", 0.5f},         {"1e-50", 0.0f},
      {"24px", std::nullopt}, {"50%", std::nullopt}, {"1e39", std::nullopt}, {"", std::nullopt},
      {"1,5", std::nullopt},  {"inf", std::nullopt}, {"nan", std::nullopt},  {"0x10", std::nullopt},
  };
  for (const Case& c : cases) {
    element->SetString("width", c.text);
    EXPECT_EQ(element->GetFloat("width"), c.value) << c.text;
  }
  // An attribute that was never set reads the same way as one with unreadable text.
  EXPECT_EQ(element->GetFloat("height"), std::nullopt);
  // Written with the invariant culture, exactly.
  element->SetFloat("height", 0.1f);
  // The text is short yet exact: "0.1" rather than the longer 0.100000001, and the next line shows
  // that it reads back to the same float.
  EXPECT_EQ(element->GetString("height"), "0.1");
  EXPECT_EQ(element->GetFloat("height"), 0.1f);
  element->SetFloat("height", 240);
  EXPECT_EQ(element->GetString("height"), "240");
}

TEST(SvgElementTest, ColoursReadInEveryCssFormAndWriteClamped) {
  const auto element = SvgDocument::Create()->Root();
  struct Case {
    const char* text;
    std::optional<ColorF> color;
  };
  // Short hex forms double each digit, so the 8 in #0f08 becomes 0x88, or 136. In rgb() 51 / 255
  // gives 0.2, and 300 and -5 clamp to 1 and 0. Names ignore case, and "none" is no colour, so it
  // reads as nothing.
  const Case cases[] = {
      {"#f00", ColorF{1, 0, 0, 1}},
      {"#FF000080", ColorF{1, 0, 0, 128 / 255.0f}},
      {"#0f08", ColorF{0, 1, 0, 136 / 255.0f}},
      {" rgb(255, 0, 51) ", ColorF{1, 0, 0.2f, 1}},
      {"rgba(0,0,255,0.5)", ColorF{0, 0, 1, 0.5f}},
      {"rgb(100%, 50%, 0%)", ColorF{1, 0.5f, 0, 1}},
      {"rgb(300, -5, 0)", ColorF{1, 0, 0, 1}},
      {"Red", ColorF{1, 0, 0, 1}},
      {"cornflowerblue", ColorF{100 / 255.0f, 149 / 255.0f, 237 / 255.0f, 1}},
      {"transparent", ColorF{0, 0, 0, 0}},
      {"DarkSlateGrey", ColorF{47 / 255.0f, 79 / 255.0f, 79 / 255.0f, 1}},
      {"lightgrey", ColorF{211 / 255.0f, 211 / 255.0f, 211 / 255.0f, 1}},
      {"none", std::nullopt},
      {"url(#a)", std::nullopt},
      {"#ff", std::nullopt},
      {"#gg0000", std::nullopt},
      {"#12345", std::nullopt},
      {"#123456789", std::nullopt},
      {"#0000000000", std::nullopt},
      {"#ffffffffffffffffffffffffffffffffffffffffffffffff", std::nullopt},
      {"greyish", std::nullopt},
      {"rgb(1,2)", std::nullopt},
      {"reddish", std::nullopt},
  };
  for (const Case& c : cases) {
    element->SetString("fill", c.text);
    EXPECT_EQ(element->GetColor("fill"), c.color) << c.text;
  }
  // Components far out of range (255 meaning "full") clamp; alpha below 1 is kept.
  element->SetColor("fill", {255, 0, 0, 255});
  // Red and alpha both clamp from 255 to 1, and a full alpha is left out of the text, which gives
  // six digits instead of eight.
  EXPECT_EQ(element->GetString("fill"), "#ff0000");
  element->SetColor("fill", {0, 0.2f, 1, 0.5f});
  // 0.2 × 255 is 51, or 0x33, and 0.5 × 255 is 127.5, which rounds up to 128, or 0x80.
  EXPECT_EQ(element->GetString("fill"), "#0033ff80");
}

TEST(SvgElementTest, PointsMatricesAndPathDataRoundTrip) {
  const auto element = SvgDocument::Create()->Root()->CreateChild("polygon");
  // Values near both ends of the float range need an exponent when written, and the comparison
  // below accepts no lost digit.
  const std::vector<PointF> points{{0, 0}, {100.5f, -3}, {1e-7f, 3e38f}};
  element->SetPoints("points", points);
  EXPECT_EQ(element->GetPoints("points"), points);
  element->SetString("points", "1,2 3 4,5");  // an odd coordinate ends the list
  EXPECT_EQ(element->GetPoints("points"), (std::vector<PointF>{{1, 2}, {3, 4}}));
  EXPECT_EQ(element->GetPoints("d"), std::nullopt);

  const Matrix3x2 m{2, 0.5f, -1, 3, 10.25f, -7};
  element->SetMatrix("transform", m);
  EXPECT_EQ(element->GetMatrix("transform"), m);

  element->SetPathData("d", SvgPathData::Parse("m1 1 h5 v5 z"));
  // Written back in absolute form with h and v turned into lines: from (1, 1), h5 leads to (6, 1)
  // and v5 to (6, 6).
  EXPECT_EQ(element->GetString("d"), "M1 1 L6 1 L6 6 Z");
  element->SetString("d", "M0 0 L10 10 L");
  // The last L has no numbers, yet the segments before it are still returned instead of an empty
  // optional.
  EXPECT_EQ(element->GetPathData("d")->ToString(), "M0 0 L10 10");
  EXPECT_EQ(element->GetPathData("stroke"), std::nullopt);
  element->RemoveAttribute("d");
  EXPECT_FALSE(element->HasAttribute("d"));
}

TEST(SvgElementTest, TransformListsComposeRightmostFirst) {
  const auto element = SvgDocument::Create()->Root();
  struct Case {
    const char* text;
    PointF from;
    PointF to;
  };
  // With translate(10 20) scale(2), (1, 1) is scaled to (2, 2) and then moved to (12, 22);
  // swapped, it moves to (11, 21) first and ends at (22, 42). The matrix case gives x = 1 + 3 + 5
  // = 9 and y = 2 + 4 + 6 = 12. A blank list is the identity, not a failure.
  const Case cases[] = {
      {"translate(10 20) scale(2)", {1, 1}, {12, 22}},
      {"scale(2),translate(10,20)", {1, 1}, {22, 42}},
      {"translate(5)", {0, 0}, {5, 0}},
      {"scale(2, 3)", {1, 1}, {2, 3}},
      {"rotate(90)", {1, 0}, {0, 1}},  // clockwise on a y-down canvas
      {"rotate(90 10 10)", {20, 10}, {10, 20}},
      {"skewX(45)", {0, 1}, {1, 1}},
      {"skewY(45)", {1, 0}, {1, 1}},
      {"matrix(1 2 3 4 5 6)", {1, 1}, {9, 12}},
      {" ", {3, 4}, {3, 4}},
  };
  for (const Case& c : cases) {
    element->SetString("transform", c.text);
    const auto m = element->GetMatrix("transform");
    // Must be an ASSERT, because the matrix is dereferenced on the next line.
    ASSERT_TRUE(m) << c.text;
    const PointF p = m->TransformPoint(c.from);
    EXPECT_NEAR(p.x, c.to.x, 1e-4) << c.text;
    EXPECT_NEAR(p.y, c.to.y, 1e-4) << c.text;
  }
  // One fault discards the whole list, even when a sound transform precedes it, as in "scale(2),";
  // point lists and path data keep their good start instead. In the last case each scale fits a
  // float, but their product of 1e60 does not.
  for (const char* bad : {"translate(10", "scale()", "rotate(1 2)", "matrix(1 2 3 4 5)",
                          "translate(1,)", "spin(4)", "scale(2),", "scale(1e30) scale(1e30)"}) {
    element->SetString("transform", bad);
    EXPECT_EQ(element->GetMatrix("transform"), std::nullopt) << bad;
  }
}
