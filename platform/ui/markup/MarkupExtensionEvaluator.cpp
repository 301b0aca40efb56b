#include "platform/ui/markup/MarkupExtensionEvaluator.h"

#include "platform/ui/markup/ApplicationResources.h"
#include "platform/ui/markup/Binding.h"
#include "platform/ui/markup/IValueConverter.h"
#include "platform/ui/markup/MarkupDocument.h"
#include "platform/ui/markup/MarkupExtensionParser.h"
#include "platform/ui/markup/MarkupLoad.h"
#include "platform/ui/markup/PropertyPath.h"
#include "platform/ui/markup/ResourceDictionary.h"

namespace Platform::UI {

using Runtime::Object;
using Runtime::Value;

Value MarkupExtensionEvaluator::StaticResource(const std::string& key, std::ptrdiff_t offset) const {
  for (auto scope = load_.resources.rbegin(); scope != load_.resources.rend(); ++scope)
    if (auto value = (*scope)->TryLookup(key)) return *value;
  if (load_.document->Scope() == XamlReader::Scope::Application) {
    if (auto value = ApplicationResources::Current()->TryLookup(key)) return *value;
    if (auto value = ApplicationResources::Theme()->TryLookup(key)) return *value;
  }
  load_.document->Fail(offset, "The resource key '" + key + "' was not found.");
}

std::shared_ptr<Binding> MarkupExtensionEvaluator::MakeBinding(const MarkupExtension& extension, std::ptrdiff_t offset) {
  const MarkupDocument& document = *load_.document;
  auto binding = std::make_shared<Binding>();
  if (!extension.positional.empty()) binding->Path(extension.positional);
  for (const auto& [key, text] : extension.named) {
    if (key == "Path") {
      binding->Path(text);
    } else if (key == "Mode") {
      if (text == "OneWay") binding->Mode(BindingMode::OneWay);
      else if (text == "OneTime") binding->Mode(BindingMode::OneTime);
      else if (text == "TwoWay") binding->Mode(BindingMode::TwoWay);
      else document.Fail(offset, "'" + text + "' is not a binding mode.");
    } else if (key == "UpdateSourceTrigger") {
      if (text == "Default") binding->UpdateSourceTrigger(UpdateSourceTrigger::Default);
      else if (text == "PropertyChanged") binding->UpdateSourceTrigger(UpdateSourceTrigger::PropertyChanged);
      else if (text == "Explicit") binding->UpdateSourceTrigger(UpdateSourceTrigger::Explicit);
      else document.Fail(offset, "'" + text + "' is not an update trigger.");
    } else if (key == "ElementName") {
      binding->ElementName(text);
    } else if (key == "Source") {
      binding->Source(ValueOf(text, offset));
    } else if (key == "RelativeSource") {
      auto inner = MarkupExtensionParser::Parse(text);
      if (!inner || inner->name != "RelativeSource") document.Fail(offset, "RelativeSource takes {RelativeSource Self} or {RelativeSource TemplatedParent}.");
      if (inner->positional == "Self") binding->RelativeSource(std::make_shared<RelativeSource>(RelativeSourceMode::Self));
      else if (inner->positional == "TemplatedParent") binding->RelativeSource(std::make_shared<RelativeSource>(RelativeSourceMode::TemplatedParent));
      else document.Fail(offset, "'" + inner->positional + "' is not a relative source.");
    } else if (key == "Converter") {
      Value converter = ValueOf(text, offset);
      auto object = converter.Is<std::shared_ptr<Object>>() ? converter.As<std::shared_ptr<Object>>() : nullptr;
      auto typed = std::dynamic_pointer_cast<IValueConverter>(object);
      if (!typed) document.Fail(offset, "The converter is not a value converter.");
      binding->Converter(typed);
    } else if (key == "ConverterParameter") {
      binding->ConverterParameter(ValueOf(text, offset));
    } else if (key == "ConverterLanguage") {
      binding->ConverterLanguage(text);
    } else if (key == "FallbackValue") {
      binding->FallbackValue(ValueOf(text, offset));
    } else if (key == "TargetNullValue") {
      binding->TargetNullValue(ValueOf(text, offset));
    } else {
      document.Fail(offset, "'" + key + "' is not a binding property.");
    }
  }
  try {
    ParsePropertyPath(binding->Path());
  } catch (const std::exception& error) {
    document.Fail(offset, error.what());
  }
  binding->NameScope(load_.names);
  return binding;
}

Value MarkupExtensionEvaluator::ValueOf(const std::string& text, std::ptrdiff_t offset) {
  const MarkupDocument& document = *load_.document;
  if (!MarkupExtensionParser::IsExtension(text)) return Value(text.substr(0, 2) == "{}" ? text.substr(2) : text);
  auto extension = MarkupExtensionParser::Parse(text);
  if (!extension) document.Fail(offset, "The markup extension \"" + text + "\" is malformed.");
  if (extension->name == "StaticResource") return StaticResource(extension->positional, offset);
  if (extension->name == "x:Null") return Value();
  if (extension->name == "Binding") return Value(MakeBinding(*extension, offset));
  if (extension->name == "RelativeSource") {
    if (extension->positional == "Self") return Value(std::make_shared<RelativeSource>(RelativeSourceMode::Self));
    if (extension->positional == "TemplatedParent") return Value(std::make_shared<RelativeSource>(RelativeSourceMode::TemplatedParent));
  }
  if (extension->name == "TemplateBinding") {
    if (!load_.inTemplate) document.Fail(offset, "{TemplateBinding} is used outside a template.");
    auto binding = std::make_shared<Binding>(extension->positional);
    binding->RelativeSource(std::make_shared<RelativeSource>(RelativeSourceMode::TemplatedParent));
    return Value(std::static_pointer_cast<Binding>(binding));
  }
  document.Fail(offset, "The markup extension '" + extension->name + "' is unknown.");
}

}  // namespace Platform::UI
