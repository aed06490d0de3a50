/*
 * Implements the dialog seam. The members of Dialogs open real Qt dialogs, and the free functions
 * reach them only through dialogs(), which answers whatever SetDialogs last installed. State
 * shared across calls lives in file-level variables: the active Dialogs object, the registered
 * password factory, and the extra side-bar folders with their names. Open and save requests use
 * Qt's own file dialog through AskFile while extra places are set, and the static Qt helpers
 * otherwise. AskSaveFileName loops over the save dialog, WithExtension and AskYesNo until the path
 * is new, accepted for replacing, or empty.
 */
#include "ui/Dialogs.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QListView>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

namespace {
Dialogs realDialogs;
// current starts at realDialogs and SetDialogs never sets it to null, so dialogs() can always
// dereference it.
Dialogs* current = &realDialogs;
// Stays null until SetPasswordPrompt is called; until then Password answers nothing.
Dialogs::PasswordPrompt passwordPrompt = nullptr;
// These are parallel lists: name i belongs to folder i. A shorter names list leaves the remaining
// folders under their own names, because value(i) then gives an empty string.
QStringList extraPlaces;
QStringList extraPlaceNames;

// Qt's file dialog shows a side-bar folder under its own name, and puts that name back whenever
// the folder's entry is refreshed: the extra places' names go in again each time.
void NameExtraPlaces(QFileDialog& dialog) {
    // This finds the side-bar view by Qt's internal object name. When no such child or model is
    // found, the names are left as Qt shows them.
    auto* sidebar = dialog.findChild<QListView*>("sidebar");
    QAbstractItemModel* places = sidebar ? sidebar->model() : nullptr;
    if (!places)
        return;
    // The side bar's model keeps each entry's address under this role.
    constexpr int UrlRole = Qt::UserRole + 1;
    // Paths are compared after cleanPath, so a trailing separator or a ".." step does not prevent
    // a match. setData is called only when the shown name differs, so the dataChanged signal it
    // causes does not trigger this lambda again without end.
    const auto name = [places] {
        for (int row = 0; row < places->rowCount(); ++row) {
            const QModelIndex entry = places->index(row, 0);
            const QString folder = QDir::cleanPath(entry.data(UrlRole).toUrl().toLocalFile());
            for (qsizetype i = 0; i < extraPlaces.size(); ++i) {
                const QString shown = extraPlaceNames.value(i);
                if (!shown.isEmpty() && folder == QDir::cleanPath(extraPlaces[i]) &&
                    entry.data(Qt::DisplayRole).toString() != shown)
                    places->setData(entry, shown, Qt::DisplayRole);
            }
        }
    };
    name();
    // The dialog is the context object, so the connection ends when the dialog is destroyed.
    QObject::connect(places, &QAbstractItemModel::dataChanged, &dialog, name);
}

// A file dialog with the extra places in its side bar. Qt's own dialog, since the desktop's
// native one ignores the side bar it is given.
QString AskFile(QWidget* parent, const QString& caption, const QString& start,
                const QString& filter, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    // A start that names a folder opens inside it. Anything else, including a file not yet
    // written, opens in its parent folder with the file name filled in.
    const QFileInfo info(start);
    if (info.isDir()) {
        dialog.setDirectory(start);
    } else {
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    // The extra folders are appended to Qt's default side-bar entries rather than replacing them.
    QList<QUrl> places = dialog.sidebarUrls();
    for (const QString& folder : extraPlaces)
        places << QUrl::fromLocalFile(folder);
    dialog.setSidebarUrls(places);
    NameExtraPlaces(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // value(0) gives an empty string when nothing was selected.
    return dialog.selectedFiles().value(0);
}

} // namespace

QMessageBox::StandardButton Dialogs::Message(QWidget* parent, QMessageBox::Icon icon,
                                             const QString& caption, const QString& text,
                                             QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, caption, text, buttons, parent);
    // exec() returns the pressed StandardButton as an int.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

std::optional<QString> Dialogs::Input(QWidget* parent, const QString& caption,
                                      const QString& prompt, const QString& initial) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString Dialogs::OpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                              const QString& filter) {
    // Only while extra places are set does the non-native dialog replace the plain static helper.
    if (!extraPlaces.isEmpty())
        return AskFile(parent, caption, folder, filter, QFileDialog::AcceptOpen);
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString Dialogs::SaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                              const QString& filter) {
    if (!extraPlaces.isEmpty())
        return AskFile(parent, caption, folder, filter, QFileDialog::AcceptSave);
    return QFileDialog::getSaveFileName(parent, caption, folder, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

std::optional<QColor> Dialogs::Colour(QWidget* parent, const QColor& initial) {
    const QColor colour = QColorDialog::getColor(initial, parent);
    // getColor answers an invalid colour when the user cancels.
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

bool Dialogs::Print(QWidget* parent, QPrinter* printer) {
    QPrintDialog dialog(printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<QString> Dialogs::Password(QWidget* parent, bool showDefaultNote) {
    if (!passwordPrompt)
        return std::nullopt;
    return passwordPrompt(parent, showDefaultNote);
}

void Dialogs::SetPasswordPrompt(PasswordPrompt prompt) {
    passwordPrompt = prompt;
}

void Dialogs::SetExtraPlaces(const QStringList& folders, const QStringList& names) {
    extraPlaces = folders;
    extraPlaceNames = names;
}

const QStringList& Dialogs::ExtraPlaces() {
    return extraPlaces;
}

const QStringList& Dialogs::ExtraPlaceNames() {
    return extraPlaceNames;
}

Dialogs& dialogs() {
    return *current;
}

void SetDialogs(Dialogs* replacement) {
    // Null restores realDialogs, so current is never left dangling on null.
    current = replacement ? replacement : &realDialogs;
}

void ShowMessage(QWidget* parent, const QString& caption, const QString& text,
                 QMessageBox::Icon icon) {
    dialogs().Message(parent, icon, caption, text, QMessageBox::Ok);
}

bool AskYesNo(QWidget* parent, const QString& caption, const QString& question) {
    return dialogs().Message(parent, QMessageBox::Question, caption, question,
                             QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

QString WithExtension(const QString& path, const QString& extension, ExtensionRule rule) {
    // With WhenNoFullStop, "flies/a.b/cross" still gets ".fly", since only the last name counts,
    // while "cross.txt" stays as it is. With UnlessPresent, "cross.txt" becomes "cross.txt.fly",
    // and "CROSS.FLY" stays because the comparison ignores case.
    const bool complete = rule == ExtensionRule::WhenNoFullStop
                              ? QFileInfo(path).fileName().contains('.')
                              : path.endsWith('.' + extension, Qt::CaseInsensitive);
    // Because of the empty check, a cancelled dialog's empty path comes back empty rather than as
    // ".fly".
    if (path.isEmpty() || complete)
        return path;
    return path + '.' + extension;
}

QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& proposed,
                        const QString& filter, const QString& extension, ExtensionRule rule) {
    QString start = proposed;
    // Each No reopens the dialog at the path just refused, so the user edits that path rather than
    // starting over. The loop ends only on an empty path, a new file, or a replacement the user
    // accepted.
    for (;;) {
        const QString path =
            WithExtension(dialogs().SaveFileName(parent, caption, start, filter), extension, rule);
        if (path.isEmpty() || !QFileInfo::exists(path))
            return path;
        const QString question =
            QCoreApplication::translate("Dialogs", "%1 already exists.\nDo you want to replace it?")
                .arg(QDir::toNativeSeparators(path));
        if (AskYesNo(parent, caption, question))
            return path;
        start = path;
    }
}
