/*
 * Copies the text, since a later strerror call may overwrite it.
 */
#include <cstring>

#include "leaderboard/system_message.h"

std::string systemMessage(int error) { return std::strerror(error); }
