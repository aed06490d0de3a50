/*
 * Builds the chromosome editor's about box: the program icon, the product name and the version
 * from KARYOPAD_VERSION in a sunken panel above an OK button that accepts the dialog, sized once
 * to fit.
 */
#include "About.h"

#include "Karyotype.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The designed size at the default font; a larger font makes the box larger.
constexpr QSize DesignedSize(314, 165);
} // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle("About");

    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    ProgramIcon = new QLabel(panel);
    ProgramIcon->setPixmap(Karyotype::ProgramIcon().pixmap(48, 48));
    ProgramIcon->setFixedSize(48, 48);
    ProgramIcon->setAccessibleName(tr("Program icon"));

    ProductName = new QLabel("Chromosome Editor", panel);
    QFont nameFont("Arial", 14, QFont::Bold);
    ProductName->setFont(nameFont);

    Version = new QLabel(QString("Version %1").arg(KARYOPAD_VERSION), panel);

    OKButton = new QPushButton("OK", this);
    OKButton->setMinimumSize(QSize(75, 27).expandedTo(OKButton->sizeHint()));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* inside = new QGridLayout(panel);
    inside->setContentsMargins(15, 15, 11, 15);
    inside->setHorizontalSpacing(16);
    // The icon spans both rows of column 0, so the name and the version stand beside it.
    inside->addWidget(ProgramIcon, 0, 0, 2, 1, Qt::AlignTop);
    inside->addWidget(ProductName, 0, 1);
    inside->addWidget(Version, 1, 1, Qt::AlignTop);
    inside->setColumnStretch(1, 1);
    // Column 1 takes spare width and row 1 spare height, keeping the name and version at the
    // panel's top left.
    inside->setRowStretch(1, 1);
    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(8, 8, 8, 8);
    window->addWidget(panel, 1);
    window->addWidget(OKButton, 0, Qt::AlignHCenter);

    const QSize needed = window->totalMinimumSize();
    // Each side is the larger of the designed 314 x 165 and the layout's minimum.
    setFixedSize(std::max(DesignedSize.width(), needed.width()),
                 std::max(DesignedSize.height(), needed.height()));
}
