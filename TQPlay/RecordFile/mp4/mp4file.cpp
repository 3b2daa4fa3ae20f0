/*
 * Wraps a stdio stream opened either for reading or for writing. Writes collect in m_buffer and
 * leave through drain(), which runs when the buffer would fill, before a seek and on flush or
 * close. m_failed remembers a failed write so that close() can report it.
 */
#include "mp4file.h"

#include "OwnerOnlyFile.h"

#include <cstring>

int mp4file::open(const char* path, bool forRead)
{
    close();
    if (!path)
        return -1;
    m_fp = tqfile::openOwnerOnly(path, forRead ? "rb" : "wb");
    if (!m_fp)
        return -1;
    m_forRead = forRead;
    m_failed = false;
    m_fill = 0;
    if (forRead) {
        m_readBuffer = new char[256 * 1024];
        std::setvbuf(m_fp, m_readBuffer, _IOFBF, 256 * 1024);
    } else {
        m_buffer.resize(kBufferSize);
        // m_buffer already collects the writes; a stdio buffer would only copy them once more.
        std::setvbuf(m_fp, nullptr, _IONBF, 0);
    }
    return 0;
}

bool mp4file::drain()
{
    if (m_fill == 0)
        return true;
    const bool ok = std::fwrite(m_buffer.data(), 1, m_fill, m_fp) == m_fill && !std::ferror(m_fp);
    // Emptied even after a failure: those bytes are given up, and m_failed records it.
    m_fill = 0;
    if (!ok)
        m_failed = true;
    return ok;
}

int mp4file::flush()
{
    if (!m_fp)
        return -2;
    const bool ok = drain() && std::fflush(m_fp) == 0;
    return ok ? 0 : -1;
}

int mp4file::close()
{
    if (!m_fp)
        return 0;
    int rc = 0;
    if (!m_forRead && (flush() != 0 || m_failed))
        rc = -1;
    if (std::fclose(m_fp) != 0 && !m_forRead)
        rc = -1;
    m_fp = nullptr;
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    m_fill = 0;
    // Must follow fclose(), since the stream uses this buffer until then.
    delete[] m_readBuffer;
    m_readBuffer = nullptr;
    return rc;
}

long long mp4file::write(const void* data, size_t len)
{
    if (!m_fp)
        return -2;
    if (m_forRead)
        return -1;
    // With 288 bytes free, a 400-byte write drains first. Draining also keeps the order when a
    // large block bypasses the buffer below.
    if (len >= kBufferSize - m_fill && !drain())
        return -1;
    if (len >= kBufferSize) {
        if (std::fwrite(data, 1, len, m_fp) != len || std::ferror(m_fp)) {
            m_failed = true;
            return -1;
        }
        return (long long)len;
    }
    std::memcpy(m_buffer.data() + m_fill, data, len);
    m_fill += len;
    return (long long)len;
}

int mp4file::read(void* buf, size_t len)
{
    if (!m_fp)
        return -2;
    return std::fread(buf, 1, len, m_fp) == len ? 1 : 0;
}

int mp4file::fseek(long long offset, int whence)
{
    if (!m_fp)
        return -2;
    // Otherwise the waiting bytes would land at the new position.
    if (!m_forRead && !drain())
        return -1;
    return ::fseeko(m_fp, off_t(offset), whence) == 0 ? 0 : -1;
}

long long mp4file::ftell()
{
    if (!m_fp)
        return -2;
    return (long long)::ftello(m_fp) + (long long)m_fill;
}

long long mp4file::size()
{
    if (!m_fp)
        return -2;
    if (fseek(0, SEEK_END) != 0)
        return -1;
    const long long end = ftell();
    fseek(0, SEEK_SET);
    return end;
}
