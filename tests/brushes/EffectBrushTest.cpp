/*
 * Runs an effect brush over kernel graphs given as JSON and reads back what reaches the canvas.
 * The fixture joins a record holding an 8 × 6 picture, a brush over that record and a canvas
 * cleared to green, which marks pixels that no draw has touched. Two kernels are registered for
 * the tests; one reports its parameter through a shared variable. A test puts the graph into the
 * record, adds parameters if it needs them, and draws; the result goes to the canvas and to the
 * record's EffectImage.
 */
#include "engine/brushes/EffectBrush.h"

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/corvane/KernelRegistry.h"
#include "engine/corvane/REffect.h"
#include "engine/corvane/SessionWrapper.h"
#include "platform/runtime/Exceptions.h"

namespace Inkora {
namespace {

using namespace Inkora::Testing;
using namespace Platform::Graphics::Testing;
using Platform::Graphics::Bitmap;

constexpr std::uint32_t W = 8, H = 6;

// "test.probe" passes its input on and keeps the `amount` it ran with; "test.short" answers one
// pixel short.
double probedAmount = 0;

// Runs before each test, so the registry has to accept the same names again.
void RegisterTestKernels() {
  using namespace Corvane;
  KernelRegistry::Register("test.probe", KernelDefinition{{{"input", InputKind::Node}, {"amount", InputKind::Parameter, 0}},
                                                          [](const KernelArguments& args) {
                                                            probedAmount = args.Parameter("amount");
                                                            return args.Input("input");
                                                          }});
  KernelRegistry::Register("test.short", KernelDefinition{{{"input", InputKind::Node}}, [](const KernelArguments& args) {
                                                            // The input is shared and const, so the kernel
                                                            // shortens a copy. Four bytes are one pixel.
                                                            auto out = std::make_shared<KernelData>(*args.Input("input"));
                                                            out->bytes.resize(out->bytes.size() - 4);
                                                            return std::shared_ptr<const KernelData>(out);
                                                          }});
}

// The text in `parameter` is pasted into the inputs object right after "source", so it must bring
// its own leading comma, as in `, "levels": {"value": 2}`. The four closing braces end the inputs,
// the destination, the graph and the document.
std::string Graph(const std::string& kernel, const std::string& parameter = "") {
  return R"({"graph": {"source": {"kernel": "source"}, "destination": {"kernel": ")" + kernel +
         R"(", "inputs": {"input": "source")" + parameter + "}}}}";
}

// The name addresses a graph node and one of its inputs, as in "destination->amount". Which of
// text and number counts is what the first test below settles.
std::shared_ptr<KernelNode> Node(const std::string& name, const std::string& text, float number) {
  auto node = std::make_shared<KernelNode>();
  node->nodeName(name);
  node->valuestring(text);
  node->valuenum(number);
  return node;
}

std::vector<Bgra> Pixels(Bgra colour) { return std::vector<Bgra>(W * H, colour); }

class EffectBrushTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestKernels();
    Corvane::REffect::initKernel();
    info->SourceImage(ImageOf(engine, W, Pixels({40, 120, 200, 255})));
    auto device = context->CreateDeviceContext(canvas);
    device->BeginDraw();
    // Opaque green, read back as {0, 255, 0, 255}, so a refused draw can be told from one that
    // painted.
    device->Clear(Platform::Graphics::ColorF{0, 1, 0, 1});
    device->EndDraw();
  }

  // Returns how often the completion was called. An exception from the brush passes through to the
  // test.
  int Draw() {
    int completions = 0;
    brush->Draw(context, [&] { ++completions; });
    return completions;
  }

  // The order matters: the canvas comes from the engine context, the drawing context targets that
  // canvas, and the brush takes the record.
  std::shared_ptr<DrawingContext> engine = std::make_shared<DrawingContext>();
  std::shared_ptr<Bitmap> canvas = engine->CreateBitmapOfSize(W, H);
  std::shared_ptr<DrawingContext> context = DrawingContext::CloneContext(*engine, canvas);
  std::shared_ptr<EffectBrushInfo> info = std::make_shared<EffectBrushInfo>();
  std::shared_ptr<EffectBrush> brush = std::make_shared<EffectBrush>(info);
};

}  // namespace

