#pragma once

// The chromosome editor's application object. An error that an event handler lets escape is
// shown in a box captioned with the application title and the program goes on, as the window
// framework's own event dispatch would do.

#include <QApplication>

class TKaryopadApplication : public QApplication {
    Q_OBJECT
public:
    // Sets the application title, "Cromosome Editor".
    TKaryopadApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
