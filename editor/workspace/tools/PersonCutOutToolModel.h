#pragma once

#include <memory>
#include <string>

#include "editor/workspace/ToolModelBase.h"

namespace LumivaPro::Editor {

// Cuts the person out of the current sprite with the AI service, through the editor's person
// cut-out service. A toggle tool: everything happens in Start.
class PersonCutOutToolModel : public ToolModelBase {
 public:
  PersonCutOutToolModel();
  ~PersonCutOutToolModel() override;

  // Supplies the locator's scoped row and registers the class for its kind.
  static void ProvideServices();

  ToolKind Kind() const override { return ToolKind::PersonCutOutToolModel; }
  Editor::ToolType ToolType() const override { return Editor::ToolType::PersonCutOut; }
  std::string Thumbnail() const override { return "KTeleport"; }
  std::string ToolTitleKey() const override { return "win_person"; }
  std::string ToolName() const override { return "Person"; }
  bool IsSpriteDimensionSupport() const override { return true; }
  // Offline: the connectivity test has asked the user already, and nothing changes. Otherwise the
  // cut-out runs under the loading indicator; a failure is logged once and shown to the user.
  Task Start(Host editor) override;

 private:
  static Task Cutout(Host editor);
};

}  // namespace LumivaPro::Editor
