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

// The link is kept: the bracket closes on the link it opened even if another is
// installed meanwhile.
CProgressBracket::CProgressBracket(bool cancelable) : link_(g_link), callback_(nullptr) {
  link_->BeforeProgress(cancelable);
  callback_ = link_->MangaCallback();
}

CProgressBracket::~CProgressBracket() { Close(); }

void CProgressBracket::Close() {
  if (!open_) return;
  open_ = false;
  link_->AfterProgress();
}

}  // namespace sarn
