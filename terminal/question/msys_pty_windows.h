// The terminals of MSYS2 and Cygwin (mintty, for one) hand a Windows program pipes, not a
// console: pipes named after the terminal, "\msys-<hex>-pty<n>-to-master" for what the program
// writes and "...-from-master" for what it reads ("cygwin-" in Cygwin; newer versions add
// "-nat"). Such a pipe is a terminal that takes escape sequences, unlike any other pipe.
#pragma once

#include <windows.h>

#include <string_view>

// Whether `name` (as GetFileInformationByHandleEx gives it) is the pipe of such a terminal.
bool isMsysPtyPipeName(std::wstring_view name);

// Whether `handle` is such a pipe.
bool isMsysPty(HANDLE handle);
