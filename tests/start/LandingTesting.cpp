/*
 * Builds the surroundings that the landing tests share. SetUp opens the recents and serves three
 * pictures, TemplateJson writes a template that points to them, and ServeTemplate puts it behind
 * an address of the test server. The remaining helpers write picked files to the temporary folder
 * and turn results into plain bytes or text that tests can compare.
 */
#include "tests/start/LandingTesting.h"

#include "editor/document/ResourceSettings.h"
#include "network/requests/IGeneralDownloader.h"
#include "start/RecentItemsManager.h"
#include "tests/support/Pictures.h"

namespace Lumiva::Testing {

// The base comes first because it provides the downloader and the server used here. The three
// names are those that TemplateJson refers to, so a template's downloads succeed unless a test
// changes an address.
void LandingTest::SetUp() {
  ChooserTest::SetUp();
  Await(AppManager::Recents::RecentItemsManager::Init());
  LumivaPro::Network::IGeneralDownloader::Shared(downloader);
  for (const std::string name : {"background.png", "cell.png", "star.png"}) ServePicture("/files/" + name);
}

LandingTest::File LandingTest::Photo(const std::string& name, std::uint32_t width, std::uint32_t height,
                                     Platform::Imaging::ImageFormat format) {
  // The bytes go to the "Temp" folder under the temporary root, and the file object names the same
  // place by its relative path. A second photo of the same name replaces the first one's bytes.
  WriteBytes(folders.Temporary() / "Temp" / name, EncodedGradient(width, height, format));
  auto file = std::make_shared<IO::VFile>("Temp\\" + name);
  file->Type("Photo");
  return file;
}

// Made and typed just like Photo, so the content is the only difference and a failure can come
// only from decoding.
LandingTest::File LandingTest::Undecodable(const std::string& name) {
  const std::string text = "not a picture";
  WriteBytes(folders.Temporary() / "Temp" / name, std::vector<std::uint8_t>(text.begin(), text.end()));
  auto file = std::make_shared<IO::VFile>("Temp\\" + name);
  file->Type("Photo");
  return file;
}

std::shared_ptr<LandingTest::FileList> LandingTest::ListOf(std::vector<File> files) {
  // An empty input gives an empty list and not null, which lets tests tell the two cases apart.
  auto list = std::make_shared<FileList>();
  for (auto& file : files) list->Add(std::move(file));
  return list;
}

std::vector<std::vector<std::uint8_t>> LandingTest::RecentPhotoBytes() {
  auto recents = AppManager::Recents::RecentItemsManager::Instance();
  std::vector<std::vector<std::uint8_t>> bytes;
  const auto listing = recents->GetRecent(AppManager::Recents::RecentItemType::Photo);
  const std::vector<std::shared_ptr<AppManager::Recents::RecentItemData>> items = Await(listing);
  for (const auto& item : items) {
    auto copy = Await(recents->GetRecentDetail(item, {}));
    // A copy that cannot be obtained still adds an entry, an empty one, so the size of the result
    // always equals the number of recent items.
    bytes.push_back(copy ? BytesOf(copy) : std::vector<std::uint8_t>{});
  }
  return bytes;
}

std::vector<std::uint8_t> LandingTest::BytesOf(const File& file) { return ReadBytes(file->FileFullPath()); }

Platform::UI::Size LandingTest::SizeOf(const File& file) { return Await(file->GetSize()); }

std::string LandingTest::SettingsText(const Resource& resource) {
  if (!resource->ResourceInitialSettings) return "(no settings)";
  std::string text;
  for (const auto& [key, value] : *resource->ResourceInitialSettings) {
    if (!text.empty()) text += ' ';
    text += key + '=';
    if (auto i = value.TryGet<std::int32_t>()) {
      text += "int " + std::to_string(*i);
    } else if (auto d = value.TryGet<double>()) {
      // Keeps the first three characters of the six-decimal text: 0.5 is "0.500000" and becomes
      // "0.5", while 12.5 becomes "12.". Expected texts have to allow for this cut.
      text += "double " + std::to_string(*d).substr(0, 3);
    } else if (auto b = value.TryGet<bool>()) {
      text += *b ? "bool true" : "bool false";
    } else if (auto s = value.TryGet<std::string>()) {
      text += "text " + *s;
    } else {
      // A value of another type is written out with its type name, so it shows up in a failed
      // comparison instead of vanishing.
      text += "unexpected " + value.TypeName();
    }
  }
  return text;
}

// Both sides are inserted without quotes, so callers can pass "0", "-5" or "1080.6" as JSON
// numbers. The "_id" inside is fixed and does not follow the id a template is served under.
std::string LandingTest::TemplateJson(const std::string& width, const std::string& height) const {
  const std::string files = server.BaseUrl() + "/files/";
  return R"({"_id":"tpl-1","type":"template","data":{"status":"ok","data":{"actions":[{"type":"collage",)"
         R"("destination_size":{"w":)" + width + R"(,"h":)" + height + R"(},)"
         R"("collage":{"collage_layout":{"width":100,"height":100,"paths":["M0 0 L100 0 L100 100 Z"]},)"
         R"("background":{"result_image":")" + files + R"(background.png"},)"
         R"("collage_images":[{"blendmode":"normal","opacity":1,"rotation":0,"position":{"x":0,"y":0},)"
         R"("cell_index":0,"result_image":")" + files + R"(cell.png"}]},)"
         R"("added_objects":[{"type":"sticker","blendmode":"normal","opacity":1,"rotation":0,)"
         R"("rect":{"x":10,"y":20,"w":300,"h":150},"result_sticker":")" + files + R"(star.png"}]}]}}})";
}

void LandingTest::ServeTemplate(const std::string& id, int status, const std::string& templateJson) {
  const std::string body = R"({"status":"success","response":)" + templateJson + "}";
  // Captures status and body by value because the handler runs after this function has returned.
  // The envelope says "success" for error statuses too, so only the HTTP status marks those. A
  // broken templateJson makes the whole reply unreadable.
  server.Handle("GET", "/templates/" + id, [status, body](const RecordedRequest&, httplib::Response& reply) {
    reply.status = status;
    reply.set_content(body, "application/json");
  });
}

}  // namespace Lumiva::Testing
