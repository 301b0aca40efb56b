#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/runtime/Object.h"
#include "platform/runtime/Value.h"
#include "platform/ui/markup/IValueConverter.h"

namespace Platform::UI {

class NameScope;

enum class BindingMode { OneWay = 1, OneTime = 2, TwoWay = 3 };
// Default: at once, or on focus loss for properties whose metadata says so (text entry).
enum class UpdateSourceTrigger { Default = 0, PropertyChanged = 1, Explicit = 2 };
enum class RelativeSourceMode { None = 0, TemplatedParent = 1, Self = 2 };

class RelativeSource : public Runtime::Object {
 public:
  RelativeSource() = default;
  explicit RelativeSource(RelativeSourceMode mode) : mode_(mode) {}
  RelativeSourceMode Mode() const noexcept { return mode_; }
  void Mode(RelativeSourceMode value) { mode_ = value; }

 private:
  RelativeSourceMode mode_ = RelativeSourceMode::None;
};

// How a target property follows a source: the source (the data context unless Source, ElementName
// or RelativeSource names another), a path from it, the direction and the conversions. A binding
// is a description; SetBinding makes an expression of it for one target.
class Binding : public Runtime::Object {
 public:
  Binding() = default;
  explicit Binding(std::string path) : path_(std::move(path)) {}

  const std::string& Path() const noexcept { return path_; }
  void Path(std::string value) { path_ = std::move(value); }
  BindingMode Mode() const noexcept { return mode_; }
  void Mode(BindingMode value) { mode_ = value; }
  // Held by the binding: an explicit source lives as long as the binding does.
  const std::optional<Runtime::Value>& Source() const noexcept { return source_; }
  void Source(Runtime::Value value) { source_ = std::move(value); }
  const std::string& ElementName() const noexcept { return elementName_; }
  void ElementName(std::string value) { elementName_ = std::move(value); }
  const std::shared_ptr<UI::RelativeSource>& RelativeSource() const noexcept { return relativeSource_; }
  void RelativeSource(std::shared_ptr<UI::RelativeSource> value) { relativeSource_ = std::move(value); }
  const std::shared_ptr<IValueConverter>& Converter() const noexcept { return converter_; }
  void Converter(std::shared_ptr<IValueConverter> value) { converter_ = std::move(value); }
  const Runtime::Value& ConverterParameter() const noexcept { return converterParameter_; }
  void ConverterParameter(Runtime::Value value) { converterParameter_ = std::move(value); }
  const std::string& ConverterLanguage() const noexcept { return converterLanguage_; }
  void ConverterLanguage(std::string value) { converterLanguage_ = std::move(value); }
  // Shown when the path or a conversion fails; unset, the property's default is.
  const std::optional<Runtime::Value>& FallbackValue() const noexcept { return fallbackValue_; }
  void FallbackValue(Runtime::Value value) { fallbackValue_ = std::move(value); }
  // Shown when the source value is null.
  const std::optional<Runtime::Value>& TargetNullValue() const noexcept { return targetNullValue_; }
  void TargetNullValue(Runtime::Value value) { targetNullValue_ = std::move(value); }
  UI::UpdateSourceTrigger UpdateSourceTrigger() const noexcept { return trigger_; }
  void UpdateSourceTrigger(UI::UpdateSourceTrigger value) { trigger_ = value; }

  // Where ElementName is looked up: the scope of the file or template that declared the binding.
  const std::weak_ptr<const UI::NameScope>& NameScope() const noexcept { return nameScope_; }
  void NameScope(std::weak_ptr<const UI::NameScope> value) { nameScope_ = std::move(value); }

 private:
  std::string path_;
  BindingMode mode_ = BindingMode::OneWay;
  std::optional<Runtime::Value> source_;
  std::string elementName_;
  std::shared_ptr<UI::RelativeSource> relativeSource_;
  std::shared_ptr<IValueConverter> converter_;
  Runtime::Value converterParameter_;
  std::string converterLanguage_;
  std::optional<Runtime::Value> fallbackValue_;
  std::optional<Runtime::Value> targetNullValue_;
  UI::UpdateSourceTrigger trigger_ = UI::UpdateSourceTrigger::Default;
  std::weak_ptr<const UI::NameScope> nameScope_;
};

}  // namespace Platform::UI
