/*
 * Checks that SetAsideDamagedFile moves a damaged file, together with its companion files, to a
 * numbered ".corrupt." name and limits how many such copies stay. Each round writes a new damaged
 * file, sets it aside and checks the returned path; the folder's full listing is compared at the
 * end.
 */
#include "platform/storage/DamagedFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/FileText.h"
#include "tests/support/TempDirectory.h"

using Lumiva::Testing::ReadText;
using Lumiva::Testing::WriteText;
using Platform::Storage::SetAsideDamagedFile;
namespace fs = std::filesystem;

namespace {

// Joins name and content as "name=content", so one comparison shows both which files are left and
// that no copy was mixed up with another.
std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string() + "=" + ReadText(entry.path()));
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(DamagedFileTest, EachCopyGetsTheNextNumberWithItsCompanionsAndOnlyTheNewestStay) {
  Lumiva::Testing::TempDirectory folder;
  const auto file = folder.Path() / "store.db";
  static constexpr std::string_view companions[] = {"-wal", "-shm"};
  // A gap in the numbers and a look-alike name: the next copy goes above the highest.
  WriteText(folder.Path() / "store.db.corrupt.7", "seven");
  WriteText(folder.Path() / "store.db.corrupt.7-wal", "seven wal");
  WriteText(folder.Path() / "store.db.corrupt.old", "not a copy");
  // The copies get 8, 9 and 10, although 1 to 6 are free. With a limit of 3, the arrival of 10
  // pushes out 7 and its "-wal" file.
  for (int damage = 1; damage <= 3; ++damage) {
    WriteText(file, "damage " + std::to_string(damage));
    // Round 2 has no "-wal" file, and "-shm" does not exist in any round: a missing companion is
    // no error.
    if (damage != 2) WriteText(file.string() + "-wal", "wal " + std::to_string(damage));
    auto kept = SetAsideDamagedFile(file, companions, 3);
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, folder.Path() / ("store.db.corrupt." + std::to_string(7 + damage)));
  }
  // The order is that of text: "10" comes before "8", and "-" before "=".
  EXPECT_EQ(Listing(folder.Path()),
            (std::vector<std::string>{"store.db.corrupt.10-wal=wal 3", "store.db.corrupt.10=damage 3",
                                      "store.db.corrupt.8-wal=wal 1", "store.db.corrupt.8=damage 1",
                                      "store.db.corrupt.9=damage 2", "store.db.corrupt.old=not a copy"}));
}

TEST(DamagedFileTest, AFileThatIsNotThereIsNotSetAside) {
  Lumiva::Testing::TempDirectory folder;
  EXPECT_FALSE(SetAsideDamagedFile(folder.Path() / "missing.json"));
  EXPECT_TRUE(fs::is_empty(folder.Path()));
}
