/*
 * Builds, sizes and stores the tree behind an MP4 file. A parent owns its children, so deleting
 * the root frees the whole tree. Sizes are summed bottom-up and bytes go out parent first, so
 * update_size has to run before write_to_file, which writes the totals it left.
 */
#include "atom_basic.h"

#include "mp4file.h"

#include <cstring>

atom_basic::atom_basic(mp4file* file, const char* type) : m_file(file)
{
    set_type(type);
}

atom_basic::~atom_basic()
{
    delete_child_atom();
}

void atom_basic::set_type(const char* name)
{
    // Clearing all five bytes keeps a terminator behind four characters, as strncpy adds none
    // then; a null name leaves the type empty.
    std::memset(m_type, 0, sizeof m_type);
    if (name)
        std::strncpy(m_type, name, 4);
}

bool atom_basic::is_type(const char* name) const
{
    return std::strncmp(m_type, name, 4) == 0;
}

void atom_basic::write()
{
    for (atom_basic* c : m_children)
        c->write();
}

bool atom_basic::read(long long, atom_trak*)
{
    return true;
}

void atom_basic::add_child_atom(atom_basic* atom)
{
    atom->m_parent = this;
    m_children.push_back(atom);
}

atom_basic* atom_basic::find_child_atom(const char* name)
{
    for (atom_basic* c : m_children) {
        // Depth first: a child's whole subtree is searched before its next sibling.
        if (c->is_type(name))
            return c;
        if (atom_basic* found = c->find_child_atom(name))
            return found;
    }
    return nullptr;
}

void atom_basic::find_all_child_atom(const char* name, std::vector<atom_basic*>& found)
{
    for (atom_basic* c : m_children) {
        if (c->is_type(name))
            found.push_back(c);
        c->find_all_child_atom(name, found);
    }
}

void atom_basic::delete_child_atom()
{
    for (atom_basic* c : m_children)
        delete c;
    m_children.clear();
}

uint64_t atom_basic::update_size()
{
    // A bare typed atom counts 8 header bytes: with children of 20 and 30 bytes it totals 58.
    uint64_t total = m_hasOwn ? m_own.size() : (m_type[0] ? 8 : 0);
    for (atom_basic* c : m_children)
        total += c->update_size();
    m_total = total;
    if (m_hasOwn && m_sizeInOwn && m_own.size() >= 4)
        m_own.patch32(0, uint32_t(total));
    return total;
}

bool atom_basic::write_to_file()
{
    // A written atom ends the walk here, subtree included. An untyped atom without own bytes is
    // not marked, so a later call still reaches children added to it.
    if (m_written)
        return true;
    m_pos = m_file->ftell();
    if (m_hasOwn) {
        if (m_file->write(m_own.data(), m_own.size()) != (long long)m_own.size())
            return false;
        m_written = true;
    } else if (m_type[0]) {
        const uint8_t head[8] = {uint8_t(m_total >> 24), uint8_t(m_total >> 16), uint8_t(m_total >> 8),
                                 uint8_t(m_total), uint8_t(m_type[0]), uint8_t(m_type[1]),
                                 uint8_t(m_type[2]), uint8_t(m_type[3])};
        if (m_file->write(head, 8) != 8)
            return false;
        m_written = true;
    }
    for (atom_basic* c : m_children)
        if (!c->write_to_file())
            return false;
    return true;
}
