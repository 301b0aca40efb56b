/*
 * Runs machine names, as uname reports them, through the mapping to ProcessorArchitecture and on
 * to the text for each value, then compares the architecture the package reports with the one
 * mapped from the running kernel's name.
 */
#include "platform/runtime/Package.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

using namespace Platform::Runtime;

TEST(PackageTest, MachineNamesMapToTheArchitecturesAndTheirNames) {
  struct Case {
    const char* machine;
    ProcessorArchitecture architecture;
    const char* name;
  };
  // The i786 row keeps the mapping strict: i386 and i686 give X86, but a similar name that is not
  // known must give Unknown instead of matching a pattern.
  const Case cases[] = {
      {"x86_64", ProcessorArchitecture::X64, "X64"},
      {"aarch64", ProcessorArchitecture::Arm64, "Arm64"},
      {"i386", ProcessorArchitecture::X86, "X86"},
      {"i686", ProcessorArchitecture::X86, "X86"},
      {"armv7l", ProcessorArchitecture::Arm, "Arm"},
      {"arm", ProcessorArchitecture::Arm, "Arm"},
      {"i786", ProcessorArchitecture::Unknown, "Unknown"},
      {"riscv64", ProcessorArchitecture::Unknown, "Unknown"},
      {"", ProcessorArchitecture::Unknown, "Unknown"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProcessorArchitectureFromMachine(c.machine), c.architecture) << c.machine;
    EXPECT_EQ(ProcessorArchitectureName(ProcessorArchitectureFromMachine(c.machine)), c.name) << c.machine;
  }
  EXPECT_EQ(ProcessorArchitectureName(ProcessorArchitecture::Neutral), "Neutral");
  // A value that no member has (read from outside) names no architecture.
  EXPECT_EQ(ProcessorArchitectureName(static_cast<ProcessorArchitecture>(7)), "Unknown");
}

TEST(PackageTest, ThePackageIsBuiltForThisMachine) {
  utsname names{};
  // The machine field is filled only when uname succeeds, so a failure has to end the test here.
  ASSERT_EQ(uname(&names), 0);
  EXPECT_EQ(Package::Architecture(), ProcessorArchitectureFromMachine(names.machine));
}
