/*
 * Builds the short preview list of a category, turns an effect's address into a file and maps the
 * category to JSON. Opening a file is virtual, so code holding a base pointer gets a download from
 * a server category and a plain path from a packaged one. Both kinds share one set of JSON keys.
 */
#include "network/records/EffectSettingsCategory.h"

#include <algorithm>

#include "network/requests/IGeneralDownloader.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/FieldAsProperty.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Network {

using Lumiva::IO::VFile;
using Platform::Threading::CancellationToken;
using Platform::Threading::Task;

EffectSettingsCategory::ItemList EffectSettingsCategory::shortEffects() const {
  auto list = std::make_shared<Platform::Runtime::ObservableCollection<std::shared_ptr<EffectSettingsItem>>>();
  // A category without effects yields an empty list, not null, so callers can iterate the result
  // unchecked.
  if (!effects) return list;
  std::size_t count = std::min<std::size_t>(effects->Count(), 4);
  // Six effects give indexes 0 to 3, two give 0 and 1. The new list shares the item objects with
  // effects, but later additions to effects do not reach it.
  for (std::size_t i = 0; i < count; ++i) list->Add((*effects)[i]);
  return list;
}

Task<std::shared_ptr<VFile>> EffectSettingsCategory::CreateVFileFromEffect(std::string address,
                                                                           CancellationToken token) {
  auto downloader = IGeneralDownloader::Shared();
  if (!downloader) {
    // The failure travels inside the task, so a caller meets it where it awaits the result and not
    // at the call.
    return Task<>::FromException<std::shared_ptr<VFile>>(std::make_exception_ptr(
        Platform::Runtime::InvalidOperationException("No general downloader is registered.")));
  }
  return downloader->GetObjectAsync(std::move(address), token);
}

Task<std::shared_ptr<VFile>> LocalEffectSettingsCategory::CreateVFileFromEffect(std::string address,
                                                                                CancellationToken) {
  // The task is already complete when returned, which is why the token is ignored.
  return Task<>::FromResult(std::make_shared<VFile>(std::move(address), ""));
}

const Platform::Json::Members<EffectSettingsCategory>& EffectSettingsCategory::JsonMembers() {
  using C = EffectSettingsCategory;
  static const auto members = Platform::Json::Members<C>(Platform::Json::Policy::MemberName)
                                  .Field("category_id", &C::category_id)
                                  .Field("category_localized_key", &C::category_localized_key)
                                  .Field("icon", &C::icon)
                                  .Field("effects", &C::effects);
  return members;
}

const Platform::Json::Members<LocalEffectSettingsCategory>& LocalEffectSettingsCategory::JsonMembers() {
  // Adds no keys of its own; the base entry brings in the category's four.
  static const auto members = Platform::Json::Members<LocalEffectSettingsCategory>(Platform::Json::Policy::MemberName)
                                  .Base<EffectSettingsCategory>();
  return members;
}

}  // namespace LumivaPro::Network

PLATFORM_TYPE(LumivaPro::Network::EffectSettingsCategory) {
  type.Base<Platform::Runtime::Object>();
  // The filter list's categories show their effects by name.
  Platform::Runtime::FieldAsProperty(type, "effects", &LumivaPro::Network::EffectSettingsCategory::effects);
}
