#pragma once

namespace LumivaPro::Editor {

// Which builder turns a collage layout into cells.
enum class CollageResource { ShapeCollage = 0, PathCollage = 1 };

}  // namespace LumivaPro::Editor
