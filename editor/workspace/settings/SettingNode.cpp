/*
 * Registers SettingNode under SettingBase; it adds no properties, as the Children list already
 * belongs to the base.
 */
#include "editor/workspace/settings/SettingNode.h"

#include "platform/runtime/TypeBuilder.h"

namespace LumivaPro::Editor {

SettingNode::SettingNode() = default;
SettingNode::~SettingNode() = default;

}  // namespace LumivaPro::Editor

PLATFORM_TYPE(LumivaPro::Editor::SettingNode) { type.Base<LumivaPro::Editor::SettingBase>(); }
