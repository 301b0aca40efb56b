// The element tree drawn into pixels: pictures of each kind of drawing at two scales, and the
// region redraw checked against the whole drawing for every one of them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "TestPictures.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/media/BitmapImage.h"
#include "platform/ui/layout/Canvas.h"
#include "platform/ui/rendering/ElementRenderer.h"
#include "platform/ui/shapes/Ellipse.h"
#include "platform/ui/media/GradientStop.h"
#include "platform/ui/media/Image.h"
#include "platform/ui/media/LinearGradientBrush.h"
#include "platform/ui/shapes/Path.h"
#include "platform/ui/media/SolidColorBrush.h"
#include "platform/ui/text/TextBlock.h"
#include "platform/ui/media/ImageBlendBrush.h"
#include "platform/ui/media/ImageBrush.h"
#include "platform/ui/media/RenderTargetBitmap.h"
#include "platform/ui/lists/ScrollViewer.h"
#include "platform/ui/input/InputManager.h"
#include "platform/ui/shapes/RectangleGeometry.h"
#include "platform/ui/text/TextBox.h"
#include "platform/ui/markup/XamlReader.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/support/Pictures.h"

namespace {

using namespace Platform::UI;
using Platform::Graphics::Bitmap;
using Platform::Graphics::Testing::MatchesGolden;
using Platform::Graphics::Testing::PixelAt;

// Width and height of the view in most scenes here. The scenes' coordinates are laid out for it,
// and the pictures measure 60 by 60 pixels at scale 1 and 120 by 120 at scale 2.
constexpr double kViewSize = 60;

// Wraps the body in a Canvas, so a scene can place its elements by Canvas.Left and Canvas.Top and
// needs no default namespace of its own. The Canvas has an opaque background, against which tests
// compare pixels where nothing should be drawn. The cast gives null if the root is not a
// UIElement.
std::shared_ptr<UIElement> Markup(const std::string& body) {
  return std::dynamic_pointer_cast<UIElement>(XamlReader::LoadText(
      R"(<Canvas xmlns="http://schemas.microsoft.com/winfx/2006/xaml/presentation" Background="#FFF4F0E8">)" + body +
          "</Canvas>",
      "ms-appx:///Scene.xaml", XamlReader::Scope::Application));
}

::testing::AssertionResult SameBytes(const Bitmap& a, const Bitmap& b) {
  // Checked before the loop, which takes its limits from a alone and would otherwise ask b for
  // pixels it does not have.
  if (a.PixelSize() != b.PixelSize()) return ::testing::AssertionFailure() << "sizes differ";
  // Goes row by row and stops at the first difference, so the message names the topmost differing
  // pixel, and the leftmost in its row. There is no tolerance: a difference of one in one channel
  // fails.
  for (std::uint32_t y = 0; y < a.PixelSize().height; ++y)
    for (std::uint32_t x = 0; x < a.PixelSize().width; ++x)
      if (!(PixelAt(a, x, y) == PixelAt(b, x, y)))
        return ::testing::AssertionFailure() << "first at " << x << "," << y << ": " << PixelAt(a, x, y) << " against "
                                             << PixelAt(b, x, y);
  return ::testing::AssertionSuccess();
}

class ElementRendererTest : public Lumiva::Testing::UiTest {
 protected:
  // The base set-up has to come first, since the window is used right after it. Tests that need
  // more room resize the window again before they show their scene.
  void SetUp() override {
    UiTest::SetUp();
    window->Resize({kViewSize, kViewSize});
  }

  // A picture 20 × 10, its colour changing across and down.
  std::shared_ptr<BitmapImage> Picture() {
    // Encodes a generated gradient as PNG and waits until the source is set, so that the picture
    // has its pixels before a scene uses it. The 2:1 shape matters to the stretch test, where a
    // square picture would make three of the four modes look alike.
    auto picture = std::make_shared<BitmapImage>();
    Await(picture->SetSourceAsync(
        Lumiva::Testing::Encoded(Lumiva::Testing::Gradient(20, 10), Platform::Imaging::ImageFormat::Png)));
    return picture;
  }

  // Draws the window as it now stands into a new bitmap with the fixture's renderer. Whatever that
  // renderer keeps from earlier calls in the same test is therefore in play here.
  std::shared_ptr<Bitmap> Drawn(double scale) {
    // Changes made since the last layout have to be placed before the bounds are read and the tree
    // is drawn.
    window->UpdateLayout();
    const auto bounds = window->Bounds();
    // The cast drops any fraction. The views and scales used here come out whole: 300 by 200 at
    // 1.5 gives 450 by 300.
    auto target = Bitmap::Create({static_cast<std::uint32_t>(bounds.Width * scale), static_cast<std::uint32_t>(bounds.Height * scale)});
    renderer.Draw(*window, target, scale);
    return target;
  }

