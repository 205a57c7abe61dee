// The console modes the game sets for itself, and putting the player's back on every way out:
// the game's own end, exit() at the end of the input, Ctrl-C, Ctrl-Break, the window closed, a
// logoff or shutdown. Ctrl-C and Ctrl-Break then end the game as the console's default handler
// does (exit status STATUS_CONTROL_C_EXIT); nothing else happens after them.
#pragma once

#include <windows.h>

// The input console (when `input` is one) reads lines with echo, and Ctrl-C is a signal; the
// output console (when `output` is one) takes escape sequences where it can and, asked, shows
// that it obeys them. Returns whether it does. Call once.
bool takeConsoleModes(HANDLE input, HANDLE output);

// Puts back the modes takeConsoleModes changed; safe to call more than once, from any thread.
void restoreConsoleModes();

// Whether Ctrl-C, Ctrl-Break or the closing of the window has come: the process is being ended.
bool consoleInterrupted();
