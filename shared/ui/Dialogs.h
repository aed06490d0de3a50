#pragma once

// The one seam through which both programs ask the user something: message boxes, input boxes,
// file, colour and print dialogs and the teacher-password prompt. Production uses the real Qt
// dialogs; GUI tests install their own answers with SetDialogs.

#include <QColor>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <optional>

class QPrinter;
class QWidget;

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A modal message box; returns the button pressed.
    virtual QMessageBox::StandardButton Message(QWidget* parent, QMessageBox::Icon icon,
                                                const QString& caption, const QString& text,
                                                QMessageBox::StandardButtons buttons);
    // A one-line input box; nothing when cancelled.
    virtual std::optional<QString> Input(QWidget* parent, const QString& caption,
                                         const QString& prompt, const QString& initial);
    // File dialogs; an empty text when cancelled. They offer ExtraPlaces() in their side bar.
    // The save dialog does not ask about replacing a file: AskSaveFileName does, once the
    // extension is completed, so that the question goes through this seam.
    virtual QString OpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter);
    virtual QString SaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter);
    // A colour chooser; nothing when cancelled.
    virtual std::optional<QColor> Colour(QWidget* parent, const QColor& initial);
    // The print dialog for the printer; true when the user chose to print.
    virtual bool Print(QWidget* parent, QPrinter* printer);
    // The teacher-password prompt; the text typed, nothing when cancelled. `showDefaultNote`
    // asks the prompt to remind the user of the default password.
    virtual std::optional<QString> Password(QWidget* parent, bool showDefaultNote);

    // The password prompt itself is a window of the laboratory; it registers its factory here.
    using PasswordPrompt = std::optional<QString> (*)(QWidget* parent, bool showDefaultNote);
    static void SetPasswordPrompt(PasswordPrompt prompt);

    // Folders the file dialogs offer besides the usual places (the shipped sample flies), set
    // by whoever asks for a file for the time of the question. `names` go with the folders in
    // order, to be shown instead of a folder's own name; an empty or missing name shows that.
    static void SetExtraPlaces(const QStringList& folders, const QStringList& names = {});
    static const QStringList& ExtraPlaces();
    static const QStringList& ExtraPlaceNames();
};

// The dialogs in use; the real ones unless a test replaced them.
Dialogs& dialogs();
// Replaces the dialogs (not owned); nullptr restores the real ones.
void SetDialogs(Dialogs* replacement);

// Shorthands for the common boxes.
void ShowMessage(QWidget* parent, const QString& caption, const QString& text,
                 QMessageBox::Icon icon = QMessageBox::Warning);
bool AskYesNo(QWidget* parent, const QString& caption, const QString& question);

// When a file name chosen in a save dialog gets "." and the extension appended.
enum class ExtensionRule {
    WhenNoFullStop, // only a file name (not the folders above it) without a full stop
    UnlessPresent,  // every file name that does not already end with it
};
// The path with the extension completed by the rule; an empty path stays empty.
QString WithExtension(const QString& path, const QString& extension,
                      ExtensionRule rule = ExtensionRule::WhenNoFullStop);
// Asks where to save a file, starting at `proposed`, and completes the extension. When the
// file exists, asks whether to replace it; No shows the save dialog again. Empty when
// cancelled.
QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& proposed,
                        const QString& filter, const QString& extension,
                        ExtensionRule rule = ExtensionRule::WhenNoFullStop);
