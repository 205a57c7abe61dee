/*
 * Decodes the raw access ACL, if the attributes hold one, and compares the old owner's rights
 * before and after as three-bit sets. The mode supplies the starting values, which ACL entries
 * then override. Nothing is read from disk, so the answer is only as current as the arguments.
 */
#include "leaderboard/owner_rights.h"

#include <cstddef>
#include <optional>
#include <string>

namespace {

// Linux keeps an access ACL as this attribute: a version (2), then entries of a tag, the rights
// and an id, little-endian, 4 + 8 bytes each.
constexpr char kAccessAcl[] = "system.posix_acl_access";
constexpr std::uint16_t kUserTag = 0x02;
constexpr std::uint16_t kOwningGroupTag = 0x04;
constexpr std::uint16_t kMaskTag = 0x10;
constexpr std::size_t kHeader = 4;
constexpr std::size_t kEntry = 8;

std::uint32_t littleEndian(const std::string& bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    // Bytes E8 03 give 0x03E8, 1000; the unsigned cast stops bytes from 0x80 up sign-extending.
    for (std::size_t i = size; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

const std::string* accessAclOf(const std::vector<FileAttribute>& attributes) {
    for (const FileAttribute& attribute : attributes) {
        if (attribute.name == kAccessAcl) return &attribute.value;
    }
    return nullptr;
}

}  // namespace

bool ownerKeepsItsRights(std::uint32_t owner, std::uint32_t mode, const std::vector<FileAttribute>& attributes,
                         bool groupKept) {
    const std::uint32_t had = (mode >> 6) & 07;
    std::uint32_t group = (mode >> 3) & 07;
    std::optional<std::uint32_t> named;
    if (const std::string* acl = accessAclOf(attributes)) {
        std::uint32_t mask = 07;
        // A cut-off last entry is skipped, and a value too short for one leaves the mode's bits in
        // force.
        for (std::size_t at = kHeader; at + kEntry <= acl->size(); at += kEntry) {
            const std::uint32_t tag = littleEndian(*acl, at, 2);
            const std::uint32_t rights = littleEndian(*acl, at + 2, 2) & 07u;
            if (tag == kOwningGroupTag) group = rights;
            if (tag == kMaskTag) mask = rights;
            if (tag == kUserTag && littleEndian(*acl, at + 4, 4) == owner) named = rights;
        }
        // Masked after the loop, since the mask's entry may follow those it limits.
        group &= mask;
        if (named) *named &= mask;
    }
    // An own entry granting 0 still wins over group and others.
    const std::uint32_t has = named ? *named : groupKept ? group : mode & 07;
    // Extra rights do no harm: had 6, has 7 passes; has 4 loses 2 and fails.
    return (had & ~has) == 0;
}
