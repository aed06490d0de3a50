#pragma once

// The laboratory's application object. An error that an event handler lets escape is shown in
// a box and the program goes on, as the window framework's own event dispatch would do.

#include <QApplication>
#include <functional>

class TGenotrixApplication : public QApplication {
    Q_OBJECT
public:
    TGenotrixApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // What opens a file given as the program's one argument (an experiment file); whoever
    // reads such files registers it. Without one the argument is left alone.
    using DocumentOpener = std::function<void(const QString& path)>;
    static void SetDocumentOpener(DocumentOpener opener);
    // Opens the file named by the one argument, if there is one.
    void OpenDocumentArgument() const;
};
