#include "engine/document/progress_link.h"

namespace sarn {
namespace {

class CHeadlessProgressLink final : public IProgressLink {
 public:
  ProgressCallback MangaCallback() override { return nullptr; }
  void BeforeProgress(bool) override {}
  void AfterProgress() override {}
};

CHeadlessProgressLink g_headless;
IProgressLink* g_link = &g_headless;

}  // namespace

IProgressLink& ProgressLink() { return *g_link; }

void SetProgressLink(IProgressLink* link) { g_link = link ? link : &g_headless; }

}  // namespace sarn
