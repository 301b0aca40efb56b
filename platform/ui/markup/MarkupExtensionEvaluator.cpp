/*
 * Turns attribute text into a value: plain text, a resource, a binding, a relative source or null.
 * ValueOf separates text from extensions, Parse reads an extension and Evaluate picks the result
 * by its name, calling StaticResource or MakeBinding, which comes back to ValueOf for nested
 * arguments. The load supplies the resources, names and template flag, and its document reports
 * the faults. A level is passed down the calls to keep nesting within the document's limit.
 */
#include "platform/ui/markup/MarkupExtensionEvaluator.h"

#include "platform/ui/markup/ApplicationResources.h"
#include "platform/ui/markup/Binding.h"
#include "platform/ui/markup/IValueConverter.h"
#include "platform/ui/markup/MarkupDocument.h"
#include "platform/ui/markup/MarkupLoad.h"
#include "platform/ui/markup/PropertyPath.h"
#include "platform/ui/markup/ResourceDictionary.h"

namespace Platform::UI {

using Runtime::Object;
using Runtime::Value;

namespace {

// "{}{0}" gives "{0}"; a text without the leading "{}" is kept whole.
Value TextValue(std::string_view text) {
  return Value(std::string(text.substr(0, 2) == "{}" ? text.substr(2) : text));
}

}  // namespace

// The result holds views into `text`, which must stay alive until the extension has been
// evaluated. Fail does not return, so the move at the end is reached only with a parsed extension.
std::unique_ptr<MarkupExtension> MarkupExtensionEvaluator::Parse(std::string_view text, std::ptrdiff_t offset,
                                                                  int level) const {
  auto result = MarkupExtensionParser::Parse(text, level, MarkupDocument::MaxDepth);
  if (result.outcome == MarkupExtensionParser::Outcome::TooDeep)
    load_.document->Fail(offset, "The markup is nested deeper than 256 levels.");
  if (result.outcome != MarkupExtensionParser::Outcome::Parsed)
    load_.document->Fail(offset, "The markup extension \"" + std::string(text) + "\" is malformed.");
  return std::move(result.extension);
}

// An extension counts as one level below its element: at depth 255 it sits at level 256 and is
// accepted, at depth 256 it would be at 257 and fails.
Value MarkupExtensionEvaluator::ValueOf(const std::string& text, std::ptrdiff_t offset, int depth) {
  if (!MarkupExtensionParser::IsExtension(text)) return TextValue(text);
  return Evaluate(*Parse(text, offset, depth + 1), offset, depth + 1);
}

Value MarkupExtensionEvaluator::ValueOf(const MarkupExtension::Argument& argument, std::ptrdiff_t offset, int level) {
  if (argument.extension) return Evaluate(*argument.extension, offset, level + 1);
  // A quoted text (or one that looked like an extension but was not one) is read when it is used.
  std::string_view text = argument.Text();
  // Parsing was put off until here, so a malformed nested text fails only when its value is
  // needed; keys that read plain text, such as ElementName, never reach this.
  if (!MarkupExtensionParser::IsExtension(text)) return TextValue(text);
  return Evaluate(*Parse(text, offset, level + 1), offset, level + 1);
}

// The load's dictionaries are searched from last to first, so the last one added wins. Application
// resources come next and theme resources after them, both for documents of Application scope
// only; a miss everywhere fails.
Value MarkupExtensionEvaluator::StaticResource(const std::string& key, std::ptrdiff_t offset) const {
  for (auto scope = load_.resources.rbegin(); scope != load_.resources.rend(); ++scope)
    if (auto value = (*scope)->TryLookup(key)) return *value;
  if (load_.document->Scope() == XamlReader::Scope::Application) {
    if (auto value = ApplicationResources::Current()->TryLookup(key)) return *value;
    if (auto value = ApplicationResources::Theme()->TryLookup(key)) return *value;
  }
  load_.document->Fail(offset, "The resource key '" + key + "' was not found.");
}

std::shared_ptr<Binding> MarkupExtensionEvaluator::MakeBinding(const MarkupExtension& extension, std::ptrdiff_t offset,
                                                               int level) {
  const MarkupDocument& document = *load_.document;
  auto binding = std::make_shared<Binding>();
  if (!extension.positional.Text().empty()) binding->Path(std::string(extension.positional.Text()));
  // Named arguments are applied after the positional one, so in "{Binding Name, Path=Title}" the
  // path set last is "Title". Path, Mode and the like take the text as written, while Source, the
  // converter and the fallback values go through ValueOf.
  for (const auto& [key, argument] : extension.named) {
    // A view: the text of a nested extension is long, and only some keys read it as text.
    std::string_view text = argument.Text();
    if (key == "Path") {
      binding->Path(std::string(text));
    } else if (key == "Mode") {
      if (text == "OneWay") binding->Mode(BindingMode::OneWay);
      else if (text == "OneTime") binding->Mode(BindingMode::OneTime);
      else if (text == "TwoWay") binding->Mode(BindingMode::TwoWay);
      else document.Fail(offset, "'" + std::string(text) + "' is not a binding mode.");
    } else if (key == "UpdateSourceTrigger") {
      if (text == "Default") binding->UpdateSourceTrigger(UpdateSourceTrigger::Default);
      else if (text == "PropertyChanged") binding->UpdateSourceTrigger(UpdateSourceTrigger::PropertyChanged);
      else if (text == "Explicit") binding->UpdateSourceTrigger(UpdateSourceTrigger::Explicit);
      else document.Fail(offset, "'" + std::string(text) + "' is not an update trigger.");
    } else if (key == "ElementName") {
      binding->ElementName(std::string(text));
    } else if (key == "Source") {
      binding->Source(ValueOf(argument, offset, level));
    } else if (key == "RelativeSource") {
      // `read` owns an extension parsed here from quoted text and keeps `inner` valid for the
      // checks below. A text that does not parse leaves `inner` null and gets the same message as
      // a wrong extension.
      std::unique_ptr<MarkupExtension> read;
      const MarkupExtension* inner = argument.extension.get();
      if (!inner) {
        read = MarkupExtensionParser::Parse(text, level + 1, MarkupDocument::MaxDepth).extension;
        inner = read.get();
      }
      if (!inner || inner->name != "RelativeSource") document.Fail(offset, "RelativeSource takes {RelativeSource Self} or {RelativeSource TemplatedParent}.");
      if (inner->positional.Text() == "Self") binding->RelativeSource(std::make_shared<RelativeSource>(RelativeSourceMode::Self));
      else if (inner->positional.Text() == "TemplatedParent") binding->RelativeSource(std::make_shared<RelativeSource>(RelativeSourceMode::TemplatedParent));
      else document.Fail(offset, "'" + std::string(inner->positional.Text()) + "' is not a relative source.");
    } else if (key == "Converter") {
      Value converter = ValueOf(argument, offset, level);
      // The type is tested before As, since the value may be text or null. The cast then goes from
      // Object across to IValueConverter, which is not derived from it, and yields null for an
      // object that is no converter.
      auto object = converter.Is<std::shared_ptr<Object>>() ? converter.As<std::shared_ptr<Object>>() : nullptr;
      auto typed = std::dynamic_pointer_cast<IValueConverter>(object);
      if (!typed) document.Fail(offset, "The converter is not a value converter.");
      binding->Converter(typed);
    } else if (key == "ConverterParameter") {
      binding->ConverterParameter(ValueOf(argument, offset, level));
    } else if (key == "ConverterLanguage") {
      binding->ConverterLanguage(std::string(text));
    } else if (key == "FallbackValue") {
      binding->FallbackValue(ValueOf(argument, offset, level));
    } else if (key == "TargetNullValue") {
      binding->TargetNullValue(ValueOf(argument, offset, level));
    } else {
      document.Fail(offset, "'" + key + "' is not a binding property.");
    }
  }
  // The parsed path is discarded: this only checks it while the attribute's offset is known. It
  // runs after the loop because a named Path may have replaced the positional one.
  try {
    ParsePropertyPath(binding->Path());
  } catch (const std::exception& error) {
    document.Fail(offset, error.what());
  }
  binding->NameScope(load_.names);
  return binding;
}

// Names are compared as written, so "x:Null" needs that very prefix. Named arguments are read for
// Binding alone.
Value MarkupExtensionEvaluator::Evaluate(const MarkupExtension& extension, std::ptrdiff_t offset, int level) {
  const MarkupDocument& document = *load_.document;
  std::string_view positional = extension.positional.Text();
  if (extension.name == "StaticResource") return StaticResource(std::string(positional), offset);
  if (extension.name == "x:Null") return Value();
  if (extension.name == "Binding") return Value(MakeBinding(extension, offset, level));
  // A mode other than these two falls through to the failure at the end.
  if (extension.name == "RelativeSource") {
    if (positional == "Self") return Value(std::make_shared<RelativeSource>(RelativeSourceMode::Self));
    if (positional == "TemplatedParent") return Value(std::make_shared<RelativeSource>(RelativeSourceMode::TemplatedParent));
  }
  // "{TemplateBinding Width}" gives a binding with path "Width" whose source is the templated
  // parent, which is why it is refused outside a template.
  if (extension.name == "TemplateBinding") {
    if (!load_.inTemplate) document.Fail(offset, "{TemplateBinding} is used outside a template.");
    auto binding = std::make_shared<Binding>(std::string(positional));
    binding->RelativeSource(std::make_shared<RelativeSource>(RelativeSourceMode::TemplatedParent));
    return Value(std::static_pointer_cast<Binding>(binding));
  }
  document.Fail(offset, "The markup extension '" + std::string(extension.name) + "' is unknown.");
}

}  // namespace Platform::UI
