/*
 * Draws a photo through each filter's colour table as thumbnails and hands a picked filter on as
 * one layer record. A thumbnail run fetches the catalogue if none is held, works on an off-screen
 * renderer and writes its results into the effect objects of that catalogue. rendering_ holds the
 * cancel source of the latest run, through which UpdateExplorer and Dispose stop it. Picks run
 * independently of the thumbnails: they find the table's file, pair it with sourceFile_ and end in
 * ExplorerHandOff. sourceFile_ has to be set before a run, either by the quick load or by the
 * caller.
 */
#include "catalogues/explorers/LutEffectExplorerViewModel.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "catalogues/explorers/ExplorerHandOff.h"
#include "editor/document/DxHelper.h"
#include "editor/document/LoadingScope.h"
#include "editor/document/ResourceSettings.h"
#include "editor/document/UImage.h"
#include "engine/brushes/EffectBrushInfo.h"
#include "engine/brushes/LutBrush.h"
#include "engine/core/DrawEngine.h"
#include "network/requests/IGeneralDownloader.h"
#include "platform/imaging/WriteableBitmap.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/threading/Dispatcher.h"
#include "shell/LogManager.h"

namespace LumivaPro::ViewModels::ItemsExplorers {

using Lumiva::ViewModels::ItemsExplorers::ExplorerHandOff;

namespace {

// The thumbnail run's off-screen renderer, disposed however the run ends; the run resumes on the
// user-interface thread, where the renderer was made.
class LutThumbnailRenderer {
 public:
  LutThumbnailRenderer() : helper_(std::make_unique<Lumiva::Services::Drawing::DxHelper>()) {}
  ~LutThumbnailRenderer() {
    // The renderer may have been disposed already; the check keeps it from being disposed a second
    // time.
    if (!helper_->IsDisposed()) helper_->Dispose();
  }
  LutThumbnailRenderer(const LutThumbnailRenderer&) = delete;
  LutThumbnailRenderer& operator=(const LutThumbnailRenderer&) = delete;
  Lumiva::Services::Drawing::DxHelper& operator*() const { return *helper_; }
  Lumiva::Services::Drawing::DxHelper* operator->() const { return helper_.get(); }

