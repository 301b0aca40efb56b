/*
 * Checks the record that an effect brush draws from: which values it copies and which it shares,
 * that changes raise its version, and what Dispose releases and refuses. Kernel registration rests
 * on a flag and a function that belong to the class and not to one record, so its test runs inside
 * a guard that resets the flag, counts the calls and restores both. PngBuffer is held to the same
 * disposal rule.
 */
#include "engine/brushes/EffectBrushInfo.h"

#include <gtest/gtest.h>

#include "engine/core/ImageProcessingComponent.h"
#include "engine/corvane/ImageWrappers.h"
#include "platform/runtime/Exceptions.h"
#include "tests/support/GlobalSlots.h"
#include "tools/effect-tables/EffectTables.h"

namespace Inkora {
namespace {

// Counts the component's initKernel calls while it lives, from a flag as a fresh process has it;
// then the flag and the registration are put back as they were.
class CountedInitKernel {
 public:
  CountedInitKernel() {
    EffectBrushInfo::m_kernel_is_registered(false);
    // The stored function points at this object, so the object must stay where it is for as long
    // as the function is registered.
    EffectBrushInfo::InitKernelFunction([this] { ++calls; });
  }
  int calls = 0;

 private:
  // Members are built before the constructor body runs, so this saves the flag and the function
  // before the body replaces them. Its destructor puts them back.
  Lumiva::Testing::RestoreGlobalSlots slots_;
};

TEST(EffectBrushInfoTest, RegisterKernelCallsInitKernelOnceUntilTheFlagIsReset) {
  CountedInitKernel counted;
  EffectBrushInfo::RegisterKernel();
  EffectBrushInfo::RegisterKernel();
  EXPECT_EQ(counted.calls, 1);
  EXPECT_TRUE(EffectBrushInfo::m_kernel_is_registered());
  EffectBrushInfo::m_kernel_is_registered(false);
  EffectBrushInfo::RegisterKernel();
  EXPECT_EQ(counted.calls, 2);
}

TEST(EffectBrushInfoTest, ArraysAreCopiedWhileKernelNodesAreShared) {
  EffectBrushInfo info;
  EXPECT_FALSE(info.DecodedPng().has_value());
  std::vector<std::uint8_t> bytes{1, 2, 3};
  info.DecodedPng(bytes);
  info.EncodedPng(bytes);
  // Changing the caller's vector after the call must not reach either stored array.
  bytes[0] = 9;
  EXPECT_EQ(*info.DecodedPng(), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(*info.EncodedPng(), (std::vector<std::uint8_t>{1, 2, 3}));

  auto node = std::make_shared<KernelNode>();
  node->nodeName("vertexGenerator->density");
  std::vector<std::shared_ptr<KernelNode>> list{node};
  info.ParametersList(list);
  // Emptying the caller's list leaves the record's list alone, but the node inside is the same
  // object, so a value set on it afterwards shows through the record.
  list.clear();
  node->valuenum(20);
  ASSERT_EQ(info.ParametersList().size(), 1u);
  EXPECT_EQ(info.ParametersList().front()->valuenum(), 20);
}

TEST(EffectBrushInfoTest, ClearSelectionClearsFlagsAndTheList) {
  EffectBrushInfo info;
  // These indices have no triangles behind them, and 2 occurs twice. ClearSelection must not index
  // the empty triangle list with them.
  info.Internal().selection = {2, 3, 2};
  info.ClearSelection();
  EXPECT_TRUE(info.Internal().selection.empty());
  info.Internal().triangles.resize(3);
  info.Internal().triangles[1].selected = true;
  info.Internal().selection = {1};
  info.ClearSelection();
  EXPECT_TRUE(info.Internal().selection.empty());
  EXPECT_FALSE(info.Internal().triangles[1].selected);
}

TEST(EffectBrushInfoTest, GetPNGFromFileIsTheComponentsReaderWithoutAnInstallStep) {
  EffectBrushInfo info;
  // A properly encoded table is used as input, so both readers have something to decode; the three
  // loose bytes below must raise a format error instead.
  const auto file = LumivaTools::EncodeTable(LumivaTools::MakeTable(LumivaTools::Tables()[2].function));
  EXPECT_EQ(info.GetPNGFromFile(file), Corvane::ImageWrapperRGB().MakePng(file));
  EXPECT_THROW(info.GetPNGFromFile(std::vector<std::uint8_t>{1, 2, 3}), Platform::Runtime::FormatException);
}

TEST(EffectBrushInfoTest, EveryChangeBumpsTheVersion) {
  EffectBrushInfo info;
  // Some calls store what a new record already holds, such as EffectImage(nullptr), and must still
  // raise the version: a setter does not compare first.
  const std::function<void()> changes[] = {
      [&] { info.SourceImage(std::make_shared<XUImage>()); },
      [&] { info.EffectImage(nullptr); },
      [&] { info.DecodedPng(std::vector<std::uint8_t>{1}); },
      [&] { info.EncodedPng(std::nullopt); },
      [&] { info.EffectWidth(4); },
      [&] { info.EffectHeight(4); },
      [&] { info.ParametersList({}); },
      [&] { info.StrokeColor(Platform::Graphics::Color::FromArgb(255, 1, 2, 3)); },
      [&] { info.FillColor(Platform::Graphics::Color::FromArgb(255, 1, 2, 3)); },
      [&] { info.StrokeThickness(2); },
      [&] { info.LetUpdate(true); },
      [&] { info.EffectAlpha(0.5f); },
      [&] { info.IsDrawMode(true); },
      [&] { info.NeedToCompose(true); },
      [&] { info.IsCircleMode(true); },
      [&] { info.IsErasing(true); },
      [&] { info.FillChanged(true); },
      [&] { info.DrawThumbnails(true); },
      [&] { info.drawLut(nullptr); },
      [&] { info.SetJsonPath("{}"); },
      [&] { info.AddToBuffer(std::vector<std::uint8_t>{1, 2}); },
      [&] { info.ClearSelection(); },
  };
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    // Read again for each change, because they all act on one record and its version keeps
    // growing.
    const std::uint64_t before = info.Version();
    changes[i]();
    EXPECT_GT(info.Version(), before) << "change " << i;
  }
}

TEST(EffectBrushInfoTest, DisposalReleasesEverythingAndRefusesLaterCalls) {
  auto info = std::make_shared<EffectBrushInfo>();
  auto picture = std::make_shared<XUImage>();
  info->SourceImage(picture);
  info->AddToBuffer(std::vector<std::uint8_t>{1, 2});
  info->Dispose();
  // Only the local pointer is left: Dispose gave up the record's reference while the record itself
  // is still alive.
  EXPECT_EQ(picture.use_count(), 1);
  // Reading is refused as well as changing, so a disposed record cannot pass for an empty one.
  EXPECT_THROW(info->SourceImage(), Platform::Runtime::ObjectDisposedException);
  EXPECT_THROW(info->Internal(), Platform::Runtime::ObjectDisposedException);
  EXPECT_THROW(info->ClearSelection(), Platform::Runtime::ObjectDisposedException);
}

TEST(PngBufferTest, TheFirstDisposeReleasesTheBytes) {
  PngBuffer buffer({1, 2, 3});
  EXPECT_EQ(buffer.Bytes(), (std::vector<std::uint8_t>{1, 2, 3}));
  buffer.Dispose();
  // A second Dispose must do nothing and must not throw.
  buffer.Dispose();
  EXPECT_TRUE(buffer.IsDisposed());
  EXPECT_THROW(buffer.Bytes(), Platform::Runtime::ObjectDisposedException);
}

}  // namespace
}  // namespace Inkora
