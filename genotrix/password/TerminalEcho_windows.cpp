/*
 * Toggles ENABLE_ECHO_INPUT in the console's input mode; without a console GetConsoleMode fails
 * and nothing changes.
 */
#include "password/TerminalEcho.h"

#include <windows.h>

void SetTerminalEcho(bool on) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (!GetConsoleMode(input, &mode))
        return;
    SetConsoleMode(input, on ? (mode | ENABLE_ECHO_INPUT) : (mode & ~ENABLE_ECHO_INPUT));
}
