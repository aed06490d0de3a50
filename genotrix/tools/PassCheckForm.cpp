/*
 * The teacher-password gate is made of a modal prompt, helpers that ask through the dialog seam
 * and check the answer, and a report for teacher settings that cannot be read. The prompt's OK
 * accepts only the current teacher password. CheckPassword decides whether a protected action may
 * run. AskPassword, which opens TPassCheck, reaches the seam only through InstallPasswordPrompt,
 * and every check reads the shared settings().
 */
#include "tools/PassCheckForm.h"

#include "tools/Settings.h"
#include "ui/Dialogs.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

constexpr int ClientWidth = 284;
constexpr int ClientHeight = 137;
// The title bar and border the outer height includes.
constexpr int FrameHeight = 30;

void ShowInvalidPassword(QWidget* parent) {
    ShowMessage(parent, "Error", "Invalid password.", QMessageBox::Critical);
}

// Cancel, closing the window or a wrong password, which Button1Click rejects, all come back as no
// answer; only an accepted prompt hands back the typed text.
std::optional<QString> AskPassword(QWidget* parent, bool /*showDefaultNote*/) {
    TPassCheck prompt(parent);
    if (prompt.exec() != QDialog::Accepted)
        return std::nullopt;
    return prompt.Edit1->text();
}

} // namespace

TPassCheck::TPassCheck(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Your password, please...");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* request = new QLabel(
        "You have requested a password-protected feature. Please enter teacher password:", this);
    request->setWordWrap(true);
    request->setGeometry(8, 6, 268, 30);

    Edit1 = new QLineEdit(this);
    Edit1->setEchoMode(QLineEdit::Password);
    Edit1->setGeometry(8, 42, 268, 22);

    // Neither button answers Enter or Escape.
    OKButton = new QPushButton("OK", this);
    OKButton->setAutoDefault(false);
    OKButton->setGeometry(58, 72, 75, 25);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setAutoDefault(false);
    CancelButton->setGeometry(150, 72, 75, 25);
    connect(OKButton, &QPushButton::clicked, this, &TPassCheck::Button1Click);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // The note sits below the buttons, so hiding it can shorten the window without moving anything
    // else.
    NoteLabel = new QLabel(
        "Password is currently set to default (\"846\"). See the documentation for more info.",
        this);
    NoteLabel->setWordWrap(true);
    NoteLabel->setStyleSheet("color: red");
    NoteLabel->setGeometry(8, 104, 268, 30);

    // Without the note the client height is 138 − 30 = 108. That still holds the buttons, which
    // end at 72 + 25 = 97, but cuts off the note's row at 104.
    int height = ClientHeight;
    if (!settings().PasswordIsDefault()) {
        NoteLabel->hide();
        height = OuterHeightWithoutNote - FrameHeight;
    }
    setFixedSize(ClientWidth, height);
    // This runs after setFixedSize, so rect() already has the final size. The prompt is centred in
    // the primary screen's free area, or stays where Qt puts it when there is no primary screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TPassCheck::keyPressEvent(QKeyEvent* event) {
    // Escape would cancel a dialog; the prompt closes only through its buttons.
    if (event->key() != Qt::Key_Escape)
        QDialog::keyPressEvent(event);
}

void TPassCheck::Button1Click() {
    if (settings().IsTeacherPassword(Edit1->text())) {
        accept();
        return;
    }
    // A wrong password is reported here and the prompt closes as cancelled, so each question
    // allows a single try.
    ShowInvalidPassword(this);
    reject();
}

bool AskTeacherPassword(QWidget* parent) {
    const std::optional<QString> answer =
        dialogs().Password(parent, settings().PasswordIsDefault());
    if (!answer)
        return false;
    // The answer is checked here as well, so the result does not depend on which prompt the seam
    // holds.
    if (!settings().IsTeacherPassword(*answer)) {
        ShowInvalidPassword(parent);
        return false;
    }
    return true;
}

bool CheckPassword(bool protectionFlag, QWidget* parent) {
    // The prompt opens only when both the action's flag and the password as a whole are on.
    return !protectionFlag || !settings().PasswordEnabled || AskTeacherPassword(parent);
}

void InstallPasswordPrompt() {
    Dialogs::SetPasswordPrompt(&AskPassword);
}

void ReportUnreadableTeacherSettings(QWidget* parent) {
    const TSettings& current = settings();
    if (current.UnreadableMachineFiles.isEmpty())
        return;
    QString text = QCoreApplication::translate(
                       "TPassCheck",
                       "The teacher settings of this computer cannot be read: %1. Every "
                       "password-protected feature stays locked until an administrator makes "
                       "them readable for every user (see \"For teachers: the teacher password\" "
                       "in the help).")
                       .arg(current.UnreadableMachineFiles.join(", "));
    // When no teacher password is known at all, the message adds that no typed password can help.
    if (!current.TeacherPassword)
        text +=
            ' ' + QCoreApplication::translate("TPassCheck", "Until then no password opens them.");
    ShowMessage(parent, QCoreApplication::translate("TPassCheck", "Error"), text,
                QMessageBox::Critical);
}
