#include <gtest/gtest.h>

#include <memory>

#include "ExplorerTesting.h"
#include "catalogues/CatalogueServices.h"
#include "catalogues/explorers/PhotoExplorerViewModel.h"
#include "catalogues/explorers/StickerExplorerViewModel.h"
#include "catalogues/explorers/TextExplorerViewModel.h"
#include "platform/runtime/ServiceCollection.h"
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
