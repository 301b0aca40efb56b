/*
 * Runs the Python table checker on a throwaway folder of string tables and checks its exit status
 * and printed reports. The fixture first copies the two real English tables into the folder, and a
 * test then adds translated tables, either built by WriteGerman from the English catalogue or
 * written out raw. Check passes the folder to the script through a shell and returns what it
 * printed, so the files must be complete on disk before it is called.
 */
#include "tests/support/SourceTree.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

struct CheckerRun {
  int status;
  std::string output;
};

// Makes one shell word of the text by wrapping it in single quotes. A quote inside closes the
// word, adds an escaped quote and opens it again, so it's becomes 'it'\''s'; spaces and dollar
// signs in a path reach the script unchanged.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs the table checker over `folder`, as a translator would.
CheckerRun Check(const fs::path& folder) {
  const fs::path checker = Lumiva::Testing::SourcePath("tools/strings/check_text_tables.py");
  std::string command = Quoted(LUMIVA_PYTHON);
  for (const std::string& argument : {checker.string(), folder.string()}) {
    command += ' ';
    command += Quoted(argument);
  }
  // popen reads standard output only, so the error stream is merged into it; a Python traceback
  // then shows up in the failure message of the test.
  command += " 2>&1";
  // A status of -1 is kept when the shell cannot be started, so it matches neither the 0 nor the 1
  // that the tests expect.
  CheckerRun run{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  // The loop above has read to the end of the pipe by now, so the child is not cut off while it
  // still has reports to write.
  const int status = pclose(pipe);
  // The wait status is not the exit code itself: the code has to be extracted, and is only there
  // after a normal exit. Death by a signal gives -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The stream is a temporary, closed at the end of the statement, so the content is on disk when
// the checker starts. Binary mode keeps the line ends as given.
void Write(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

class CheckTextTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path tables = Lumiva::Testing::SourcePath("strings/tables");
    fs::copy_file(tables / "en-us.json", dir_.Path() / "en-us.json");
    fs::copy_file(tables / "en.json", dir_.Path() / "en.json");
  }

  // A German table laid out like the real ones: the English texts of the keys it holds, with
  // `changes` applied (a null text removes the key). The catalogue file has one pair per line.
  void WriteGerman(const std::map<std::string, const char*>& changes) {
    // English keys that the German table leaves out by default. A key listed here still gets in
    // when `changes` names it, which is how the fault test plants win_hot.
    static const std::set<std::string> lacks = {
        "win_smash_hits", "win_hot", "win_direct_upload", "win_direct_image_uploader",
        "win_upload_image_to_profile", "win_choose_file_to_upload", "win_caption",
        "win_saved_stickers", "win_private_photos", "win_chlick_save_sticker",
        "win_want_to_apply_changes_question", "win_connect_with", "win_save_changes_question",
        "win_light", "win_canvas", "win_original_size", "win_search_templates", "win_overlays",
        "win_contact_us", "win_online_effects", "win_jitter_blur"};
    // Entries are erased from this copy as their keys turn up in the catalogue, so what remains
    // after the loop are keys the catalogue does not have.
    std::map<std::string, const char*> added = changes;
    std::vector<std::string> pairs;
    std::ifstream catalogue(dir_.Path() / "en-us.json");
    for (std::string line; std::getline(catalogue, line);) {
      if (line.size() < 2 || line[1] != '"') continue;  // the braces
      // The key runs from index 2 to the next quote: in a line that starts with a space and
      // "gen_ok", that quote is at index 8, so six characters are taken.
      const std::string key = line.substr(2, line.find('"', 2) - 2);
      // The comma is dropped because the pair may end up last; commas are put back by position
      // when the content is joined.
      if (line.back() == ',') line.pop_back();
      const auto change = added.find(key);
      if (change == added.end()) {
        if (!lacks.count(key)) pairs.push_back(line);
        continue;
      }
      if (change->second != nullptr) pairs.push_back(Pair(key, change->second));
      added.erase(change);
    }
    // Unknown keys go to the end of the table. Their text must not be null, since Pair takes a
    // std::string; null only serves to remove a catalogue key.
    for (const auto& [key, text] : added) pairs.push_back(Pair(key, text));
    std::string content = "{\n";
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      content += pairs[i] + (i + 1 < pairs.size() ? ",\n" : "\n");
    }
    Write(dir_.Path() / "de.json", content + "}\n");
  }

  // Builds a line in the catalogue's layout, escaping quotes, backslashes and line breaks so that
  // the file stays valid JSON and the checker sees the intended text.
  static std::string Pair(const std::string& key, const std::string& text) {
    std::string line = " \"" + key + "\": \"";
    for (char c : text) {
      if (c == '"' || c == '\\') line += '\\';
      line += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return line + '"';
  }

  Lumiva::Testing::TempDirectory dir_;
};

}  // namespace

