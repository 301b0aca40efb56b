// Writes effect files (colour tables as 64 × 4096 PNGs) into a folder: `make_effect_tables DIR`.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/effect-tables/EffectTables.h"

// Exit code 2 means a wrong argument count, 1 a failure reported by an exception, 0 that every
// table was written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  try {
    // Parent folders are made as needed, and a folder that already exists is no error.
    std::filesystem::create_directories(folder);
    for (const LumivaTools::NamedTable& table : LumivaTools::Tables()) {
      const std::filesystem::path file = folder / (std::string(table.name) + ".png");
      const auto pixels = LumivaTools::MakeTable(table.function);
      Platform::Imaging::BitmapEncoder::EncodeToFile(file, Platform::Imaging::ImageFormat::Png,
                                                     LumivaTools::TableFrame(pixels));
      // Printed only after the write returns, so if a later table throws, the paths listed are
      // those already finished, and their files stay in the folder.
      std::printf("%s\n", file.c_str());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
