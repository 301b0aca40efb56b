/*
 * Lists the server's magic effects behind a "None" tile and turns a pick into a rendered picture
 * for the editor. InitMagic starts a photo session: a new photoId_, with the reduced copy and the
 * upload flag cleared. The first pick then reduces and uploads the start photo, and later picks
 * reuse both under the same id. Those three fields are shared between picks, so the picks_
 * semaphore lets them through one at a time.
 */
#include "catalogues/explorers/MagicExplorerViewModel.h"

#include <vector>

#include "catalogues/explorers/ExplorerHandOff.h"
#include "editor/document/LoadingScope.h"
#include "editor/document/ResourceSettings.h"
#include "editor/workspace/ai/StyleTransferRequests.h"
#include "foundation/LumivaConst.h"
#include "network/accounts/TandemSettings.h"
#include "network/ai/AIRequestManager.h"
#include "network/requests/IServerSettings.h"
#include "network/requests/LumivaRequestUrlConstructor.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/security/Guid.h"
#include "platform/threading/SemaphorePermit.h"

namespace Lumiva::ViewModels::ItemsExplorers {

using LumivaPro::Network::AIRequestManager;
using LumivaPro::Network::LumivaRequestUrlConstructor;
using LumivaPro::Network::MagicEffectData;

namespace {

// Upload and rendering use the same token and key and differ only in the function that builds the
// address.
std::shared_ptr<LumivaPro::Network::AIRequestController> MagicController(
    std::string (*url)(LumivaPro::Network::IRequestController&)) {
  return AIRequestManager::CreateAIController("", url, Lumiva::LumivaConst::MagicToken,
                                              Lumiva::LumivaConst::MagicKey());
}

}  // namespace

std::shared_ptr<MagicExplorerViewModel> MagicExplorerViewModel::Self() {
  return std::static_pointer_cast<MagicExplorerViewModel>(shared_from_this());
}

void MagicExplorerViewModel::MagicEffects(MagicEffectData::List value) { SetProperty(effects_, std::move(value), "MagicEffects"); }

// Gives null when the start group is missing or empty, or when its first record or that record's
// file is null.
MagicExplorerViewModel::File MagicExplorerViewModel::StartPhoto() const {
  if (!StartResource || StartResource->ResourceItems.empty() || !StartResource->ResourceItems.front()) return nullptr;
  return StartResource->ResourceItems.front()->ItemVFile;
}

// This is not a coroutine, so an exception from InitMagic leaves the call itself and not the
// returned task.
MagicExplorerViewModel::Task MagicExplorerViewModel::InternalLoadAsync() {
  InitMagic();
  return Platform::Threading::TaskFactory::CompletedTask();
}

void MagicExplorerViewModel::InitMagic() {
  // The id, the copy and the flag belong together: a new id has nothing uploaded under it, so all
  // three are reset at once, before the checks that may throw.
  photoId_ = Platform::Security::Guid::NewGuid().ToString();
  reduced_ = nullptr;
  uploaded_ = false;
  const auto settings = LumivaPro::Network::IServerSettings::CurrentOrNone();
  if (!settings || !settings->effect_packages) {
    throw Platform::Runtime::ArgumentException("The server settings hold no magic effects.", "effect_packages");
  }
  const auto photo = StartPhoto();
  if (!photo) throw Platform::Runtime::ArgumentException("The magic explorer needs the start photo.", "StartResource");
  // The list is built aside and published at the end, so a failed check above leaves the previous
  // effects in place.
  auto effects = std::make_shared<Platform::Runtime::ObservableCollection<std::shared_ptr<MagicEffectData>>>();
  auto none = std::make_shared<MagicEffectData>();
  // Title and uid both hold the word that OnMagicItemSelected compares with; the tile's icon is
  // the untouched start photo.
  none->title = std::string("None");
  none->uid = std::string("None");
  none->icon = "file:///" + photo->FileFullPath();
  effects->Add(std::move(none));
  for (const auto& effect : settings->effect_packages->Items()) effects->Add(effect);
  MagicEffects(std::move(effects));
}

MagicExplorerViewModel::Task MagicExplorerViewModel::OnMagicItemSelected(std::string name) {
  auto self = Self();
  // Clearing the effect needs neither upload nor rendering, so it does not wait behind running
  // picks. The handler gets a null group.
  if (name == "None") {
    if (self->ItemSelectedHandler) co_await self->ItemSelectedHandler(nullptr);
    co_return;
  }
  auto gate = self->picks_;
  co_await gate->WaitAsync();
  // Created only after the wait succeeded, so it gives back a place that was really taken. It does
  // so on every exit, exceptions included, and the next pick starts only after this one's
  // hand-over.
  const Platform::Threading::SemaphorePermit permit(gate);
  auto result = co_await self->SelectedMagicEffect(name);
  if (!result) {
    ExplorerHandOff::LogNoFile("the magic effect \"" + name + "\" gave no picture");
    co_return;
  }
  auto record = ExplorerHandOff::NewRecord(result, LumivaPro::Editor::ToolKind::MagicToolModel,
                                           LumivaPro::Editor::ResourceItemType::Magic);
  using EditorStartedContext::Contexts::ResourceSettings;
  record->ResourceInitialSettings->Item(std::string(ResourceSettings::BlendingMode), Platform::Runtime::Value("Normal"));
  std::vector<ExplorerHandOff::Record> records;
  records.push_back(std::move(record));
  co_await ExplorerHandOff::HandOver(self->ItemSelectedHandler, std::move(records));
}

// Call this only while holding the picks_ permit: reduced_ and uploaded_ are tested before a wait
// and set after it, so two overlapping calls could both upload.
Platform::Threading::Task<MagicExplorerViewModel::File> MagicExplorerViewModel::SelectedMagicEffect(std::string name) {
  auto self = Self();
  LumivaPro::Editor::LoadingScope loading;
  auto manager = AIRequestManager::Instance();
  if (!self->reduced_) {
    // The start photo itself is never rewritten: the reduction works on a copy.
    auto reducing = LumivaPro::Editor::StyleTransferRequests::ShrunkCopy(self->StartPhoto(), {});
    self->reduced_ = co_await reducing;
  }
  if (!self->uploaded_) {
    auto upload = MagicController(&LumivaRequestUrlConstructor::GetPhotoForMagicUrl);
    auto uploading = manager->UploadPhoto(upload, self->photoId_, self->reduced_, {});
    co_await uploading;
    // Only a photo the service got counts: a failed upload is tried again on the next pick.
    self->uploaded_ = true;
  }
  auto controller = MagicController(&LumivaRequestUrlConstructor::GetMagicUrl);
  AIRequestManager::GetRequestProperties(*controller, self->photoId_);
  // A picture already cached for this effect and photo id ends the pick without a render request.
  // The lookup comes after the upload step, so the first pick uploads in either case.
  if (auto cached = manager->MagicCache(*controller, name, self->photoId_)) co_return cached;
  auto rendering = manager->AIGetPhoto(controller, self->reduced_, {}, name);
  co_return co_await rendering;
}

}  // namespace Lumiva::ViewModels::ItemsExplorers

PLATFORM_TYPE(Lumiva::ViewModels::ItemsExplorers::MagicExplorerViewModel) {
  type.Base<LumivaPro::Explorers::ItemExplorerViewModelBase>();
}
