// Reads the body of the server's map tag into the automap grid. Plain C++, no toolkit, so it can
// be tested and fuzzed on its own.
#pragma once
#include "automap/map_cell.h"

// Zeroes grid, then fills it from body. The parse stops at a NUL or after length bytes, whichever
// comes first (a negative length: at the NUL alone), and never reads past that end; cells it does
// not reach stay zero. Returns the slide letter (the body's first byte), or 0 for an empty body.
char parse_map_body(const char* body, int length, MapGrid& grid);