  // The scene's picture at scales 1 and 2, and the region redraw of a few regions over a target
  // that holds something else there: inside, the same bytes as the whole drawing; outside, untouched.
  void Check(const std::string& name, std::vector<double> scales = {1.0, 2.0},
             std::vector<std::vector<Rect>> regions = {
                 {{7, 5, 20, 13}}, {{0, 0, 64, 64}}, {{31.5, 2.25, 9, 40}, {3, 40, 50, 6}}, {{44, 44, 1, 1}}}) {
    // Each scale gets its own whole drawing, which is first compared with the stored picture and
    // then serves as the expected result of every region at that scale.
    for (double scale : scales) {
      const auto whole = Drawn(scale);
      // An empty name skips the stored picture and leaves only the comparison of region against
      // whole. The suffix drops the scale's fraction, so 1.5 would end in _x1 just as 1 does;
      // named scenes keep to whole scales.
      if (!name.empty()) {
        EXPECT_TRUE(MatchesGolden(*whole, name + "_x" + std::to_string(static_cast<int>(scale)), 0));
      }
      for (const auto& region : regions) {
        // Each region starts from a fresh copy of the whole drawing. Pixels outside the region are
        // right from the start, and a redraw that spills over with anything different shows up as
        // a mismatch.
        auto target = Bitmap::Create(whole->PixelSize());
        target->CopyFromBitmap({0, 0}, *whole);
        // Junk where the region lies, so that a pixel left undrawn there shows.
        for (const Rect& r : region) {
          // Edges are widened outwards to whole pixels: {31.5, 2.25, 9, 40} at scale 1 covers
          // columns 31 to 40 and rows 2 to 42. Regions must not start below zero, because a
          // negative double has no defined conversion to an unsigned integer.
          const auto left = static_cast<std::uint32_t>(std::floor(r.X * scale));
          const auto top = static_cast<std::uint32_t>(std::floor(r.Y * scale));
          // Cuts the region at the bitmap's edge, since the loop below writes straight into its
          // memory. The region {0, 0, 64, 64} reaches past the 60-pixel view on purpose, and here
          // its right edge becomes 60.
          const auto right = std::min(whole->PixelSize().width, static_cast<std::uint32_t>(std::ceil(r.Right() * scale)));
          const auto bottom = std::min(whole->PixelSize().height, static_cast<std::uint32_t>(std::ceil(r.Bottom() * scale)));
          // One pixel in five along a row keeps its right value, and the kept column shifts from
          // row to row: 0, 5, 10 in row 0 and 1, 6, 11 in row 1. The others get 0x5A in all four
          // bytes, so their alpha is wrong too. Rows are reached through Stride, which may be
          // wider than the pixels.
          for (std::uint32_t y = top; y < bottom; ++y)
            for (std::uint32_t x = left; x < right; ++x)
              if ((x * 7 + y * 3) % 5 != 0) std::memset(target->Bits() + y * target->Stride() + x * 4, 0x5A, 4);
        }
        // The junk was written through Bits(), behind the bitmap's back, so the bitmap is told of
        // it before the renderer draws into it.
        target->MarkDirty();
        const auto& expected = whole;
        // The same renderer has just drawn the whole frame, so the region is redrawn with whatever
        // it kept from that.
        renderer.DrawRegion(*window, target, scale, region);
        // Compares the whole target, not just the region, which covers both halves of the promise:
        // right inside, unchanged outside.
        EXPECT_TRUE(SameBytes(*target, *expected)) << name << " at " << scale << ", region of " << region.size()
                                                   << " starting " << region[0].X << "," << region[0].Y;
      }
    }
  }

