#include "app/palettes/palette_links.h"
