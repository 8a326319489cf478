// png_io.h - moved to png/png_io.h, the PNG module; kept for programs that include it here.
#pragma once
#include "png/png_io.h"
