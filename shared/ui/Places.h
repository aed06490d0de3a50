#pragma once

// Where the two programs read and write. The program folder (the one that holds Genotrix, Data,
// Flies and the settings file) is used for everything where this user can write it; an
// installed program folder is read-only, and then what the programs write goes to per-user
// locations instead, and the program folder's own files serve as shipped, read-only content.

#include <QString>
#include <functional>

// True when this user can create files in the folder. The real check creates and removes a
// temporary file there; tests put their own answer in place.
bool FolderWritable(const QString& folder);
// Test seam: answers FolderWritable instead of the real check; an empty function restores it.
void SetFolderWritableCheck(std::function<bool(const QString& folder)> check);

// The shipped sample flies: "Flies" in the program folder.
QString SampleFliesFolder(const QString& programFolder);
// Where flies are saved and opened: the sample folder where it can be written, otherwise
// "Genotrix Flies" in the user's documents folder, created here when missing.
QString UserFliesFolder(const QString& programFolder);
// The per-user folder for files that only live until they are overwritten (the hand-over
// file), created here when missing.
QString UserTemporaryFolder();
// The file through which the laboratory hands a fly to the editor ("Edit fly"):
// "Karyopad/temp.fly" in the program folder where it can be written, otherwise "temp.fly" in
// the user's temporary folder.
QString HandOverFilePath(const QString& programFolder);
// The per-user configuration folder of Genotrix (not created here).
QString UserConfigFolder();
