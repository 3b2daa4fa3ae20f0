// The cloud storage records: 140 bytes (parameter type 551) on every cloud
// kind but 3, which keeps the larger 496-byte one (563). Other bytes go back
// as read.
#pragma once

#include <RecordField.h>

namespace CloudStorageRecord {
constexpr int Size = 140;
constexpr RecordField Channels = RecordField::u32(4); // channels 1-32
constexpr RecordField TextA = RecordField::bytes(8, 16);
constexpr RecordField Option = RecordField::u8(24);
constexpr RecordField Enable = RecordField::u8(25);
constexpr RecordField Switch = RecordField::u8(26); // the second switch
constexpr RecordField TextB = RecordField::bytes(32, 36);
} // namespace CloudStorageRecord

namespace CloudStorageExRecord {
constexpr int Size = 496;
constexpr RecordField Enable = RecordField::u8(388);
constexpr RecordField SubType = RecordField::u8(389);
constexpr RecordField Option = RecordField::u8(390);
constexpr RecordField Switch = RecordField::u8(391); // the second switch
constexpr RecordField TextA = RecordField::bytes(392, 16);
// The channel words: channels 1-32 in the first, then seven words of 32
// channels each (33-256), with bytes between that are not the channels'.
constexpr RecordField FirstWord = RecordField::u32(424);
constexpr RecordArray MoreWords{RecordField::u32(464), 4, 7};
constexpr RecordField ChannelWords = RecordField::bytes(FirstWord.offset, MoreWords.span().end() - FirstWord.offset);
} // namespace CloudStorageExRecord
