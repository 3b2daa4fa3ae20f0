// Planar YUV 4:2:0 to RGB, ITU-R BT.601 video range, 16.16 fixed point.
#pragma once

#include <cstdint>

// Packed 24-bit R, G, B bytes, width * 3 bytes per destination row.
void yuv420_2_rgb888(uint8_t* dst, const uint8_t* y, const uint8_t* u, const uint8_t* v,
                     int width, int height, int yPitch, int uvPitch);

// 32-bit pixels 0x00RRGGBB (in memory B, G, R, 0); dstPitch in bytes.
void yuv420_2_rgb8888(uint32_t* dst, const uint8_t* y, const uint8_t* u, const uint8_t* v,
                      int width, int height, int yPitch, int uvPitch, int dstPitch);
