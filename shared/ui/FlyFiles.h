#pragma once

// The fly-file dialogs of both programs, through the dialog seam: they start in the user's
// flies folder (Places.h) and, when that is not the shipped sample flies' folder, offer both
// folders in their side bar, the samples as "Sample flies".

#include <QString>

class QWidget;

// The path with ".fly" appended when its file name (not the folders above it) has no full stop.
QString WithFlyExtension(const QString& path);

// Asks for a fly file to open, starting in the user's flies folder, or among the sample flies
// while that holds none; empty when cancelled.
QString OpenFlyFile(QWidget* parent, const QString& caption, const QString& programFolder,
                    const QString& filter);
// Asks where to save a fly, proposing `proposed` (a path, or a name taken in the user's flies
// folder; empty: just that folder). The chosen path with the fly extension completed, after
// asking whether to replace a file of that name; empty when cancelled.
QString SaveFlyFile(QWidget* parent, const QString& caption, const QString& programFolder,
                    const QString& proposed, const QString& filter);
