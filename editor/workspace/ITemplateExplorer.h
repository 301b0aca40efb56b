#pragma once

namespace LumivaPro::Explorers {

// The template explorer as the workspace uses it.
class ITemplateExplorer {
 public:
  virtual ~ITemplateExplorer() = default;
  // True makes the explorer list templates for the editor's template tool.
  virtual bool IsTemplateExplorer() const = 0;
  virtual void IsTemplateExplorer(bool value) = 0;
};

}  // namespace LumivaPro::Explorers
