#include <gtest/gtest.h>

#include <memory>

#include "ExplorerTesting.h"
#include "catalogues/CatalogueServices.h"
#include "catalogues/explorers/PhotoExplorerViewModel.h"
#include "catalogues/explorers/StickerExplorerViewModel.h"
#include "catalogues/explorers/TextExplorerViewModel.h"
#include "platform/runtime/ServiceCollection.h"
#include "editor/workspace/ExplorerRegistry.h"
#include "shell/ServiceLocator.h"
#include "shell/ServiceRegistrations.h"

namespace {

namespace E = Lumiva::ViewModels::ItemsExplorers;

using ExplorerRegistrationsTest = Lumiva::Testing::ExplorerTest;

}  // namespace

TEST_F(ExplorerRegistrationsTest, TheStickerAndTextExplorersLiveOnePerScopeAndThePhotoExplorerIsNewEachTime) {
  LumivaPro::Catalogues::ProvideServices();
  Platform::Runtime::ServiceCollection services;
  LumivaPro::ServiceRegistrations::AddTo(services);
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
  EXPECT_NE(first->GetRequiredService<E::PhotoExplorerViewModel>(), photo);
}

TEST_F(ExplorerRegistrationsTest, TheRegistryEntriesResolveTheRowsOfTheCurrentScope) {
  LumivaPro::Catalogues::ProvideServices();
  Platform::Runtime::ServiceCollection services;
  LumivaPro::ServiceLocator::Configure(services);
  auto locator = LumivaPro::ServiceLocator::Current();
  locator->CreateScope();
  using LumivaPro::Explorers::ExplorerRegistry;
  auto sticker = ExplorerRegistry::Get("StickerExplorerViewModel");
  auto text = ExplorerRegistry::Get("TextExplorerViewModel");
  EXPECT_NE(std::dynamic_pointer_cast<E::StickerExplorerViewModel>(sticker), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<E::TextExplorerViewModel>(text), nullptr);
  EXPECT_EQ(ExplorerRegistry::Get("StickerExplorerViewModel"), sticker);
  EXPECT_EQ(ExplorerRegistry::Get("TextExplorerViewModel"), text);
  auto photo = ExplorerRegistry::Get("PhotoExplorerViewModel");
  EXPECT_NE(std::dynamic_pointer_cast<E::PhotoExplorerViewModel>(photo), nullptr);
  EXPECT_NE(ExplorerRegistry::Get("PhotoExplorerViewModel"), photo);
  locator->CreateScope();
  EXPECT_NE(ExplorerRegistry::Get("StickerExplorerViewModel"), sticker);
  locator->DisposeCurrentScope();
}
