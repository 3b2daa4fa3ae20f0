// The buffered file under the MP4 writer and reader. Writes collect in a
// 512 KiB buffer so that the many small pieces of a sample (4-byte NAL
// lengths, NAL units) reach the disk in large writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

class mp4file {
public:
    static constexpr size_t kBufferSize = 524288;

    mp4file() = default;
    mp4file(const char* path, bool forRead) { open(path, forRead); }
    ~mp4file() { close(); }
    mp4file(const mp4file&) = delete;
    mp4file& operator=(const mp4file&) = delete;

    // "rb" or "wb" (creates or truncates); 0 or -1.
    int open(const char* path, bool forRead);
    // Flushes and closes; -1 when buffered data could not be written.
    int close();
    int flush();
    // len, or -1 when the data could not be written (also -2 without a file).
    long long write(const void* data, size_t len);
    // 1 when all len bytes were read, else 0 (-2 without a file).
    int read(void* buf, size_t len);
    // Writes out buffered bytes first; 0 or -1 (-2 without a file).
    int fseek(long long offset, int whence);
    // Logical position: the stream's plus the bytes waiting in the buffer.
    long long ftell();
    // Size of the file; the position is left at the start.
    long long size();

    bool is_open() const { return m_fp != nullptr; }
    bool is_reading() const { return m_forRead; }
    // A write failed since open: the file on disk is incomplete.
    bool failed() const { return m_failed; }

private:
    bool drain();

    FILE* m_fp = nullptr;
    bool m_forRead = false;
    bool m_failed = false;
    std::vector<unsigned char> m_buffer;
    size_t m_fill = 0;
    char* m_readBuffer = nullptr;
};
