#pragma once
// The layer palette's road to the text style dialog, which the object palette owns:
// installed at start-up so that a text layer's property command and a double click
// on a text layer open the dialog on that layer.

#include <QPointer>

#include "app/layers/text_layer_editor.h"

namespace sarn {

class IPaletteHost;
class TFormObject;
class TFormObjectText;

class CTextLayerBridge final : public ITextLayerEditor {
 public:
  CTextLayerBridge(IPaletteHost* host, TFormObject* objects) : host_(host), objects_(objects) {}

  void Prepare(const CMangaLayer& layer) override;
  bool Run() override;
  void Apply(CMangaLayer* layer) override;

 private:
  TFormObjectText* Dialog() const;

  IPaletteHost* host_;
  QPointer<TFormObject> objects_;
};

}  // namespace sarn
