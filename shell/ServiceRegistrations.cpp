/*
 * Keeps a fixed table of service names with their lifetimes and, beside it, one slot per row for
 * the factory that builds the service. Provide finds the row from the type's name without
 * namespaces and fills its slot; AddTo later passes the filled slots to a ServiceCollection with
 * the lifetimes from the table. The slots live in one process-wide object behind a mutex, so a
 * Provide call counts only for an AddTo that comes after it.
 */
#include "shell/ServiceRegistrations.h"

#include "shell/services/IDialogService.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <vector>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Type.h"
#include "shell/services/CommonServices.h"
#include "shell/services/MessageService.h"

namespace LumivaPro {

using Platform::Runtime::IServiceProvider;
using Platform::Runtime::ServiceCollection;
using Platform::Runtime::ServiceLifetime;
using enum Platform::Runtime::ServiceLifetime;
using Row = ServiceRegistrations::Row;

namespace {

// A row's index is also its slot in Registrars::byRow, so the two are matched by position. The
// size is written out: one row too many does not compile, while one too few leaves a row with an
// empty name at the end.
constexpr std::array<Row, 71> kTable{{
    {"ILogService", Singleton},
    {"IMessageService", Singleton},
    {"ICommonServices", Singleton},
    {"PluginTools", Scoped},
    {"SpritesModel", Scoped},
    {"DrawingViewModel", Scoped},
    {"IDrawingServices", Scoped},
    {"EditorViewModel", Scoped},
    {"ToolBoxViewModel", Scoped},
    {"SpriteDimensionViewModel", Scoped},
    {"SettingsViewModel", Scoped},
    {"SettingsGroupViewModel", Scoped},
    {"EditorCommandViewModel", Scoped},
    {"LayerViewModel", Scoped},
    {"CommandBoxViewModel", Transient},
    {"ItemsExplorerViewModel", Scoped},
    {"BrushesExplorerViewModel", Scoped},
    {"CollageGridExplorerViewModel", Scoped},
    {"CollageTemplateExplorerViewModel", Scoped},
    {"MagicExplorerViewModel", Scoped},
    {"SketchExplorerViewModel", Scoped},
    {"ShapeEraseExplorerViewModel", Scoped},
    {"TemplateExplorerViewModel", Scoped},
    {"CanvasExplorerViewModel", Scoped},
    {"PhotoExplorerViewModel", Transient},
    {"StickerExplorerViewModel", Scoped},
    {"MaskExplorerViewModel", Scoped},
    {"TextExplorerViewModel", Scoped},
    {"LutEffectExplorerViewModel", Scoped},
    {"RunOutExplorerViewModel", Scoped},
    {"CanvasToolModel", Scoped},
    {"BrushesToolModel", Scoped},
    {"LutEffectToolModel", Scoped},
    {"MaskToolModel", Scoped},
    {"PhotoToolModel", Scoped},
    {"StickerToolModel", Scoped},
    {"TextToolModel", Scoped},
    {"PolygonToolModel", Scoped},
    {"MagicToolModel", Scoped},
    {"CanvasEffectToolModel", Scoped},
    {"StyleTransferToolModel", Scoped},
    {"RunoutToolModel", Scoped},
    {"SketchToolModel", Scoped},
    {"DoubleExposureToolModel", Scoped},
    {"ColorExposureToolModel", Scoped},
    {"EraserToolModel", Scoped},
    {"DrawToolModel", Scoped},
    {"PersonCutOutToolModel", Scoped},
    {"LassoToolModel", Scoped},
    {"ShapeEraseToolModel", Scoped},
    {"CollageGridToolModel", Scoped},
    {"CollageTemplateToolModel", Scoped},
    {"TemplateToolModel", Scoped},
    {"StaticPhotoToolModel", Scoped},
    {"GroupCommand", Singleton},
    {"UnGroupCommand", Singleton},
    {"BrushCommand", Singleton},
    {"DeleteCommand", Singleton},
    {"InvertCommand", Singleton},
    {"RedoCommand", Singleton},
    {"ResetCommand", Singleton},
    {"ResetCanvasCommand", Singleton},
    {"SketchCommand", Singleton},
    {"LutEffectCommand", Singleton},
    {"UndoCommand", Singleton},
    {"EraserUndoCommand", Singleton},
    {"EraserRedoCommand", Singleton},
    {"EraserResetCommand", Singleton},
    {"DuplicateCommand", Singleton},
    {"ReplaceCommand", Singleton},
    {"CropCommand", Singleton},
}};

using Registrar = std::function<void(ServiceCollection&, ServiceLifetime)>;

// Gives kTable.size() when no row has the name, so a caller with a name from outside must check
// the result before it indexes byRow. "ILogService" gives 0 and "PluginTools" gives 3.
std::size_t RowOf(std::string_view service) {
  auto found = std::find_if(kTable.begin(), kTable.end(),
                            [&](const Row& row) { return row.Service == service; });
  return static_cast<std::size_t>(found - kTable.begin());
}

std::string_view WithoutNamespaces(std::string_view name) {
  // Only a "::" ahead of the first '<' counts, so the namespaces of template arguments are left
  // alone: "A::Box<B::C>" gives "Box<B::C>". Without a '<', find returns npos and min brings it
  // down to the whole length.
  auto end = std::min(name.find('<'), name.size());
  auto colon = name.substr(0, end).rfind("::");
  return colon == std::string_view::npos ? name : name.substr(colon + 2);
}

// How a row is registered, and the type it registers.
struct Supplied {
  // std::type_index has no default constructor, so typeid(void) fills the slot until the row is
  // supplied. The empty registrar, not this value, is what marks a row as unsupplied.
  std::type_index service = typeid(void);
  Registrar registrar;
};

template <class TService, class F>
Supplied SuppliedOf(F factory) {
  // The lifetime is a parameter, not captured, so the table stays the one place that decides it;
  // AddTo passes it in.
  return {typeid(TService), [factory](ServiceCollection& services, ServiceLifetime lifetime) {
            services.Add<TService>(lifetime, factory);
          }};
}

struct Registrars {
  Registrars() : byRow(kTable.size()) {
    using namespace Lumiva::Services;
    // The names used in this constructor must stay in kTable. For a missing one RowOf gives
    // kTable.size(), which is one past the end of byRow.
    byRow[RowOf("IMessageService")] = SuppliedOf<IMessageService>(
        [](IServiceProvider&) { return std::make_shared<MessageService>(); });
    // The message service is asked of the provider when the factory runs, so a replacement
    // registered for IMessageService reaches CommonServices too.
    byRow[RowOf("ICommonServices")] = SuppliedOf<ICommonServices>([](IServiceProvider& provider) {
      return std::make_shared<CommonServices>(provider.GetRequiredService<IMessageService>());
    });
  }

