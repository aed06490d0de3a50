/*
 * Clears or sets ECHO in the terminal's local modes; TCSAFLUSH applies the change after output
 * drains and discards unread input.
 */
#include "password/TerminalEcho.h"

#include <termios.h>
#include <unistd.h>

void SetTerminalEcho(bool on) {
    if (!isatty(STDIN_FILENO))
        return;
    termios mode{};
    if (tcgetattr(STDIN_FILENO, &mode) != 0)
        return;
    if (on)
        mode.c_lflag |= ECHO;
    else
        mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &mode);
}
