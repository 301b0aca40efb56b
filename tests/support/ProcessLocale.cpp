// Runs a test program under the process locale named by LUMIVA_TEST_LOCALE, set with setlocale as
// the desktop toolkit sets it. CTest runs the tests of the parsers of outside text once more under
// a Turkish locale, where "I" and "i" are not upper and lower case of one letter.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

namespace {

class ProcessLocale : public testing::Environment {
 public:
  void SetUp() override {
    const char* name = std::getenv("LUMIVA_TEST_LOCALE");
    if (!name || !*name) return;
    ASSERT_NE(std::setlocale(LC_ALL, name), nullptr)
        << "The locale " << name << " is not installed; tools/install-deps.sh generates it.";
  }
};

[[maybe_unused]] const testing::Environment* const registered =
    testing::AddGlobalTestEnvironment(new ProcessLocale);

}  // namespace
