// The SVG eraser: shapes read from SVG documents, cut one after another out of a layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EraserBrushesSupport.h"
#include "engine/brushes/SVGEraserBrush.h"
#include "engine/core/EngineException.h"
#include "platform/graphics/GraphicsException.h"
#include "platform/storage/MemoryStream.h"

using namespace Inkora;
using namespace Inkora::Testing;
using namespace Platform::Graphics;
using Platform::Graphics::Testing::PixelAt;

namespace {

// A square covering its whole 10 by 10 document. Placed at a width and height of 40, a unit
// becomes four pixels and the hole is 40 pixels on a side.
const std::string SquareSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                           R"(<path d="M0 0H10V10H0Z"/></svg>)";

// The bytes are copied into the stream, so the text may be a temporary.
std::shared_ptr<Platform::Storage::Stream> StreamOf(const std::string& text) {
  return std::make_shared<Platform::Storage::MemoryStream>(std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Holds a 200 by 150 scene and one info object that the brushes share. A brush reads the info when
// it draws, so a test moves the next cut by changing the info between passes, without making a new
// brush.
class SVGEraserBrushTest : public ::testing::Test {
 protected:
  SVGEraserBrushTest() {
    info->ParentLayer(scene.layer);
    // The starting placement cuts x 100 to 140 and y 50 to 90, the rectangle most tests expect as
    // the first hole.
    Place(SquareSvg, 40, 40, 100, 50);
  }
  void Place(const std::string& svg, float width, float height, float x, float y) {
    info->Stream(StreamOf(svg));
    info->ShapeWidth(width);
    info->ShapeHeight(height);
    info->TranslationX(x);
    info->TranslationY(y);
  }
  // Whether the working picture is cut (transparent) at (x, y), or shows the texture there.
  bool Cut(std::uint32_t x, std::uint32_t y) const { return PixelAt(*scene.Working(), x, y).a == 0; }
  // Compares whole pixels, so a changed colour counts as damage even where the alpha is intact.
  bool Kept(std::uint32_t x, std::uint32_t y) const {
    return PixelAt(*scene.Working(), x, y) == PixelAt(*scene.Texture(), x, y);
  }
  // The working picture equals the texture but inside the rectangles, where it is cut.
  void ExpectHoles(const std::vector<RectU>& holes, const char* what) const {
    // Mismatches are counted and reported once, since an expectation per pixel could print up to
    // 30,000 failures.
    int wrong = 0;
    for (std::uint32_t y = 0; y < 150; ++y) {
      for (std::uint32_t x = 0; x < 200; ++x) {
        bool inside = false, edge = false;
        for (const RectU& r : holes) {
          inside = inside || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
          // A band one pixel wide round a hole is left unchecked, as smoothed edges may be partly
          // cut there. For a hole from 100 to 140, columns 99 and 140 are skipped while 98 and 141
          // must be kept. Adding 1 to x, instead of subtracting it from r.left, keeps the unsigned
          // arithmetic from wrapping when a hole starts at 0.
          edge = edge || (x + 1 >= r.left && x <= r.right && y + 1 >= r.top && y <= r.bottom);
        }
        if (inside) {
          wrong += !Cut(x, y);
        } else if (!edge) {
          wrong += !Kept(x, y);
        }
      }
    }
    EXPECT_EQ(wrong, 0) << what;
  }

  EraserScene scene{{200, 150}};
  std::shared_ptr<SVGEraseBrushInfo> info = std::make_shared<SVGEraseBrushInfo>();
};

}  // namespace

TEST_F(SVGEraserBrushTest, CutsTheShapeAndKeepsEveryHole) {
  SVGEraserBrush brush(info);
  ASSERT_TRUE(scene.Pass(brush));
  EXPECT_EQ(brush.MaskRecord()->maskBitmap->PixelSize(), (SizeU{200, 150}));
  ExpectHoles({{100, 50, 140, 90}}, "first shape");

  // The second pass cuts at the new place, and the mask still holds the first hole, so both must
  // show.
  info->TranslationX(20);
  info->TranslationY(10);
  ASSERT_TRUE(scene.Pass(brush));
  ExpectHoles({{100, 50, 140, 90}, {20, 10, 60, 50}}, "moved: both holes");
}

TEST_F(SVGEraserBrushTest, WhichElementIsCut) {
  const std::string head = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">)";
  const std::string first = R"(<path d="M0 0H10V10H0Z"/>)", second = R"(<path d="M10 10H20V20H10Z"/>)";
  const std::vector<std::pair<std::string, std::string>> documents = {
      {"a group's first path", head + "<g>" + first + second + "</g></svg>"},
      {"the first child path", head + first + second + "</svg>"},
      {"a comment and a title are no children", head + "<!-- c --><title>t</title>" + first + second + "</svg>"},
  };
  for (const auto& [name, svg] : documents) {
    // A new scene for each document keeps one document's hole from hiding a wrong answer for the
    // next.
    EraserScene fresh({200, 150});
    info->ParentLayer(fresh.layer);
    Place(svg, 80, 80, 20, 20);  // four pixels a unit
    SVGEraserBrush brush(info);
    ASSERT_TRUE(fresh.Pass(brush)) << name;
    // The first path covers 20 to 60 on both axes and the second 60 to 100, so (30, 30) must be
    // cut and (80, 80) must still show the texture.
    EXPECT_EQ(PixelAt(*fresh.Working(), 30, 30).a, 0) << name;
    EXPECT_EQ(PixelAt(*fresh.Working(), 80, 80), PixelAt(*fresh.Texture(), 80, 80)) << name;
  }
}

// These documents are readable but yield no shape: a width that is absent, zero or has a unit, a
// height that is no number, no path element, or path data without a figure. Such a draw still
// completes and leaves the mask alone, unlike the refused documents further down, which throw.
TEST_F(SVGEraserBrushTest, DocumentsThatGiveNoShapeAddNothingAndStillComplete) {
  const std::vector<std::string> documents = {
      R"(<svg xmlns="http://www.w3.org/2000/svg" height="10"><path d="M0 0H10V10H0Z"/></svg>)",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="0" height="10"><path d="M0 0H10V10H0Z"/></svg>)",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="24px" height="10"><path d="M0 0H10V10H0Z"/></svg>)",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="nan"><path d="M0 0H10V10H0Z"/></svg>)",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10"/></svg>)",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><path d="Q 1 x"/></svg>)",
  };
  SVGEraserBrush brush(info);
  ASSERT_TRUE(scene.Pass(brush));
  for (const auto& svg : documents) {
    // Placed away from the first hole, so a shape added by mistake would show up between 20 and
    // 60.
    Place(svg, 40, 40, 20, 20);
    EXPECT_TRUE(scene.Pass(brush)) << svg;
    ExpectHoles({{100, 50, 140, 90}}, svg.c_str());
  }
}

TEST_F(SVGEraserBrushTest, MalformedPathDataCutsWhatCameBeforeTheFault) {
  Place(R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><path d="M0 0H10V10H0Z M 5 x"/></svg>)",
        40, 40, 100, 50);
  SVGEraserBrush brush(info);
  ASSERT_TRUE(scene.Pass(brush));
  ExpectHoles({{100, 50, 140, 90}}, "malformed tail");
}

TEST_F(SVGEraserBrushTest, RefusedDocumentsRaiseAndLeaveTheHolesAsTheyWere) {
  // Nesting and element count are tested apart: this document is 300 groups deep, while the next
  // one is flat with 100,001 empty groups.
  std::string deep = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)";
  for (int i = 0; i < 300; ++i) deep += "<g>";
  for (int i = 0; i < 300; ++i) deep += "</g>";
  deep += "</svg>";
  std::string many = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)";
  for (int i = 0; i < 100'001; ++i) many += "<g/>";
  many += "</svg>";
  const std::vector<std::pair<std::string, std::string>> documents = {
      {"entities", R"(<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY a "M0 0H10V10H0Z">]>)"
                   R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><path d="&a;"/></svg>)"},
      {"truncated", SquareSvg.substr(0, SquareSvg.size() - 12)},
      {"past the element limit", many},
      {"too deep", deep},
      {"not XML", "\x89PNG\r\n"},
  };
  SVGEraserBrush brush(info);
  ASSERT_TRUE(scene.Pass(brush));
  // Copies the whole mask, row padding included, so the later comparison is byte for byte and does
  // not share memory with the brush.
  const auto maskBytes = [&] {
    const Bitmap& mask = *brush.MaskRecord()->maskBitmap;
    return std::vector<std::uint8_t>(mask.Bits(), mask.Bits() + std::size_t{mask.Stride()} * mask.PixelSize().height);
  };
  const auto mask = maskBytes();
  for (const auto& [name, svg] : documents) {
    Place(svg, 40, 40, 20, 20);
    // Draw is called directly here so that the test owns the completion callback and can tell a
    // throw before completion from one after it.
    bool completed = false;
    try {
      scene.Working()->CopyFromBitmap({0, 0}, *scene.Texture());
      brush.Draw(scene.working, [&] { completed = true; });
      ADD_FAILURE() << name << " was accepted";
    } catch (const EngineException& e) {
      EXPECT_NE(e.ErrorCode(), 0) << name;
    }
    EXPECT_FALSE(completed) << name;
    EXPECT_TRUE(maskBytes() == mask) << name;
  }
  // A refusal must not spoil the brush: the same object cuts a good document next and still has
  // its first hole.
  Place(SquareSvg, 40, 40, 20, 20);
  ASSERT_TRUE(scene.Pass(brush));
  ExpectHoles({{100, 50, 140, 90}, {20, 20, 60, 60}}, "after the refusals");
}

