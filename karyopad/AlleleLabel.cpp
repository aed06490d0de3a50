#include "AlleleLabel.h"

TAlleleLabel::TAlleleLabel(const CFlyDocument& document, const AllelePlace& place, QWidget* parent)
    : QLabel(parent), document_(document), place_(place) {
    setTextFormat(Qt::PlainText);
    setFont(QFont("Arial", 10, QFont::Bold));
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
    adjustSize();
}
