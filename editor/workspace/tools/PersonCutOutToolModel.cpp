/*
 * Runs the person cut-out as a single action from Start, with the work in a separate task so that
 * its failure can be inspected and shown. Connectivity is tested first, and offline the cut-out
 * never begins.
 */
#include "editor/workspace/tools/PersonCutOutToolModel.h"

#include <vector>

#include "editor/document/LoadingScope.h"
#include "editor/document/SpritesModel.h"
#include "editor/document/plugins/PersonCutoutTool.h"
#include "editor/document/plugins/PluginTools.h"
#include "editor/workspace/IToolHost.h"
#include "editor/workspace/MessageHelper.h"
#include "network/accounts/Tandem.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

PersonCutOutToolModel::PersonCutOutToolModel() { IsToogle(true); }
PersonCutOutToolModel::~PersonCutOutToolModel() = default;

void PersonCutOutToolModel::ProvideServices() { ProvideRow<PersonCutOutToolModel>(ToolKind::PersonCutOutToolModel); }

ToolModelBase::Task PersonCutOutToolModel::Start(Host editor) {
  auto asking = Network::Tandem::IsInternet();
  if (!co_await asking) co_return;
  // Awaited without raising, so the failure is read here and told once.
  auto cutting = Cutout(std::move(editor));
  // WhenAny finishes once the cut-out does, without rethrowing its error; awaiting the cut-out
  // directly would raise before the message could be shown. The vector holds a copy of the task
  // handle, so the original can still be queried.
  auto settled = Platform::Threading::TaskFactory::WhenAny(std::vector<Task>{cutting});
  co_await settled;
  if (cutting.IsFaulted()) MessageHelper::ShowError(cutting.Exception());
}

ToolModelBase::Task PersonCutOutToolModel::Cutout(Host editor) {
  // Lives until the coroutine ends, so it also covers the checks below and is released when one of
  // them throws.
  LoadingScope loading;
  const auto document = editor ? editor->SpritesModel() : nullptr;
  const auto plugins = editor ? editor->PluginTools() : nullptr;
  const auto sprite = document ? document->CurrentSprite() : nullptr;
  if (!plugins || !plugins->PersonCutout()) throw Platform::Runtime::InvalidOperationException("The editor has no person cut-out.");
  if (!sprite) throw Platform::Runtime::InvalidOperationException("There is no sprite to cut the person out of.");
  // The sprite has to be handed over first, since CutoutPerson takes no argument.
  plugins->PersonCutout()->CreateCutout(sprite);
  auto cutting = plugins->PersonCutout()->CutoutPerson();
  co_await cutting;
}

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::PersonCutOutToolModel) { type.Base<LumivaPro::Editor::ToolModelBase>(); }
