/*
 * Picks the largest whole scale that fits, at least 1: a 1000×700 room and a 320×200 frame give
 * min(3,3)=3.
 */
#include "platform/whole_scale.h"

int32_t WholeScaleToFit(int32_t room_width, int32_t room_height, int32_t frame_width,
                        int32_t frame_height) {
    if (frame_width <= 0 || frame_height <= 0) return 1;
    const int32_t across = room_width / frame_width;
    const int32_t down = room_height / frame_height;
    const int32_t scale = across < down ? across : down;
    return scale > 1 ? scale : 1;
}
