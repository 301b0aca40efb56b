#pragma once

#include <cstdint>

namespace LumivaPro::EditorStartedContext::Contexts {

// What kind of start opened the editor; the editor offers its layer context menu only past Quick.
enum class StartType : std::int32_t { Quick = 0, Default = 1, Template = 2 };

}  // namespace LumivaPro::EditorStartedContext::Contexts
