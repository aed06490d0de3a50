#pragma once

// Switches the echo of typed characters on standard input on or off while it is a terminal;
// does nothing otherwise. One small implementation per platform.

void SetTerminalEcho(bool on);
