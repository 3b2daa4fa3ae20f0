// The atom (box) tree of an MP4 file: every atom has a type, its own bytes
// (a leaf's whole bytes, or the fixed part of an atom with children) and an
// ordered list of children it owns.
#pragma once

#include "fixbuffer.h"

#include <cstdint>
#include <vector>

class mp4file;
class atom_trak;

class atom_basic {
public:
    atom_basic(mp4file* file, const char* type);
    virtual ~atom_basic();
    atom_basic(const atom_basic&) = delete;
    atom_basic& operator=(const atom_basic&) = delete;

    // Fills the own bytes from the current state; containers let their
    // children fill theirs.
    virtual void write();
    // Parses a payload of the given size at the file's position; false when
    // it is malformed. The base reads nothing.
    virtual bool read(long long payload_size, atom_trak* track);

    void set_type(const char* name);
    const char* type() const { return m_type; }
    bool is_type(const char* name) const;
    void add_child_atom(atom_basic* atom);
    atom_basic* find_child_atom(const char* name);
    void find_all_child_atom(const char* name, std::vector<atom_basic*>& found);
    void delete_child_atom();
    const std::vector<atom_basic*>& children() const { return m_children; }

    // Total sizes bottom-up, written into the own bytes' size field.
    uint64_t update_size();
    // Appends every atom not yet on disk; false on a write error.
    bool write_to_file();

    uint64_t total_size() const { return m_total; }
    long long file_pos() const { return m_pos; }
    void set_file_pos(long long pos) { m_pos = pos; }
    void mark_written() { m_written = true; }

protected:
    mp4file* m_file;
    char m_type[5] = {};
    fixbuffer m_own;
    bool m_hasOwn = false; // a leaf or an atom with a fixed part
    bool m_sizeInOwn = true; // the own bytes begin with the atom's size
    long long m_pos = 0;
    bool m_written = false;
    uint64_t m_total = 0;
    atom_basic* m_parent = nullptr;
    std::vector<atom_basic*> m_children;
};
