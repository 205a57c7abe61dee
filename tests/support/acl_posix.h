// Test helper: an access control list (ACL) as Linux keeps it in the extended attribute
// system.posix_acl_access (a folder's default one in system.posix_acl_default), to be set
// directly, with no ACL package: version 2, then each entry's tag, rights and id, in the order
// of their tags (and ids), little-endian on every machine.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace acl {

struct Entry {
    std::uint16_t tag;
    std::uint16_t rights;  // 4 read, 2 write, 1 execute
    std::uint32_t id;
};
constexpr std::uint16_t kOwner = 0x01, kUser = 0x02, kOwningGroup = 0x04, kGroup = 0x08, kMask = 0x10, kOthers = 0x20;
constexpr std::uint32_t kNoId = 0xFFFFFFFF;
constexpr char kAccess[] = "system.posix_acl_access";
constexpr char kDefault[] = "system.posix_acl_default";

inline std::string of(std::initializer_list<Entry> entries) {
    std::string bytes;
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(2, 4);
    for (const Entry& entry : entries) {
        put(entry.tag, 2);
        put(entry.rights, 2);
        put(entry.id, 4);
    }
    return bytes;
}

}  // namespace acl
