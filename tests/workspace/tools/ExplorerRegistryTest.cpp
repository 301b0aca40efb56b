/*
 * Checks the lookup of explorers by name in the two ways an entry can be made: a scoped entry
 * hands out the service of the current scope, and a factory entry builds a new explorer per call
 * from the argument given. An unknown or removed name gives null and does not throw.
 */
#include "editor/workspace/ExplorerRegistry.h"

#include <gtest/gtest.h>

#include "WorkspaceTestSupport.h"

using namespace LumivaPro::Editor::Testing;
using LumivaPro::Explorers::ExplorerRegistry;

namespace {

// Has a default constructor, so the service container can build it without being told the name.
class ScopedExplorer : public StandInExplorer {
 public:
  ScopedExplorer() : StandInExplorer("PhotoExplorerViewModel") {}
};

class ExplorerRegistryTest : public WorkspaceTest {
 protected:
  void SetUp() override {
    WorkspaceTest::SetUp();
    ConfigureServices([](Platform::Runtime::ServiceCollection& services) { services.AddScoped<ScopedExplorer>(); });
  }
};

}  // namespace

TEST_F(ExplorerRegistryTest, WithoutAnEntryThereIsNoExplorer) {
  EXPECT_FALSE(ExplorerRegistry::Contains("PhotoExplorerViewModel"));
  EXPECT_EQ(ExplorerRegistry::Get("PhotoExplorerViewModel"), nullptr);
}

TEST_F(ExplorerRegistryTest, AScopedEntryGivesTheCurrentScopesExplorer) {
  ExplorerRegistry::RegisterScoped<ScopedExplorer>("PhotoExplorerViewModel");
  auto explorer = ExplorerRegistry::Get("PhotoExplorerViewModel");
  ASSERT_NE(explorer, nullptr);
  EXPECT_EQ(explorer, ExplorerRegistry::Get("PhotoExplorerViewModel"));
  EXPECT_EQ(explorer, Scoped<ScopedExplorer>());
  // The old explorer is still held here, so the new one cannot reuse its address and the
  // comparison is reliable.
  LumivaPro::ServiceLocator::Current()->CreateScope();
  EXPECT_NE(ExplorerRegistry::Get("PhotoExplorerViewModel"), explorer);
}

TEST_F(ExplorerRegistryTest, ANewEntryMakesOneExplorerPerCallWithItsArgument) {
  // The factory passes the caller's argument on, which is how one name yields differently set up
  // explorers.
  ExplorerRegistry::Register("ExposureExplorerViewModel", [](const ExplorerRegistry::Argument& argument) {
    return std::make_shared<StandInExplorer>("ExposureExplorerViewModel", argument);
  });
  auto doubled = std::dynamic_pointer_cast<StandInExplorer>(
      ExplorerRegistry::Get("ExposureExplorerViewModel", std::string("DoubleExposure")));
  auto colour = std::dynamic_pointer_cast<StandInExplorer>(
      ExplorerRegistry::Get("ExposureExplorerViewModel", std::string("ColorExposure")));
  ASSERT_NE(doubled, nullptr);
  ASSERT_NE(colour, nullptr);
  EXPECT_NE(doubled, colour);
  EXPECT_EQ(doubled->Argument, "DoubleExposure");
  EXPECT_EQ(colour->Argument, "ColorExposure");
}

TEST_F(ExplorerRegistryTest, AnEmptyEntryRemovesTheName) {
  ExplorerRegistry::RegisterScoped<ScopedExplorer>("PhotoExplorerViewModel");
  // A null factory takes the entry out, even one that was made as scoped.
  ExplorerRegistry::Register("PhotoExplorerViewModel", nullptr);
  EXPECT_FALSE(ExplorerRegistry::Contains("PhotoExplorerViewModel"));
  EXPECT_EQ(ExplorerRegistry::Get("PhotoExplorerViewModel"), nullptr);
}
