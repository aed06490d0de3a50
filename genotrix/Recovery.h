#pragma once

// Recovery copies: an experiment with unsaved changes is also written, a few seconds after a
// change, to a copy in the user's recovery folder, so that a crash loses at most those seconds.
//
// Ownership: each running laboratory keeps its copies in a folder of its own inside the recovery
// folder, holding a lock file there for as long as it runs. Only the copies of a folder whose
// lock is free (its owner ended without removing them: a crash) are offered at the next start,
// so a second laboratory of the same user never takes the copies of one still running. Each
// copy "X.gtx" may have a record "X.origin" beside it: the experiment file it belongs to.

#include "model/Experiment.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QLockFile;
class QWidget;

// The recovery folder in the user's application data, created on first use.
QString RecoveryFolder();

// A new path for a recovery copy in this process's own folder, which is made and locked on
// first use; empty when that folder cannot be made or locked.
QString NewRecoveryPath();
// Writes the copy at `copyPath` (whole or not at all) and its record of the experiment file
// it belongs to (none for an experiment never saved). False when either could not be written.
bool WriteRecoveryCopy(const Experiment& experiment, const QString& experimentFile,
                       const QString& copyPath);
// Removes the copy and its record.
void RemoveRecoveryCopy(const QString& copyPath);
// Says, once for the whole run, that recovery copies cannot be written, so that the user knows
// to save more often.
void SayRecoveryCopiesFail(QWidget* parent);

struct RecoveryFile {
    QString path;
    QString name; // the experiment's
    QDateTime saved;
    QString experimentFile; // the file it was opened from or saved to; empty when none
};

// The recovery copies left by laboratories that no longer run (and those of earlier versions,
// which kept no owner), taken over for as long as this object lives so that no other starting
// laboratory offers them too.
class LeftRecoveryCopies {
public:
    LeftRecoveryCopies();
    // Gives the folders taken over back; those left empty are removed.
    ~LeftRecoveryCopies();
    LeftRecoveryCopies(const LeftRecoveryCopies&) = delete;
    LeftRecoveryCopies& operator=(const LeftRecoveryCopies&) = delete;

    // The readable copies, oldest first.
    std::vector<RecoveryFile> Copies;
    // Copies that could not be read: each was put aside (renamed, no longer offered) and is
    // named here with what is wrong, to be mentioned once.
    QStringList Unreadable;

    // Removes the copy and its record.
    void Discard(const RecoveryFile& copy);

private:
    std::vector<std::unique_ptr<QLockFile>> taken;
    QStringList folders;
};
