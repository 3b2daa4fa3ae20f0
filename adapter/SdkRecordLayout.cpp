// The application's copies of the SDK records (QTQSdkRecords.h) must match
// the SDKs' own, byte for byte: the adapter hands them through unchanged.
#include <cstddef>
#include <cstdint>

#include "TQNet.h"
#include "TQPlay.h"

#define QTQ_SDK_RECORDS_CHECK
#undef QTQSDKRECORDS_H
namespace mirror {
#include "QTQSdkRecords.h"
}

// Compares the application's copy (mirror::T) with the SDK's own type (::T) while compiling, so a
// mismatch stops the build and nothing runs. Equal sizes alone do not prove equal layout: two
// swapped 4-byte fields keep the total, which is why SAME_FIELD follows. For LoginRsp the message
// reads "LoginRsp size".
#define SAME_SIZE(T) static_assert(sizeof(mirror::T) == sizeof(::T), #T " size")
// The field needs the same name, offset and size in both headers. Its type is not compared: an int
// in place of a uint32_t passes. Fields without a line here are covered only by the record's size
// and by the offsets of listed fields after them.
#define SAME_FIELD(T, f)                                                                     \
    static_assert(offsetof(mirror::T, f) == offsetof(::T, f) &&                              \
                      sizeof(mirror::T::f) == sizeof(::T::f),                                \
                  #T "::" #f)

SAME_SIZE(TQNetRecordTime);
SAME_FIELD(TQNetRecordTime, year);
SAME_FIELD(TQNetRecordTime, second);
SAME_FIELD(TQNetRecordTime, reserved);

// The search callbacks pass the SDK's item on with sizeof this record as its length, so both sides
// must agree on the size.
SAME_SIZE(RecordDetailRsp);
SAME_FIELD(RecordDetailRsp, start);
SAME_FIELD(RecordDetailRsp, end);
SAME_FIELD(RecordDetailRsp, info);
SAME_FIELD(RecordDetailRsp, length);

SAME_SIZE(RecordDayOutlineRsp);
SAME_FIELD(RecordDayOutlineRsp, outline);

// The caller's pointer goes into TQNetReposRecordData without conversion.
SAME_SIZE(ReposRecordDataReq);
SAME_FIELD(ReposRecordDataReq, end);

SAME_SIZE(SearchDevRsp);
SAME_FIELD(SearchDevRsp, port);
SAME_FIELD(SearchDevRsp, webPort);
SAME_FIELD(SearchDevRsp, name);
SAME_FIELD(SearchDevRsp, value156);
SAME_FIELD(SearchDevRsp, version);
SAME_FIELD(SearchDevRsp, devType);
SAME_FIELD(SearchDevRsp, mac);
SAME_FIELD(SearchDevRsp, channelCount);
SAME_FIELD(SearchDevRsp, deviceId);

SAME_SIZE(LoginRsp);
SAME_FIELD(LoginRsp, devCode);
SAME_FIELD(LoginRsp, info1);
SAME_FIELD(LoginRsp, userKey);
SAME_FIELD(LoginRsp, trailingLength);
SAME_FIELD(LoginRsp, info3);

SAME_SIZE(PTZControlReq);
SAME_FIELD(PTZControlReq, flag);
SAME_FIELD(PTZControlReq, values);

SAME_SIZE(_NewNetMDevInfoReq_);
SAME_FIELD(_NewNetMDevInfoReq_, settings);

// Records with pointers and callbacks change size with the pointer width, so the check holds for
// the target being built. A callback's signature is not compared, only its place and size.
SAME_SIZE(TQNetQueryParamParam);
SAME_FIELD(TQNetQueryParamParam, request);
SAME_FIELD(TQNetQueryParamParam, paramSize);
SAME_FIELD(TQNetQueryParamParam, paramCallback);
SAME_FIELD(TQNetQueryParamParam, itemSize);
SAME_FIELD(TQNetQueryParamParam, itemCallback);
SAME_FIELD(TQNetQueryParamParam, userParam);
SAME_FIELD(TQNetQueryParamParam, timeoutMs);

SAME_SIZE(TQNetQueryParamParamEx);
SAME_FIELD(TQNetQueryParamParamEx, request);
SAME_FIELD(TQNetQueryParamParamEx, param);
SAME_FIELD(TQNetQueryParamParamEx, paramSize);
SAME_FIELD(TQNetQueryParamParamEx, items);
SAME_FIELD(TQNetQueryParamParamEx, itemSize);
SAME_FIELD(TQNetQueryParamParamEx, itemCapacity);
SAME_FIELD(TQNetQueryParamParamEx, timeoutMs);

SAME_SIZE(TQNetQueryTemporaryParamParam);
SAME_FIELD(TQNetQueryTemporaryParamParam, msgSubType);
SAME_FIELD(TQNetQueryTemporaryParamParam, request);
SAME_FIELD(TQNetQueryTemporaryParamParam, output);
SAME_FIELD(TQNetQueryTemporaryParamParam, requestSize);
SAME_FIELD(TQNetQueryTemporaryParamParam, paramSize);
SAME_FIELD(TQNetQueryTemporaryParamParam, paramCallback);
SAME_FIELD(TQNetQueryTemporaryParamParam, itemSize);
SAME_FIELD(TQNetQueryTemporaryParamParam, itemCallback);
SAME_FIELD(TQNetQueryTemporaryParamParam, userParam);

SAME_SIZE(TQNetSetParamParam);
SAME_FIELD(TQNetSetParamParam, param);
SAME_FIELD(TQNetSetParamParam, list);
SAME_FIELD(TQNetSetParamParam, listCount);
SAME_FIELD(TQNetSetParamParam, timeoutMs);

SAME_SIZE(TQNetSetParamParamEx);
SAME_FIELD(TQNetSetParamParamEx, data);
SAME_FIELD(TQNetSetParamParamEx, dataSize);
SAME_FIELD(TQNetSetParamParamEx, list);
SAME_FIELD(TQNetSetParamParamEx, listCount);
SAME_FIELD(TQNetSetParamParamEx, build);

SAME_SIZE(TQNetRequestResult);
SAME_FIELD(TQNetRequestResult, outcome);
SAME_FIELD(TQNetRequestResult, ackFlag);
// The macros see layout only, so enumerator values are compared separately. The casts to int are
// there because the two enumerators belong to different enum types.
static_assert(int(mirror::TQNetRequestLost) == int(::TQNetRequestLost), "TQNetRequestOutcome");
static_assert(int(mirror::TQNetRequestTimedOut) == int(::TQNetRequestTimedOut), "TQNetRequestOutcome");

SAME_SIZE(__osd_info_t);
SAME_FIELD(__osd_info_t, fontSize);
SAME_FIELD(__osd_info_t, red);
SAME_FIELD(__osd_info_t, left);
SAME_FIELD(__osd_info_t, bottom);
SAME_FIELD(__osd_info_t, text);

// The unused field is checked too, since its bytes still count in the layout.
SAME_SIZE(__VIDEO_FILEINFO_S__);
SAME_FIELD(__VIDEO_FILEINFO_S__, unused);
SAME_FIELD(__VIDEO_FILEINFO_S__, startTime);
SAME_FIELD(__VIDEO_FILEINFO_S__, endTime);

SAME_SIZE(ImageHandle);
SAME_FIELD(ImageHandle, image);

// The adapter's capture record is handed to the network SDK as its own.
#include "QTQAdapterRecords.h"
// The two type names differ, so the macros, which put one name in both namespaces, do not fit
// here. Only the total size and two offsets are compared, not the sizes of those fields.
static_assert(sizeof(QTQNetDevCaptureParam) == sizeof(TQNetDevCaptureParam) &&
                  offsetof(QTQNetDevCaptureParam, path) == offsetof(TQNetDevCaptureParam, path) &&
                  offsetof(QTQNetDevCaptureParam, request) ==
                      offsetof(TQNetDevCaptureParam, request),
              "capture record");
