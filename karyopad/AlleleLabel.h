#pragma once

// An allele label on the chromosome picture: it shows the allele at its place in the edited fly
// and follows every change of that allele. A place without an allele (a Y's slot) shows no text.
// The label takes keyboard focus and shows it with a dotted frame; its accessible name says
// where the allele sits and whether it is wild type.

#include "FlyDocument.h"

#include <QLabel>

class TAlleleLabel : public QLabel {
    Q_OBJECT
public:
    TAlleleLabel(const CFlyDocument& document, const AllelePlace& place, QWidget* parent);

    const AllelePlace& Place() const { return place_; }

    // The room the focus frame takes around the text: the label's top left corner lies this
    // far above and left of its place on the picture.
    static constexpr int FrameRoom = 2;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowAllele();
    // "Chromosome 2, homolog 1, vg: vestigial (mutant)".
    QString AccessibleText() const;

    const CFlyDocument& document_;
    const AllelePlace place_;
};
