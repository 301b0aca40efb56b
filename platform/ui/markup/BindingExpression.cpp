/*
 * Keeps one target property in step with the value at the end of a property path. Evaluate walks
 * the path, reads a member at each step, subscribes where asked, and leaves a leaf value or a
 * failure text; PushToTarget turns that into what the target shows. A change notice re-enters at
 * its own step, so earlier steps are not read again, while a new source root restarts at step 0.
 * The other way round, UpdateSource writes through the member that the last step resolved, so an
 * evaluation must come first. Two flags keep a write in one direction from echoing in the other.
 */
#include "platform/ui/markup/BindingExpression.h"

#include <charconv>

#include "platform/runtime/DiagnosticTrace.h"
#include "platform/runtime/IBindableVector.h"
#include "platform/runtime/INotifyCollectionChanged.h"
#include "platform/runtime/INotifyPropertyChanged.h"
#include "platform/runtime/IObservableMap.h"
#include "platform/ui/core/DependencyProperty.h"
#include "platform/ui/core/FrameworkElement.h"
#include "platform/ui/core/NameScope.h"
#include "platform/ui/markup/ResourceDictionary.h"
#include "platform/ui/markup/XamlValueConverters.h"

namespace Platform::UI {

using Runtime::Object;
using Runtime::Value;

namespace {

std::shared_ptr<Object> ObjectOf(const Value& value) {
  return value.Is<std::shared_ptr<Object>>() ? value.As<std::shared_ptr<Object>>() : nullptr;
}

// The owner of an attached property as a path writes it: "Grid" or "Platform.UI.Grid".
Runtime::Type AttachedOwner(const std::string& name) {
  // The name is tried in the UI namespace first, so "Grid" is looked up as "Platform::UI::Grid".
  // Failing that, dots become "::", and "Platform.UI.Grid" gives the same full name; each search
  // resumes two characters on, just past the inserted colons.
  if (auto type = Runtime::Type::FindByName("Platform::UI::" + name)) return type;
  std::string full = name;
  for (std::size_t at = full.find('.'); at != std::string::npos; at = full.find('.', at + 2)) full.replace(at, 1, "::");
  return Runtime::Type::FindByName(full);
}

// The whole text must be an unsigned number: "3" gives 3, while "3a", "-1", an empty text and a
// number too large for size_t give nothing.
std::optional<std::size_t> IndexNumber(const std::string& text) {
  std::size_t index = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return index;
}

}  // namespace

// What is known about one part of the path; steps_[i] belongs to path_[i]. The tokens refer to
// handlers on `object`, so they must be released before it is replaced.
struct BindingExpression::Step {
  std::weak_ptr<Object> object;
  // Tells an object that has since died from no object at all: the weak pointer locks to null in
  // both cases.
  bool hasObject = false;
  Runtime::EventToken propertyToken;
  Runtime::EventToken collectionToken;
  // The property that listenToken was registered for; unregistering needs both.
  const DependencyProperty* listened = nullptr;
  std::int64_t listenToken = 0;
  // What the member resolved to for the last object's type.
  std::type_index type = typeid(void);
  const DependencyProperty* property = nullptr;
  const Runtime::PropertyInfo* info = nullptr;
  // The last value read here. An evaluation that starts at the next step without a known object
  // takes its object from this.
  Value value;
};

// Only parses the path; nothing is read or followed until Activate. When there are no parts, there
// are no steps and the source root itself is the leaf.
BindingExpression::BindingExpression(FrameworkElement& target, const DependencyProperty& property,
                                     std::shared_ptr<const UI::Binding> binding)
    : target_(target), property_(property), binding_(std::move(binding)), path_(ParsePropertyPath(binding_->Path())) {
  steps_.resize(path_.size());
}

BindingExpression::~BindingExpression() {
  for (std::size_t i = 0; i < steps_.size(); ++i) Unsubscribe(i);
}

std::shared_ptr<Object> BindingExpression::DataItem() const {
  if (steps_.empty()) return ObjectOf(SourceRoot());
  return steps_.back().object.lock();
}

// Must agree with the order of choices in SourceRoot. A RelativeSource whose mode is None counts
// as not set.
bool BindingExpression::UsesDataContext() const noexcept {
  return !binding_->Source() && binding_->ElementName().empty() &&
         (!binding_->RelativeSource() || binding_->RelativeSource()->Mode() == RelativeSourceMode::None);
}

// The first choice that is set wins: Source, ElementName, RelativeSource, then the data context. A
// name whose scope has gone gives an empty value and does not fall back to the data context.
Value BindingExpression::SourceRoot() const {
  if (binding_->Source()) return *binding_->Source();
  if (!binding_->ElementName().empty()) {
    auto scope = binding_->NameScope().lock();
    return scope ? Value(scope->Find(binding_->ElementName())) : Value();
  }
  if (const auto& relative = binding_->RelativeSource(); relative && relative->Mode() != RelativeSourceMode::None) {
    if (relative->Mode() == RelativeSourceMode::Self) return Value(target_.shared_from_this());
    return Value(target_.TemplatedParent());
  }
  // A binding on DataContext itself reads the parent's context; reading the target's own would
  // make the binding its own source.
  if (&property_ == &FrameworkElement::DataContextProperty()) {
    auto parent = std::dynamic_pointer_cast<FrameworkElement>(target_.VisualParent());
    return parent ? parent->DataContext() : Value();
  }
  return target_.DataContext();
}

void BindingExpression::Activate() {
  active_ = true;
  Evaluate(0, binding_->Mode() == BindingMode::OneTime ? Follow::No : Follow::Yes);
  PushToTarget();
}

// Only the subscriptions go; the steps keep their objects and resolved members. A later Activate
// subscribes again because the tokens are zero by then.
void BindingExpression::Deactivate() {
  active_ = false;
  for (std::size_t i = 0; i < steps_.size(); ++i) Unsubscribe(i);
}

void BindingExpression::OnSourceRootChanged() {
  if (!active_) return;
  // A one-time binding reads again when its source itself is replaced, never on its changes.
  Evaluate(0, binding_->Mode() == BindingMode::OneTime ? Follow::No : Follow::Yes);
  PushToTarget();
}

void BindingExpression::OnStepChanged(std::size_t index) {
  // A notice raised by the write in UpdateSource is dropped here, so the target is not overwritten
  // while its own value is on the way to the source.
  if (!active_ || writingSource_) return;
  // The object that announced the change is still the one at this step: read on from it.
  Evaluate(index, Follow::Yes, steps_[index].object.lock());
  PushToTarget();
}

// `known` is the object that announced a change at step `from`. For a path A.B.C, a change of B on
// its owner resumes at step 1: B and C are read again, A is not. There are three outcomes:
// resolved_ set with the leaf in leaf_, failure_ filled, or neither when a null was met on the
// way.
void BindingExpression::Evaluate(std::size_t from, Follow follow, std::shared_ptr<Object> known) {
  failure_.clear();
  resolved_ = false;
  Value root;
  const Value* current = &root;
  if (!known) {
    if (from == 0) root = SourceRoot();
    else current = &steps_[from - 1].value;
  }
  for (std::size_t i = from; i < steps_.size(); ++i) {
    Step& step = steps_[i];
    // Noted before `known` is moved from. The announcing object already has its handlers, so the
    // block below leaves them alone.
    bool announced = i == from && known;
    auto object = announced ? std::move(known) : ObjectOf(*current);
    // Comparing pointers is not enough: if the old object has died and the new one is null, both
    // sides are null, and only hasObject shows that the step changed.
    if (follow == Follow::Yes && !announced && (step.object.lock() != object || step.hasObject != (object != nullptr))) {
      Unsubscribe(i);
      step.object = object;
      step.hasObject = object != nullptr;
    }
    // A value that is present but is no object, such as a number with another member after it,
    // does count as a failure.
    if (!object) {
      // A null on the way is no failure: the target shows the fallback quietly.
      if (!current->IsEmpty()) failure_ = "step '" + path_[i].name + "' has no object to read from";
      // This step and those after it have nothing to read from. Unsubscribe finds the object
      // through the weak pointer, so it has to run before the reset.
      for (std::size_t j = i; j < steps_.size(); ++j) {
        if (follow == Follow::Yes) Unsubscribe(j);
        steps_[j].object.reset();
        steps_[j].hasObject = false;
        steps_[j].value = Value();
      }
      leaf_ = Value();
      return;
    }
    const PropertyPathStep& part = path_[i];
    try {
      // Members are looked up again only when the object's dynamic type differs from the last one,
      // so replacing a source by another of the same type reuses the result. For a plain member, a
      // dependency property wins over a PropertyInfo of the same name.
      if (std::type_index(typeid(*object)) != step.type) {
        step.type = typeid(*object);
        step.property = nullptr;
        step.info = nullptr;
        Runtime::Type type = Runtime::Type::Of(*object);
        if (part.kind == PropertyPathStep::Kind::Attached) {
          Runtime::Type owner = AttachedOwner(part.ownerType);
          step.property = owner ? DependencyProperty::Find(owner, part.name) : nullptr;
        } else if (part.kind == PropertyPathStep::Kind::Member && type) {
          if (dynamic_cast<DependencyObject*>(object.get())) step.property = DependencyProperty::Find(type, part.name);
          if (!step.property) step.info = type.GetProperty(part.name);
        }
      }
      Value read;
      bool found = true;
      if (step.property) {
        auto* dependency = dynamic_cast<DependencyObject*>(object.get());
        // An attached property is found through its owner type alone, so the object at hand may
        // not be a DependencyObject.
        if (!dependency) found = false;
        else read = dependency->GetValue(*step.property);
      } else if (step.info) {
        read = step.info->GetValue(*object);
      } else if (part.kind == PropertyPathStep::Kind::Member) {
        // Members found neither way are asked of the object at each read; nothing is cached for
        // them, and UpdateSource cannot write them.
        Runtime::Type type = Runtime::Type::Of(*object);
        auto resolved = type ? type.ResolveMember(*object, part.name) : std::nullopt;
        if (resolved) read = *resolved;
        else found = false;
      } else if (part.kind == PropertyPathStep::Kind::Index) {
        // For a dictionary or a map the index text is the key, even when it is all digits. Only a
        // vector takes it as a number, and an index equal to its size, such as 3 in a vector of 3,
        // is not found.
        if (auto dictionary = dynamic_cast<ResourceDictionary*>(object.get())) {
          auto value = dictionary->TryLookup(part.name);
          found = value.has_value();
          if (found) read = *value;
        } else if (auto map = dynamic_cast<Runtime::IObservableMap<std::string, Value>*>(object.get())) {
          found = map->HasKey(part.name);
          if (found) read = map->Lookup(part.name);
        } else if (auto vector = dynamic_cast<Runtime::IBindableVector*>(object.get())) {
          auto index = IndexNumber(part.name);
          found = index && *index < vector->Size();
          if (found) read = vector->GetAt(*index);
        } else {
          found = false;
        }
      } else {
        found = false;
      }
      if (!found) {
        failure_ = "'" + part.name + "' was not found on " + Runtime::Type::NameOf(typeid(*object));
      }
      step.value = std::move(read);
    } catch (const std::exception& error) {
      failure_ = "reading '" + part.name + "' failed: " + error.what();
      step.value = Value();
    }
    // Skipped while a token is held, as for an announcing or unchanged object. It comes after the
    // lookup because Subscribe needs step.property, and before the failure check so that a step
    // whose read failed can still hear of a change and recover.
    if (follow == Follow::Yes && step.propertyToken.Value == 0 && step.listenToken == 0 && step.collectionToken.Value == 0)
      Subscribe(i);
    if (!failure_.empty()) {
      // Later steps let go of objects they reached through an earlier value; the failed step
      // itself stays subscribed.
      for (std::size_t j = i + 1; j < steps_.size(); ++j) {
        if (follow == Follow::Yes) Unsubscribe(j);
        steps_[j].object.reset();
        steps_[j].hasObject = false;
      }
      leaf_ = Value();
      return;
    }
    current = &step.value;
  }
  leaf_ = *current;
  resolved_ = true;
}

// The handlers hold the expression weakly and carry only the step's index, so a source that lives
// on does not keep the expression alive.
void BindingExpression::Subscribe(std::size_t index) {
  Step& step = steps_[index];
  auto object = step.object.lock();
  if (!object) return;
  std::weak_ptr<BindingExpression> weak = weak_from_this();
  const PropertyPathStep& part = path_[index];
  if (auto notifying = dynamic_cast<Runtime::INotifyPropertyChanged*>(object.get())) {
    bool indexer = part.kind == PropertyPathStep::Kind::Index;
    std::string name = part.name;
    step.propertyToken = notifying->PropertyChanged().add(
        [weak, index, indexer, name](const std::shared_ptr<Object>&, const Runtime::PropertyChangedEventArgs& args) {
          const auto& changed = args.PropertyName();
          // An empty name means that all properties changed. For a member "Name", both "" and
          // "Name" pass and "Age" is ignored; an index step listens for "Item[]" instead of its
          // key, so a change of any entry makes it read again.
          if (!changed.empty() && (indexer ? changed != "Item[]" : changed != name)) return;
          if (auto self = weak.lock()) self->OnStepChanged(index);
        });
  }
  if (part.kind == PropertyPathStep::Kind::Index) {
    // An object that raises both kinds of event is followed through PropertyChanged alone, so that
    // one change is not evaluated twice.
    if (auto collection = dynamic_cast<Runtime::INotifyCollectionChanged*>(object.get());
        collection && !dynamic_cast<Runtime::INotifyPropertyChanged*>(object.get())) {
      step.collectionToken = collection->CollectionChanged().add(
          [weak, index](const std::shared_ptr<Object>&, const Runtime::NotifyCollectionChangedEventArgs&) {
            if (auto self = weak.lock()) self->OnStepChanged(index);
          });
    }
  }
  if (step.property) {
    // The callback is registered only on the object's own thread; elsewhere listenToken stays 0.
    if (auto dependency = dynamic_cast<DependencyObject*>(object.get()); dependency && dependency->HasThreadAccess()) {
      step.listened = step.property;
      step.listenToken = dependency->RegisterPropertyChangedCallback(
          *step.property, [weak, index](DependencyObject&, const DependencyProperty&) {
            if (auto self = weak.lock()) self->OnStepChanged(index);
          });
    }
  }
}

// Must run while step.object still names the object subscribed to. If that object has died, its
// events died with it and only the tokens are cleared. Zero tokens are skipped, so a second call
// does nothing.
void BindingExpression::Unsubscribe(std::size_t index) {
  Step& step = steps_[index];
  if (auto object = step.object.lock()) {
    if (step.propertyToken.Value != 0)
      if (auto notifying = dynamic_cast<Runtime::INotifyPropertyChanged*>(object.get()))
        notifying->PropertyChanged().remove(step.propertyToken);
    if (step.collectionToken.Value != 0)
      if (auto collection = dynamic_cast<Runtime::INotifyCollectionChanged*>(object.get()))
        collection->CollectionChanged().remove(step.collectionToken);
    if (step.listenToken != 0)
      if (auto dependency = dynamic_cast<DependencyObject*>(object.get()); dependency && dependency->HasThreadAccess())
        dependency->UnregisterPropertyChangedCallback(*step.listened, step.listenToken);
  }
  step.propertyToken = {};
  step.collectionToken = {};
  step.listenToken = 0;
  step.listened = nullptr;
}

// Writes one line for a run of failures. PushToTarget clears traced_ when a value gets through, so
// a failure after a recovery is noted again.
void BindingExpression::Fail(const std::string& why) {
  if (traced_) return;
  traced_ = true;
  Runtime::DiagnosticTrace::Write("Binding: path '" + binding_->Path() + "' for " +
                                  Runtime::Type::NameOf(typeid(target_)) + "." + property_.Name() + ": " + why);
}

// Works on the result of the Evaluate just before it: null replacement, then conversion, then the
// check against the property's type, with the fallback for whatever did not get through.
void BindingExpression::PushToTarget() {
  Value shown;
  bool failed = !failure_.empty();
  if (failed) Fail(failure_);
  if (!failed && resolved_) {
    // The null replacement bypasses the converter but is still checked and coerced below. Without
    // one, the converter receives the null.
    if (leaf_.IsEmpty() && binding_->TargetNullValue()) {
      shown = *binding_->TargetNullValue();
    } else {
      // The leaf is moved out, so a second push needs a new evaluation first.
      shown = std::move(leaf_);
      if (const auto& converter = binding_->Converter()) {
        try {
          shown = converter->Convert(shown, property_.PropertyType(), binding_->ConverterParameter(),
                                     binding_->ConverterLanguage());
        } catch (const std::exception& error) {
          failed = true;
          Fail(std::string("the converter failed: ") + error.what());
        }
      }
    }
    // A value that suits the property passes unchanged; a coerced one has to pass the same check
    // again.
    if (!failed && !property_.IsValidValue(shown)) {
      auto coerced = XamlValueConverters::Coerce(shown, property_.PropertyType());
      if (coerced && property_.IsValidValue(*coerced)) {
        shown = *coerced;
      } else {
        failed = true;
        Fail("a value of type " + shown.TypeName() + " does not suit the property");
      }
    }
  }
  // Also taken, without a trace line, when the path ended at a null. The default stands unless the
  // fallback fits as it is or after coercion.
  if (failed || !resolved_) {
    shown = property_.DefaultValue();
    if (const auto& fallback = binding_->FallbackValue()) {
      if (property_.IsValidValue(*fallback)) shown = *fallback;
      else if (auto coerced = XamlValueConverters::Coerce(*fallback, property_.PropertyType());
               coerced && property_.IsValidValue(*coerced))
        shown = *coerced;
    }
  } else {
    traced_ = false;
  }
  // Setting the property can call OnTargetPropertyChanged; the flag stops a two-way binding from
  // sending the value straight back. The catch below makes sure that it is cleared again.
  writingTarget_ = true;
  try {
    target_.SetValue(property_, std::move(shown));
  } catch (const std::exception& error) {
    Fail(std::string("the target refused the value: ") + error.what());
  }
  writingTarget_ = false;
}

// An explicit PropertyChanged trigger overrides the property's metadata, which counts only under
// Default.
bool BindingExpression::TriggerIsLostFocus() const {
  return binding_->UpdateSourceTrigger() == UI::UpdateSourceTrigger::Default &&
         HasFlag(property_.Metadata().Options, PropertyOptions::UpdatesSourceOnLostFocus);
}

// Changes held back here reach the source later: through OnTargetLostFocus for lost-focus
// properties, or through a direct call of UpdateSource for Explicit.
void BindingExpression::OnTargetPropertyChanged() {
  if (writingTarget_ || !active_ || binding_->Mode() != BindingMode::TwoWay) return;
  if (binding_->UpdateSourceTrigger() == UI::UpdateSourceTrigger::Explicit || TriggerIsLostFocus()) return;
  UpdateSource();
}

void BindingExpression::OnTargetLostFocus() {
  if (active_ && binding_->Mode() == BindingMode::TwoWay && TriggerIsLostFocus()) UpdateSource();
}

// Writes to the object that the last evaluation left at the final step. With no steps the source
// itself is bound and there is no member to write to; with no object the call does nothing.
void BindingExpression::UpdateSource() {
  if (binding_->Mode() != BindingMode::TwoWay || steps_.empty()) return;
  Step& step = steps_.back();
  auto object = step.object.lock();
  if (!object) return;
  Value value = target_.GetValue(property_);
  const PropertyPathStep& part = path_.back();
  writingSource_ = true;
  try {
    if (const auto& converter = binding_->Converter()) {
      // The converter is told the type of the member being written. A map entry has no declared
      // type, so Value is passed for it.
      std::type_index sourceType = step.info ? step.info->ValueType()
                                   : step.property ? step.property->PropertyType()
                                                   : std::type_index(typeid(Value));
      value = converter->ConvertBack(value, sourceType, binding_->ConverterParameter(), binding_->ConverterLanguage());
    }
    if (step.property) {
      auto& dependency = dynamic_cast<DependencyObject&>(*object);
      // If coercion gives nothing, the value goes on unchanged, and an exception from SetValue
      // ends in the handler below as a trace line.
      if (!step.property->IsValidValue(value))
        if (auto coerced = XamlValueConverters::Coerce(value, step.property->PropertyType())) value = *coerced;
      dependency.SetValue(*step.property, value);
    } else if (step.info) {
      if (auto coerced = XamlValueConverters::Coerce(value, step.info->ValueType())) value = *coerced;
      step.info->SetValue(*object, value);
    } else if (auto map = dynamic_cast<Runtime::IObservableMap<std::string, Value>*>(object.get());
               map && part.kind == PropertyPathStep::Kind::Index) {
      map->Insert(part.name, value);
    } else {
      // Reached, for example, by a member that only ResolveMember could find, since that gives a
      // value but no way to set it.
      Fail("'" + part.name + "' cannot be written");
    }
    step.value = value;
  } catch (const std::exception& error) {
    Fail(std::string("writing the source failed: ") + error.what());
  }
  // Cleared after a failed write too; otherwise OnStepChanged would ignore each later change of
  // the source.
  writingSource_ = false;
}

}  // namespace Platform::UI
