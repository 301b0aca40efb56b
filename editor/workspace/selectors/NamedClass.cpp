#include "editor/workspace/selectors/NamedClass.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "editor/workspace/IChooserPage.h"
#include "editor/workspace/categories/IPackageSupport.h"

namespace LumivaPro::DataTemplateSelectors {

using Platform::Runtime::Object;
using Platform::Runtime::Type;
using Platform::Runtime::Value;

namespace {

// Filled while the libraries' static objects are made, read by the linkage test; never
// destroyed, since a named class may leave during exit after it.
struct Directory {
  std::mutex mutex;
  std::vector<const NamedClass*> classes;

  static Directory& Instance() {
    static auto* directory = new Directory();
    return *directory;
  }
};

}  // namespace

NamedClass::NamedClass(std::string name, std::vector<std::string> propertiesReadByName)
    : name_(std::move(name)), properties_(std::move(propertiesReadByName)) {
  auto& directory = Directory::Instance();
  std::lock_guard lock(directory.mutex);
  directory.classes.push_back(this);
}

NamedClass::~NamedClass() {
  auto& directory = Directory::Instance();
  std::lock_guard lock(directory.mutex);
  std::erase(directory.classes, this);
}

const NamedClass::Resolved& NamedClass::Resolve() const {
  std::call_once(once_, [this] {
    resolved_.type = Type::FindByName(name_);
    for (const auto& property : properties_)
      resolved_.properties.push_back(resolved_.type ? resolved_.type.GetProperty(property) : nullptr);
  });
  return resolved_;
}

bool NamedClass::Matches(const Object& object) const {
  const auto& type = Resolve().type;
  return type && type.IsInstanceOfType(object);
}

const Object* NamedClass::Match(const Value& item) const {
  const Object* object = ObjectOf(item);
  return object && Matches(*object) ? object : nullptr;
}

Value NamedClass::Read(const Object& object, std::string_view property) const {
  const auto& resolved = Resolve();
  auto named = std::find(properties_.begin(), properties_.end(), property);
  if (named == properties_.end()) return Value();
  const auto* info = resolved.properties[static_cast<std::size_t>(named - properties_.begin())];
  if (!info || !info->CanRead()) return Value();
  try {
    return info->GetValue(object);
  } catch (const std::exception&) {
    // A selector never fails: an unreadable property counts as a missing one.
    return Value();
  }
}

std::vector<const NamedClass*> NamedClass::All() {
  auto& directory = Directory::Instance();
  std::lock_guard lock(directory.mutex);
  return directory.classes;
}

const Object* ObjectOf(const Value& item) noexcept {
  if (const auto* object = item.TryGet<std::shared_ptr<Object>>()) return object->get();
  // The lists that mix packaged categories with shop packages hold them by that interface.
  if (const auto* mixed = item.TryGet<std::shared_ptr<Lumiva::Editor::Categories::IPackageSupport>>())
    return dynamic_cast<const Object*>(mixed->get());
  // The photo explorer holds its photo pages by their page interface.
  if (const auto* page = item.TryGet<std::shared_ptr<LumivaPro::Explorers::IChooserPage>>())
    return dynamic_cast<const Object*>(page->get());
  return nullptr;
}

}  // namespace LumivaPro::DataTemplateSelectors
