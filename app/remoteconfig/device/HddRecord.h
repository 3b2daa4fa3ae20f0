// The disk record (parameter type 503): a 528-byte header, then a 48-byte
// record per disk. The page writes the header back fresh, with only the
// overwrite mode.
#pragma once

#include <RecordField.h>

namespace HddRecord {
constexpr int HeaderSize = 528;
constexpr RecordField Overwrite = RecordField::u8(4); // the overwrite list's position
constexpr RecordField Numbering = RecordField::u8(6); // disks numbered by their position
} // namespace HddRecord

// One disk. Its 64-bit values are each a low and a high word.
namespace HddDisk {
constexpr int Size = 48;
constexpr RecordField Mask = RecordField::u32(4); // the disk's bit, 1 to 32
constexpr RecordArray State{RecordField::u32(8), 4, 2}; // 0: no disk
constexpr RecordArray Total{RecordField::u32(16), 4, 2}; // KiB
constexpr RecordArray Free{RecordField::u32(24), 4, 2};  // KiB
constexpr RecordArray Recordings{RecordField::u32(32), 4, 2}; // files
} // namespace HddDisk
