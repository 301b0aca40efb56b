/*
 * Checks the grayscale and posterize kernels, which graphs can use only after REffect::initKernel.
 * RunEffect loads a two-node graph, source into the kernel under test, feeds it one row of
 * premultiplied BGRA pixels and returns the image of the last node. Registration lasts for the
 * whole process, so the case before registration runs in a child process.
 */
#include "engine/corvane/REffect.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "CorvaneTestSupport.h"
#include "platform/runtime/Exceptions.h"

using namespace Corvane;
using namespace Corvane::Testing;

namespace {

std::string EffectGraph(const std::string& kernel) {
  return R"({"graph": {"source": {"kernel": "source"}, "destination": {"kernel": ")" + kernel +
         R"(", "inputs": {"input": "source"}}}})";
}

std::vector<std::uint8_t> RunEffect(const std::string& kernel, const std::vector<std::uint8_t>& bgra,
                                    const char* levels = nullptr) {
  SessionWrapper session;
  Load(session, EffectGraph(kernel));
  const auto width = static_cast<std::int32_t>(bgra.size() / 4);
  session.SetImage("source", ImageWrapperARGB(width, 1, width * 4, bgra));
  if (levels) session.SetKernel("destination->levels", levels);
  session.run("destination", false);
  return session.GetImage("destination");
}

}  // namespace

// The registry starts without the effect kernels; this needs a process of its own, since
// registration cannot be undone.
TEST(REffectDeathTest, AnEffectGraphFailsAtLoadGraphBeforeInitKernel) {
  // The threadsafe style starts the test program afresh for the child, so kernels registered by
  // earlier tests are not there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Exit code 0 needs both halves: the first load refused with an ArgumentException, and the
  // second, after registration, going through without a throw.
  EXPECT_EXIT(
      {
        SessionWrapper session;
        bool refused = false;
        try {
          Load(session, EffectGraph("grayscale"));
        } catch (const Platform::Runtime::ArgumentException&) {
          refused = true;
        }
        REffect::initKernel();
        Load(session, EffectGraph("grayscale"));
        std::exit(refused ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(REffectTest, InitKernelRegistersOnce) {
  REffect::initKernel();
  // The same pointers after the second call show that it leaves the registered definitions in
  // place.
  const auto grayscale = KernelRegistry::Find("grayscale");
  const auto posterize = KernelRegistry::Find("posterize");
  ASSERT_NE(grayscale, nullptr);
  ASSERT_NE(posterize, nullptr);
  REffect::initKernel();
  EXPECT_EQ(KernelRegistry::Find("grayscale"), grayscale);
  EXPECT_EQ(KernelRegistry::Find("posterize"), posterize);
}

TEST(REffectTest, GrayscaleGivesTheLumaAtTheSameAlpha) {
  REffect::initKernel();
  // The half-transparent red gives 0.299 × 128, rounded to 38, which is still premultiplied by its
  // alpha of 128.
  const std::vector<std::uint8_t> in = {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 0, 0, 128, 128, 0, 0, 0, 0};
  EXPECT_EQ(RunEffect("grayscale", in),
            (std::vector<std::uint8_t>{76, 76, 76, 255, 150, 150, 150, 255, 29, 29, 29, 255, 38, 38, 38, 128, 0, 0, 0, 0}));
}

TEST(REffectTest, PosterizeRoundsStraightChannelsToItsLevels) {
  REffect::initKernel();
  // With four levels 85 apart, 60 goes to 85 and 200 to 170. The last pixel's straight 128 goes to
  // 170, and 170 × 128 / 255 gives 85 once premultiplied again.
  const std::vector<std::uint8_t> in = {0, 60, 200, 255, 100, 130, 255, 255, 64, 0, 100, 128};
  // The translucent pixel's straight blue is 128 and its red 199, both above the middle.
  EXPECT_EQ(RunEffect("posterize", in, "2"), (std::vector<std::uint8_t>{0, 0, 255, 255, 0, 255, 255, 255, 128, 0, 128, 128}));
  // Four levels, the default: 0, 85, 170, 255.
  EXPECT_EQ(RunEffect("posterize", in), (std::vector<std::uint8_t>{0, 85, 170, 255, 85, 170, 255, 255, 85, 0, 85, 128}));
}