TEST_F(EffectBrushTest, KernelValuesComeFromTheTextElseTheTruncatedNumber) {
  info->SetJsonPath(Graph("test.probe"));
  const struct {
    const char* text;
    float number;
    // Text wins whenever there is some, so "5" beats 2.7, and "0.5" keeps its fraction. Without
    // text the number is cut towards zero: −2.7 gives −2, where rounding down would give −3.
    double expected;
  } cases[] = {{"5", 2.7f, 5}, {"", 2.7f, 2}, {"", -2.7f, -2}, {"0.5", 9, 0.5}};
  for (const auto& c : cases) {
    info->ParametersList({Node("destination->amount", c.text, c.number)});
    EXPECT_EQ(Draw(), 1);
    EXPECT_EQ(probedAmount, c.expected) << c.text << " " << c.number;
  }
}

TEST_F(EffectBrushTest, TheResultIsPaintedAndEffectImageIsAnIndependentCopy) {
  info->SetJsonPath(Graph("posterize", R"(, "levels": {"value": 2})"));
  // With two levels each channel ends at 0 or 255: 40 and 120 fall to 0, 200 rises to 255.
  info->ParametersList({Node("destination->levels", "2", 0)});
  EXPECT_EQ(Draw(), 1);
  EXPECT_EQ(PixelAt(*canvas, 3, 3), (Bgra{0, 0, 255, 255}));
  const auto first = info->EffectImage();
  ASSERT_TRUE(first);
  // 256 levels leave each byte value as it was, so the canvas shows the source colour again.
  info->ParametersList({Node("destination->levels", "256", 0)});
  Draw();
  EXPECT_EQ(PixelAt(*canvas, 3, 3), (Bgra{40, 120, 200, 255}));
  EXPECT_NE(info->EffectImage(), first);
  // The second draw put a new image into the record; the one fetched earlier must still show the
  // two-level pixels.
  EXPECT_EQ(PixelAt(*first->GetBitmap(), 3, 3), (Bgra{0, 0, 255, 255}));
}

// A new picture, of any size, draws its own effect: what a fresh record draws from it. The same
// picture after DXDispose keeps the session it had.
TEST_F(EffectBrushTest, EachPictureDrawsItsOwnEffectAndTheSamePictureKeepsItsSession) {
  info->SetJsonPath(Graph("grayscale"));
  EXPECT_EQ(Draw(), 1);
  // Kept to compare identity: DXDispose releases the brush's resources but must not cost the
  // record its session.
  const auto session = info->Internal().session;
  ASSERT_TRUE(session);
  brush->DXDispose();
  EXPECT_EQ(Draw(), 1);
  EXPECT_EQ(info->Internal().session, session);

  struct Row {
    const char* name;
    std::uint32_t width, height;
    Bgra colour;
  };
  // The rows change the size, change it back, and then change only the pixels. A session kept
  // merely because the size fits would draw the wrong picture in the last row.
  for (const Row& row : {Row{"smaller", 5, 4, {255, 255, 255, 255}}, Row{"the first size again", W, H, {0, 0, 0, 255}},
                         Row{"the same size, other pixels", W, H, {10, 200, 30, 255}}}) {
    SCOPED_TRACE(row.name);
    const auto picture = FilledImage(engine, row.width, row.height, row.colour);
    info->SourceImage(picture);
    EXPECT_EQ(Draw(), 1);

    auto freshInfo = std::make_shared<EffectBrushInfo>();
    freshInfo->SetJsonPath(Graph("grayscale"));
    freshInfo->SourceImage(picture);
    auto freshCanvas = engine->CreateBitmapOfSize(W, H);
    auto freshContext = DrawingContext::CloneContext(*engine, freshCanvas);
    std::make_shared<EffectBrush>(freshInfo)->Draw(freshContext, [] {});
    // The used canvas must equal one that saw a single draw, so remains of the previous row around
    // the smaller 5 × 4 picture would fail here too.
    EXPECT_TRUE(Platform::Graphics::Testing::SameBytes(*canvas, *freshCanvas));
    EXPECT_NE(PixelAt(*canvas, 0, 0), (Bgra{0, 255, 0, 255}));
  }
}

TEST_F(EffectBrushTest, AShortAnswerIsRefusedAndNothingIsDrawn) {
  info->SetJsonPath(Graph("test.short"));
  EXPECT_THROW(Draw(), Platform::Runtime::InvalidOperationException);
  // The length is checked before anything is written: the canvas keeps its green and the record
  // gets no EffectImage.
  EXPECT_EQ(PixelAt(*canvas, 0, 0), (Bgra{0, 255, 0, 255}));
  EXPECT_FALSE(info->EffectImage());
}

}  // namespace Inkora
