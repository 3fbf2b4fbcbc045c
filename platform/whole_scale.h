// How a back end that shows the frame in a larger room scales it: by whole
// steps only (nearest pixels, no blur), as large as fits, black bars around.
#pragma once

#include <cstdint>

// The largest whole scale at which the frame fits into the given room (at
// least 1).
int32_t WholeScaleToFit(int32_t room_width, int32_t room_height, int32_t frame_width,
                        int32_t frame_height);