TEST_F(SVGEraserBrushTest, NoStreamIsTheBrushesError) {
  info->Stream(nullptr);
  SVGEraserBrush brush(info);
  EXPECT_THROW(scene.Pass(brush), EngineException);
}

TEST_F(SVGEraserBrushTest, TheStreamIsReadFromItsStartAtEveryDraw) {
  SVGEraserBrush brush(info);
  ASSERT_TRUE(scene.Pass(brush));
  info->TranslationX(20);
  ASSERT_TRUE(scene.Pass(brush));  // the same stream, now at its end
  ExpectHoles({{100, 50, 140, 90}, {20, 50, 60, 90}}, "read twice");
}

// A layer without a texture and no layer at all end in the same error message.
TEST_F(SVGEraserBrushTest, ALayerWithoutATextureIsBitmapWasNull) {
  auto bare = std::make_shared<Layer>();
  info->ParentLayer(bare);
  SVGEraserBrush brush(info);
  EXPECT_EQ(MessageOf([&] { scene.Pass(brush); }), "Bitmap was null");
  info->ParentLayer(nullptr);
  SVGEraserBrush orphan(info);
  EXPECT_EQ(MessageOf([&] { scene.Pass(orphan); }), "Bitmap was null");
}

TEST_F(SVGEraserBrushTest, ATextureStillLoadingIsWaitedFor) {
  auto image = std::make_shared<XUImage>();
  int requests = 0;
  UImageLoadedHandler pending;
  // The handler stores the callback instead of answering, so the test decides when the load ends.
  image->LoadRequestHandler([&](std::shared_ptr<DrawingContext>, UImageLoadedHandler loaded) {
    ++requests;
    pending = std::move(loaded);
  });
  auto layer = std::make_shared<Layer>(image, false);
  info->ParentLayer(layer);
  SVGEraserBrush brush(info);
  EXPECT_FALSE(scene.Pass(brush));
  EXPECT_FALSE(scene.Pass(brush));
  // The second pass finds a load already under way and must not ask again.
  EXPECT_EQ(requests, 1);
  // The flag is lowered first, so that finding it raised afterwards proves the load callback did
  // it.
  layer->IsDrawNeeded(false);
  // The pixels must be in place before the callback reports the load, because the next pass reads
  // them.
  image->CreateBitmapFor(scene.context, *scene.picture);
  pending(scene.context, image);
  EXPECT_TRUE(layer->IsDrawNeeded());
  ASSERT_TRUE(scene.Pass(brush));
  ExpectHoles({{100, 50, 140, 90}}, "after the load");
}

