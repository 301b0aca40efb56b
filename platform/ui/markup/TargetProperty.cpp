/*
 * Follows a property path from a root object to the object and property it ends at. Steps cuts the
 * path at its outer dots, and Resolve then finds each property on the current object and reads its
 * value to reach the next object. The last property is looked up but not read. Failures go through
 * Fail, which names the path and the root's type.
 */
#include "platform/ui/markup/TargetProperty.h"

#include <string>
#include <vector>

#include "platform/runtime/Ascii.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Type.h"

namespace Platform::UI {

namespace {

[[noreturn]] void Fail(std::string_view path, const std::shared_ptr<DependencyObject>& root, const std::string& why) {
  std::string owner = root ? Runtime::Type::Of(*root).FullName() : std::string("null");
  throw Runtime::InvalidOperationException("The property path '" + std::string(path) + "' cannot be resolved on '" +
                                           owner + "': " + why);
}

// Splits at the dots outside parentheses.
std::vector<std::string_view> Steps(std::string_view path) {
  // Dots in parentheses belong to a step, so
  // "(UIElement.RenderTransform).(CompositeTransform.TranslateX)" gives two steps. An empty list
  // means unbalanced parentheses and nothing else, since an empty path still gives one empty step,
  // which Resolve then refuses.
  std::vector<std::string_view> steps;
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '(') ++depth;
    else if (path[i] == ')') --depth;
    if (depth < 0) return {};
    if (path[i] == '.' && depth == 0) {
      steps.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  if (depth != 0) return {};
  steps.push_back(path.substr(start));
  return steps;
}

Runtime::Type OwnerType(std::string_view name) {
  if (name.find("::") != std::string_view::npos) return Runtime::Type::FindByName(name);
  // A bare name is tried in the UI namespace first, so "UIElement" is sought as
  // "Platform::UI::UIElement" before the name as written.
  if (auto type = Runtime::Type::FindByName("Platform::UI::" + std::string(name))) return type;
  return Runtime::Type::FindByName(name);
}

}  // namespace

TargetProperty TargetProperty::Resolve(const std::shared_ptr<DependencyObject>& root, std::string_view path) {
  if (!root) Fail(path, root, "there is no target.");
  auto steps = Steps(Runtime::Ascii::Trim(path));
  if (steps.empty()) Fail(path, root, "it is malformed.");
  std::shared_ptr<DependencyObject> object = root;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    std::string_view step = Runtime::Ascii::Trim(steps[i]);
    const DependencyProperty* property = nullptr;
    // Taken afresh in each round: a plain name is looked up on the object's runtime type, not on
    // the declared type of the property that led there.
    Runtime::Type objectType = Runtime::Type::Of(*object);
    if (step.size() >= 2 && step.front() == '(' && step.back() == ')') {
      std::string_view inner = step.substr(1, step.size() - 2);
      // The last dot separates owner and property, so the owner part may itself contain dots.
      auto dot = inner.rfind('.');
      if (dot == std::string_view::npos) Fail(path, root, "the step '" + std::string(step) + "' names no owner.");
      Runtime::Type owner = OwnerType(inner.substr(0, dot));
      if (!owner) Fail(path, root, "the type '" + std::string(inner.substr(0, dot)) + "' is unknown.");
      property = DependencyProperty::Find(owner, inner.substr(dot + 1));
      // An attached property may sit on an object of another type; an ordinary one needs an object
      // of its owner type.
      if (property && !property->IsAttached() && !owner.IsAssignableFrom(objectType))
        Fail(path, root, "'" + objectType.FullName() + "' is not a " + owner.FullName() + ".");
    } else if (!step.empty() && step.find_first_of("()[]") == std::string_view::npos) {
      property = DependencyProperty::Find(objectType, step);
    }
    if (!property) Fail(path, root, "'" + std::string(step) + "' is not a property of '" + objectType.FullName() + "'.");
    if (i + 1 == steps.size()) return {object, property};
    auto value = object->GetValue(*property);
    // An intermediate value that is null or of another kind ends the walk with an error, so
    // `object` is never null in the next round.
    auto next = value.Is<std::shared_ptr<DependencyObject>>() ? value.As<std::shared_ptr<DependencyObject>>() : nullptr;
    if (!next) Fail(path, root, "'" + std::string(step) + "' holds no object with properties.");
    object = std::move(next);
  }
  // The loop cannot run out, because its last round returns or fails; this call closes the
  // function, which has no other value to return.
  Fail(path, root, "it is malformed.");
}

}  // namespace Platform::UI
