#include "platform/storage/FilePicker.h"

#include <mutex>

#include "platform/runtime/Exceptions.h"

namespace Platform::Storage {

using Threading::Task;

namespace {

std::mutex g_mutex;
std::shared_ptr<IFilePickerService> g_service;

std::shared_ptr<IFilePickerService> RequiredService() {
  auto service = FilePickers::Service();
  if (!service) throw Runtime::InvalidOperationException("No file picker is available.");
  return service;
}

}  // namespace

std::shared_ptr<IFilePickerService> FilePickers::Service() {
  std::lock_guard lock(g_mutex);
  return g_service;
}

void FilePickers::SetService(std::shared_ptr<IFilePickerService> service) {
  std::lock_guard lock(g_mutex);
  g_service = std::move(service);
}

Task<std::shared_ptr<StorageFile>> FileSavePicker::PickSaveFileAsync() {
  auto service = RequiredService();
  co_return co_await service->PickSaveFileAsync(request_);
}

Task<std::shared_ptr<StorageFile>> FileOpenPicker::PickSingleFileAsync() {
  auto service = RequiredService();
  auto request = request_;
  request.Multiple = false;
  auto files = co_await service->PickOpenFilesAsync(std::move(request));
  co_return files.empty() ? nullptr : files.front();
}

Task<std::vector<std::shared_ptr<StorageFile>>> FileOpenPicker::PickMultipleFilesAsync() {
  auto service = RequiredService();
  auto request = request_;
  request.Multiple = true;
  co_return co_await service->PickOpenFilesAsync(std::move(request));
}

}  // namespace Platform::Storage
