#include "DevCapture.h"

#include "SideRequest.h"

#include <OwnerOnlyFile.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

constexpr uint16_t kMsgCapture = 306;
constexpr int kRecvBuffer = 1048576;

} // namespace

bool DevCapture::Start(const TQNetDevCaptureParam* param)
{
    if (!param || !m_conn.IsLoggedIn())
        return false;
    // The path field need not hold a terminating NUL.
    m_path.assign(param->path, strnlen(param->path, sizeof param->path));
    if (m_path.empty())
        return false;

    uint8_t body[20];
    const uint32_t size = sizeof body;
    const uint32_t key = m_conn.UserKey();
    memcpy(body, &size, 4);
    memcpy(body + 4, &key, 4);
    memcpy(body + 8, &param->channel, 4);
    memcpy(body + 12, param->request, 8);

    SideRequest r(m_conn, kRecvBuffer);
    std::unique_ptr<MsgBuf> reply(new MsgBuf);
    if (!r.Exchange(m_conn.MakeHead(kMsgCapture, 0, sizeof body), body, *reply)
        || reply->BodySize() < sizeof(uint32_t))
        return false;
    uint32_t length;
    memcpy(&length, reply->Body(), sizeof length);
    if (length == 0 || length > kMaxPicture)
        return false;

    FILE* f = tqfile::openOwnerOnly(m_path.c_str(), "wb+");
    if (!f)
        return false;
    std::unique_ptr<uint8_t[]> chunk(new uint8_t[kChunk]);
    uint32_t left = length;
    bool ok = true;
    while (ok && left) {
        const uint32_t n = left < kChunk ? left : kChunk;
        // Each receive ends at the receive time-out counted from its start:
        // a read of its own would first wait that long in recv and then as
        // long again from its first wait for more, and a device whose first
        // bytes come late would hold it for longer than the time-out too.
        ok = r.Socket().Recv(chunk.get(), int(n), r.Socket().ReadDeadline())
             && fwrite(chunk.get(), 1, n, f) == n;
        left -= ok ? n : 0;
    }
    ok = fclose(f) == 0 && ok;
    if (!ok)
        unlink(m_path.c_str());
    return ok;
}
