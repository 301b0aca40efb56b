/*
 * Runs log writes as a chain of coroutines, each waiting for the job before it. The constructor
 * starts Init as the first link, which recreates the file and publishes its stream and writer;
 * Write then hangs a new job on the tail. Jobs share the State by pointer, so they can finish
 * after the logger is gone. Flush works on the writer directly, outside the chain.
 */
#include "foundation/io/FileLogger.h"

#include "platform/runtime/Exceptions.h"

namespace Lumiva::IO {

using Platform::Storage::DataWriter;
using Platform::Threading::Task;

FileLogger::FileLogger(std::shared_ptr<VFile> file) {
  state_->File = std::move(file);
  std::lock_guard lock(state_->QueueMutex);
  state_->Tail = Init(state_);
}

Task<> FileLogger::Init(std::shared_ptr<State> state) {
  try {
    auto file = state->File;
    // A missing file is no reason to go without a log: only one that stays is a failure.
    if (co_await file->FileExistsAsync()) co_await file->DeleteFileAsync();
    auto stream = co_await file->OpenAsRandomStreamAsync(FileMode::CreateNew, FileAccess::Write);
    if (!stream) co_return;
    // Taken only after the last wait, so the lock is not held across a suspension.
    std::lock_guard lock(state->Mutex);
    state->LogStream = stream;
    state->LogWriter = std::make_shared<DataWriter>(stream);
  } catch (...) {
  }
}

std::shared_ptr<VFile> FileLogger::File() const { return state_->File; }

std::shared_ptr<Platform::Storage::Stream> FileLogger::LogStream() const {
  std::lock_guard lock(state_->Mutex);
  return state_->LogStream;
}

std::shared_ptr<DataWriter> FileLogger::LogWriter() const {
  std::lock_guard lock(state_->Mutex);
  return state_->LogWriter;
}

Task<> FileLogger::WriteAfter(Task<> previous, std::shared_ptr<State> state, std::string text) {
  try {
    co_await previous;
  } catch (...) {
  }
  // A separate try keeps a failure in the wait from skipping this text.
  try {
    std::shared_ptr<DataWriter> writer;
    {
      std::lock_guard lock(state->Mutex);
      writer = state->LogWriter;
    }
    // When Init left no writer, this lands in the catch below and the text is dropped.
    if (!writer) throw Platform::Runtime::NullReferenceException("The log file is not open.");
    writer->WriteString(text);
    writer->WriteString("\n");
    co_await writer->StoreAsync();
  } catch (...) {
  }
}

void FileLogger::Write(std::string text) {
  std::lock_guard lock(state_->QueueMutex);
  state_->Tail = WriteAfter(state_->Tail, state_, std::move(text));
}

Task<> FileLogger::FlushQuietly(std::shared_ptr<DataWriter> writer) {
  try {
    co_await writer->FlushAsync();
  } catch (...) {
  }
}

void FileLogger::Flush() {
  if (auto writer = LogWriter()) FlushQuietly(writer);
}

}  // namespace Lumiva::IO
