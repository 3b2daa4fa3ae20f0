// The lens shading record (type 592), one device-wide item of 72 bytes.
#pragma once

#include <RecordField.h>

namespace LensShadeRecord {
constexpr RecordField Marker = RecordField::u32(4); // written 0xFFFFFFFF whatever came
constexpr quint32 MarkerValue = 0xFFFFFFFFu;
constexpr RecordField Od = RecordField::u8(8);
constexpr RecordField Level = RecordField::u8(9);   // stored 6 - level
constexpr RecordField Option = RecordField::u8(10); // off, on
} // namespace LensShadeRecord