  // Googletest builds a new fixture for each test, so what the renderer keeps lasts through one
  // test and never reaches the next.
  ElementRenderer renderer;
};

// Thickness reads left, top, right, bottom, and all four sides differ so that a swapped pair would
// show. The outer 54 by 36 border, less its thickness and a padding of 2, leaves 42 by 25 for the
// inner one, and that leaves 28 by 11 for the half-transparent grid.
TEST_F(ElementRendererTest, NestedBackgroundsAndBordersWithThicknessAndCorners) {
  Show(Markup(R"(
    <Border Canvas.Left="3" Canvas.Top="3" Width="54" Height="36" Background="#FF3060A0" BorderBrush="#FF202020"
            BorderThickness="2,4,6,3" CornerRadius="10,0,14,4" Padding="2">
      <Border Background="#FFF0D040" BorderBrush="#C0E02020" BorderThickness="3" CornerRadius="6">
        <Grid Background="#8000A000" Margin="4"/>
      </Border>
    </Border>
    <Border Canvas.Left="6" Canvas.Top="44" Width="48" Height="12" Background="#FFFFFFFF" BorderBrush="#FF800080"
            BorderThickness="1,2,3,4"/>)"));
  Check("backgrounds_and_borders");
}

// Both groups hold the same two squares, which overlap from 8 to 20 on each axis. EvenOdd leaves
// that 12 by 12 patch empty, while Nonzero fills it. The ellipse has no fill, so the background
// has to show through its middle.
TEST_F(ElementRendererTest, GeometryGroupsByFillRuleAndAStrokedEllipse) {
  Show(Markup(R"(
    <Path Fill="#FF2050C0" Canvas.Left="2" Canvas.Top="2">
      <Path.Data><GeometryGroup FillRule="EvenOdd">
        <RectangleGeometry Rect="0,0,20,20"/><RectangleGeometry Rect="8,8,20,20"/></GeometryGroup></Path.Data></Path>
    <Path Fill="#FFC05020" Canvas.Left="30" Canvas.Top="2">
      <Path.Data><GeometryGroup FillRule="Nonzero">
        <RectangleGeometry Rect="0,0,20,20"/><RectangleGeometry Rect="8,8,20,20"/></GeometryGroup></Path.Data></Path>
    <Ellipse Canvas.Left="8" Canvas.Top="34" Width="44" Height="22" Stroke="#FF108040" StrokeThickness="3"/>)"));
  Check("geometry_fill_rules_and_ellipse");
}

// In a box of 26 by 26 the 20 by 10 picture stays 20 by 10 with None, becomes 26 by 26 with Fill
// and 26 by 13 with Uniform, and grows to 52 by 26 with UniformToFill, which then has to be cut to
// the box.
TEST_F(ElementRendererTest, TheFourImageStretches) {
  auto scene = Markup(R"(
    <Image x:Name="None" Canvas.Left="2" Canvas.Top="2" Width="26" Height="26" Stretch="None"
           xmlns:x="http://schemas.microsoft.com/winfx/2006/xaml"/>
    <Image Canvas.Left="32" Canvas.Top="2" Width="26" Height="26" Stretch="Fill"/>
    <Image Canvas.Left="2" Canvas.Top="32" Width="26" Height="26" Stretch="Uniform"/>
    <Image Canvas.Left="32" Canvas.Top="32" Width="26" Height="26" Stretch="UniformToFill"/>)");
  auto picture = Picture();
  auto& canvas = dynamic_cast<Canvas&>(*scene);
  // The cast result is used unchecked, so this scene may hold nothing but Image elements as direct
  // children.
  for (const auto& child : canvas.Children()) std::dynamic_pointer_cast<Image>(child)->Source(picture);
  Show(scene);
  Check("image_stretches");
}

TEST_F(ElementRendererTest, ABitmapNotYetDecodedDrawsNothing) {
  auto scene = Markup(R"(<Image Canvas.Left="2" Canvas.Top="2" Width="26" Height="26" Stretch="Fill"/>)");
  auto& canvas = dynamic_cast<Canvas&>(*scene);
  // Never given a source, so it stays without pixels for the whole test.
  auto pending = std::make_shared<BitmapImage>();
  std::dynamic_pointer_cast<Image>(canvas.Children().GetAt(0))->Source(pending);
  Show(scene);
  // The first point lies inside the image's box, which runs from 2 to 28, and the second lies well
  // outside it. Equal colours mean the box was left alone.
  const auto before = Drawn(1);
  EXPECT_EQ(PixelAt(*before, 10, 10), PixelAt(*before, 50, 50)) << "only the canvas's background";
}

// The text is too long for a width of 56 and breaks into lines, so the default regions cut through
// lines and letters. The font is named outright because the stored picture depends on its glyphs.
TEST_F(ElementRendererTest, ATextBlock) {
  Show(Markup(R"(
    <TextBlock Canvas.Left="2" Canvas.Top="2" Width="56" FontFamily="DejaVu Sans" FontSize="13" TextWrapping="Wrap"
               Foreground="#FF203040" Text="Ag text wraps here"/>)"));
  Check("DejaVuSans_text_block");
}

// The red square covers 4 to 38 and the blue one 22 to 56 on both axes, so they overlap from 22 to
// 38.
TEST_F(ElementRendererTest, ATranslucentPanelIsOneGroup) {
  Show(Markup(R"(
    <Canvas Canvas.Left="4" Canvas.Top="4" Width="52" Height="52" Opacity="0.5">
      <Border Width="34" Height="34" Background="#FFD02020"/>
      <Border Canvas.Left="18" Canvas.Top="18" Width="34" Height="34" Background="#FF2020D0"/>
    </Canvas>)"));
  Check("translucent_group");
  // Where the two overlap only the top one shows, at half strength: drawn as one group.
  const auto picture = Drawn(1);
  // The point (30, 30) lies in both squares and (50, 50) only in the blue one. As one group both
  // have red of (32 + 244) / 2 = 138. With the opacity applied to each child instead, the overlap
  // would get 226 from the red square first and then 129.
  const auto overlap = PixelAt(*picture, 30, 30);
  EXPECT_EQ(overlap.r, PixelAt(*picture, 50, 50).r);
}

// The border turns about its own centre, (30, 30), and its upper left corner lands near (16.7,
// 13.1), well above its layout box, which starts at 22. The region {7, 5, 20, 13} ends at 18 and
// holds that corner, so choosing elements by their unrotated boxes would lose it.
TEST_F(ElementRendererTest, AnElementRotatedAboutItsOrigin) {
  Show(Markup(R"(
    <Border Canvas.Left="10" Canvas.Top="22" Width="40" Height="16" Background="#FF8040C0" RenderTransformOrigin="0.5,0.5">
      <Border.RenderTransform><RotateTransform Angle="30"/></Border.RenderTransform>
    </Border>)"));
  Check("rotated_about_origin");
}

// Four stripes of 20 make 80 of content in a viewport of 40, which leaves 40 to scroll. At offset
// 20 the green and blue stripes fill the viewport, and the red and yellow ones must be cut off
// entirely.
TEST_F(ElementRendererTest, AScrollViewerScrolledHalfWayShowsOnlyItsViewport) {
  auto scene = Markup(R"(
    <ScrollViewer Canvas.Left="10" Canvas.Top="10" Width="40" Height="40" VerticalScrollBarVisibility="Hidden">
      <StackPanel>
        <Border Height="20" Background="#FFE04040"/><Border Height="20" Background="#FF40E040"/>
        <Border Height="20" Background="#FF4040E0"/><Border Height="20" Background="#FFE0E040"/>
      </StackPanel>
    </ScrollViewer>)");
  Show(scene);
  auto viewer = std::dynamic_pointer_cast<ScrollViewer>(dynamic_cast<Canvas&>(*scene).Children().GetAt(0));
  ASSERT_TRUE(viewer);
  ASSERT_EQ(viewer->ScrollableHeight(), 40);
  // The empty values leave the horizontal offset and the zoom as they are, and the last argument
  // turns the animation off. The dispatcher then runs until idle, so the picture is taken with the
  // scroll finished.
  viewer->ChangeView(std::nullopt, 20.0, std::nullopt, true);
  dispatcher->RunUntilIdle();
  Check("scroll_viewer_half_way");
}

// The order of the elements matters: the blend and the blur take in what was painted before them.
// The blend border spans 20 to 40 over a band from 22 to 38, so it mixes with both the band and
// the canvas. The blur lies over black and white bars, and its pixels depend on neighbours that
// may fall outside a redrawn region.
TEST_F(ElementRendererTest, GradientBlendAndBackdropBrushes) {
  auto scene = Markup(R"(
    <Border Canvas.Left="2" Canvas.Top="2" Width="56" Height="16">
      <Border.Background><LinearGradientBrush StartPoint="0,0" EndPoint="1,1">
        <GradientStop Color="#FFFF0000" Offset="0"/><GradientStop Color="#800000FF" Offset="1"/></LinearGradientBrush>
      </Border.Background></Border>
    <Border Canvas.Left="2" Canvas.Top="22" Width="56" Height="16" Background="#FF40C0C0"/>
    <Border x:Name="Blend" Canvas.Left="10" Canvas.Top="20" Width="40" Height="20" CornerRadius="4"
            xmlns:x="http://schemas.microsoft.com/winfx/2006/xaml"/>
    <Border Canvas.Left="2" Canvas.Top="44" Width="8" Height="14" Background="#FF000000"/>
    <Border Canvas.Left="20" Canvas.Top="44" Width="8" Height="14" Background="#FFFFFFFF"/>
    <Border Canvas.Left="38" Canvas.Top="44" Width="8" Height="14" Background="#FF000000"/>
    <Border Canvas.Left="6" Canvas.Top="46" Width="48" Height="10">
      <Border.Background><BackdropBlurBrush Amount="2"/></Border.Background></Border>)");
  auto blend = std::make_shared<ImageBlendBrush>();
  blend->Source(Picture());
  blend->Mode(Platform::Graphics::BlendMode::Multiply);
  // Index 2 is the border named Blend, counted in markup order. An element added before it would
  // shift the index.
  std::dynamic_pointer_cast<Border>(dynamic_cast<Canvas&>(*scene).Children().GetAt(2))->Background(blend);
  Show(scene);
  Check("gradient_blend_and_backdrop_blur");
}

// A view larger than the renderer's tiles, everything in it across their edges.
TEST_F(ElementRendererTest, RegionsAcrossTileEdgesRedrawTheWholeDrawingsBytes) {
  // Resized before the scene is shown, so the scene is laid out at the larger size.
  window->Resize({300, 200});
  auto scene = Markup(R"(
    <Border Canvas.Left="20" Canvas.Top="10" Width="260" Height="180" CornerRadius="20" BorderBrush="#FF202020"
            BorderThickness="3">
      <Border.Background><LinearGradientBrush StartPoint="0,0" EndPoint="1,0.3">
        <GradientStop Color="#FFFF0000" Offset="0"/><GradientStop Color="#800000FF" Offset="1"/></LinearGradientBrush>
      </Border.Background></Border>
    <Border Canvas.Left="90" Canvas.Top="100" Width="80" Height="30" Background="#FF8040C0" RenderTransformOrigin="0.5,0.5">
      <Border.RenderTransform><RotateTransform Angle="23"/></Border.RenderTransform></Border>
    <Image x:Name="Picture" Canvas.Left="110" Canvas.Top="20" Width="41" Height="37" Stretch="Fill"
           xmlns:x="http://schemas.microsoft.com/winfx/2006/xaml"/>
    <TextBlock Canvas.Left="100" Canvas.Top="60" FontFamily="DejaVu Sans" FontSize="15" Text="Tiles never show"/>
    <Canvas Canvas.Left="118" Canvas.Top="140" Width="40" Height="40" Opacity="0.6">
      <Ellipse Width="30" Height="30" Fill="#FF20A020" Stroke="#FF000000" StrokeThickness="2"/>
      <Border Canvas.Left="12" Canvas.Top="12" Width="28" Height="28" Background="#FFE0E020"/>
    </Canvas>
    <Border Canvas.Left="100" Canvas.Top="150" Width="70" Height="30">
      <Border.Background><BackdropBlurBrush Amount="3"/></Border.Background></Border>)");
  auto& canvas = dynamic_cast<Canvas&>(*scene);
  // Index 2 is the Image, after the gradient border and the rotated one.
  std::dynamic_pointer_cast<Image>(canvas.Children().GetAt(2))->Source(Picture());
  Show(scene);
  // No stored picture here, only region against whole, with 1.5 added so that region edges fall
  // between pixels: {127, 127, 2, 2} covers columns 190 to 193 there. The third entry is two
  // strips that cross, so some pixels belong to both. The last lies inside the blurred border,
  // whose result needs the backdrop around it.
  Check("", {1.0, 1.5, 2.0},
        {{{120, 60, 16, 16}}, {{127, 127, 2, 2}}, {{60, 0, 8, 200}, {0, 120, 300, 9}}, {{125, 155, 10, 10}}});
}

// Texts and shapes drawn once over a whole frame and again tile by tile for a region.
TEST_F(ElementRendererTest, TextsAndShapesAcrossTileEdgesRedrawTheWholeDrawingsBytes) {
  window->Resize({300, 200});
  std::string body;
  // Lays out 24 items in six columns and four rows at fractional positions. As six is a multiple
  // of three, each column holds one kind: texts in 0 and 3, ellipses in 1 and 4, rectangles in 2
  // and 5. Text sizes run from 11 to 32, so no two texts are alike.
  for (int i = 0; i < 24; ++i) {
    const double x = 3.3 + (i % 6) * 47.7, y = 2.6 + (i / 6) * 49.1;
    const auto at = "Canvas.Left=\"" + std::to_string(x) + "\" Canvas.Top=\"" + std::to_string(y) + "\"";
    if (i % 3 == 0)
      body += "<TextBlock " + at + " FontFamily=\"DejaVu Sans\" FontSize=\"" + std::to_string(11 + i) +
              "\" Foreground=\"#C0203060\" Text=\"Edge " + std::to_string(i) + "\"/>";
    else if (i % 3 == 1)
      body += "<Ellipse " + at + " Width=\"31.5\" Height=\"27\" Fill=\"#FFDC7828\" Stroke=\"#A0000000\" StrokeThickness=\"2.5\"/>";
    else
      body += "<Rectangle " + at + " Width=\"40.25\" Height=\"9.5\" Fill=\"#FF142A3C\"/>";
  }
  Show(Markup(body));
  // Twenty regions of 1 by 1, five across and four down, each redrawn on its own. Most of the
  // scene lies outside such a region, yet what crosses it must come out exactly as in the whole
  // drawing.
  std::vector<std::vector<Rect>> dots;
  for (double y = 10; y < 200; y += 60)
    for (double x = 10; x < 300; x += 60) dots.push_back({{x, y, 1, 1}});
  Check("", {1.0, 1.5, 2.0}, dots);
}

// A renderer that keeps what it made between frames draws, after each change, what a new one
// draws: whole, and as the damage redrawn over its last frame.
TEST_F(ElementRendererTest, WhatARendererKeepsBetweenFramesFollowsEachChange) {
  // One alteration to a freshly built scene, with the name that a failure reports.
  struct Change {
    const char* name;
    std::function<void(FrameworkElement& scene)> change;
  };
  // These look the elements up by name in the scene they are given, because every round builds a
  // new one.
  auto text = [](FrameworkElement& s) { return std::dynamic_pointer_cast<TextBlock>(s.FindName("text")); };
  auto ellipse = [](FrameworkElement& s) { return std::dynamic_pointer_cast<Ellipse>(s.FindName("ellipse")); };
  auto path = [](FrameworkElement& s) { return std::dynamic_pointer_cast<Path>(s.FindName("path")); };
  const Change changes[] = {
      {"a text's words", [&](FrameworkElement& s) { text(s)->Text("Other words"); }},
      {"a text's size", [&](FrameworkElement& s) { text(s)->FontSize(17); }},
      {"a text's colour", [&](FrameworkElement& s) {
         // Changes the colour inside the brush the text already has. The brush object stays the
         // same, so a renderer that went by the object alone would draw the old colour. The cast
         // relies on the markup giving a plain colour.
         std::static_pointer_cast<SolidColorBrush>(text(s)->Foreground())->Color(Color::FromArgb(0xFF, 0xA0, 0x10, 0x10));
       }},
      {"a text moved by a fraction of a pixel", [&](FrameworkElement& s) { Canvas::SetLeft(*text(s), 71.6); }},
      {"a text moved by whole pixels", [&](FrameworkElement& s) { Canvas::SetTop(*text(s), 121.4); }},
      {"a shape resized", [&](FrameworkElement& s) { ellipse(s)->Width(40.5); }},
      {"a stroke's thickness", [&](FrameworkElement& s) { ellipse(s)->StrokeThickness(1); }},
      {"a stroke taken away", [&](FrameworkElement& s) { ellipse(s)->Stroke(nullptr); }},
      {"a fill's colour", [&](FrameworkElement& s) {
         // Again the same brush altered in place, and the fill turns from opaque to half
         // transparent, so what lies beneath has to be drawn again as well.
         std::static_pointer_cast<SolidColorBrush>(ellipse(s)->Fill())->Color(Color::FromArgb(0x80, 0x10, 0x80, 0x10));
       }},
      {"a fill that becomes a gradient", [&](FrameworkElement& s) {
         auto gradient = std::make_shared<LinearGradientBrush>();
         for (auto [color, offset] : {std::pair{Color::FromArgb(0xFF, 0xFF, 0, 0), 0.0}, {Color::FromArgb(0x80, 0, 0, 0xFF), 1.0}}) {
           auto stop = std::make_shared<GradientStop>();
           stop->Color(color);
           stop->Offset(offset);
           gradient->GradientStops().push_back(stop);
         }
         ellipse(s)->Fill(gradient);
       }},
      {"a geometry's rectangle", [&](FrameworkElement& s) {
         // The Path keeps its geometry object and only the rectangle inside it changes, so the
         // news has to travel from the geometry to the element and on to the damage.
         std::static_pointer_cast<RectangleGeometry>(path(s)->Data())->Rect({3.5, 1, 60, 21.25});
       }},
      {"a text removed and another put in its place", [&](FrameworkElement& s) {
         auto& canvas = dynamic_cast<Canvas&>(s);
         // Holds the removed block until the change is done, so the new one cannot be given the
         // same address.
         auto old = text(s);
         canvas.Children().Remove(old);
         // Same words, font, size and place as the removed block, so it looks alike by its text.
         // It sets no Foreground, though, and being appended it is painted after the ellipse and
         // the path instead of before them.
         auto other = std::make_shared<TextBlock>();
         other->Text("Edge 0");
         other->FontFamily("DejaVu Sans");
         other->FontSize(15);
         Canvas::SetLeft(*other, 70.2);
         Canvas::SetTop(*other, 60.6);
         canvas.Children().Append(other);
       }},
  };
  window->Resize({200, 150});
  // Every pairing of scale and change builds its own scene, but the fixture's renderer lives
  // through all of them and carries over what it kept from the scenes before.
  for (double scale : {1.0, 2.0}) {
    for (const auto& c : changes) {
      SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(scale));
      auto scene = std::dynamic_pointer_cast<FrameworkElement>(Markup(R"(
        <TextBlock x:Name="text" Canvas.Left="70.2" Canvas.Top="60.6" FontFamily="DejaVu Sans" FontSize="15"
                   Foreground="#E0203060" Text="Edge 0"/>
        <Ellipse x:Name="ellipse" Canvas.Left="110.3" Canvas.Top="50.5" Width="31.5" Height="27" Fill="#FFDC7828"
                 Stroke="#A0000000" StrokeThickness="2.5"/>
        <Path x:Name="path" Canvas.Left="40.7" Canvas.Top="100.2" Fill="#FF142A3C">
          <Path.Data><RectangleGeometry Rect="0,0,50.25,9.5"/></Path.Data></Path>)"));
      Show(scene);
      dispatcher->RunUntilIdle();
      // Showing the scene causes damage of its own. It is taken and dropped here, so that what is
      // taken after the change comes from the change alone.
      window->TakeDamage();
      // The frame before the change. Drawing it also fills the renderer with whatever it keeps
      // about the old state.
      auto kept = Drawn(scale);
      c.change(*scene);
      // Lets the work that the change queued finish before the damage is taken.
      dispatcher->RunUntilIdle();
      const auto damage = window->TakeDamage();
      // Only the damaged rectangles are drawn over the old frame. A change that reports too little
      // damage leaves old pixels behind, and the comparison below finds them.
      renderer.DrawRegion(*window, kept, scale, damage.Rects());
      // Has seen no earlier frame, so its drawing can come only from the scene as it is now and
      // serves as the reference.
      ElementRenderer fresh;
      const auto bounds = window->Bounds();
      auto expected = Bitmap::Create({static_cast<std::uint32_t>(bounds.Width * scale),
                                      static_cast<std::uint32_t>(bounds.Height * scale)});
      fresh.Draw(*window, expected, scale);
      EXPECT_TRUE(SameBytes(*kept, *expected)) << "the damage redrawn";
      // Drawn uses the fixture's renderer, so this checks what it kept over the full view, apart
      // from whether the damage was right.
      EXPECT_TRUE(SameBytes(*Drawn(scale), *expected)) << "all of it drawn again";
    }
  }
}

TEST_F(ElementRendererTest, ARenderTargetBitmapOfAViewIsTheWindowsDrawingOfIt) {
  auto scene = Markup(R"(
    <Border Canvas.Left="3" Canvas.Top="5" Width="50" Height="30" Background="#FF3060A0" CornerRadius="6"
            BorderBrush="#80202020" BorderThickness="2"/>
    <Ellipse Canvas.Left="10" Canvas.Top="38" Width="40" Height="18" Fill="#C0E08020"/>)");
  Show(scene);
  auto picture = std::make_shared<RenderTargetBitmap>();
  Await(picture->RenderAsync(scene));
  ASSERT_EQ(picture->PixelWidth(), 60);
  ASSERT_EQ(picture->PixelHeight(), 60);
  auto pixels = Await(picture->GetPixelsAsync());
  // From here on this name hides the fixture's window; Drawn itself still uses the fixture's one.
  const auto window = Drawn(1);
  ASSERT_EQ(pixels.size(), 60u * 60 * 4);
  // A single comparison over all rows works only while the bitmap's rows follow each other without
  // padding, 60 * 4 = 240 bytes apart.
  EXPECT_EQ(std::memcmp(pixels.data(), window->Bits(), pixels.size()), 0);

  struct Case {
    int width, height, expectedWidth, expectedHeight;
  };
  // A zero stands for a side not given. With one side given the other follows the view's shape,
  // which is square, so 30 by 0 becomes 30 by 30. With both given the shape is not kept, as in 40
  // by 10, and with neither the view's own 60 by 60 is used.
  for (const Case& c : {Case{30, 0, 30, 30}, Case{0, 20, 20, 20}, Case{40, 10, 40, 10}, Case{0, 0, 60, 60}}) {
    Await(picture->RenderAsync(scene, c.width, c.height));
    EXPECT_EQ(picture->PixelWidth(), c.expectedWidth) << c.width << "x" << c.height;
    EXPECT_EQ(picture->PixelHeight(), c.expectedHeight) << c.width << "x" << c.height;
    EXPECT_EQ(Await(picture->GetPixelsAsync()).size(), std::size_t(c.expectedWidth) * c.expectedHeight * 4);
  }
}

TEST_F(ElementRendererTest, AnElementNotShownIsLaidOutAtItsDesiredSizeFirst) {
  // The box is never passed to Show, so rendering it has to measure and arrange it first; without
  // that it would have no size to draw.
  auto box = Box(25, 10);
  auto picture = std::make_shared<RenderTargetBitmap>();
  Await(picture->RenderAsync(box));
  EXPECT_EQ(picture->PixelWidth(), 25);
  EXPECT_EQ(picture->PixelHeight(), 10);
  const auto pixels = Await(picture->GetPixelsAsync());
  // Gray, opaque, everywhere.
  EXPECT_EQ(pixels[4 * (5 * 25 + 12) + 3], 255);
  // Four bytes per pixel, 25 pixels per row: column 12 of row 5 starts at byte 4 * 137 = 548. That
  // byte is a colour channel, and the alpha checked above is at 551.
  EXPECT_EQ(pixels[4 * (5 * 25 + 12)], 128);
}

TEST_F(ElementRendererTest, HiddenElementsClipsAndOpacityDecideWhatShows) {
  auto scene = Markup(R"(
    <Border Canvas.Left="0" Canvas.Top="0" Width="20" Height="20" Background="#FFFF0000" Visibility="Collapsed"/>
    <Border Canvas.Left="20" Canvas.Top="0" Width="20" Height="20" Background="#FFFF0000" Opacity="0"/>
    <Border Canvas.Left="40" Canvas.Top="0" Width="20" Height="20" Background="#FFFF0000" Opacity="0.5"/>
    <Border Canvas.Left="0" Canvas.Top="30" Width="30" Height="30" Background="#FF0000FF">
      <Border.Clip><RectangleGeometry Rect="5,5,10,10"/></Border.Clip></Border>)");
  Show(scene);
  const auto picture = Drawn(1);
  // No element reaches this corner, so it gives the canvas's own colour to compare with.
  const auto background = PixelAt(*picture, 59, 59);
  EXPECT_EQ(PixelAt(*picture, 10, 10), background) << "collapsed";
  EXPECT_EQ(PixelAt(*picture, 30, 10), background) << "transparent";
  // The canvas has red 244, so half of 255 over it is 249.5, and the added 1 rounds that up to
  // 250.
  EXPECT_EQ(PixelAt(*picture, 50, 10).r, (background.r + 255 + 1) / 2) << "half";
  // The clip is in the border's own coordinates: 5 to 15 there is 5 to 15 across and 35 to 45 down
  // in the view. The two points below are inside the border but on either side of the clip. Blue
  // comes first in the expected value.
  EXPECT_EQ(PixelAt(*picture, 10, 40), (Platform::Graphics::Testing::Bgra{255, 0, 0, 255})) << "inside the clip";
  EXPECT_EQ(PixelAt(*picture, 3, 33), background) << "outside the clip";
  EXPECT_EQ(PixelAt(*picture, 20, 50), background) << "outside the clip";
}

TEST_F(ElementRendererTest, AFocusedTextBoxShowsItsSelectionThenItsCaret) {
  auto box = std::make_shared<TextBox>();
  box->Width(56);
  box->Height(24);
  box->Text("Wide text");
  box->Background(std::make_shared<SolidColorBrush>(Color::FromArgb(255, 255, 255, 255)));
  Show(box);
  const auto unfocused = Drawn(1);
  // Focus comes before the selection, and the unfocused picture was taken earlier as the one to
  // compare with.
  window->Input().SetFocusedElement(box, FocusState::Keyboard);
  box->Select(0, 4);
  const auto selected = Drawn(1);
  // Counts pixels with strong blue and little red. White also has strong blue, and it is the limit
  // on red that keeps the box's white background out of the count.
  auto bluish = [](const Bitmap& picture) {
    int count = 0;
    for (std::uint32_t y = 0; y < 24; ++y)
      for (std::uint32_t x = 0; x < 60; ++x) {
        const auto p = PixelAt(picture, x, y);
        count += p.b > 150 && p.r < 60;
      }
    return count;
  };
  EXPECT_EQ(bluish(*unfocused), 0);
  EXPECT_GT(bluish(*selected), 40) << "the selection's highlight";
  // A selection of length zero leaves just a caret, after the second letter. The highlight must be
  // gone, yet the picture must still differ from the unfocused one.
  box->Select(2, 0);
  const auto caret = Drawn(1);
  EXPECT_EQ(bluish(*caret), 0);
  EXPECT_FALSE(SameBytes(*caret, *unfocused)) << "the caret shows";
}

}  // namespace
