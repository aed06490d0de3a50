#pragma once

// "Generation info": name, number of individuals, mother and father of a generation, and the
// crossing-over resolution and minimum distance it was bred with.

#include <QDialog>

class QLabel;

class TGenInfoDlg : public QDialog {
    Q_OBJECT
public:
    TGenInfoDlg(QWidget* parent, const QString& name, int individuals, const QString& mother,
                const QString& father, float resolution, float minDistance);

    QLabel* GenName;
    QLabel* OffspringCount;
    QLabel* Mother;
    QLabel* Father;
    QLabel* Resolution;
    QLabel* MinDistance;
};
