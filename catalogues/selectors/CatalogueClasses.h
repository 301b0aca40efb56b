#pragma once

#include "editor/workspace/selectors/NamedClass.h"

// The catalogue classes that several explorer selectors name.
namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors::Classes {

// A shop package; its category type is read by name.
extern const NamedClass ShopPackageModel;
// A packaged category.
extern const NamedClass Category;

}  // namespace LumivaPro::DataTemplateSelectors::ExplorerSelectors::Classes