TEST_F(SVGEraserBrushTest, EveryFrameEqualsTheTextureCutByTheWholeMask) {
  // What the brush keeps between frames is the cut picture: check it against a full composition.
  SVGEraserBrush brush(info);
  int worst = 0;
  for (int frame = 0; frame < 40; ++frame) {
    // The steps are fractions of a pixel, so successive cuts overlap with partly covered edges. In
    // the last frame the shape starts at about (154.3, 94.1) and ends at (194.3, 134.1), still
    // inside the layer.
    info->TranslationX(10 + 3.7f * static_cast<float>(frame));
    info->TranslationY(20 + 1.9f * static_cast<float>(frame));
    ASSERT_TRUE(scene.Pass(brush));
    // The full composition is compared at frames 7, 15, 23, 31 and 39.
    if (frame % 8 != 7) continue;
    auto cut = CompositeEffect::Create();
    // DestinationOut multiplies input 0, the texture, by one minus the alpha of input 1, the mask.
    cut->Mode(CompositeMode::DestinationOut);
    cut->SetInput(0, scene.Texture());
    cut->SetInput(1, brush.MaskRecord()->maskBitmap);
    worst = std::max(worst, LargestDifference(*scene.Working(), *Flatten(scene.context, *cut, {200, 150})));
  }
  // Repeated cutting may round differently from one composition, so two levels of difference are
  // allowed.
  EXPECT_LE(worst, 2);
}

TEST_F(SVGEraserBrushTest, InTheLayerTheBrushIsBakedAndItsErrorReportedOnce) {
  auto brush = std::make_shared<SVGEraserBrush>(info);
  scene.layer->AddBrush(brush);
  // Once ended, the brush is baked into the layer's texture by the next render and leaves the
  // brush list.
  brush->End();
  scene.Render();
  EXPECT_TRUE(scene.layer->Brushes().empty());
  EXPECT_EQ(PixelAt(*scene.Texture(), 120, 70).a, 0);

  info->Stream(StreamOf("<svg"));
  auto refused = std::make_shared<SVGEraserBrush>(info);
  scene.layer->AddBrush(refused);
  refused->End();
  int failures = 0;
  scene.layer->Render(scene.context, nullptr, [](std::shared_ptr<Image>) {}, true,
                      [&](const RenderFailure&) { ++failures; });
  EXPECT_EQ(failures, 1);
  // The failed brush is removed as well, so later renders do not meet the same error again, and
  // the hole baked before it stays.
  EXPECT_TRUE(scene.layer->Brushes().empty());
  EXPECT_EQ(PixelAt(*scene.Texture(), 120, 70).a, 0);
}
