#pragma once

// What the settings panel's pickers reach beyond the workspace, standing in for the start
// screen's file picker, the font shop and the photo explorer.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/document/GroupResource.h"
#include "editor/document/ResourceContext.h"
#include "editor/document/SettingItemHelper.h"
#include "editor/workspace/IFileChooser.h"
#include "editor/workspace/IInstalledFonts.h"
#include "editor/workspace/ItemExplorerViewModelBase.h"
#include "platform/threading/Task.h"

namespace Lumiva::Testing {

// The start screen's picker, answering with the files the test scripted, or waiting for them.
class ScriptedChooser : public LumivaPro::Explorers::IFileChooser {
 public:
  Platform::Threading::Task<std::vector<File>> ChooseFile(std::vector<std::string> fileTypes,
                                                          Lumiva::AppManager::Recents::RecentItemType kind) override {
    asked.push_back(fileTypes);
    kinds.push_back(kind);
    if (pending) return pending->GetTask();
    return Platform::Threading::TaskFactory::FromResult(answer);
  }

  std::vector<std::vector<std::string>> asked;
  std::vector<Lumiva::AppManager::Recents::RecentItemType> kinds;
  std::vector<File> answer;
  std::optional<Platform::Threading::TaskCompletionSource<std::vector<File>>> pending;
};

// The font shop as the font list reads it: fonts by display name, each at an address of its own
// unless the test gives the address they all share.
class StandInFonts : public Lumiva::AppManager::IInstalledFonts {
 public:
  explicit StandInFonts(std::vector<std::string> names, std::optional<std::string> sharedKey = std::nullopt) {
    for (auto& name : names) {
      auto font = std::make_shared<LumivaPro::Editor::SettingItemHelper>();
      font->SettingTitleKey(sharedKey ? *sharedKey : "/fonts/" + name + ".ttf");
      font->Icon(std::move(name));
      fonts.push_back(std::move(font));
    }
  }
  Platform::Threading::Task<void> GetCachedItems() override {
    ++refreshed;
    return Platform::Threading::TaskFactory::CompletedTask();
  }
  Fonts LocalFonts() const override { return fonts; }

  Fonts fonts;
  int refreshed = 0;
};

class StandInPhotoExplorer : public LumivaPro::Explorers::ItemExplorerViewModelBase {
 protected:
  Platform::Threading::Task<void> InternalLoadAsync() override {
    return Platform::Threading::TaskFactory::CompletedTask();
  }
};

// The explorer's choice of `photos`, as one group.
inline std::shared_ptr<LumivaPro::Editor::GroupResource> PhotoGroupOf(
    std::vector<std::shared_ptr<Lumiva::EditorStartedContext::ResourceItems::ResourceContext>> photos) {
  auto group = std::make_shared<LumivaPro::Editor::GroupResource>();
  group->ResourceItems = std::move(photos);
  return group;
}

}  // namespace Lumiva::Testing
