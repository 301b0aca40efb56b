/*
 * Registers the getter and setter that bindings find as "Text".
 */
#include "tests/shell/controls/TextModel.h"

#include "platform/runtime/TypeBuilder.h"

PLATFORM_TYPE(ControlSamples::TextModel) {
  type.Property("Text", &ControlSamples::TextModel::Text, &ControlSamples::TextModel::Text);
}
