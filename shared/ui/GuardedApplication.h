#pragma once

// The application object of both programs. An error that an event handler lets escape is shown
// in a box captioned with the application's name, and the program goes on, as the window
// framework's own event dispatch would do.

#include <QApplication>

class TGuardedApplication : public QApplication {
    Q_OBJECT
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override;
};
