#include "ui/WholeFile.h"

#include "fly/Drosophila.h"
#include "fly/Error.h"

#include <QSaveFile>
#include <sstream>

bool WriteWholeFile(const QString& path, const QByteArray& content) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Without commit() the destructor removes the temporary file and leaves the old one.
    return file.write(content) == content.size() && file.flush() &&
           file.error() == QFileDevice::NoError && file.commit();
}

void WriteFlyFile(const CDrosophila& fly, const QString& path) {
    std::ostringstream text;
    WriteFly(text, fly, '\n'); // raises for an undefined sex, before the file is touched
    if (!WriteWholeFile(path, QByteArray::fromStdString(text.str())))
        throw CGeneralError("Could not write to file.");
}
