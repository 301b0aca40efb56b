/*
 * Keeps the process-wide map from tool kind to tool class and supplies the default behaviour of a
 * tool. Registration stores a class's type and a resolver under its kind; Resolve later runs that
 * resolver to obtain the instance, while ClassOf and IsExactly use only the type. Registration
 * must therefore come before a kind is resolved. The virtual defaults do nothing, so a tool
 * overrides just the operations it reacts to.
 */
#include "editor/workspace/ToolModelBase.h"

#include <map>

#include "editor/document/GroupResource.h"
#include "editor/workspace/IToolHost.h"
#include "editor/workspace/ItemExplorerViewModelBase.h"
#include "editor/workspace/StartContext.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/GlobalSlot.h"
#include "platform/runtime/TypeBuilder.h"
#include "shell/services/ICommonServices.h"
#include "strings/LocalizedStrings.h"

namespace LumivaPro::Editor {

namespace {

// Resolve may be empty, as when Register is called without a resolver. The kind then still has a
// class for ClassOf and IsExactly, but resolving it throws.
struct ToolClassEntry {
  std::type_index Type;
  ToolModelBase::Resolver Resolve;
};
using ToolClassRegistry = std::map<ToolKind, ToolClassEntry>;

// At namespace scope, so that a test saving every slot finds it.
Platform::Runtime::GlobalSlot<ToolClassRegistry> g_toolClasses;

Platform::Runtime::GlobalSlot<ToolClassRegistry>& ToolClasses() { return g_toolClasses; }

}  // namespace

ToolModelBase::ToolModelBase() = default;
ToolModelBase::~ToolModelBase() = default;

void ToolModelBase::Register(ToolKind kind, std::type_index type, Resolver resolve) {
  ToolClasses().With([&](ToolClassRegistry& classes) {
    // A later registration of the same kind replaces the earlier one, both type and resolver.
    classes.insert_or_assign(kind, ToolClassEntry{type, std::move(resolve)});
  });
}

std::shared_ptr<ToolModelBase> ToolModelBase::Resolve(ToolKind kind) {
  // The resolver is copied out and run after With returns, so building a tool does not happen
  // inside the access to the map.
  const auto resolve = ToolClasses().With([&](const ToolClassRegistry& classes) -> Resolver {
    auto found = classes.find(kind);
    return found == classes.end() ? nullptr : found->second.Resolve;
  });
  const std::string name = Editor::ToString(kind);
  if (!resolve) throw Platform::Runtime::InvalidOperationException("No tool class is registered as " + name + ".");
  std::shared_ptr<ToolModelBase> tool;
  // Rethrown with the tool's name added, because the original error may not say which kind failed;
  // the original type is lost and only its message kept.
  try {
    tool = resolve();
  } catch (const std::exception& error) {
    throw Platform::Runtime::InvalidOperationException("The tool " + name + " cannot be resolved: " + error.what());
  }
  // A resolver that returns null counts as a failure too, so callers receive a tool or an
  // exception.
  if (!tool) throw Platform::Runtime::InvalidOperationException("The tool " + name + " cannot be resolved.");
  return tool;
}

std::optional<std::type_index> ToolModelBase::ClassOf(ToolKind kind) {
  return ToolClasses().With([&](const ToolClassRegistry& classes) -> std::optional<std::type_index> {
    auto found = classes.find(kind);
    if (found == classes.end()) return std::nullopt;
    return found->second.Type;
  });
}

bool ToolModelBase::IsExactly(const ToolModelBase& tool, ToolKind kind) {
  auto type = ClassOf(kind);
  // typeid on a reference to a polymorphic object gives its most-derived class, so a subclass of
  // the registered tool does not match. A kind without a registered class gives false.
  return type && *type == std::type_index(typeid(tool));
}

std::string ToolModelBase::ToolTitle() const {
  return LocalizeRes::LocalizedStrings::GetLocalizedResourceByKey(ToolTitleKey()).value_or("");
}

ToolModelBase::Task ToolModelBase::OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel>, Group) {
  return Platform::Threading::TaskFactory::CompletedTask();
}

void ToolModelBase::OnPointerMoved(Platform::UI::Point, Host, bool) {}
void ToolModelBase::OnPointerReleased(Platform::UI::Point, Host) {}
void ToolModelBase::OnPointerExited(Platform::UI::Point, Host) {}
void ToolModelBase::OnPointerPressed(Platform::UI::Point, Host) {}

ToolModelBase::Task ToolModelBase::Finish(Host) { return Platform::Threading::TaskFactory::CompletedTask(); }
ToolModelBase::Task ToolModelBase::Start(Host) { return Platform::Threading::TaskFactory::CompletedTask(); }

// Clears the explorer rather than leaving the old one, so a tool without its own set-up never
// shows one from an earlier call.
void ToolModelBase::SetupItemsExplorer(StartContextPtr) { ItemExplorerViewModel(nullptr); }

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::ToolModelBase) { type.Base<Lumiva::BindableBase>(); }
