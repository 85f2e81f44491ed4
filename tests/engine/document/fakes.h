#pragma once
// Recording stand-ins for the services the document model calls upward (the canvas
// view, the application shell's progress window), installed for one test's scope.

#include <string>
#include <vector>

#include "engine/document/progress_link.h"
#include "engine/document/view_link.h"

namespace sarn::testing {

class CRecordingViewLink final : public IViewLink {
 public:
  struct TCall {
    std::string name;
    const CMangaSelect* select = nullptr;
    int x = 0, y = 0, w = 0, h = 0;
  };
  std::vector<TCall> calls;

  CRecordingViewLink() { SetViewLink(this); }
  ~CRecordingViewLink() override { SetViewLink(nullptr); }
  CRecordingViewLink(const CRecordingViewLink&) = delete;
  CRecordingViewLink& operator=(const CRecordingViewLink&) = delete;

  void GetRegion(CMangaSelect& select) override { calls.push_back({"GetRegion", &select}); }
  void GetRegionRect(CMangaSelect& select, int x, int y, int w, int h) override {
    calls.push_back({"GetRegionRect", &select, x, y, w, h});
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (const TCall& c : calls) n += c.name == name ? 1 : 0;
    return n;
  }
};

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
