/*
 * A fixed-size dialog with three masked entries takes the old teacher password and the new one
 * twice. OK checks the old one against the settings, then compares the new entries, then stores
 * the new one, and only then adopts it in the running settings.
 */
#include "tools/NewPassForm.h"

#include "tools/Settings.h"
#include "ui/Dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TNewPass::TNewPass(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Change/set password");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(342, 199);

    // Each entry is a caption with a masked line edit 18 pixels below it; the entries start 46
    // pixels apart, at 10, 56 and 102, which leaves room for the buttons at 160.
    const auto addEntry = [this](const QString& caption, int top) {
        auto* label = new QLabel(caption, this);
        label->setGeometry(16, top, 310, 16);
        auto* edit = new QLineEdit(this);
        edit->setEchoMode(QLineEdit::Password);
        edit->setGeometry(16, top + 18, 310, 22);
        label->setBuddy(edit);
        return edit;
    };
    OldEdit = addEntry("Enter old password:", 10);
    NewEdit = addEntry("Enter new password:", 56);
    AgainEdit = addEntry("Enter new password again:", 102);

    OKButton = new QPushButton("OK", this);
    // Enter in any entry presses OK.
    OKButton->setDefault(true);
    OKButton->setGeometry(88, 160, 75, 25);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setGeometry(180, 160, 75, 25);
    connect(OKButton, &QPushButton::clicked, this, &TNewPass::Button1Click);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TNewPass::Button1Click() {
    TSettings& current = settings();
    // A wrong old password stops here, before the new entries are compared or anything is stored.
    if (!current.IsTeacherPassword(OldEdit->text())) {
        ShowMessage(this, "Error", "Old password is incorrect.", QMessageBox::Critical);
        return;
    }
    if (NewEdit->text() != AgainEdit->text()) {
        ShowMessage(this, "Error", "Passwords do not match.", QMessageBox::Critical);
        return;
    }
    // Stored first: a password that did not reach the store would be "846" again at the next
    // start, so the old one stays in effect.
    if (!StorePassword(NewEdit->text())) {
        ShowMessage(this, "Error", PasswordNotStoredMessage, QMessageBox::Critical);
        // Closes as cancelled, so the caller sees that nothing changed.
        reject();
        return;
    }
    // The running settings take the new password only after the store succeeded.
    current.TeacherPassword = NewEdit->text();
    ShowMessage(this, "Success!", "Password changed.", QMessageBox::Information);
    accept();
}
