// The game's icon for desktop menus: a smiling baby's face on a rounded sky-blue tile, drawn at
// any size from the same shapes (supersampled, so small sizes stay smooth).
#pragma once

#include "assets/generator/picture.h"

namespace assetpack {

Canvas drawIcon(int size);

}  // namespace assetpack
