/*
 * Builds the read-only "Generation info" dialog: a sunken frame holding a two-column grid of
 * captions and bold values that can be selected with the mouse, and a centred OK button below it
 * that accepts the dialog. The layout fixes the window to the size its contents need, and the
 * finished dialog is then centred on the primary screen.
 */
#include "GenInfo.h"

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TGenInfoDlg::TGenInfoDlg(QWidget* parent, const QString& name, int individuals,
                         const QString& mother, const QString& father, float resolution,
                         float minDistance)
    : QDialog(parent) {
    setWindowTitle("Generation info");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Laid out, so that the captions and values grow with the font rather than being cut; the
    // window keeps the size its contents need.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 10);
    layout->setSpacing(12);
    // SetFixedSize makes the window exactly as large as the layout asks for, so the user cannot
    // shrink it until captions are cut off.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* area = new QFrame(this);
    area->setFrameShape(QFrame::StyledPanel);
    area->setFrameShadow(QFrame::Sunken);
    // The grid's column 1 stretches, so any width beyond this minimum goes to the values and not
    // to the captions.
    area->setMinimumWidth(297);
    layout->addWidget(area);
    auto* rows = new QGridLayout(area);
    rows->setContentsMargins(14, 10, 14, 10);
    rows->setHorizontalSpacing(12);
    rows->setColumnStretch(1, 1);
    // Each row is a plain caption in column 0 and a bold, selectable value in column 1. The value
    // label is returned, so the caller can keep it as one of the dialog's public fields.
    const auto addRow = [area, rows](int row, const QString& caption, const QString& value) {
        auto* captionLabel = new QLabel(caption, area);
        auto* valueLabel = new QLabel(value, area);
        QFont bold = valueLabel->font();
        bold.setBold(true);
        valueLabel->setFont(bold);
        valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        captionLabel->setBuddy(valueLabel);
        rows->addWidget(captionLabel, row, 0);
        rows->addWidget(valueLabel, row, 1);
        return valueLabel;
    };
    GenName = addRow(0, "Generation:", name);
    OffspringCount = addRow(1, "Number of individuals:", QString::number(individuals));
    Mother = addRow(2, "Mother:", mother);
    Father = addRow(3, "Father:", father);
    // QString::number formats the float in the shortest general form with six significant digits:
    // 0.5 shows as "0.5" and 0.0000001 as "1e-07".
    Resolution = addRow(4, "Crossing-over resolution:", QString::number(resolution));
    MinDistance = addRow(5, "Minimum distance:", QString::number(minDistance));

    auto* ok = new QPushButton("OK", this);
    ok->setDefault(true);
    ok->setMinimumWidth(75);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // adjustSize runs first because rect() gives the final size only once the layout has sized the
    // window. With no primary screen the dialog stays wherever the window system places it.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
