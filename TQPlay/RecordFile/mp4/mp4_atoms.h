// The leaf atoms of the MP4 record file: what each writes and, for those the
// reader needs, how each is read. All integers are big-endian.
#pragma once

#include "atom_basic.h"

#include <cstdint>
#include <vector>

class atom_trak;

class atom_ftyp : public atom_basic {
public:
    atom_ftyp(mp4file* file, bool h264);
};

// An 8-byte "free" atom and an mdat header whose size the close patches; the
// "free" turns into the 64-bit size of a large mdat.
class atom_mdat : public atom_basic {
public:
    static constexpr size_t kPlaceholderSize = 16;
    explicit atom_mdat(mp4file* file);
    bool read(long long payload_size, atom_trak* track) override;
    bool update_file_size(uint64_t media_bytes);
    long long payload_pos() const { return m_payload; }

private:
    long long m_payload = 0;
};

// The movie header: the longest of the tracks beside it in the movie atom,
// and the number the next track would take (tracks are numbered from 1).
class atom_mvhd : public atom_basic {
public:
    explicit atom_mvhd(mp4file* file);
    void write() override;
};

// Base of the leaves that belong to one track.
class atom_track_leaf : public atom_basic {
public:
    atom_track_leaf(mp4file* file, const char* type, atom_trak* track)
        : atom_basic(file, type), m_trak(track)
    {
        m_hasOwn = true;
    }

protected:
    atom_trak* m_trak;
};

class atom_tkhd : public atom_track_leaf {
public:
    atom_tkhd(mp4file* file, atom_trak* track) : atom_track_leaf(file, "tkhd", track) {}
    void write() override;
    bool read(long long payload_size, atom_trak* track) override;
};

class atom_mdhd : public atom_track_leaf {
public:
    atom_mdhd(mp4file* file, atom_trak* track) : atom_track_leaf(file, "mdhd", track) {}
    void write() override;
};

class atom_hdlr : public atom_track_leaf {
public:
    atom_hdlr(mp4file* file, atom_trak* track) : atom_track_leaf(file, "hdlr", track) {}
    void write() override;
    bool read(long long payload_size, atom_trak* track) override;
};

class atom_vmhd : public atom_track_leaf {
public:
    atom_vmhd(mp4file* file, atom_trak* track) : atom_track_leaf(file, "vmhd", track) {}
    void write() override;
};

class atom_smhd : public atom_track_leaf {
public:
    atom_smhd(mp4file* file, atom_trak* track) : atom_track_leaf(file, "smhd", track) {}
    void write() override;
};

class atom_dref : public atom_track_leaf {
public:
    atom_dref(mp4file* file, atom_trak* track) : atom_track_leaf(file, "dref", track) {}
    void write() override;
};

// Sample description: a fixed part and one sample entry as its child.
class atom_stsd : public atom_track_leaf {
public:
    atom_stsd(mp4file* file, atom_trak* track) : atom_track_leaf(file, "stsd", track) {}
    void write() override;
};

// "avc1" or "hev1" with the codec configuration record as its child.
class atom_video : public atom_track_leaf {
public:
    atom_video(mp4file* file, atom_trak* track, bool h264)
        : atom_track_leaf(file, h264 ? "avc1" : "hev1", track)
    {
    }
    void write() override;
};

class atom_audio : public atom_track_leaf {
public:
    atom_audio(mp4file* file, atom_trak* track);
    void write() override;
};

class atom_avcC : public atom_track_leaf {
public:
    atom_avcC(mp4file* file, atom_trak* track) : atom_track_leaf(file, "avcC", track) {}
    void write() override;
};

class atom_hvcC : public atom_track_leaf {
public:
    atom_hvcC(mp4file* file, atom_trak* track) : atom_track_leaf(file, "hvcC", track) {}
    void write() override;
};

class atom_stts : public atom_track_leaf {
public:
    atom_stts(mp4file* file, atom_trak* track) : atom_track_leaf(file, "stts", track) {}
    void write() override;
    bool read(long long payload_size, atom_trak* track) override;
};

class atom_stss : public atom_track_leaf {
public:
    atom_stss(mp4file* file, atom_trak* track) : atom_track_leaf(file, "stss", track) {}
    void write() override;
    bool read(long long payload_size, atom_trak* track) override;
};

class atom_stsc : public atom_track_leaf {
public:
    atom_stsc(mp4file* file, atom_trak* track) : atom_track_leaf(file, "stsc", track) {}
    void write() override;
    bool read(long long payload_size, atom_trak* track) override;
};

class atom_stsz : public atom_track_leaf {
public:
    atom_stsz(mp4file* file, atom_trak* track) : atom_track_leaf(file, "stsz", track) {}
    void write() override;
    bool read(long long payload_size, atom_trak* track) override;
};

// "stco", or "co64" once an offset reaches 4 GiB.
class atom_stco : public atom_track_leaf {
public:
    atom_stco(mp4file* file, atom_trak* track, const char* type = "stco")
        : atom_track_leaf(file, type, track)
    {
    }
    void write() override;
    bool read(long long payload_size, atom_trak* track) override;
};

// The frame-header table after the movie atom, as read.
class atom_free : public atom_basic {
public:
    struct record {
        uint32_t track_id;
        std::vector<uint8_t> headers;
    };
    explicit atom_free(mp4file* file) : atom_basic(file, "free") {}
    bool read(long long payload_size, atom_trak* track) override;
    std::vector<record> records;
    // Set before read() when the file ends inside the table: what arrived
    // is kept, up to the last stored header the reader can use.
    bool cut = false;
};
