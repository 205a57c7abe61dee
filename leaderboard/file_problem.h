// Why a record could not be kept in Score.txt, as a code the leaderboard can act on; the
// player is told it as a line of text. A system error is told in the system's own words.
#pragma once

#include <iosfwd>

struct FileProblem {
    enum class Kind {
        System,           // a call failed: `error` is errno (POSIX) or GetLastError (Windows)
        NotARegularFile,  // a directory, FIFO, device or socket stands at the name
        LockBusy,         // another game held the lock for the whole wait
        ForeignLink,      // a link someone else put in a shared sticky folder: not followed
        Outranked,        // other games recorded better scores while the player typed the name
        TiedOut,          // ... or one as good, which, recorded first, stays above it
        GroupNotKept,     // the new file could not keep the group whose rights differ from others'
        AttributesNotKept,  // ... nor the old one's access control list or extended attributes
        OwnersRightsNotKept,  // ... nor be given its owner, who would lose rights to it
        NameTaken,        // a file that is not the game's stands where its own must go
        OutOfMemory,      // the memory ran out
    };
    Kind kind = Kind::System;
    int error = 0;
};

// Writes the problem as the game tells it, in GBK: for a system error the system's own message
// (on POSIX in English; on Windows in the system's language). It takes no memory of its own.
void describe(std::ostream& out, const FileProblem& problem);
