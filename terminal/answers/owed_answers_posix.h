// The answers the start-up question is owed (cursor position reports), with one owner for the
// process. The input reads the terminal through it, so that every owed report is taken out of
// what the player typed; and every way the game gives the terminal back (its exit, a signal that
// ends it, a stop: SIGTSTP) first takes what is still owed off the terminal, waiting for it up to
// LONGEST_WAIT after the round that asked, so that none reaches whoever reads the terminal next
// (a shell, which would read `1R2R` as typed). What a stop takes off it (answers, and keys typed
// meanwhile) is kept for the game to have once it is continued (SIGCONT).
//
// It lives in static storage and takes no memory of its own where a signal handler uses it; the
// input's steps are made with every signal that could come in between held back, so that a
// handler never finds one half made, nor a read of the terminal taken apart by its own.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "terminal/answers/cursor_report.h"

namespace owed_answers {

// How long after a round of the question its answers are waited for when the terminal is given
// back: past the round trips of the slowest links players use (a satellite or a congested mobile
// one, over a second each way), short enough not to be taken for a hang. A terminal that has not
// answered by then never will: it does not know the request.
inline constexpr std::chrono::milliseconds LONGEST_WAIT{5000};

// A round of the question that asks for `count` answers is about to be written.
void roundAsked(int count);

// Answers asked for and not come yet.
int owed();

// Reads what the terminal `fd` has sent, if anything, after what a stop took off it: the bytes
// the player typed are appended to `typed`, in order, and the owed reports among them taken out
// and returned, in order. Never waits. `ended` is set once the terminal has nothing more to give
// (a hang-up, an error): whatever was held as the start of a report is typed then.
std::vector<CursorPosition> read(int fd, std::string& typed, bool& ended);

// Nothing is owed from now on: a harness that plays many games in one process starts each
// afresh.
void forget();

// Takes what is owed off `fd`, and whatever comes with it, until every answer is in or
// LONGEST_WAIT has passed since their round was asked. At a stop (`keep`) what it takes is kept
// for the next read; otherwise it is dropped. Safe in a signal handler.
void takeOffTheTerminal(int fd, bool keep);

}  // namespace owed_answers
