#pragma once

// A counting jar of an experiment: its picture, shown name and count in the window's jar area.
// The jar itself is the experiment model's.

#include "model/Experiment.h"

#include <QPointer>
#include <QString>

class QLabel;
class TImage;

// Every way of naming a jar keeps at most 10 characters, marking a cut with "...".
QString ShortenJarName(const QString& name);

struct Jar {
    explicit Jar(ExperimentJar& jar) : Model(jar), Count(jar.Count) {}

    ExperimentJar& Model;
    QPointer<TImage> Image;
    QPointer<QLabel> NameText;
    QPointer<QLabel> CountText;
    // The model's count.
    int& Count;

    // CountText takes Count, and the width of its text.
    void ShowCount();
};
