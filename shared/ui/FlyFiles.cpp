#include "ui/FlyFiles.h"

#include "ui/Dialogs.h"
#include "ui/Places.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// Offers the user's flies and the sample flies in the side bar when they are two folders, for
// as long as it exists.
class SampleFliesPlace {
public:
    explicit SampleFliesPlace(const QString& programFolder) {
        const QString samples = SampleFliesFolder(programFolder);
        const QString own = UserFliesFolder(programFolder);
        if (QDir(samples) != QDir(own))
            Dialogs::SetExtraPlaces({own, samples}, {QString(), QCoreApplication::translate(
                                                                    "FlyFiles", "Sample flies")});
    }
    ~SampleFliesPlace() { Dialogs::SetExtraPlaces({}); }
    SampleFliesPlace(const SampleFliesPlace&) = delete;
    SampleFliesPlace& operator=(const SampleFliesPlace&) = delete;
};

} // namespace

QString WithFlyExtension(const QString& path) {
    return WithExtension(path, "fly");
}

QString OpenFlyFile(QWidget* parent, const QString& caption, const QString& programFolder,
                    const QString& filter) {
    const SampleFliesPlace place(programFolder);
    // A user who has saved no fly yet starts among the sample flies.
    const QString own = UserFliesFolder(programFolder);
    const bool noFlies = QDir(own).entryList({"*.fly"}, QDir::Files).isEmpty();
    return dialogs().OpenFileName(parent, caption, noFlies ? SampleFliesFolder(programFolder) : own,
                                  filter);
}

QString SaveFlyFile(QWidget* parent, const QString& caption, const QString& programFolder,
                    const QString& proposed, const QString& filter) {
    const SampleFliesPlace place(programFolder);
    const QString start = QDir(UserFliesFolder(programFolder)).filePath(proposed);
    return AskSaveFileName(parent, caption, QDir::cleanPath(start), filter, "fly");
}
