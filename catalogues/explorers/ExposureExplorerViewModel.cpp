/*
 * Loads a packaged JSON catalogue of exposure variants and turns a picked variant into two
 * settings-only records, one per photo layer. LoadItems needs a start group of at least two
 * records, the background first and the overlay second. It publishes the variants first and then
 * sets their preview pictures from the icons of the two photos. A pick reads both tints from the
 * variant and passes through ExplorerHandOff to the handler, in the same background-then-overlay
 * order.
 */
#include "catalogues/explorers/ExposureExplorerViewModel.h"

#include <cstdint>

#include "catalogues/explorers/ExplorerHandOff.h"
#include "editor/document/ResourceSettings.h"
#include "foundation/io/VFile.h"
#include "platform/json/ObservableCollectionCodec.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "shell/JsonResourcesReader.h"

namespace Lumiva::ViewModels::ItemsExplorers {

using EditorStartedContext::Contexts::ResourceSettings;
using EditorStartedContext::ResourceItems::ResourceContext;
using Platform::Runtime::Value;

namespace {

// The record carries settings alone, with no file set on it; the hue goes in as a 32-bit integer
// under Colorize.
std::shared_ptr<ResourceContext> ExposureSettingsRecord(const std::string& blendMode, std::int32_t hue, bool bw) {
  auto settings = std::make_shared<ResourceSettings>();
  settings->Item(std::string(ResourceSettings::BlendingMode), Value(blendMode));
  settings->Item(std::string(ResourceSettings::Colorize), Value(hue));
  settings->Item(std::string(ResourceSettings::BW), Value(bw));
  auto record = std::make_shared<ResourceContext>();
  record->ResourceInitialSettings = std::move(settings);
  return record;
}

}  // namespace

ExposureExplorerViewModel::ExposureExplorerViewModel(std::string catalogueName)
    : catalogueName_(std::move(catalogueName)) {}

std::shared_ptr<ExposureExplorerViewModel> ExposureExplorerViewModel::Self() {
  return std::static_pointer_cast<ExposureExplorerViewModel>(shared_from_this());
}

void ExposureExplorerViewModel::ExposureExplorerModels(ModelList value) {
  SetProperty(models_, std::move(value), "ExposureExplorerModels");
}

ExposureExplorerViewModel::Task ExposureExplorerViewModel::InternalLoadAsync() { return LoadItems(); }

ExposureExplorerViewModel::Task ExposureExplorerViewModel::LoadItems() {
  auto self = Self();
  const auto start = self->StartResource;
  // Index 0 is read as the background and index 1 as the overlay further down, so a shorter group
  // has to stop here.
  if (!start || start->ResourceItems.size() < 2) {
    throw Platform::Runtime::InvalidOperationException("The exposure explorer needs the two photos of its start.");
  }
  const std::string address = "ms-appx:///Assets/jsons/Categories/" + self->catalogueName_ + ".json";
  const auto text = co_await LumivaPro::Common::JsonResourcesReader::DeserializeFileAsync(address);
  if (!text) throw Platform::Runtime::InvalidOperationException("The exposure catalogue " + address + " cannot be read.");
  auto models = Platform::Json::Deserialize<ModelList>(*text).value_or(nullptr);
  if (!models) throw Platform::Runtime::InvalidOperationException("The exposure catalogue " + address + " is empty.");
  // The list is published before the icons are read, so the variants show even when a photo has no
  // file; the pictures are set later on the same model objects.
  self->ExposureExplorerModels(models);
  const auto background = start->ResourceItems[0];
  const auto overlay = start->ResourceItems[1];
  if (models->Items().empty() || !background || !overlay || !background->ItemVFile || !overlay->ItemVFile) co_return;
  // Every model shows the same two photos: their icons are read once, not once per model.
  const auto backgroundIcon = co_await background->ItemVFile->GetIconAsyncAsVFile();
  const auto overlayIcon = co_await overlay->ItemVFile->GetIconAsyncAsVFile();
  for (const auto& model : models->Items()) {
    if (!model) continue;
    // Each icon is applied on its own: when one could not be made, the other still shows.
    if (backgroundIcon) model->BackgroundImage(backgroundIcon->FileFullPath());
    if (overlayIcon) model->OverlayImage(overlayIcon->FileFullPath());
  }
}

ExposureExplorerViewModel::Task ExposureExplorerViewModel::OnExposureItemSelectedAsync(std::shared_ptr<Model> model) {
  if (!model) return Platform::Threading::TaskFactory::CompletedTask();
  // The background takes only its hue from the variant, with "Normal" blending and BW off; the
  // variant's blend mode and BW flag go to the overlay.
  auto background = ExposureSettingsRecord("Normal", Model::HueDegrees(model->RgbBackgroundColor()), false);
  auto overlay = ExposureSettingsRecord(model->BlendMode(), Model::HueDegrees(model->RgbOverlayColor()), model->BW());
  return ExplorerHandOff::HandOver(ItemSelectedHandler, {std::move(background), std::move(overlay)});
}

}  // namespace Lumiva::ViewModels::ItemsExplorers

PLATFORM_TYPE(Lumiva::ViewModels::ItemsExplorers::ExposureExplorerViewModel) {
  type.Base<LumivaPro::Explorers::ItemExplorerViewModelBase>();
}