  std::mutex mutex;
  std::vector<Supplied> byRow;
};

// Never destroyed: a subsystem may supply its rows from a static initialiser.
Registrars& RegistrarState() {
  // A function-local static is initialised once, on first use, even when threads race here, so
  // callers in other static initialisers need no particular order.
  static auto* state = new Registrars();
  return *state;
}

}  // namespace

std::span<const Row> ServiceRegistrations::Table() { return kTable; }

void ServiceRegistrations::Provide(std::type_index service, Registrar registrar) {
  std::string name = Platform::Runtime::Type::NameOf(service);
  std::size_t row = RowOf(WithoutNamespaces(name));
  if (row == kTable.size())
    throw Platform::Runtime::ArgumentException("'" + name + "' is not a service of the application.",
                                               "TService");
  auto& state = RegistrarState();
  // Only the slot needs the lock; the search above reads the constant table.
  std::lock_guard lock(state.mutex);
  state.byRow[row] = Supplied{service, std::move(registrar)};
}

bool ServiceRegistrations::IsProvided(std::string_view service) {
  std::size_t row = RowOf(service);
  if (row == kTable.size()) return false;
  auto& state = RegistrarState();
  std::lock_guard lock(state.mutex);
  return static_cast<bool>(state.byRow[row].registrar);
}

void ServiceRegistrations::AddTo(ServiceCollection& services) {
  std::vector<Supplied> rows;
  {
    // The slots are copied so that the registrars run without the lock. The mutex is not
    // recursive, and a registrar that called Provide or IsProvided would otherwise block on it.
    auto& state = RegistrarState();
    std::lock_guard lock(state.mutex);
    rows = state.byRow;
  }
  for (std::size_t row = 0; row < kTable.size(); ++row) {
    const auto& supplied = rows[row];
    if (supplied.registrar && !services.Contains(supplied.service))
      supplied.registrar(services, kTable[row].Lifetime);
  }
  // The shell's own addition after the table: the pages register their dialogs on it.
  if (!services.Contains(typeid(Lumiva::Services::IDialogService))) {
    // Both registrations capture this one object, so asking for the class or for the interface
    // gives the same dialog service. It is built now, not on the first request.
    auto dialogs = std::make_shared<Lumiva::Services::DialogService>();
    services.AddSingleton<Lumiva::Services::DialogService>([dialogs](Platform::Runtime::IServiceProvider&) { return dialogs; });
    services.AddSingleton<Lumiva::Services::IDialogService>([dialogs](Platform::Runtime::IServiceProvider&) { return dialogs; });
  }
}

}  // namespace LumivaPro