 private:
  std::unique_ptr<Lumiva::Services::Drawing::DxHelper> helper_;
};

// Lets the queue run between two thumbnails, so a long catalogue never holds the user-interface
// thread and a newer run or a close is seen at once.
Platform::Threading::Task<void> LetTheQueueRun() {
  // A thread without a dispatcher has no queue to wait for, so the caller goes straight on.
  // Otherwise the empty callback is queued at low priority, and the wait ends once the dispatcher
  // has reached it.
  const auto dispatcher = Platform::Threading::Dispatcher::ForCurrentThread();
  if (!dispatcher) return Platform::Threading::TaskFactory::CompletedTask();
  return dispatcher->RunAsync(Platform::Threading::DispatcherPriority::Low, [] {});
}

// The renderer maps pixel centres to pixel centres, so a result covering the whole photo leaves the
// icon's first row and first column partly uncovered, and the table's result replaces what was
// there: those edge pixels are brought to the photo's own coverage (the plain icon's alpha), as a
// table keeps a pixel's alpha.
void CoverLeadingEdges(Platform::Imaging::WriteableBitmap& thumbnail, const Platform::Imaging::WriteableBitmap& plain) {
  // One pair of coordinates indexes both buffers, so bitmaps of different sizes are left as they
  // are.
  if (thumbnail.PixelWidth() != plain.PixelWidth() || thumbnail.PixelHeight() != plain.PixelHeight()) return;
  auto cover = [&](std::uint32_t x, std::uint32_t y) {
    std::uint8_t* pixel = thumbnail.PixelBuffer().Row(y) + 4 * std::size_t{x};
    const std::uint8_t* photo = plain.PixelBuffer().Row(y) + 4 * std::size_t{x};
    const int alpha = pixel[3], wanted = photo[3];
    if (alpha >= wanted) return;
    // With no alpha there is no colour to scale up, and the division below would be by zero, so
    // the photo's own pixel is taken unfiltered.
    if (alpha == 0) {
      std::copy(photo, photo + 4, pixel);
      return;
    }
    // Colours are scaled by the same factor as alpha. Adding alpha / 2 rounds to the nearest
    // value: a channel of 64 with alpha 128 and wanted 255 gives (64 * 255 + 64) / 128 = 128. The
    // cap at wanted keeps a colour from exceeding its pixel's alpha.
    for (int c = 0; c < 3; ++c) pixel[c] = static_cast<std::uint8_t>(std::min(wanted, (pixel[c] * wanted + alpha / 2) / alpha));
    pixel[3] = static_cast<std::uint8_t>(wanted);
  };
  for (std::uint32_t x = 0; x < thumbnail.PixelWidth(); ++x) cover(x, 0);
  // Starts at 1 because the corner pixel was already covered with the first row.
  for (std::uint32_t y = 1; y < thumbnail.PixelHeight(); ++y) cover(0, y);
  thumbnail.Invalidate();
}

bool StartsWithPackageScheme(const std::string& address) { return address.rfind("ms-appx:///", 0) == 0; }

}  // namespace

LutEffectExplorerViewModel::LutEffectExplorerViewModel(std::shared_ptr<Editor::LutEffectManager> manager)
    : manager_(std::move(manager)) {}

// The explorer must be owned by a shared_ptr. The coroutines here keep this pointer in their
// frame, so the object outlives their waits.
std::shared_ptr<LutEffectExplorerViewModel> LutEffectExplorerViewModel::Self() {
  return std::static_pointer_cast<LutEffectExplorerViewModel>(shared_from_this());
}

void LutEffectExplorerViewModel::LutEffectCategory(CategoryList value) {
  SetProperty(categories_, std::move(value), "LutEffectCategory");
}

// Null only clears the selection. The value is copied into the property first and moved into the
// pick afterwards.
void LutEffectExplorerViewModel::SelectedItem(Effect value) {
  SetProperty(selectedItem_, value, "SelectedItem");
  if (value) StartPick(std::move(value));
}

// Starts a pick without touching selectedItem_, so no property change is raised.
void LutEffectExplorerViewModel::SelectLut(Effect item) {
  if (item) StartPick(std::move(item));
}

// Only the quick explorer loads by itself. Otherwise the photo comes through SourceFile and the
// caller starts UpdateExplorer.
LutEffectExplorerViewModel::Task LutEffectExplorerViewModel::InternalLoadAsync() {
  if (!isQuick_) return Platform::Threading::TaskFactory::CompletedTask();
  sourceFile_ = ExplorerHandOff::FirstStaticPhoto(StartResource);
  return UpdateExplorer();
}

// Cancelling only sets the signal: the run ends at its next token check, and UpdateExplorer
// swallows the exception that this throws. Before the first run there is nothing to cancel.
void LutEffectExplorerViewModel::Dispose() {
  if (rendering_) rendering_->Cancel();
}

LutEffectExplorerViewModel::Task LutEffectExplorerViewModel::UpdateExplorer() {
  auto self = Self();
  // Two runs over the same filters would write each thumbnail twice, the older one last.
  if (self->rendering_) self->rendering_->Cancel();
  self->rendering_ = std::make_shared<Platform::Threading::CancellationTokenSource>();
  // The token is kept locally because rendering_ may already belong to a newer run when this one
  // resumes.
  const auto token = self->rendering_->Token();
  Editor::LoadingScope loading;
  try {
    auto rendering = self->RenderThumbnails(token);
    co_await rendering;
  } catch (const Platform::Threading::OperationCanceledException&) {
    // A newer run or the explorer's close ended this one; neither is a fault.
  } catch (...) {
    // Failures that end the whole run, such as a missing photo or catalogue, are logged here and
    // do not reach the awaiting caller.
    Managers::LogManager::LogError(std::current_exception());
  }
}

LutEffectExplorerViewModel::Task LutEffectExplorerViewModel::RenderThumbnails(Platform::Threading::CancellationToken token) {
  auto self = Self();
  // A catalogue that is already held is used again; only a run without one asks the manager, the
  // process-wide one if none was given.
  if (!self->categories_) {
    auto manager = self->manager_ ? self->manager_ : Editor::LutEffectManager::Istance();
    auto fetching = manager->GetData();
    auto categories = co_await fetching;
    if (!categories) throw Platform::Runtime::InvalidOperationException("The filter catalogue could not be prepared.");
    // Checked before publishing, so a cancelled run does not replace the list that a newer run may
    // have set.
    token.ThrowIfCancellationRequested();
    self->LutEffectCategory(std::move(categories));
  }
  if (!self->sourceFile_) throw Platform::Runtime::InvalidOperationException("The filters have no photo to show.");
  LutThumbnailRenderer renderer;
  auto iconing = self->sourceFile_->GetIconAsync(250);
  auto bitmap = co_await iconing;
  if (!bitmap) throw Platform::Runtime::InvalidOperationException("The photo's icon could not be made.");
  token.ThrowIfCancellationRequested();
  auto creating = Inkor::UImage::CreateUImage(bitmap, renderer->Engine()->DrawContext());
  auto base = co_await creating;
  token.ThrowIfCancellationRequested();
  // The unfiltered icon serves twice: as the thumbnail of filters without a table, and as the
  // alpha reference for the edge repair.
  const auto plain = renderer->CreateIcon(base, false);
  // The loop works on a copy, as other code can change the collection while the run waits between
  // thumbnails; the effects below are copied for the same reason.
  const std::vector<std::shared_ptr<Network::EffectSettingsCategory>> categories = self->categories_->Items();
  for (const auto& category : categories) {
    token.ThrowIfCancellationRequested();
    try {
      if (!category || !category->effects) continue;
      const std::vector<Effect> effects = category->effects->Items();
      for (const auto& effect : effects) {
        if (!effect) continue;
        // Without a decoded table there is nothing to apply, so the filter shows the plain photo.
        // This path does not yield to the queue.
        if (effect->DecodedBuffer.empty()) {
          effect->Thumbnail(plain);
          continue;
        }
        auto info = std::make_shared<Inkora::EffectBrushInfo>();
        info->SourceImage(base->InnerUImage());
        info->DrawThumbnails(false);
        info->DecodedPng(effect->DecodedBuffer);
        auto brush = std::make_shared<Inkora::LutBrush>(info);
        // CreateImage draws on a copy of the base image: the base stays the photo's icon.
        auto thumbnail = renderer->CreateImage(brush, base);
        if (thumbnail && plain) CoverLeadingEdges(*thumbnail, *plain);
        effect->Thumbnail(std::move(thumbnail));
        brush->End();
        auto yielding = LetTheQueueRun();
        co_await yielding;
        // A newer run or a close may have come in during the wait, so the token is checked before
        // the next drawing.
        token.ThrowIfCancellationRequested();
      }
    } catch (const Platform::Threading::OperationCanceledException&) {
      // Cancellation has to leave the loop over the categories; the handler below would log it and
      // go on with the next category.
      throw;
    } catch (...) {
      Managers::LogManager::LogError(std::current_exception());
    }
  }
}

// Nobody awaits a pick started by a setter, so its failures are caught and logged here.
Platform::Threading::FireAndForget LutEffectExplorerViewModel::StartPick(Effect item) {
  auto self = Self();
  try {
    auto picking = self->OnLutItemSelected(std::move(item));
    co_await picking;
  } catch (...) {
    Managers::LogManager::LogError(std::current_exception());
  }
}

LutEffectExplorerViewModel::Task LutEffectExplorerViewModel::OnLutItemSelected(Effect item) {
  auto self = Self();
  using Lumiva::EditorStartedContext::Contexts::ResourceSettings;
  Editor::LoadingScope loading;
  ExplorerHandOff::Record record;
  // "None" stands for no filter: its record has neither files nor settings, and no table is looked
  // up. An effect without a name does not match and takes the other branch.
  if (item->effect_name == std::optional<std::string>("None")) {
    record = std::make_shared<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>();
    record->AdditionalInfo = std::string("None");
    record->Type = Editor::ToolKind::LutEffectToolModel;
    record->ResourceGroupId = Platform::Security::Guid::NewGuid();
    record->ResourceItemType = Editor::ResourceItemType::Lut;
  } else {
    auto fetching = self->GetEffectFile(item);
    auto effectFile = co_await fetching;
    // Both files are checked after the fetch, so sourceFile_ is the photo set at that moment. When
    // both are missing, the log names the photo.
    if (!self->sourceFile_ || !effectFile) {
      ExplorerHandOff::LogNoFile(self->sourceFile_ ? "the filter has no table file" : "the filter has no photo");
      co_return;
    }
    // The record gets no single file, since a filter layer needs two: they go into Resources, the
    // photo first and the table second.
    record = ExplorerHandOff::NewRecord(nullptr, Editor::ToolKind::LutEffectToolModel, Editor::ResourceItemType::Lut);
    record->Resources = std::make_shared<std::vector<File>>(std::vector<File>{self->sourceFile_, effectFile});
    record->AdditionalInfo = self->categoryName_;
    record->ResourceInitialSettings->Item(ResourceSettings::BlendingMode, Platform::Runtime::Value(std::string("Normal")));
  }
  std::vector<ExplorerHandOff::Record> records;
  records.push_back(std::move(record));
  auto handing = ExplorerHandOff::HandOver(self->ItemSelectedHandler, std::move(records));
  co_await handing;
}

// Outside quick mode the effect is expected to carry its file already, and that is returned as it
// is, possibly null. In quick mode the file is made from the address of the first texture and
// stored on the effect; a null return makes the pick log and stop.
Platform::Threading::Task<LutEffectExplorerViewModel::File> LutEffectExplorerViewModel::GetEffectFile(Effect item) {
  auto self = Self();
  if (self->isQuick_) {
    const auto& textures = item->textures;
    const bool hasTexture = textures && textures->Count() > 0 && textures->Items().front() &&
                            textures->Items().front()->resource_url && !textures->Items().front()->resource_url->empty();
    if (!hasTexture) co_return nullptr;
    const std::string address = *textures->Items().front()->resource_url;
    // Package addresses are opened directly as files; other addresses go through the shared
    // downloader.
    if (StartsWithPackageScheme(address)) {
      item->VFile = std::make_shared<Lumiva::IO::VFile>(address, "");
    } else {
      auto downloader = Network::IGeneralDownloader::Shared();
      if (!downloader) throw Platform::Runtime::InvalidOperationException("No downloader is registered.");
      auto downloading = downloader->GetObjectAsync(address, {});
      item->VFile = co_await downloading;
    }
  }
  co_return item->VFile;
}

}  // namespace LumivaPro::ViewModels::ItemsExplorers

PLATFORM_TYPE(LumivaPro::ViewModels::ItemsExplorers::LutEffectExplorerViewModel) {
  type.Base<LumivaPro::Explorers::ItemExplorerViewModelBase>();
}
