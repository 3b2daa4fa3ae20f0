// G.711 A-law and µ-law: 8-bit codes to and from 16-bit linear PCM, by table
// lookup. The buffer functions return 1 on success.
#pragma once

#include <cstdint>

// pcmBytes / 2 samples into as many codes; *count = codes written. -1 for a
// null pointer.
int g711a_Encode(const int16_t* pcm, uint8_t* codes, int pcmBytes, int* count);
int g711u_Encode(const int16_t* pcm, uint8_t* codes, int pcmBytes, int* count);

// count codes into as many samples; *pcmBytes = 2 * count. -1 for a null
// pointer.
int g711a_Decode(const uint8_t* codes, int16_t* pcm, int count, int* pcmBytes);
int g711u_Decode(const uint8_t* codes, int16_t* pcm, int count, int* pcmBytes);

uint8_t linear2alaw(int16_t sample);
uint8_t linear2ulaw(int16_t sample);
int16_t alaw2linear(uint8_t code);
int16_t ulaw2linear(uint8_t code);
uint8_t alaw2ulaw(uint8_t code);
uint8_t ulaw2alaw(uint8_t code);
