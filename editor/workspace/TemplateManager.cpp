/*
 * Walks the first action of a template and gathers its layer records in drawing-list order:
 * background, collage cells, added objects. Each step is awaited before the next begins, which
 * keeps both the record order and the builders' title numbers in document order. Failures in the
 * background and in added objects are rethrown with their place in the template.
 */
#include "editor/workspace/TemplateManager.h"

#include <string>

#include "editor/workspace/FactoryResource.h"
#include "editor/workspace/PhotoResourceBuilder.h"
#include "editor/workspace/TemplateObjectValues.h"
#include "platform/runtime/Exceptions.h"

namespace LumivaPro::TemplatesResourceParser {

using Platform::Threading::Task;
using Values = TemplateObjectValues;

TemplateManager::TemplateManager(std::optional<Network::TemplateItem> templateItem)
    : _template(std::move(templateItem)) {}

Task<std::optional<std::vector<TemplateManager::Record>>> TemplateManager::GetTemplateData() {
  // Keeps the manager alive across the awaits; document, actions and action below are references
  // into its _template.
  auto self = std::static_pointer_cast<TemplateManager>(shared_from_this());
  const auto& document = self->_template;
  if (!document || !document->Data || !document->Data->TemplateData) co_return std::nullopt;
  const auto& actions = document->Data->TemplateData->Actions;
  if (actions.empty() || !actions.front()) co_return std::nullopt;
  const Network::Actions& action = *actions.front();

  auto records = std::make_shared<std::vector<Record>>();
  // The factory below receives this same builder, so the background and the added photos draw
  // their numbers from one counter.
  auto photo = std::make_shared<PhotoResourceBuilder>();
  if (action.Collage) {
    if (const auto& background = action.Collage->Background) {
      Record record;
      try {
        // A picture wins over a colour. With neither, record stays null and no background is
        // added.
        if (background->ResultImage) record = co_await photo->BackGroundPhoto(*background->ResultImage);
        else if (background->Color) record = photo->ColorPhoto(*background->Color);
      } catch (...) {
        Values::RethrowAt("background", std::current_exception());
      }
      if (record) records->push_back(std::move(record));
    }
    if (!action.Collage->CollageImages.empty()) co_await photo->CollagePhoto(*action.Collage, records);
  }

  FactoryResource factory(photo);
  for (std::size_t i = 0; i < action.AddedObjects.size(); ++i) {
    const auto& item = action.AddedObjects[i];
    Record record;
    // The builder lookup is inside the try so that an unknown type is reported with its index too.
    // A third object of type "x" gives: Template added_objects[2]: "type" "x" names no kind of
    // layer.
    try {
      auto builder = factory.GetBuilder(item.Type);
      if (!builder) {
        throw Platform::Runtime::FormatException(Values::Quoted("type") + " " +
                                                 (item.Type ? Values::Quoted(*item.Type) : "null") +
                                                 " names no kind of layer.");
      }
      record = co_await builder->Parser(item);
    } catch (...) {
      Values::RethrowAt("added_objects[" + std::to_string(i) + "]", std::current_exception());
    }
    if (record) records->push_back(std::move(record));
  }
  co_return std::move(*records);
}

}  // namespace LumivaPro::TemplatesResourceParser
