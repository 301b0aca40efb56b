// The image brush's record: the jitter table, its read positions, scatter and the history trim.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/brushes/CRuntimeRandom.h"
#include "engine/brushes/ImageBrushInfo.h"
#include "platform/graphics/Bitmap.h"
#include "platform/runtime/Exceptions.h"

using namespace Inkora;
using Jitter = ImageBrushInfo::Jitter;

namespace {

// The float's bit pattern, for exact comparison: 0.0 and −0.0 differ here although == calls them
// equal. memcpy reads it without breaking the aliasing rules, as a pointer cast would.
std::uint32_t Bits(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

std::shared_ptr<Platform::Graphics::Bitmap> State() { return Platform::Graphics::Bitmap::Create({1, 1}); }

}  // namespace

TEST(ImageBrushInfoTest, TheTableIsTheSameEveryRefillToTheBit) {
  ImageBrushInfo info;
  CRuntimeRandom::Seed(77);  // whatever ran before, a refill seeds afresh
  info.RandomValueForDrawing();
  // Pinned results: a change to the seed, the generator or the scaling fails here, where comparing
  // two refills with each other would still pass.
  EXPECT_EQ(Bits(info.TableValue(0)), Bits(-1.99499512f));
  EXPECT_EQ(Bits(info.TableValue(1)), Bits(0.254341125f));
  EXPECT_EQ(Bits(info.TableValue(2)), Bits(-1.2267828f));
  std::vector<float> first;
  for (std::size_t i = 0; i < ImageBrushInfo::TableSize; ++i) first.push_back(info.TableValue(i));
  // Moves the generator on, so a refill that merely carried on the sequence would give other
  // values than the first.
  CRuntimeRandom::Next();
  info.RandomValueForDrawing();
  for (std::size_t i = 0; i < ImageBrushInfo::TableSize; ++i) {
    ASSERT_EQ(Bits(info.TableValue(i)), Bits(first[i])) << i;
    ASSERT_GE(first[i], -2.0f);
    ASSERT_LE(first[i], 2.0f);
  }
}

TEST(ImageBrushInfoTest, ReadsAdvanceWrapAndResetTogether) {
  ImageBrushInfo info;
  info.RandomValueForDrawing();
  EXPECT_EQ(info.NextValue(Jitter::Hue), info.TableValue(0));
  EXPECT_EQ(info.NextValue(Jitter::Hue), info.TableValue(1));
  EXPECT_EQ(info.Position(Jitter::Hue), 2);
  EXPECT_EQ(info.Position(Jitter::Angle), 0);

  // 2049 reads: the last read wrapped (2048 is outside), the position is 1 again.
  for (int i = 0; i < 2047; ++i) info.NextValue(Jitter::Size);
  EXPECT_EQ(info.Position(Jitter::Size), 2047);
  // Position 2047 is the last entry, so this read needs no wrap. It leaves 2048, one past the
  // table, and the next read goes back to entry 0.
  EXPECT_EQ(info.NextValue(Jitter::Size), info.TableValue(2047));
  EXPECT_EQ(info.Position(Jitter::Size), 2048);
  info.WrapPositions();  // 2048 has not passed 2048
  EXPECT_EQ(info.Position(Jitter::Hue), 2);
  EXPECT_EQ(info.NextValue(Jitter::Size), info.TableValue(0));
  EXPECT_EQ(info.Position(Jitter::Size), 1);

  // The scatter position advances by two per call and can pass 2048 by one.
  for (int i = 0; i < 1024; ++i) info.ScatterValue(1);
  EXPECT_EQ(info.Position(Jitter::Scatter), 2048);
  // 1024 calls of two values each reached 2048, so this read wraps to entry 0 and leaves 1; the
  // one after it leaves 2.
  info.NextValue(Jitter::Scatter);
  info.NextValue(Jitter::Scatter);
  EXPECT_EQ(info.Position(Jitter::Scatter), 2);
  info.ScatterValue(0);
  info.ScatterValue(0);
  info.ResetPositions();
  for (int i = 0; i < 2049; ++i) info.NextValue(Jitter::Angle);
  EXPECT_EQ(info.Position(Jitter::Angle), 1);
}

TEST(ImageBrushInfoTest, ScatterTakesTwoValues) {
  ImageBrushInfo info;
  info.RandomValueForDrawing();
  info.ScatterValue(6);
  // A table value lies in −2…2, so half of it times the amount stays within ± the amount: for 6,
  // an offset from −6 to 6. X takes the first value, Y the second.
  EXPECT_DOUBLE_EQ(info.ScatterX(), info.TableValue(0) * 0.5 * 6);
  EXPECT_DOUBLE_EQ(info.ScatterY(), info.TableValue(1) * 0.5 * 6);
  // An amount of 0 gives no offset but still uses up two values, so the position goes from 2 to 4.
  info.ScatterValue(0);
  EXPECT_EQ(info.ScatterX(), 0);
  EXPECT_EQ(info.ScatterY(), 0);
  EXPECT_EQ(info.Position(Jitter::Scatter), 4);
}

TEST(ImageBrushInfoTest, HistoryTrimDropsTheUndoneBranch) {
  // One trim: the states up to the shown one stay, the undone ones after it go, and the new one
  // closes the list. With three saved and position 0, states 1 and 2 are dropped, which leaves
  // state 0 and the new one, at position 1.
  struct Case {
    std::string name;
    std::size_t saved;      // states before the new one
    std::int32_t shown;     // TextureCount before the new state
    std::vector<int> kept;  // indices of the original states left, then the new one (-1)
    std::int32_t position;
  };
  const std::vector<Case> cases = {
      {"two undone", 3, 0, {0, -1}, 1},
      {"nothing undone", 2, 1, {0, 1, -1}, 2},
      {"one undone", 3, 1, {0, 1, -1}, 2},
      {"all undone", 2, -1, {-1}, 0},
      {"first state", 0, -1, {-1}, 0},
  };
  for (const auto& c : cases) {
    ImageBrushInfo info;
    std::vector<std::shared_ptr<Platform::Graphics::Bitmap>> states;
    for (std::size_t i = 0; i < c.saved; ++i) {
      states.push_back(State());
      info.AppendState(states.back());
    }
    const auto added = State();
    info.AppendState(added);
    // Set after the append, so the trim starts from the position that was shown before the new
    // state.
    info.TextureCount(c.shown);
    info.CheckStateBitmalList();
    EXPECT_EQ(info.TextureCount(), c.position) << c.name;
    ASSERT_EQ(info.History().size(), c.kept.size()) << c.name;
    for (std::size_t i = 0; i < c.kept.size(); ++i) {
      EXPECT_EQ(info.History()[i], c.kept[i] < 0 ? added : states[static_cast<std::size_t>(c.kept[i])]) << c.name;
    }
  }
  // With no states there is nothing to remove, yet the trim still moves the position on by one: −1
  // becomes 0.
  ImageBrushInfo empty;
  empty.TextureCount(-1);
  empty.CheckStateBitmalList();
  EXPECT_TRUE(empty.History().empty());
  EXPECT_EQ(empty.TextureCount(), 0);
  empty.TextureCount(5);
  empty.CheckStateBitmalList();  // unsigned comparison: 6 ≥ 0xFFFFFFFF fails, nothing to remove
  EXPECT_EQ(empty.TextureCount(), 6);
}

TEST(ImageBrushInfoTest, EveryChangeBumpsTheVersionAndDisposalRefusesAll) {
  auto info = std::make_shared<ImageBrushInfo>();
  // Kept as closures so that the same list can run twice: on the live record, where the version
  // must grow, and after Dispose, where the calls must throw.
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"Spacing", [&] { info->Spacing(5); }},
      {"BrushColor", [&] { info->BrushColor(Platform::Graphics::Color::FromArgb(1, 2, 3, 4)); }},
      {"ScatterValue", [&] { info->ScatterValue(2); }},
      {"RandomValueForDrawing", [&] { info->RandomValueForDrawing(); }},
      {"CheckStateBitmalList", [&] { info->CheckStateBitmalList(); }},
      {"ClearBitmaps", [&] { info->ClearBitmaps(); }},
      {"isErased", [&] { info->isErased(true); }},
  };
  for (const auto& [name, change] : changes) {
    const auto before = info->Version();
    change();
    EXPECT_GT(info->Version(), before) << name;
  }
  info->AppendState(State());
  info->Dispose();
  EXPECT_THROW(info->Spacing(), Platform::Runtime::ObjectDisposedException);
  EXPECT_THROW(info->History(), Platform::Runtime::ObjectDisposedException);
  for (const auto& [name, change] : changes) {
    EXPECT_THROW(change(), Platform::Runtime::ObjectDisposedException) << name;
  }
}
