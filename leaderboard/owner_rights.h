// Whether the owner of a file another user's game replaces keeps its rights to it. The new file
// is that user's, with the old one's mode and extended attributes; its old owner then has, as the
// POSIX ACL rules have it, what an entry of its own in the file's access ACL gives it (as the
// mask lets it through); else, where the new file kept the group, what the owning group has, as
// a member of it (the owner of a group's file is one: its own entry in the ACL as the mask lets it
// through, or the mode's group bits); else what others have.
#pragma once

#include <cstdint>
#include <vector>

#include "leaderboard/file_system.h"

bool ownerKeepsItsRights(std::uint32_t owner, std::uint32_t mode, const std::vector<FileAttribute>& attributes,
                         bool groupKept);
