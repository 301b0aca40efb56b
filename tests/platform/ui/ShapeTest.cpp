/*
 * Checks geometries, shapes and their brushes in three ways: path text parsed directly, objects
 * built in code, and XAML loaded from strings. Parsed geometry is compared through its normalised
 * text, fill rule or point containment, and malformed input through the message of the exception
 * it raises. Shapes are put in the window with Show before hit testing, since their bounds come
 * from layout. Many cases sit in tables whose rows do not depend on one another.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/Exceptions.h"
#include "platform/ui/media/BackdropBlurBrush.h"
#include "platform/ui/shapes/Ellipse.h"
#include "platform/ui/shapes/GeometryGroup.h"
#include "platform/ui/media/GradientStop.h"
#include "platform/ui/media/ImageBlendBrush.h"
#include "platform/ui/media/LinearGradientBrush.h"
#include "platform/ui/shapes/Path.h"
#include "platform/ui/shapes/PathGeometry.h"
#include "platform/ui/shapes/Rectangle.h"
#include "platform/ui/shapes/RectangleGeometry.h"
#include "platform/ui/core/VisualTreeHelper.h"
#include "platform/ui/markup/XamlReader.h"
#include "platform/ui/core/Colors.h"
#include "tests/platform/ui/UiTest.h"

using namespace Platform::UI;

namespace {

class ShapeTest : public Lumiva::Testing::UiTest {
 protected:
  // Starts at the window's content, so the shape has to be shown first. The answer is null where
  // nothing takes the hit.
  std::shared_ptr<UIElement> Hit(Point at) { return VisualTreeHelper::HitTest(at, window->Content()); }
};

// Gives null when the text yields another kind of geometry, so callers assert on the result before
// using it.
std::shared_ptr<PathGeometry> Parsed(std::string_view text) {
  return std::dynamic_pointer_cast<PathGeometry>(Geometry::Parse(text));
}

// The figures' text form holds absolute coordinates, which lets a relative command and its
// absolute twin expect the same string. H, V and their relative forms come back as plain lines.
// The fill rule is not part of that string and is checked apart from it.
TEST(PathMarkup, ReadsEveryCommandAbsoluteAndRelative) {
  struct Case {
    const char* text;
    const char* absolute;
    FillRule rule;
  };
  // S and T take their first control point by mirroring the last one about the current point.
  // After C 1,2 3,4 5,6 that is 2 * 5 - 3 = 7 and 2 * 6 - 4 = 8; after Q 1,2 3,4 it is 5,6. A
  // relative arc shifts just its end point, 2 + 10 = 12, and leaves radii, angle and flags alone.
  // Without an F prefix the rule is even-odd; F1 makes it nonzero.
  const Case cases[] = {
      {"M 10,10 L 20,10", "M10 10 L20 10", FillRule::EvenOdd},
      {"m 10,10 l 10,0", "M10 10 L20 10", FillRule::EvenOdd},
      {"M0 0 H 5 V 6", "M0 0 L5 0 L5 6", FillRule::EvenOdd},
      {"M1 1 h 5 v 6", "M1 1 L6 1 L6 7", FillRule::EvenOdd},
      {"M0 0 C 1,2 3,4 5,6", "M0 0 C1 2 3 4 5 6", FillRule::EvenOdd},
      {"M1 1 c 1,2 3,4 5,6", "M1 1 C2 3 4 5 6 7", FillRule::EvenOdd},
      {"M0 0 C 1,2 3,4 5,6 S 9,9 10,10", "M0 0 C1 2 3 4 5 6 C7 8 9 9 10 10", FillRule::EvenOdd},
      {"M0 0 C 1,2 3,4 5,6 s 4,3 5,4", "M0 0 C1 2 3 4 5 6 C7 8 9 9 10 10", FillRule::EvenOdd},
      {"M0 0 Q 1,2 3,4", "M0 0 Q1 2 3 4", FillRule::EvenOdd},
      {"M1 1 q 1,2 3,4", "M1 1 Q2 3 4 5", FillRule::EvenOdd},
      {"M0 0 Q 1,2 3,4 T 7,8", "M0 0 Q1 2 3 4 Q5 6 7 8", FillRule::EvenOdd},
      {"M0 0 Q 1,2 3,4 t 4,4", "M0 0 Q1 2 3 4 Q5 6 7 8", FillRule::EvenOdd},
      {"M0 0 A 5,5 0 1 0 10,0", "M0 0 A5 5 0 1 0 10 0", FillRule::EvenOdd},
      {"M2 2 a 5,5 30 0 1 10,0", "M2 2 A5 5 30 0 1 12 2", FillRule::EvenOdd},
      {"M0 0 L 5,0 5,5 Z", "M0 0 L5 0 L5 5 Z", FillRule::EvenOdd},
      {"M0 0 L 5,0 5,5 z", "M0 0 L5 0 L5 5 Z", FillRule::EvenOdd},
      {"F0 M0 0 L1 1", "M0 0 L1 1", FillRule::EvenOdd},
      {"  F1M0 0 L1 1", "M0 0 L1 1", FillRule::Nonzero},
  };
  for (const Case& c : cases) {
    auto geometry = Parsed(c.text);
    ASSERT_TRUE(geometry) << c.text;
    EXPECT_EQ(geometry->Figures().ToString(), c.absolute) << c.text;
    EXPECT_EQ(geometry->FillRule(), c.rule) << c.text;
  }
}

// Offsets count characters from zero. "M 0,0 L 5" has nine characters and lacks a coordinate at
// its end, hence offset 9. The unknown X is reported at its own place, 6, and a bad fill rule at
// the F that starts it.
TEST(PathMarkup, MalformedTextNamesWhereItWentWrong) {
  struct Case {
    const char* text;
    const char* offset;
  };
  const Case cases[] = {
      {"M 0,0 L 5", "offset 9"},
      {"L 1,1", "offset 1"},
      {"M 0,0 X 1,1", "offset 6"},
      {"F2 M0 0", "offset 0"},
      {"F1 M 0,0 Q", "offset 10"},
  };
  for (const Case& c : cases) {
    try {
      Geometry::Parse(c.text);
      // Reached just when Parse accepts the text. It records the failure without throwing, so the
      // remaining rows still run.
      ADD_FAILURE() << c.text << " was accepted";
    } catch (const Platform::Runtime::FormatException& error) {
      EXPECT_NE(std::string(error.what()).find(c.offset), std::string::npos) << c.text << " -> " << error.what();
    }
  }
}

TEST(PathMarkup, TheFillRuleDecidesOverlappingFigures) {
  // Two nested squares drawn the same way round: the inner one is a hole only under even-odd.
  const std::string evenOdd = "F0 M0 0 L10 0 L10 10 L0 10 Z M2 2 L8 2 L8 8 L2 8 Z";
  const std::string nonzero = "F1 M0 0 L10 0 L10 10 L0 10 Z M2 2 L8 2 L8 8 L2 8 Z";
  // The centre lies within both squares. Even-odd counts two outlines, an even number, and calls
  // it outside; nonzero adds two turns in the same direction, gets 2, and calls it inside.
  EXPECT_FALSE(Geometry::Parse(evenOdd)->FillContains({5, 5}));
  EXPECT_TRUE(Geometry::Parse(nonzero)->FillContains({5, 5}));
  // Between the squares there is one outline to cross, so even-odd counts the point as inside.
  EXPECT_TRUE(Geometry::Parse(evenOdd)->FillContains({1, 5}));
}

// Two 40 wide squares with a gap of 20 between them make a path 100 wide. Hits must follow the
// squares and not that bounding box.
TEST_F(ShapeTest, APathTakesHitsByItsGeometryGroup) {
  auto group = std::make_shared<GeometryGroup>();
  for (Rect r : {Rect(0, 0, 40, 40), Rect(60, 0, 40, 40)}) {
    auto rect = std::make_shared<RectangleGeometry>();
    rect->Rect(r);
    group->Children().push_back(rect);
  }
  auto path = std::make_shared<Path>();
  path->Data(group);
  // The fill matters here: a shape without one takes no hits in its interior.
  path->Fill(std::make_shared<SolidColorBrush>(Colors::Gray()));
  path->HorizontalAlignment(HorizontalAlignment::Left);
  path->VerticalAlignment(VerticalAlignment::Top);
  Show(path);
  EXPECT_EQ(Bounds(*path), Rect(0, 0, 100, 40));
  struct Case {
    Point at;
    bool hit;
  };
  // {50, 20} is within the bounds but in the gap from 40 to 60, and {20, 45} is below both
  // squares.
  for (const Case& c : {Case{{20, 20}, true}, Case{{80, 10}, true}, Case{{50, 20}, false}, Case{{20, 45}, false}}) {
    auto hit = VisualTreeHelper::HitTest(c.at, path);
    EXPECT_EQ(hit == path, c.hit) << c.at.X << "," << c.at.Y;
  }
}

TEST_F(ShapeTest, MarkupFillsGeometryGroupsFromTheirChildren) {
  // The children directly and through the property element: both fill the same list.
  for (const char* children : {
           R"(<RectangleGeometry Rect="0,0,40,40"/><RectangleGeometry Rect="60,0,40,40"/>)",
           R"(<GeometryGroup.Children><RectangleGeometry Rect="0,0,40,40"/>
                <RectangleGeometry Rect="60,0,40,40"/></GeometryGroup.Children>)"}) {
    // The children are spliced into the same path markup, so both spellings go through identical
    // checks. The namespace on the root covers the spliced elements too.
    auto path = std::dynamic_pointer_cast<Path>(XamlReader::LoadText(
        std::string(R"(<Path xmlns="http://schemas.microsoft.com/winfx/2006/xaml/presentation" Fill="#808080"
                 HorizontalAlignment="Left" VerticalAlignment="Top"><Path.Data><GeometryGroup FillRule="Nonzero">)") +
            children + "</GeometryGroup></Path.Data></Path>",
        "ms-appx:///Group.xaml", XamlReader::Scope::Application));
    ASSERT_TRUE(path) << children;
    auto group = std::dynamic_pointer_cast<GeometryGroup>(path->Data());
    ASSERT_TRUE(group) << children;
    EXPECT_EQ(group->FillRule(), FillRule::Nonzero);
    // Must be an assertion that stops the test, because the next line indexes the second child.
    ASSERT_EQ(group->Children().size(), 2u);
    auto second = std::dynamic_pointer_cast<RectangleGeometry>(group->Children()[1]);
    ASSERT_TRUE(second);
    // The second rectangle in the second place shows that markup order is kept, and that the four
    // numbers are read as x, y, width and height.
    EXPECT_EQ(second->Rect(), Rect(60, 0, 40, 40));
    Show(path);
    EXPECT_EQ(VisualTreeHelper::HitTest({20, 20}, path), path);
    EXPECT_EQ(VisualTreeHelper::HitTest({80, 20}, path), path);
    EXPECT_EQ(VisualTreeHelper::HitTest({50, 20}, path), nullptr);
  }
}

// Stops may be written straight inside the brush or within its property element; both must give
// the same two stops in the order written.
TEST_F(ShapeTest, MarkupFillsGradientStopsInOrder) {
  for (const char* stops : {
           R"(<GradientStop Color="#FF0000" Offset="0"/><GradientStop Color="#800000FF" Offset="0.75"/>)",
           R"(<LinearGradientBrush.GradientStops><GradientStop Color="#FF0000" Offset="0"/>
                <GradientStop Color="#800000FF" Offset="0.75"/></LinearGradientBrush.GradientStops>)"}) {
    auto rectangle = std::dynamic_pointer_cast<Rectangle>(XamlReader::LoadText(
        std::string(R"(<Rectangle xmlns="http://schemas.microsoft.com/winfx/2006/xaml/presentation"><Rectangle.Fill>
                   <LinearGradientBrush EndPoint="1,0">)") +
            stops + "</LinearGradientBrush></Rectangle.Fill></Rectangle>",
        "ms-appx:///Gradient.xaml", XamlReader::Scope::Application));
    ASSERT_TRUE(rectangle) << stops;
    auto brush = std::dynamic_pointer_cast<LinearGradientBrush>(rectangle->Fill());
    ASSERT_TRUE(brush) << stops;
    EXPECT_EQ(brush->EndPoint(), (Point{1, 0}));
    ASSERT_EQ(brush->GradientStops().size(), 2u) << stops;
    // Six digits leave the alpha out and it becomes 255. With eight digits the alpha comes first,
    // so #800000FF is blue at 0x80 = 128.
    EXPECT_EQ(brush->GradientStops()[0]->Color(), Color::FromArgb(255, 255, 0, 0));
    EXPECT_EQ(brush->GradientStops()[0]->Offset(), 0);
    EXPECT_EQ(brush->GradientStops()[1]->Color(), Color::FromArgb(128, 0, 0, 255));
    EXPECT_EQ(brush->GradientStops()[1]->Offset(), 0.75);
  }
}

// A child must fit the list its parent collects: geometries for a group, gradient stops for a
// gradient brush. Plain text inside the brush fails as well, with a message that names the
// property it was meant for.
TEST(ShapeMarkup, ChildrenOfTheWrongKindFailTheLoad) {
  struct Case {
    const char* markup;
    const char* message;
  };
  const Case cases[] = {
      {R"(<GeometryGroup xmlns="http://schemas.microsoft.com/winfx/2006/xaml/presentation"><GradientStop/></GeometryGroup>)",
       "not a Geometry"},
      {R"(<LinearGradientBrush xmlns="http://schemas.microsoft.com/winfx/2006/xaml/presentation"><RectangleGeometry/></LinearGradientBrush>)",
       "not a GradientStop"},
      {R"(<LinearGradientBrush xmlns="http://schemas.microsoft.com/winfx/2006/xaml/presentation">red</LinearGradientBrush>)",
       "GradientStops"},
  };
  for (const Case& c : cases) {
    try {
      XamlReader::LoadText(c.markup, "ms-appx:///Wrong.xaml", XamlReader::Scope::Application);
      // The load must throw; the loader may not skip a child it cannot place. Exceptions of other
      // types are not caught here and fail the test.
      ADD_FAILURE() << c.markup << " loaded";
    } catch (const XamlParseException& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

// Both shapes measure 100 x 50, and the missing points lie inside that box but outside the drawn
// outline.
TEST_F(ShapeTest, EllipseAndRoundedRectangleHitOnlyInsideTheirOutline) {
  auto ellipse = std::make_shared<Ellipse>();
  ellipse->Width(100);
  ellipse->Height(50);
  ellipse->Fill(std::make_shared<SolidColorBrush>(Colors::Gray()));
  ellipse->HorizontalAlignment(HorizontalAlignment::Left);
  ellipse->VerticalAlignment(VerticalAlignment::Top);
  Show(ellipse);
  EXPECT_EQ(Hit({50, 25}), ellipse);
  // From the centre {50, 25}, with radii 50 and 25, this point gives (47/50)² + (22/25)², about
  // 1.66. Above 1 is outside the ellipse.
  EXPECT_EQ(Hit({3, 3}), nullptr);

  auto rounded = std::make_shared<Rectangle>();
  rounded->Width(100);
  rounded->Height(50);
  rounded->RadiusX(20);
  rounded->RadiusY(20);
  rounded->HorizontalAlignment(HorizontalAlignment::Left);
  rounded->VerticalAlignment(VerticalAlignment::Top);
  Show(rounded);
  EXPECT_EQ(Hit({50, 25}), nullptr) << "no fill, no hits";
  // Set after the shape is shown, with no layout asked for in between: the next hit test must
  // already see the new fill.
  rounded->Fill(std::make_shared<SolidColorBrush>(Colors::Gray()));
  EXPECT_EQ(Hit({50, 25}), rounded);
  // The corner's arc is centred on {20, 20} with radius 20. {2, 2} is 18 away on both axes, and
  // 324 + 324 = 648 exceeds 400.
  EXPECT_EQ(Hit({2, 2}), nullptr) << "the rounded corner is outside";
  // Past x = 20 the top edge is straight, so a point just 2 below it is inside.
  EXPECT_EQ(Hit({25, 2}), rounded);
}

// Covers both ways to set a property: Data and StrokeThickness as attributes, the brushes as
// property elements. The F1 in the Data string has to reach the geometry as its nonzero rule.
TEST_F(ShapeTest, MarkupBuildsShapesAndBrushes) {
  auto root = std::dynamic_pointer_cast<Path>(XamlReader::LoadText(R"(
    <Path xmlns="http://schemas.microsoft.com/winfx/2006/xaml/presentation" Data="F1 M0 0 L10 0 L10 10 Z"
          StrokeThickness="2">
      <Path.Fill>
        <LinearGradientBrush StartPoint="0,0" EndPoint="1,0"/>
      </Path.Fill>
      <Path.Stroke>
        <ImageBlendBrush Mode="Screen"/>
      </Path.Stroke>
    </Path>)", "ms-appx:///Shape.xaml", XamlReader::Scope::Application));
  ASSERT_TRUE(root);
  auto data = std::dynamic_pointer_cast<PathGeometry>(root->Data());
  ASSERT_TRUE(data);
  EXPECT_EQ(data->FillRule(), FillRule::Nonzero);
  auto fill = std::dynamic_pointer_cast<LinearGradientBrush>(root->Fill());
  ASSERT_TRUE(fill);
  EXPECT_EQ(fill->EndPoint(), (Point{1, 0}));
  auto stroke = std::dynamic_pointer_cast<ImageBlendBrush>(root->Stroke());
  ASSERT_TRUE(stroke);
  EXPECT_EQ(stroke->Mode(), Platform::Graphics::BlendMode::Screen);
  EXPECT_EQ(root->StrokeThickness(), 2);

  try {
    // The text ends after seven characters with the line's second coordinate missing. The parser's
    // offset must survive into whatever exception the loader raises, which is why the handler
    // below catches the base type.
    XamlReader::LoadText(R"(<Path xmlns="http://schemas.microsoft.com/winfx/2006/xaml/presentation" Data="M0 0 L1"/>)", "ms-appx:///Shape.xaml",
                         XamlReader::Scope::Application);
    ADD_FAILURE() << "a malformed path loaded";
  } catch (const std::exception& error) {
    EXPECT_NE(std::string(error.what()).find("offset 7"), std::string::npos) << error.what();
  }
}

}  // namespace
