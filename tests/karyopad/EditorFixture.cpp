/*
 * Gives the editor's tests dialogs that record each request and return answers set beforehand, and
 * opens the editor with those dialogs installed, returning only once its preview holds a model.
 * The other helpers read what the editor shows or holds: label texts, the fly in file form, and
 * where the next save dialog would start, found by a save that is cancelled. Tests set answer,
 * fileName and colour before the command that asks, and read boxes, fileRequests and
 * coloursOffered after it.
 */
#include "EditorFixture.h"

#include "phenotype/MicroscopeView.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <sstream>
#include <utility>

QMessageBox::StandardButton ScriptedDialogs::Message(QWidget*, QMessageBox::Icon,
                                                     const QString& caption, const QString& text,
                                                     QMessageBox::StandardButtons buttons) {
    boxes.push_back({caption, text});
    // The scripted answer counts only if the box offers that button; otherwise Ok. For example,
    // the default Yes against a box with only Ok gives Ok.
    return buttons.testFlag(answer) ? answer : QMessageBox::Ok;
}

QString ScriptedDialogs::OpenFileName(QWidget*, const QString& caption, const QString& folder,
                                      const QString& filter) {
    // Records the side bar's extra places as they stand when asked. fileName is returned again for
    // every later dialog until a test changes it, and an empty name means cancelled.
    fileRequests.push_back({caption, folder, filter, ExtraPlaces(), ExtraPlaceNames()});
    return fileName;
}

QString ScriptedDialogs::SaveFileName(QWidget*, const QString& caption, const QString& folder,
                                      const QString& filter) {
    fileRequests.push_back({caption, folder, filter, ExtraPlaces(), ExtraPlaceNames()});
    return fileName;
}

std::optional<QColor> ScriptedDialogs::Colour(QWidget*, const QColor& initial) {
    coloursOffered.push_back(initial);
    return colour;
}

QString ProgramFolder() {
    return KARYOPAD_PROGRAM_FOLDER;
}

std::unique_ptr<TForm1> OpenEditor(ScriptedDialogs& dialogs, const QStringList& arguments,
                                   const QString& programFolder) {
    // Installed before the editor is built, so messages raised while it starts, such as a part
    // file that cannot be loaded, reach the script.
    SetDialogs(&dialogs);
    auto form = std::make_unique<TForm1>(programFolder, arguments);
    form->show();
    // PanelInit, queued behind the preview's set-up, shows the first fly and then opens the
    // command line's file.
    if (!QTest::qWaitForWindowExposed(form.get()) ||
        !QTest::qWaitFor([&] { return form->Panel->HasModel(); }))
        qFatal("The editor's preview did not get ready.");
    return form;
}

QStringList LabelTexts(const TForm1& form) {
    QStringList texts;
    for (const QLabel* label : form.AlleleLabels)
        texts << label->text();
    return texts;
}

QByteArray FlyText(const CDrosophila& fly) {
    std::ostringstream text;
    WriteFly(text, fly, '\n');
    return QByteArray::fromStdString(text.str());
}

QString ProposedSaveName(TForm1& form, ScriptedDialogs& dialogs) {
    // The emptied file name cancels the save, so nothing is written. The test's chosen name is
    // then put back, and the start of that last request is returned.
    const QString chosen = std::exchange(dialogs.fileName, QString());
    form.Save1->trigger();
    dialogs.fileName = chosen;
    return dialogs.fileRequests.back().start;
}

QString WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    // Aborts the test run on a failed open or a short write, so callers can use the returned path
    // without checking.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("Could not write %s", qPrintable(path));
    return path;
}

const QByteArray WildFemaleFile = "[F]\n"
                                  "w+ w+\nrb+ rb+\ncv+ cv+\nt+ t+\nf+ f+\nB+ B+\n- -\n"
                                  "al+ al+\nCy+ Cy+\nb+ b+\npr+ pr+\nvg+ vg+\nL+ L+\nc+ c+\n"
                                  "jv+ jv+\nse+ se+\nth+ th+\ncu+ cu+\nsr+ sr+\n- -\n- -\n"
                                  "ci+ ci+\nsv+ sv+\n- -\n- -\n- -\n- -\n- -\n";

const QByteArray WhiteVestigialMaleFile = "[M]\n"
                                          "w -\nrb+ -\ncv+ -\nt+ -\nf+ -\nB+ -\n- -\n"
                                          "al+ al+\nCy+ Cy+\nb+ b+\npr+ pr+\nvg vg\nL+ L+\nc+ c+\n"
                                          "jv+ jv+\nse+ se+\nth+ th+\ncu+ cu+\nsr+ sr+\n- -\n- -\n"
                                          "ci+ ci+\nsv+ sv+\n- -\n- -\n- -\n- -\n- -\n";
