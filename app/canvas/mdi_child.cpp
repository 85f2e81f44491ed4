#include "app/canvas/mdi_child.h"

namespace sarn {

TMDIChild::TMDIChild(CMangaSystem* system, QWidget* parent)
    : QMdiSubWindow(parent), core(std::make_unique<CMangaEngine>(nullptr, system)) {
  setObjectName(QStringLiteral("TMDIChild"));
  setAttribute(Qt::WA_DeleteOnClose);
}

TMDIChild::~TMDIChild() = default;

void TMDIChild::UpdateView() {
  if (core && core->busy) return;
  update();
}

void TMDIChild::FormResize() { UpdateView(); }
void TMDIChild::ResizeScrollBar() {}
void TMDIChild::CorrectScrollBar() {}
void TMDIChild::DisplayLayerPreview(int) {}
void TMDIChild::ClearKeyState() {}
void TMDIChild::InitStates(bool) {}
void TMDIChild::ClearScrollCache() {}
void TMDIChild::DrawAnts(int) {}
int TMDIChild::KeyDown(int) { return 0; }
int TMDIChild::KeyUp(int) { return 0; }
void TMDIChild::UpdateCursorAndCaption() {}

void TMDIChild::ApplyTransform() {
  transforming = false;
  transformChanged = false;
}

void TMDIChild::CancelTransform() {
  transforming = false;
  transformChanged = false;
}

void TMDIChild::SetCore(std::unique_ptr<CMangaEngine> engine) { core = std::move(engine); }

}  // namespace sarn
