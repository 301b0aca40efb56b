#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "editor/document/ToolKind.h"
#include "platform/threading/Task.h"
#include "platform/ui/core/Point.h"
#include "shell/BindableBase.h"
#include "shell/ServiceLocator.h"
#include "shell/ServiceRegistrations.h"
#include "shell/ToolType.h"

namespace Lumiva::Services {
class ICommonServices;
}
namespace LumivaPro::EditorStartedContext::Contexts {
class StartContext;
}
namespace LumivaPro::Explorers {
class ItemExplorerViewModelBase;
}

namespace LumivaPro::Editor {

class GroupResource;
class IToolHost;
class SpritesModel;

// The base of the editor's tool models: one instance of each kind per editor visit, driven by the
// editor through the operations below (set-up, start, finish, item selection, pointer input).
// Each tool class registers itself as the class of its kind, so that a start context can pick
// tools by exact class: a subclass of a tool is another tool, even when it inherits Kind().
class ToolModelBase : public Lumiva::BindableBase {
 public:
  using Task = Platform::Threading::Task<>;
  using Host = std::shared_ptr<IToolHost>;
  using Explorer = std::shared_ptr<Explorers::ItemExplorerViewModelBase>;
  using Group = std::shared_ptr<GroupResource>;
  using StartContextPtr = std::shared_ptr<EditorStartedContext::Contexts::StartContext>;

  ToolModelBase();
  ~ToolModelBase() override;

  virtual ToolKind Kind() const = 0;

  // Makes or finds the tool of a registered class in the service locator's current scope.
  using Resolver = std::function<std::shared_ptr<ToolModelBase>()>;

  // Tool: the class of `kind`, whose row the locator resolves.
  template <class Tool>
  static void Register(ToolKind kind) {
    Register(kind, std::type_index(typeid(Tool)), [] { return ResolveScoped<Tool>(); });
  }
  static void Register(ToolKind kind, std::type_index type, Resolver resolve = nullptr);
  // Registers Tool as the class of `kind` and supplies its scoped row of the locator.
  template <class Tool>
  static void ProvideRow(ToolKind kind) {
    Register<Tool>(kind);
    ServiceRegistrations::Provide<Tool>(
        [](Platform::Runtime::IServiceProvider&) { return std::make_shared<Tool>(); });
  }
  // The tool of the class registered for `kind`, from the current scope; fails with an
  // invalid-operation error naming the class when no class is registered or the scope cannot
  // supply it.
  static std::shared_ptr<ToolModelBase> Resolve(ToolKind kind);
  // The class registered for `kind`; none before its tool class registered.
  static std::optional<std::type_index> ClassOf(ToolKind kind);
  // The tool's most-derived class is the one registered for `kind`.
  static bool IsExactly(const ToolModelBase& tool, ToolKind kind);

  // ---- state ----
  bool IsAvailable() const { return isAvailable_; }
  void IsAvailable(bool value) { SetProperty(isAvailable_, value, "IsAvailable"); }
  // No tool reads or writes it.
  const std::shared_ptr<Platform::Runtime::Object>& Settings() const { return settings_; }
  void Settings(std::shared_ptr<Platform::Runtime::Object> value) { settings_ = std::move(value); }
  const std::string& SystemName() const { return systemName_; }
  void SystemName(std::string value) { systemName_ = std::move(value); }
  // The object mode shows the settings panel instead of the explorer after a sprite change.
  bool IsAutoSelectionGroupSupport() const { return isAutoSelectionGroupSupport_; }
  void IsAutoSelectionGroupSupport(bool value) { isAutoSelectionGroupSupport_ = value; }
  // Set by the tool itself, at SetupItemsExplorer.
  const Explorer& ItemExplorerViewModel() const { return itemExplorerViewModel_; }
  // The tool box lists toggle tools apart.
  bool IsToogle() const { return isToogle_; }
  void IsToogle(bool value) { isToogle_ = value; }
  bool IsSupportSpriteCreationOnNavigate() const { return isSupportSpriteCreationOnNavigate_; }
  void IsSupportSpriteCreationOnNavigate(bool value) { isSupportSpriteCreationOnNavigate_ = value; }
  // The localized text of ToolTitleKey in the culture of the moment of reading.
  std::string ToolTitle() const;

  // ---- the contract, in slot order ----
  virtual Editor::ToolType ToolType() const { return Editor::ToolType::None; }
  // The icon key of the tool box entry.
  virtual std::string Thumbnail() const { return {}; }
  virtual std::string ToolTitleKey() const { return {}; }
  // The fixed English name the analytics events carry.
  virtual std::string ToolName() const { return {}; }
  virtual bool IsSpriteDimensionSupport() const { return false; }
  virtual Task OnResourceItemSelected(std::shared_ptr<Editor::SpritesModel> spritesModel, Group groupResource);
  virtual void OnPointerMoved(Platform::UI::Point position, Host editor, bool isInContact);
  virtual void OnPointerReleased(Platform::UI::Point position, Host editor);
  virtual void OnPointerExited(Platform::UI::Point position, Host editor);
  virtual void OnPointerPressed(Platform::UI::Point position, Host editor);
  virtual Task Finish(Host editor);
  virtual Task Start(Host editor);
  // Sets up the tool's explorer for the visit, or leaves it with none.
  virtual void SetupItemsExplorer(StartContextPtr startContext);

 protected:
  // The tool's localized layer title, or empty; nothing reads it.
  virtual std::string LayerTitle() const { return {}; }
  // Never assigned.
  const std::shared_ptr<Lumiva::Services::ICommonServices>& CommonServices() const { return commonServices_; }
  void ItemExplorerViewModel(Explorer value) { itemExplorerViewModel_ = std::move(value); }

 private:
  template <class Tool>
  static std::shared_ptr<ToolModelBase> ResolveScoped();

  bool isAvailable_ = false;
  bool isAutoSelectionGroupSupport_ = false;
  bool isToogle_ = false;
  bool isSupportSpriteCreationOnNavigate_ = false;
  std::shared_ptr<Platform::Runtime::Object> settings_;
  std::string systemName_;
  Explorer itemExplorerViewModel_;
  std::shared_ptr<Lumiva::Services::ICommonServices> commonServices_;
};

template <class Tool>
std::shared_ptr<ToolModelBase> ToolModelBase::ResolveScoped() {
  return LumivaPro::ServiceLocator::Current()->GetService<Tool>();
}

}  // namespace LumivaPro::Editor
