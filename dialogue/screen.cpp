/*
 * Inserts the sequences as plain text, leaving any flush to the stream.
 */
#include "dialogue/screen.h"

#include <ostream>

void clearScreen(std::ostream& out) { out << CLEAR_SCREEN; }
