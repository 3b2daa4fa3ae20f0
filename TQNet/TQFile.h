// The small file wrapper the firmware upgrade reads through: one open C
// stream, with reads that say how much they got.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

class CTQFile {
public:
    CTQFile() = default;
    ~CTQFile() { Close(); }
    CTQFile(const CTQFile&) = delete;
    CTQFile& operator=(const CTQFile&) = delete;

    // Opens for reading ("rb") or writing ("wb"): 0, or 1 on failure.
    int Create(const char* path, bool forRead);
    void Close();
    // 0, or 1 on failure (no open file, or a position the stream refuses).
    int Seek(int64_t offset, int whence);
    // Bytes from the current position to the end; the position is kept.
    // 0, or 1 without an open file.
    int GetSize(uint64_t& size);
    // Reads up to len bytes: the count read, which is below len only at the
    // end of the file or on an error.
    size_t Read(void* buf, size_t len);

    bool IsOpen() const { return m_file != nullptr; }

private:
    FILE* m_file = nullptr;
};
