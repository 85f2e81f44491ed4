#pragma once
// Recording stand-ins for the services the document model calls upward (the
// application shell's progress window), installed for one test's scope.

#include <string>
#include <vector>

#include "engine/document/progress_link.h"

namespace sarn::testing {

class CRecordingProgressLink final : public IProgressLink {
 public:
  std::vector<std::string> calls;
  ProgressCallback callback = nullptr;

  CRecordingProgressLink() { SetProgressLink(this); }
  ~CRecordingProgressLink() override { SetProgressLink(nullptr); }
  CRecordingProgressLink(const CRecordingProgressLink&) = delete;
  CRecordingProgressLink& operator=(const CRecordingProgressLink&) = delete;

  ProgressCallback MangaCallback() override {
    calls.push_back("MangaCallback");
    return callback;
  }
  void BeforeProgress(bool cancelable) override {
    calls.push_back(cancelable ? "BeforeProgress(true)" : "BeforeProgress(false)");
  }
  void AfterProgress() override { calls.push_back("AfterProgress"); }
};

}  // namespace sarn::testing
