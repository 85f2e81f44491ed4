// The blit templates are header code; this unit compiles the instances the program
// uses once, so that each caller links them instead of instantiating its own.

#include "engine/raster/tile_blt.h"

namespace sarn {

// The descriptor's pixel type must equal the destination's PixelType, because the template's first
// parameter is CBltInfo<typename TDst::PixelType>. TDst is deduced from the exact pointer type, so
// CImageViewWin32 and CImage32 each need their own instance.
template bool BltP(CBltInfo<TBpp32>*, CImageViewWin32*, int, int, const CImageTile32&, int, int, int, int);
template bool BltP(CBltInfo<TBpp32>*, CImageViewWin32*, int, int, const CImageTile8&, int, int, int, int);
template bool BltP(CBltInfo<TBpp32>*, CImageViewWin32*, int, int, const CImageTile1&, int, int, int, int);
template bool BltP(CBltInfo<TBpp32>*, CImage32*, int, int, const CImageTile32&, int, int, int, int);
template bool BltP(CBltInfo<TBpp32>*, CImage32*, int, int, const CImageTile8&, int, int, int, int);
template bool BltP(CBltInfo<TBpp32>*, CImage32*, int, int, const CImageTile1&, int, int, int, int);
// This is the only BltP instance with an 8-bit destination: an 8-bit tiled source drawn onto a
// CImage8.
template bool BltP(CBltInfo<TBpp8>*, CImage8*, int, int, const CImageTile8&, int, int, int, int);

// Each line here pairs with an identical extern template line in tile_blt.h. A combination
// declared extern but missing here fails to link. One missing from both places is instantiated
// implicitly in every caller. Depth changes such as 32 to 8 or 8 to 1 are left to the row kernel
// Blt.
template bool BltT(CBltInfo<TBpp32>*, CImageTile32&, int, int, const CImage32*, int, int, int, int);
template bool BltT(CBltInfo<TBpp32>*, CImageTile32&, int, int, const CImage8*, int, int, int, int);
template bool BltT(CBltInfo<TBpp8>*, CImageTile8&, int, int, const CImage8*, int, int, int, int);
template bool BltT(CBltInfo<TBpp8>*, CImageTile8&, int, int, const CImage32*, int, int, int, int);
template bool BltT(CBltInfo<TBpp1>*, CImageTile1&, int, int, const CImage1*, int, int, int, int);
template bool BltT(CBltInfo<TBpp1>*, CImageTile1&, int, int, const CImage8*, int, int, int, int);
template bool BltT(CBltInfo<TBpp1>*, CImageTile1&, int, int, const CImage32*, int, int, int, int);

// All nine source and destination pairs of the 32-, 8- and 1-bit tiled images are instantiated.
template bool BltTT(CBltInfo<TBpp32>*, CImageTile32&, int, int, const CImageTile32&, int, int, int, int);
template bool BltTT(CBltInfo<TBpp32>*, CImageTile32&, int, int, const CImageTile8&, int, int, int, int);
template bool BltTT(CBltInfo<TBpp32>*, CImageTile32&, int, int, const CImageTile1&, int, int, int, int);
template bool BltTT(CBltInfo<TBpp8>*, CImageTile8&, int, int, const CImageTile8&, int, int, int, int);
template bool BltTT(CBltInfo<TBpp8>*, CImageTile8&, int, int, const CImageTile32&, int, int, int, int);
template bool BltTT(CBltInfo<TBpp8>*, CImageTile8&, int, int, const CImageTile1&, int, int, int, int);
template bool BltTT(CBltInfo<TBpp1>*, CImageTile1&, int, int, const CImageTile1&, int, int, int, int);
template bool BltTT(CBltInfo<TBpp1>*, CImageTile1&, int, int, const CImageTile8&, int, int, int, int);
template bool BltTT(CBltInfo<TBpp1>*, CImageTile1&, int, int, const CImageTile32&, int, int, int, int);

// BltPP covers only the expanding pairs the program uses: 8 onto 32 for both flat 32-bit kinds,
// and 1 onto 8.
template bool BltPP(CBltInfo<TBpp32>*, CImage32*, int, int, const CImage8*, int, int, int, int);
template bool BltPP(CBltInfo<TBpp32>*, CImageViewWin32*, int, int, const CImage8*, int, int, int, int);
template bool BltPP(CBltInfo<TBpp8>*, CImage8*, int, int, const CImage1*, int, int, int, int);

// BltAnyway takes its source by non-const reference, since it calls CachePush on it, so these
// instances name the image types without const. The last two draw from flat sources.
template bool BltAnyway(CBltInfo<TBpp32>*, CImage32&, int, int, CImageTile32&, int, int, int, int);
template bool BltAnyway(CBltInfo<TBpp32>*, CImage32&, int, int, CImageTile8&, int, int, int, int);
template bool BltAnyway(CBltInfo<TBpp32>*, CImage32&, int, int, CImageTile1&, int, int, int, int);
template bool BltAnyway(CBltInfo<TBpp32>*, CImageViewWin32&, int, int, CImageTile8&, int, int, int, int);
template bool BltAnyway(CBltInfo<TBpp32>*, CImageViewWin32&, int, int, CImage8&, int, int, int, int);
template bool BltAnyway(CBltInfo<TBpp32>*, CImageViewWin32&, int, int, CImage32&, int, int, int, int);

// BltStrP takes its rectangles as doubles and static_asserts a 32-bit destination, so every
// instance here uses a TBpp32 descriptor.
template bool BltStrP(CBltInfo<TBpp32>*, CImageViewWin32*, double, double, double, double,
                      const CImageTile32&, double, double, double, double);
template bool BltStrP(CBltInfo<TBpp32>*, CImage32*, double, double, double, double, const CImageTile32&,
                      double, double, double, double);
template bool BltStrP(CBltInfo<TBpp32>*, CImage32*, double, double, double, double, const CImageTile8&,
                      double, double, double, double);
template bool BltStrP(CBltInfo<TBpp32>*, CImage32*, double, double, double, double, const CImageTile1&,
                      double, double, double, double);

// Only TDst is deduced; the source and the mask are always CImageTile8, so there is one instance
// per destination depth.
template bool BltMask(CBltInfo<TBpp32>*, CImageTile32&, int, int, const CImageTile8&, int, int, int, int,
                      const CImageTile8&);
template bool BltMask(CBltInfo<TBpp8>*, CImageTile8&, int, int, const CImageTile8&, int, int, int, int,
                      const CImageTile8&);
template bool BltMask(CBltInfo<TBpp1>*, CImageTile1&, int, int, const CImageTile8&, int, int, int, int,
                      const CImageTile8&);

}  // namespace sarn
