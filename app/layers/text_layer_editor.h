#pragma once
// The text style dialog as the layer palette uses it on a text layer. The dialog
// belongs to the object palette, which the layer palette cannot reach; the main
// window installs a bridge to it at start-up. Without one a text layer's property
// command does nothing.

namespace sarn {

class CMangaLayer;

class ITextLayerEditor {
 public:
  virtual ~ITextLayerEditor() = default;
  // Fills the dialog from the layer: the face list, the layer's text and style, the
  // preview switched on and the recent-face button.
  virtual void Prepare(const CMangaLayer& layer) = 0;
  // Shows the dialog modally while it previews on the active text layer; true for OK.
  virtual bool Run() = 0;
  // Writes the dialog's text and style into the layer (nothing when it holds no text).
  virtual void Apply(CMangaLayer* layer) = 0;
};

}  // namespace sarn
