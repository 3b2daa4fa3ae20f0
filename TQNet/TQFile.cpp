/*
 * Seek, GetSize and Read share the one stream and position that Create sets up, and without it
 * report failure or 0.
 */
#include "TQFile.h"

int CTQFile::Create(const char* path, bool forRead)
{
    // Comes before the path check, so even a failed Create leaves the earlier file closed.
    Close();
    if (!path)
        return 1;
    m_file = std::fopen(path, forRead ? "rb" : "wb");
    return m_file ? 0 : 1;
}

void CTQFile::Close()
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

int CTQFile::Seek(int64_t offset, int whence)
{
    if (!m_file)
        return 1;
    return fseeko(m_file, off_t(offset), whence) == 0 ? 0 : 1;
}

int CTQFile::GetSize(uint64_t& size)
{
    if (!m_file)
        return 1;
    const off_t here = ftello(m_file);
    if (here < 0 || fseeko(m_file, 0, SEEK_END) != 0)
        return 1;
    const off_t end = ftello(m_file);
    if (fseeko(m_file, here, SEEK_SET) != 0 || end < here)
        return 1;
    // At position 216 of a 1000-byte file this gives 784; a position past the end has already
    // failed above, so the subtraction cannot wrap.
    size = uint64_t(end - here);
    return 0;
}

size_t CTQFile::Read(void* buf, size_t len)
{
    if (!m_file || !buf || len == 0)
        return 0;
    return std::fread(buf, 1, len, m_file);
}
