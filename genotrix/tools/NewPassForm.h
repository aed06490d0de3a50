#pragma once

// The dialog that sets or changes the teacher password.

#include <QDialog>

class QLineEdit;

// Shown when the new password cannot be stored for this computer.
inline constexpr char PasswordNotStoredMessage[] =
    "The password could not be saved for this computer, so the old password stays in effect. "
    "An administrator must set it: see \"For teachers: the teacher password\" in the help.";
class QPushButton;

class TNewPass : public QDialog {
    Q_OBJECT
public:
    explicit TNewPass(QWidget* parent = nullptr);

    QLineEdit* OldEdit;
    QLineEdit* NewEdit;
    QLineEdit* AgainEdit;
    QPushButton* OKButton;
    QPushButton* CancelButton;

    // Stores the new password and takes it over when the old one is right and both new entries
    // agree; otherwise says why and stays open. When the store cannot be written, says so and
    // closes with the old password still in effect.
    void Button1Click();
};
