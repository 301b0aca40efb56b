// The platform's process-wide state seen from the program and from another shared library of the
// process. Built twice, with the libraries linked in opposite orders: each piece of state must
// exist once whatever the order.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "platform/runtime/Object.h"
#include "platform/runtime/Type.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/storage/AppConfig.h"
#include "platform/threading/Clock.h"
#include "tests/linkage/probe/Probe.h"
#include "tests/support/AppFolders.h"

namespace {

class ProgramSideType : public Platform::Runtime::Object {};

}  // namespace

PLATFORM_TYPE(ProgramSideType) {}

namespace {

using Platform::Threading::Clock;
using Platform::Threading::ManualClock;

TEST(ProcessStateTest, TheClockInstalledByTheProgramIsTheOneEveryLibraryReads) {
  auto previous = Clock::Current();
  auto clock = std::make_shared<ManualClock>();
  Clock::SetCurrent(clock);
  clock->Advance(std::chrono::milliseconds(987654));
  const auto seen = Lumiva::Linkage::ClockNowSeen();
  Clock::SetCurrent(previous);
  EXPECT_EQ(seen, 987654);
}

TEST(ProcessStateTest, TheConfigurationLoadedByTheProgramIsTheOneEveryLibraryReads) {
  Lumiva::Testing::AppFolders folders;
  auto write = [&](const char* value) {
    std::ofstream(folders.Local() / "config.json") << R"({"Linkage": {"Probe": ")" << value << R"("}})";
  };
  write("loaded");
  ASSERT_EQ(Platform::Storage::AppConfig::Reload()->Find("Linkage.Probe"), "loaded");
  // A second copy of the configuration would load afresh and see the new file.
  write("changed on disk");
  EXPECT_EQ(Lumiva::Linkage::ConfigurationValueSeen("Linkage.Probe"), "loaded");
  EXPECT_EQ(Platform::Storage::AppConfig::Reload()->Find("Linkage.Probe"), "changed on disk");
  EXPECT_EQ(Lumiva::Linkage::ConfigurationValueSeen("Linkage.Probe"), "changed on disk");
}

TEST(ProcessStateTest, ATypeRegisteredByTheProgramIsFoundFromEveryLibrary) {
  const auto name = Platform::Runtime::Type::Of<ProgramSideType>().Name();
  ASSERT_FALSE(name.empty());
  EXPECT_TRUE(Lumiva::Linkage::TypeKnownByName(name));
}

}  // namespace
