#include "AlleleLabel.h"

#include <QPainter>

TAlleleLabel::TAlleleLabel(const CFlyDocument& document, const AllelePlace& place, QWidget* parent)
    : QLabel(parent), document_(document), place_(place) {
    setTextFormat(Qt::PlainText);
    setFont(QFont("Arial", 10, QFont::Bold));
    setFocusPolicy(Qt::StrongFocus);
    setContentsMargins(FrameRoom, FrameRoom, FrameRoom, FrameRoom);
    setAccessibleDescription(tr("Space or Enter switches between wild type and mutant."));
    ShowAllele();
    connect(&document, &CFlyDocument::changed, this, [this](const FlyChange& change) {
        if (change.Touches(place_))
            ShowAllele();
    });
}

void TAlleleLabel::ShowAllele() {
    const std::string& allele = document_.Allele(place_);
    // Allele texts are bytes of the platform's 8-bit character set. Latin-1 maps every byte to
    // one character, so a token of any bytes shows one character per byte.
    setText(allele == "-" ? QString() : QString::fromLatin1(allele));
    setAccessibleName(AccessibleText());
    adjustSize();
}

QString TAlleleLabel::AccessibleText() const {
    const std::string& allele = document_.Allele(place_);
    const QString symbol = QString::fromLatin1(LocusSymbols[place_.pair][place_.slot]);
    const QString locus = QString::fromLatin1(LocusGeneNames[place_.pair][place_.slot]);
    const QString chromosome =
        place_.pair == ChrX ? QStringLiteral("X") : QString::number(place_.pair + 1);
    if (allele == "-")
        return tr("Chromosome Y, %1: %2 (no allele)").arg(symbol, locus);
    const QString state = allele.ends_with('+') ? tr("wild type") : tr("mutant");
    return tr("Chromosome %1, homolog %2, %3: %4 (%5)")
        .arg(chromosome, QString::number(place_.homolog + 1), symbol, locus, state);
}

void TAlleleLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // A dotted frame in the text's own colour: visible without telling colours apart.
    QPainter painter(this);
    QPen pen(palette().color(foregroundRole()), 1, Qt::DotLine);
    painter.setPen(pen);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
