#include "leaderboard/owner_rights.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/acl_posix.h"

namespace {

constexpr std::uint32_t kOwner = 1000;

// A file an ACL shares with user 1001 (and, where `ownersOwn`, with its owner by name too).
std::vector<FileAttribute> withAcl(std::uint16_t group, std::uint16_t mask, std::uint16_t others = 0,
                                   int ownersOwn = -1) {
    std::initializer_list<acl::Entry> entries = {{acl::kOwner, 6, acl::kNoId},
                                                 {acl::kUser, 6, 1001},
                                                 {acl::kOwningGroup, group, acl::kNoId},
                                                 {acl::kMask, mask, acl::kNoId},
                                                 {acl::kOthers, others, acl::kNoId}};
    std::initializer_list<acl::Entry> named = {{acl::kOwner, 6, acl::kNoId},
                                               {acl::kUser, static_cast<std::uint16_t>(ownersOwn), kOwner},
                                               {acl::kUser, 6, 1001},
                                               {acl::kOwningGroup, group, acl::kNoId},
                                               {acl::kMask, mask, acl::kNoId},
                                               {acl::kOthers, others, acl::kNoId}};
    return {{"user.note", "x"}, {acl::kAccess, acl::of(ownersOwn < 0 ? entries : named)}};
}

// The owner, no longer the file's, as a member of its group (where the group is kept) or as
// anyone (where it is not), or by an entry of its own.
TEST(OwnerKeepsItsRights, AsTheAclRulesGiveThemToTheOldOwner) {
    struct Case {
        const char* name;
        std::uint32_t mode;
        std::vector<FileAttribute> attributes;
        bool groupKept;
        bool keeps;
    } const cases[] = {
        {"a group's file, the group as the owner", 0660, {}, true, true},
        {"the group may only read", 0640, {}, true, false},
        {"the owner may run it, the group not", 0760, {}, true, false},
        {"the group gone, everyone as the owner", 0666, {}, false, true},
        {"the group gone, others only read", 0664, {}, false, false},
        {"a default ACL says nothing of the file's own rights", 0640,
         {{acl::kDefault, acl::of({{acl::kOwningGroup, 6, 0}})}}, true, false},
        // With an ACL the mode's group bits are its mask: the owning group's own entry counts.
        {"an ACL whose group may only read", 0660, withAcl(4, 6), true, false},
        {"an ACL whose group may write", 0660, withAcl(6, 6), true, true},
        {"an ACL whose group's entry is masked", 0640, withAcl(7, 4), true, false},
        {"an ACL, the group gone, others as the owner", 0666, withAcl(4, 6, 6), false, true},
        {"an ACL, the group gone, others only read", 0664, withAcl(6, 6, 4), false, false},
        {"the owner's own entry decides, not the group", 0660, withAcl(4, 6, 0, 6), true, true},
        {"the owner's own entry, masked", 0640, withAcl(6, 4, 6, 6), false, false},
        {"a damaged ACL, no entry in it: the mode", 0660, {{acl::kAccess, std::string("\x02\x00", 2)}}, true, true},
    };
    for (const Case& c : cases) EXPECT_EQ(ownerKeepsItsRights(kOwner, c.mode, c.attributes, c.groupKept), c.keeps) << c.name;
}

}  // namespace
