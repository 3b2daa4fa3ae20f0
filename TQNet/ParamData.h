// The bodies of parameter requests and replies. Every parameter record
// starts with a u32 holding its own size; records of the device's size are
// handed to the caller at the caller's size (longer ones in place with their
// size word set to the caller's, shorter ones zero-extended in a copy).
#pragma once

#include "MsgBuf.h"
#include "TQNet.h"

#include <cstdint>

namespace tqnet {

// Largest parameter block or caller record size, exclusive: what one
// message carries. Some records (certificates, user tables) pass 4 KiB.
constexpr uint32_t kMaxParamRecord = MsgBuf::kInlineSize;

// [u32 N][block][u32 L][count x (u32 S, S-byte item)], N = body size - 4;
// only a list: a 4-byte block holding 4. S is the first u32 of the first
// item and holds for every item. Null (size 0) with neither, or for a block
// of kMaxParamRecord bytes or more. The caller frees the body with delete[].
uint8_t* MakeReqData(const void* block, const void* list, uint32_t count, uint32_t& size);

// A reply of parameter queries and writes: [u32 N][block][u32 L][(u32 W,
// item) ...], each item starting with its size I <= W, the next element W
// bytes after the item's start, the last ending exactly at the list's end.
// The block goes to out (C bytes) or paramCb, the items to listCb. For
// ParamType 524 a shorter record keeps the device's size in its size word.
// False for a body that breaks the layout; callbacks made before the fault
// stay made. The body is adjusted in place.
bool ParseRspData(uint8_t* body, uint32_t bodySize, void* out, uint32_t paramSize,
                  TQNetParamCallback paramCb, uint32_t itemSize, TQNetParamCallback listCb,
                  void* user, uint32_t paramType);

// The structured reply of a temporary query: with out, [u32 T][block...] and,
// when T + 4 is not the body size, the bytes behind the caller's C-byte area
// into out's trailing u32-capacity area; without out, self-sized records
// from the body's start.
bool ParseRspDataEx(uint8_t* body, uint32_t bodySize, void* out, uint32_t paramSize,
                    TQNetParamCallback paramCb, uint32_t itemSize, TQNetParamCallback listCb,
                    void* user);

// The raw reply of a temporary query: the first min(C, size) bytes to out,
// or the reply to paramCb (zero-extended to C bytes when shorter). False
// with out and C 0: out has no room.
bool ParseRspDataEx(uint8_t* body, uint32_t bodySize, void* out, uint32_t paramSize,
                    TQNetParamCallback paramCb, void* user);

} // namespace tqnet
