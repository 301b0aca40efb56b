/*
 * Turns a template catalogue entry into the start context the editor opens with. SetUpContext
 * fetches the full record through GetTempItem, has a TemplateManager build the layers from it,
 * checks the board's sides with BoardSide and puts a blank board in front of the layers. A failure
 * on that path is caught and logged, so the caller gets either a context or null.
 */
#include "start/landing/LandingTemplateElement.h"

#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/document/LoadingScope.h"
#include "editor/document/ResourceContext.h"
#include "editor/workspace/StartResourceContext.h"
#include "editor/workspace/TemplateContext.h"
#include "editor/workspace/TemplateManager.h"
#include "editor/workspace/tools/TemplateToolModel.h"
#include "network/records/Template.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"
#include "shell/LogManager.h"

namespace Lumiva::ViewModels::Landing {

LandingTemplateElement::LandingTemplateElement(std::shared_ptr<Services::ICommonServices> commonServices)
    : LandingToolsViewModelBase(std::move(commonServices)) {
  ShowAs(LocalizedText("win_templates"), "TIconPhoto");
}

LandingTemplateElement::~LandingTemplateElement() = default;

std::optional<std::uint32_t> LandingTemplateElement::BoardSide(float side) {
  // NaN has to stop here: it compares false with both limits below and would reach the integer
  // cast, which is undefined for it.
  if (!std::isfinite(side)) return std::nullopt;
  // The fraction is dropped before the range test, so 1080.7 gives 1080, 0.9 becomes 0 and gives
  // none, and 16384.5 still passes as 16384.
  const double whole = std::trunc(static_cast<double>(side));
  if (whole < 1 || whole > LargestBoardSide) return std::nullopt;
  return static_cast<std::uint32_t>(whole);
}

Platform::Threading::Task<std::optional<LumivaPro::Network::TemplateItem>> LandingTemplateElement::GetTempItem(
    std::string Id) {
  return LumivaPro::Editor::TemplateToolModel::GetTempItem(std::move(Id), {});
}

LandingTemplateElement::ContextTask LandingTemplateElement::SetUpContext(Platform::Runtime::Value templateItem) {
  using LumivaPro::EditorStartedContext::Contexts::StartResourceContext;
  using LumivaPro::EditorStartedContext::Contexts::TemplateContext;
  // A value of another type ends here, without a log entry and before the loading indicator
  // appears.
  if (!templateItem.Is<std::shared_ptr<LumivaPro::Network::Template>>()) co_return nullptr;
  const auto entry = templateItem.As<std::shared_ptr<LumivaPro::Network::Template>>();
  // Held in an optional outside the try, so that it can be ended by hand before a failure is
  // logged.
  std::optional<LumivaPro::Editor::LoadingScope> loading;
  loading.emplace();
  Context context;
  std::exception_ptr failure;
  // The fetch logs why it gave no template.
  bool logged = false;
  try {
    const std::string id = entry->Id.value_or("");
    if (id.empty()) throw Platform::Runtime::ArgumentException("The template entry has no id.", "templateItem");
    auto fetching = GetTempItem(id);
    const auto item = co_await fetching;
    if (!item) {
      logged = true;
      throw Platform::Runtime::InvalidOperationException("The template " + id + " could not be fetched.");
    }
    auto manager = std::make_shared<LumivaPro::TemplatesResourceParser::TemplateManager>(*item);
    auto building = manager->GetTemplateData();
    auto records = co_await building;
    if (!records) throw Platform::Runtime::InvalidOperationException("The template has no action to build from.");
    // GetTemplateData gave records, so the first action exists.
    const auto& size = item->Data->TemplateData->Actions.front()->DestinationSize;
    if (!size) throw Platform::Runtime::InvalidOperationException("The template's first action gives no board size.");
    const auto width = BoardSide(size->W);
    const auto height = BoardSide(size->H);
    if (!width || !height)
      throw Platform::Runtime::ArgumentOutOfRangeException(
          "destination_size", "The template's board is not a whole number of pixels from 1 to 16384 a side.");

    // Whole sides of at most 16384 are exact in a float, so these conversions lose nothing.
    auto frame = std::make_shared<StartResourceContext>();
    frame->Height = static_cast<float>(*height);
    frame->Width = static_cast<float>(*width);
    // The board goes first so that it lies under the template's layers; the records keep their
    // order after it.
    records->insert(records->begin(), BoardResource(*width, *height));
    frame->Items = std::move(*records);
    context = std::make_shared<TemplateContext>(std::move(frame));
    context->StartType(LumivaPro::EditorStartedContext::Contexts::StartType::Template);
  } catch (...) {
    // The exception is only stored here, so that success and failure both pass the reset below.
    failure = std::current_exception();
  }
  loading.reset();
  if (failure) {
    if (!logged) LumivaPro::Managers::LogManager::LogError(failure);
    co_return nullptr;
  }
  co_return context;
}

}  // namespace Lumiva::ViewModels::Landing

PLATFORM_TYPE(Lumiva::ViewModels::Landing::LandingTemplateElement) {
  type.Base<Lumiva::ViewModels::Landing::LandingToolsViewModelBase>();
}