TEST_F(CheckTextTablesTest, AbsentTablesAreSkippedAndTheEnglishOnesPass) {
  const CheckerRun run = Check(dir_.Path());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("de.json: absent, skipped"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("en.json: 307 keys, ok"), std::string::npos) << run.output;
}

TEST_F(CheckTextTablesTest, AWellFormedTranslationPasses) {
  // The second text uses %2$s before %1$s: numbered placeholders may change their order in a
  // translation as long as the same ones are present.
  WriteGerman({{"gen_ok", "OK"},
               {"notification_following_group_posted", "%2$s Bilder von %1$s"},
               {"add_remix", "+ Remix hinzuf\u00FCgen"}});
  const CheckerRun run = Check(dir_.Path());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("de.json: 824 keys, ok"), std::string::npos) << run.output;
}

TEST_F(CheckTextTablesTest, EachFaultIsReportedWithItsTableAndKey) {
  // Each entry breaks a different rule, and one run must report them all. In "Rang: %s (100%)" the
  // %s is right and the second percent sign is the fault; the null text takes gen_apply out of the
  // table.
  WriteGerman({{"gen_ok", ""},
               {"gen_close", "Schlie\u00DFen\njetzt"},
               {"block_user_success", "Blockiert."},
               {"notification_following_group_liked", "%1$s mag %1$s Bilder"},
               {"challenges_your_rank", "Rang: %s (100%)"},
               {"effect_crisp", "Knackig"},
               {"gen_cancel", " Abbrechen"},
               {"gen_apply", nullptr},
               {"win_hot", "Heiß"},
               {"not_a_key", "x"}});
  const CheckerRun run = Check(dir_.Path());
  EXPECT_EQ(run.status, 1) << run.output;
  for (const char* expected : {
           "de.json: gen_ok: the text is empty",
           "de.json: gen_close: holds a line break",
           "de.json: block_user_success: placeholders [] differ from the English text's ['%s']",
           "de.json: notification_following_group_liked: placeholders ['%1$s', '%1$s'] differ",
           "de.json: challenges_your_rank: holds a '%' outside the placeholders",
           "de.json: effect_crisp: must stay in English as 'Crisp'",
           "de.json: gen_cancel: begins or ends with white space",
           "de.json: gen_apply: missing",
           "de.json: win_hot: must not be in this table",
           "de.json: not_a_key: not a key of en-us.json",
       }) {
    EXPECT_NE(run.output.find(expected), std::string::npos) << expected << "\n" << run.output;
  }
  // gen_done is not among the changes, so its name in the output would mean that a sound key was
  // reported.
  EXPECT_EQ(run.output.find("gen_done"), std::string::npos) << run.output;
}

TEST_F(CheckTextTablesTest, LayoutAndFileNameFaultsAreReported) {
  // Holds gen_ok before gen_apply, the reverse of their order in the English catalogue.
  Write(dir_.Path() / "fr.json", "{\"gen_ok\": \"OK\", \"gen_apply\": \"Appliquer\"}");
  Write(dir_.Path() / "zh-Hans.json", "{}\n");
  // Cut off after the colon, so parsing fails; the other two files must still be reported in the
  // same run.
  Write(dir_.Path() / "it.json", "{\"gen_ok\": ");
  const CheckerRun run = Check(dir_.Path());
  EXPECT_EQ(run.status, 1) << run.output;
  for (const char* expected : {"fr.json: keys are not in the order of en-us.json",
                               "zh-Hans.json: names no culture table", "it.json: not valid JSON"}) {
    EXPECT_NE(run.output.find(expected), std::string::npos) << expected << "\n" << run.output;
  }
}
