#pragma once

// The administrator's program that sets the machine-wide teacher password without the
// laboratory's windows: it reads the new password twice and stores it as the laboratory does.
// It also installs the administrator's settings for every user.

#include <QTextStream>
#include <functional>

// Exit statuses of the program.
inline constexpr int ToolDone = 0;
inline constexpr int ToolChangedNothing = 1;
inline constexpr int ToolUsage = 2;
// Written, but other users cannot read it (a folder above is closed to them): Genotrix then
// keeps every protected feature locked for them.
inline constexpr int ToolWrittenButClosed = 3;

// Checks that the store can be written, then reads the new password twice from `in`, with
// `echo(false)` while it is typed, prompting and reporting on `out`. Stores it when both
// entries agree, readable by every user.
int RunPasswordTool(QTextStream& in, QTextStream& out, const std::function<void(bool)>& echo);

// Installs a settings file (as Genotrix writes it, for example the administrator's own
// ~/.config/Genotrix/settings) as the administrator's settings of this computer, readable by
// every user. Refuses anything that is not one settings line.
int InstallAdministratorSettings(const QString& source, QTextStream& out);
