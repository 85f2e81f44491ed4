/*
 * Maps the key combinations held in the attached key sequence to the editor's modifier queries.
 * Shift adds to a selection, Ctrl subtracts, Shift with Ctrl inverts, Ctrl with Alt sizes the pen,
 * Space pans and Space with Ctrl zooms in. Every Just query is false when no sequence is attached,
 * while None is then true, so OnSelectNew and OnSelectable both hold.
 */
#include "engine/input/manga_key_state.h"

#include "engine/util/key_sequence.h"
#include "engine/util/system.h"

namespace sarn {

bool CMangaKeyState::Just(uint16_t key) const { return sequence && sequence->JustKeydown(key); }

bool CMangaKeyState::Just(uint16_t a, uint16_t b) const { return sequence && sequence->JustKeydown({a, b}); }

bool CMangaKeyState::Just(uint16_t a, uint16_t b, uint16_t c) const {
  return sequence && sequence->JustKeydown({a, b, c});
}

bool CMangaKeyState::None() const { return !sequence || sequence->NoKeydown(); }

bool CMangaKeyState::OnSelectAdd() const { return Just(kShift); }
bool CMangaKeyState::OnSelectSub() const { return Just(kCtrl); }
bool CMangaKeyState::OnSelectInv() const { return Just(kShift, kCtrl); }
// True for any keys that are not one of the three selection combinations, Alt alone included;
// OnSelectable is narrower.
bool CMangaKeyState::OnSelectNew() const { return !OnSelectAdd() && !OnSelectSub() && !OnSelectInv(); }
bool CMangaKeyState::OnSelectable() const {
  return None() || OnSelectAdd() || OnSelectSub() || OnSelectInv();
}
bool CMangaKeyState::OnPenSize() const { return Just(kCtrl, kAlt); }
bool CMangaKeyState::OnEraser() const { return Just(kZ); }
bool CMangaKeyState::OnActive() const { return Just(kA); }
bool CMangaKeyState::OnHandMove() const { return Just(kSpace); }
bool CMangaKeyState::OnHandRot() const {
  return Just(kNonConvert) || Just(kSpace, kShift) || Just(kSpace, kAlt);
}
bool CMangaKeyState::OnSpoit() const { return Just(kAlt); }
bool CMangaKeyState::OnStampGet() const { return Just(kAlt); }
bool CMangaKeyState::OnZoomIn() const { return Just(kSpace, kCtrl); }
bool CMangaKeyState::OnZoomOut() const { return Just(kSpace, kCtrl, kAlt); }
bool CMangaKeyState::OnStraightBrush() const { return Just(kShift); }
// Reads the live Esc state through IsKeydown, not the attached sequence.
bool CMangaKeyState::AtClearPoints() const { return IsKeydown(kEsc); }

}  // namespace sarn
