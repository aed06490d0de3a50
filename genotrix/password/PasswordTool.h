#pragma once

// The administrator's program that sets the machine-wide teacher password without the
// laboratory's windows: it reads the new password twice and stores it as the laboratory does.

#include <QTextStream>
#include <functional>

// Reads the new password twice from `in`, with `echo(false)` while it is typed, prompting and
// reporting on `out`. Stores it when both entries agree. Returns the exit status: 0 when the
// password was stored, 1 when nothing was changed (entries differ, input ended, or no rights
// to write the store).
int RunPasswordTool(QTextStream& in, QTextStream& out, const std::function<void(bool)>& echo);
