/*
 * Tests small engine records: what their fields hold, when they let go of it, and how they behave
 * once disposed. Each test makes its own KernelNode, EncodeDecodeInfo or XVectorBrush. The PNG
 * maker is different: it is installed through a static call and so outlives a single record, which
 * is why tests install one through InstalledPngMaker, whose destructor takes it out again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/EncodeDecodeInfo.h"
#include "engine/core/EngineException.h"
#include "engine/core/ImageProcessingComponent.h"
#include "engine/corvane/ImageWrappers.h"
#include "tools/effect-tables/EffectTables.h"
#include "engine/core/KernelNode.h"
#include "engine/core/XVectorBrush.h"

using namespace Inkora;
using Platform::Runtime::ObjectDisposedException;

namespace {

// Installs a stand-in PNG maker for one test.
class InstalledPngMaker {
 public:
  explicit InstalledPngMaker(ImageProcessingComponent::MakePngFunction makePng) {
    ImageProcessingComponent::InstallMakePng(std::move(makePng));
  }
  // Installs an empty function, not the maker that was there before, so these objects must not be
  // nested.
  ~InstalledPngMaker() { ImageProcessingComponent::InstallMakePng({}); }
};

// Returns the code of the EngineException that the action raises, or 0 when it raises none. Other
// exceptions pass through and fail the test.
std::int32_t EngineCodeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EngineException& e) {
    return e.ErrorCode();
  }
  return 0;
}

}  // namespace

TEST(KernelNodeTest, SetPropsSetsTheNameAndValueOnly) {
  auto node = std::make_shared<KernelNode>();
  EXPECT_EQ(node->nodeName(), "");
  EXPECT_EQ(node->valuestring(), "");
  EXPECT_EQ(node->valuenum(), 0);
  EXPECT_TRUE(node->Value().IsEmpty());

  node->SetProps("vertexGenerator->density", 30.0f);
  EXPECT_EQ(node->nodeName(), "vertexGenerator->density");
  EXPECT_EQ(node->Value().As<float>(), 30.0f);
  // The number and string fields are stored apart from Value: the float 30 given to SetProps does
  // not show in them.
  EXPECT_EQ(node->valuenum(), 0);
  EXPECT_EQ(node->valuestring(), "");

  node->valuestring("median");
  node->valuenum(2.5f);
  EXPECT_EQ(node->valuestring(), "median");
  EXPECT_EQ(node->valuenum(), 2.5f);
}

// The node holds its value as an owner: replacing it, or disposing the node, lets it go.
TEST(KernelNodeTest, HoldsItsObjectValueUntilReplacedOrDisposed) {
  auto node = std::make_shared<KernelNode>();
  auto held = std::make_shared<KernelNode>();
  std::weak_ptr<KernelNode> watch = held;
  // Moving hands over the only strong reference; a copy kept here would stop the weak pointer from
  // expiring below.
  node->Value(std::move(held));
  EXPECT_FALSE(watch.expired());
  node->Value(7);
  EXPECT_TRUE(watch.expired());

  held = std::make_shared<KernelNode>();
  watch = held;
  node->SetProps("a", std::move(held));
  node->Dispose();
  EXPECT_TRUE(watch.expired());
  // A second Dispose must raise nothing, while the reads and writes after it must throw.
  node->Dispose();
  EXPECT_THROW(node->nodeName(), ObjectDisposedException);
  EXPECT_THROW(node->SetProps("b", 1), ObjectDisposedException);
  EXPECT_THROW(node->valuenum(1), ObjectDisposedException);
}

TEST(EncodeDecodeInfoTest, KeepsCopiesOfItsArrays) {
  auto info = std::make_shared<EncodeDecodeInfo>();
  EXPECT_FALSE(info->DecodedPng().has_value());
  EXPECT_FALSE(info->EncodedPng().has_value());
  std::vector<std::uint8_t> bytes{1, 2, 3};
  info->DecodedPng(bytes);
  // Changing the source after the call shows that the record has its own copy.
  bytes[0] = 9;
  EXPECT_EQ(info->DecodedPng(), (std::vector<std::uint8_t>{1, 2, 3}));
  // An empty array is a value, unlike nullopt: the optional must still hold something for the next
  // comparison to pass.
  info->EncodedPng(std::vector<std::uint8_t>{});
  EXPECT_EQ(info->EncodedPng(), std::vector<std::uint8_t>{});
  info->DecodedPng(std::nullopt);
  EXPECT_FALSE(info->DecodedPng().has_value());
  info->Dispose();
  EXPECT_THROW(info->EncodedPng(), ObjectDisposedException);
}

// The PNG maker belongs to the image-processing component: by default its effect-file reader,
// which refuses what is not a table; an installed maker's bytes come back and its failures pass
// through. The record's arrays never change.
TEST(EncodeDecodeInfoTest, GetPNGFromFileGoesThroughTheImageProcessingComponent) {
  auto info = std::make_shared<EncodeDecodeInfo>();
  info->EncodedPng(std::vector<std::uint8_t>{7});
  const std::vector<std::uint8_t> file{0x10, 0x20, 0x30};
  EXPECT_THROW(info->GetPNGFromFile(file), Platform::Runtime::FormatException);
  // A real table takes the default path; the expected bytes come from ImageWrapperRGB run on the
  // same table.
  const auto table = LumivaTools::EncodeTable(LumivaTools::MakeTable(LumivaTools::Tables().front().function));
  EXPECT_EQ(info->GetPNGFromFile(table), Corvane::ImageWrapperRGB().MakePng(table));
  {
    // Declared before the maker, whose lambda writes to it by reference, so it outlives the
    // installed function.
    std::vector<std::uint8_t> seen;
    InstalledPngMaker maker([&](std::span<const std::uint8_t> buffer) {
      seen.assign(buffer.begin(), buffer.end());
      return std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'};
    });
    EXPECT_EQ(info->GetPNGFromFile(file), (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}));
    EXPECT_EQ(seen, file);
  }
  {
    InstalledPngMaker failing([](std::span<const std::uint8_t>) -> std::vector<std::uint8_t> {
      // The literal lies above the int32 range, so the cast gives a negative code, which cannot be
      // confused with the 0 that EngineCodeOf returns for no exception.
      throw EngineException(static_cast<std::int32_t>(0x80004005u), "bad effect file");
    });
    EXPECT_EQ(EngineCodeOf([&] { info->GetPNGFromFile(file); }), static_cast<std::int32_t>(0x80004005u));
  }
  EXPECT_EQ(info->EncodedPng(), std::vector<std::uint8_t>{7});
  EXPECT_FALSE(info->DecodedPng().has_value());
}

TEST(XVectorBrushTest, DisposesOnce) {
  auto brush = std::make_shared<XVectorBrush>();
  EXPECT_FALSE(brush->IsDisposed());
  brush->Dispose();
  // Disposing again must raise nothing and leave the brush disposed.
  brush->Dispose();
  EXPECT_TRUE(brush->IsDisposed());
}
