#pragma once
// All row kernels of the raster core in one include: plain, stretched and masked
// blits, span fills, and the clip functions that prepare their arguments.

#include "engine/raster/blt1.h"
#include "engine/raster/blt32.h"
#include "engine/raster/blt8.h"
#include "engine/raster/blt_info.h"
#include "engine/raster/blt_mask.h"
#include "engine/raster/blt_str.h"
#include "engine/raster/clip.h"
#include "engine/raster/fill.h"
