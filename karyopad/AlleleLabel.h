#pragma once

// An allele label on the chromosome picture: it shows the allele at its place in the edited fly
// and follows every change of that allele. A place without an allele (a Y's slot) shows no text.

#include "FlyDocument.h"

#include <QLabel>

class TAlleleLabel : public QLabel {
    Q_OBJECT
public:
    TAlleleLabel(const CFlyDocument& document, const AllelePlace& place, QWidget* parent);

    const AllelePlace& Place() const { return place_; }

private:
    void ShowAllele();

    const CFlyDocument& document_;
    const AllelePlace place_;
};
