/*
 * Checks how the explorer view models are registered: which live once per scope, which are built
 * anew for each request, and under what names they are found. The first test uses a service
 * provider built by hand; the later ones open a scope through ScopedLocator() and ask
 * ExplorerRegistry by class name, or ask the runtime's Type by full name. Lifetimes are told by
 * comparing pointers while the earlier instance is still held in a local. A test that calls
 * ScopedLocator() ends by disposing the current scope, as the locator is reached through a static
 * accessor.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ExplorerTesting.h"
#include "catalogues/CatalogueServices.h"
#include "catalogues/explorers/BrushesExplorerViewModel.h"
#include "catalogues/explorers/CanvasEffectExplorerViewModel.h"
#include "catalogues/explorers/CanvasExplorerViewModel.h"
#include "catalogues/explorers/CollageGridExplorerViewModel.h"
#include "catalogues/explorers/CollageTemplateExplorerViewModel.h"
#include "catalogues/explorers/ExposureExplorerViewModel.h"
#include "catalogues/explorers/MagicExplorerViewModel.h"
#include "catalogues/explorers/MaskExplorerViewModel.h"
#include "catalogues/explorers/PhotoExplorerViewModel.h"
#include "catalogues/explorers/RunOutExplorerViewModel.h"
#include "catalogues/explorers/ShapeEraseExplorerViewModel.h"
#include "catalogues/explorers/StyleTransferExplorerViewModel.h"
#include "catalogues/explorers/StickerExplorerViewModel.h"
#include "catalogues/explorers/TemplateExplorerViewModel.h"
#include "catalogues/explorers/TextExplorerViewModel.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/ServiceCollection.h"
#include "platform/runtime/Type.h"
#include "editor/workspace/ExplorerRegistry.h"
#include "shell/ServiceLocator.h"
#include "shell/ServiceRegistrations.h"

namespace {

namespace E = Lumiva::ViewModels::ItemsExplorers;

// The explorers are really constructed here, so the tests run on the full explorer fixture with
// its window, settings and folders.
class ExplorerRegistrationsTest : public Lumiva::Testing::ExplorerTest {
 protected:
  // The catalogues' services in a locator with a scope open.
  static std::shared_ptr<LumivaPro::ServiceLocator> ScopedLocator() {
    // Comes before the collection is filled, as in the first test; keep that order.
    LumivaPro::Catalogues::ProvideServices();
    Platform::Runtime::ServiceCollection services;
    LumivaPro::ServiceLocator::Configure(services);
    // Read only after Configure(). The collection is a local and gone once this returns, so the
    // tests work through the locator alone, and the caller closes the scope opened next with
    // DisposeCurrentScope().
    auto locator = LumivaPro::ServiceLocator::Current();
    locator->CreateScope();
    return locator;
  }
};

}  // namespace

TEST_F(ExplorerRegistrationsTest, TheStickerAndTextExplorersLiveOnePerScopeAndThePhotoExplorerIsNewEachTime) {
  LumivaPro::Catalogues::ProvideServices();
  Platform::Runtime::ServiceCollection services;
  LumivaPro::ServiceRegistrations::AddTo(services);
  // A provider of its own in place of the locator lets two scopes stay open side by side and be
  // compared.
  auto provider = services.BuildServiceProvider();
  auto first = provider->CreateScope();
  auto second = provider->CreateScope();
  auto sticker = first->GetRequiredService<E::StickerExplorerViewModel>();
  auto text = first->GetRequiredService<E::TextExplorerViewModel>();
  ASSERT_NE(sticker, nullptr);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(first->GetRequiredService<E::StickerExplorerViewModel>(), sticker);
  EXPECT_EQ(first->GetRequiredService<E::TextExplorerViewModel>(), text);
  EXPECT_NE(second->GetRequiredService<E::StickerExplorerViewModel>(), sticker);
  EXPECT_NE(second->GetRequiredService<E::TextExplorerViewModel>(), text);
  auto photo = first->GetRequiredService<E::PhotoExplorerViewModel>();
  ASSERT_NE(photo, nullptr);
  // `photo` still holds the first instance, so a new one cannot land on the same address and make
  // this comparison fail by chance.
  EXPECT_NE(first->GetRequiredService<E::PhotoExplorerViewModel>(), photo);
}

TEST_F(ExplorerRegistrationsTest, TheRegistryEntriesResolveTheRowsOfTheCurrentScope) {
  auto locator = ScopedLocator();
  using LumivaPro::Explorers::ExplorerRegistry;
  // Lookup goes by plain class name and returns a pointer to the common base, hence the casts to
  // see what was built.
  auto sticker = ExplorerRegistry::Get("StickerExplorerViewModel");
  auto text = ExplorerRegistry::Get("TextExplorerViewModel");
  EXPECT_NE(std::dynamic_pointer_cast<E::StickerExplorerViewModel>(sticker), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<E::TextExplorerViewModel>(text), nullptr);
  EXPECT_EQ(ExplorerRegistry::Get("StickerExplorerViewModel"), sticker);
  EXPECT_EQ(ExplorerRegistry::Get("TextExplorerViewModel"), text);
  auto photo = ExplorerRegistry::Get("PhotoExplorerViewModel");
  EXPECT_NE(std::dynamic_pointer_cast<E::PhotoExplorerViewModel>(photo), nullptr);
  EXPECT_NE(ExplorerRegistry::Get("PhotoExplorerViewModel"), photo);
  // Opens a new scope while `sticker` is still held; the registry follows the locator's current
  // scope, so the same name now gives another instance.
  locator->CreateScope();
  EXPECT_NE(ExplorerRegistry::Get("StickerExplorerViewModel"), sticker);
  locator->DisposeCurrentScope();
}

TEST_F(ExplorerRegistrationsTest, TheEffectExplorersResolveOnePerScopeAndEachExposureExplorerIsNewOverItsCatalogue) {
  auto locator = ScopedLocator();
  using LumivaPro::Explorers::ExplorerRegistry;
  // Of the eight explorers in this test, Magic, RunOut, ShapeErase, Sketch and LutEffect are the
  // same on a second request in one scope, while Exposure, StyleTransfer and CanvasEffect are new
  // each time.
  auto magic = ExplorerRegistry::Get("MagicExplorerViewModel");
  EXPECT_NE(std::dynamic_pointer_cast<E::MagicExplorerViewModel>(magic), nullptr);
  EXPECT_EQ(ExplorerRegistry::Get("MagicExplorerViewModel"), magic);
  auto runOut = ExplorerRegistry::Get("RunOutExplorerViewModel");
  auto shapes = ExplorerRegistry::Get("ShapeEraseExplorerViewModel");
  EXPECT_NE(std::dynamic_pointer_cast<E::RunOutExplorerViewModel>(runOut), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<E::ShapeEraseExplorerViewModel>(shapes), nullptr);
  EXPECT_EQ(ExplorerRegistry::Get("RunOutExplorerViewModel"), runOut);
  EXPECT_EQ(ExplorerRegistry::Get("ShapeEraseExplorerViewModel"), shapes);
  // The second argument names the catalogue the explorer is built over. There is no default for
  // it: the lookup without it further down must throw ArgumentException.
  auto exposure = ExplorerRegistry::Get("ExposureExplorerViewModel", std::string("DoubleExposure"));
  EXPECT_NE(std::dynamic_pointer_cast<E::ExposureExplorerViewModel>(exposure), nullptr);
  EXPECT_NE(ExplorerRegistry::Get("ExposureExplorerViewModel", std::string("DoubleExposure")), exposure);
  EXPECT_THROW(ExplorerRegistry::Get("ExposureExplorerViewModel"), Platform::Runtime::ArgumentException);
  auto style = ExplorerRegistry::Get("StyleTransferExplorerViewModel");
  EXPECT_NE(std::dynamic_pointer_cast<LumivaPro::Explorers::IStyleTransferExplorer>(style), nullptr);
  EXPECT_NE(ExplorerRegistry::Get("StyleTransferExplorerViewModel"), style);
  auto sketch = ExplorerRegistry::Get("SketchExplorerViewModel");
  auto lut = ExplorerRegistry::Get("LutEffectExplorerViewModel");
  // Neither concrete class has its header among the includes above, so the interfaces are what is
  // checked.
  EXPECT_NE(std::dynamic_pointer_cast<LumivaPro::Explorers::ISketchExplorer>(sketch), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<LumivaPro::Explorers::ILutEffectExplorer>(lut), nullptr);
  EXPECT_EQ(ExplorerRegistry::Get("SketchExplorerViewModel"), sketch);
  EXPECT_EQ(ExplorerRegistry::Get("LutEffectExplorerViewModel"), lut);
  auto canvas = ExplorerRegistry::Get("CanvasEffectExplorerViewModel");
  EXPECT_NE(std::dynamic_pointer_cast<LumivaPro::Explorers::ICanvasEffectExplorer>(canvas), nullptr);
  EXPECT_NE(ExplorerRegistry::Get("CanvasEffectExplorerViewModel"), canvas);
  locator->DisposeCurrentScope();
}

TEST_F(ExplorerRegistrationsTest, TheEffectExplorersAndTheirModelsAreFoundByTheirFullNames) {
  // BaseType() gives the direct base only, so a class put between one of these explorers and this
  // base would break the comparison. The collage explorers in the last test have such a class and
  // are compared with it instead.
  const auto base = Platform::Runtime::Type::FindByName("LumivaPro::Explorers::ItemExplorerViewModelBase");
  for (const char* name : {"Lumiva::ViewModels::ItemsExplorers::ExposureExplorerViewModel",
                           "Lumiva::ViewModels::ItemsExplorers::RunOutExplorerViewModel",
                           "Lumiva::ViewModels::ItemsExplorers::ShapeEraseExplorerViewModel",
                           "Lumiva::ViewModels::ItemsExplorers::StyleTransferExplorerViewModel",
                           "Lumiva::ViewModels::ItemsExplorers::CanvasEffectExplorerViewModel",
                           "Lumiva::ViewModels::ItemsExplorers::MagicExplorerViewModel",
                           "Lumiva::ViewModels::ItemsExplorers::SketchExplorerViewModel",
                           "LumivaPro::ViewModels::ItemsExplorers::LutEffectExplorerViewModel"}) {
    // The namespace is part of the key: LutEffectExplorerViewModel sits under `LumivaPro`, the
    // other seven under `Lumiva`.
    EXPECT_EQ(Platform::Runtime::Type::FindByName(name).BaseType(), base) << name;
  }
  for (const char* name : {"Lumiva::Models::ExplorerDataModels::ExposureExplorerModel",
                           "Lumiva::Models::ExplorerDataModels::RunOutItem",
                           "Lumiva::Models::ExplorerDataModels::Shapes",
                           "Lumiva::Models::ExplorerDataModels::StyleTransferModel",
                           "Lumiva::Models::ExplorerDataModels::CanvasEffectItem",
                           "Lumiva::Models::ExplorerDataModels::SketchModel"}) {
    // For the data models it is enough that the name is known; their base is not compared.
    EXPECT_TRUE(Platform::Runtime::Type::FindByName(name)) << name;
  }
}

TEST_F(ExplorerRegistrationsTest, TheLayoutBrushMaskTemplateAndCanvasExplorersResolveOnePerScope) {
  auto locator = ScopedLocator();
  using LumivaPro::Explorers::ExplorerRegistry;
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture; their `auto`
    // parameter takes the pointer type named here.
    bool (*isKind)(const std::shared_ptr<LumivaPro::Explorers::ItemExplorerViewModelBase>&);
  };
  const Case cases[] = {
      {"TemplateExplorerViewModel", [](const auto& e) { return std::dynamic_pointer_cast<LumivaPro::Explorers::ITemplateExplorer>(e) != nullptr; }},
      {"CanvasExplorerViewModel", [](const auto& e) { return std::dynamic_pointer_cast<LumivaPro::Explorers::ICanvasExplorer>(e) != nullptr; }},
      {"CollageGridExplorerViewModel", [](const auto& e) { return std::dynamic_pointer_cast<E::CollageGridExplorerViewModel>(e) != nullptr; }},
      {"CollageTemplateExplorerViewModel", [](const auto& e) { return std::dynamic_pointer_cast<E::CollageTemplateExplorerViewModel>(e) != nullptr; }},
      {"BrushesExplorerViewModel", [](const auto& e) { return std::dynamic_pointer_cast<E::BrushesExplorerViewModel>(e) != nullptr; }},
      {"MaskExplorerViewModel", [](const auto& e) { return std::dynamic_pointer_cast<E::MaskExplorerViewModel>(e) != nullptr; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto explorer = ExplorerRegistry::Get(c.name);
    // Stops on null, because two null results would pass the equality check below.
    ASSERT_NE(explorer, nullptr);
    EXPECT_TRUE(c.isKind(explorer));
    EXPECT_EQ(ExplorerRegistry::Get(c.name), explorer);
    // Each row gets a second scope while `explorer` keeps the old instance alive. It is disposed
    // at the end of the round, so the next row starts without it.
    locator->CreateScope();
    EXPECT_NE(ExplorerRegistry::Get(c.name), explorer);
    locator->DisposeCurrentScope();
  }
  // The table accepts whatever implements the two interfaces; these two lines pin the concrete
  // classes behind the names.
  EXPECT_NE(std::dynamic_pointer_cast<E::TemplateExplorerViewModel>(ExplorerRegistry::Get("TemplateExplorerViewModel")), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<E::CanvasExplorerViewModel>(ExplorerRegistry::Get("CanvasExplorerViewModel")), nullptr);
  // Pairs with the scope that ScopedLocator() opened; the ones opened in the loop were disposed
  // there.
  locator->DisposeCurrentScope();
}

TEST_F(ExplorerRegistrationsTest, TheLayoutBrushMaskTemplateAndCanvasExplorersAreFoundByTheirFullNames) {
  const auto base = Platform::Runtime::Type::FindByName("LumivaPro::Explorers::ItemExplorerViewModelBase");
  const auto collages = Platform::Runtime::Type::FindByName("Lumiva::ViewModels::ItemsExplorers::CollageExplorerBase");
  // CollageExplorerBase stands between the common base and the two collage explorers, so their
  // rows below expect it and not `base`.
  EXPECT_EQ(collages.BaseType(), base);
  struct Case {
    const char* name;
    Platform::Runtime::Type base;
  };
  for (const Case& c : {Case{"Lumiva::ViewModels::ItemsExplorers::TemplateExplorerViewModel", base},
                        Case{"Lumiva::ViewModels::ItemsExplorers::CanvasExplorerViewModel", base},
                        Case{"Lumiva::ViewModels::ItemsExplorers::BrushesExplorerViewModel", base},
                        Case{"Lumiva::ViewModels::ItemsExplorers::MaskExplorerViewModel", base},
                        Case{"Lumiva::ViewModels::ItemsExplorers::CollageGridExplorerViewModel", collages},
                        Case{"Lumiva::ViewModels::ItemsExplorers::CollageTemplateExplorerViewModel", collages}}) {
    EXPECT_EQ(Platform::Runtime::Type::FindByName(c.name).BaseType(), c.base) << c.name;
  }
}
