#pragma once

// The fly the chromosome editor edits, and the only code that changes it. Each command that
// changes the fly announces it once through `changed`; the allele labels, the sex buttons and the
// preview read what they show from here and keep nothing of the fly themselves.

#include "fly/Drosophila.h"

#include <QObject>
#include <QString>
#include <string>

// Where an allele sits in the fly: chromosome pair (ChrX .. Chr4), slot (the locus's index on its
// chromosome) and homolog (Homolog1, Homolog2).
struct AllelePlace {
    int pair = ChrX;
    int slot = 0;
    int homolog = Homolog1;

    friend bool operator==(const AllelePlace&, const AllelePlace&) = default;
};

// What one change of the fly touched, so that a view refreshes only what it shows of it.
struct FlyChange {
    enum Kind {
        Allele, // one allele switched between wild type and mutant, at `place`
        Sex,    // the X pair's second homolog became a Y, or an X again
        Fly,    // the whole fly: made wild type or read from a file
    };
    Kind kind = Fly;
    AllelePlace place;

    // Whether the allele at `at` may read differently after this change.
    bool Touches(const AllelePlace& at) const;
};

class CFlyDocument : public QObject {
    Q_OBJECT
public:
    // A wild-type female.
    explicit CFlyDocument(QObject* parent = nullptr);

    const CDrosophila& Fly() const { return fly_; }
    // The allele text at a place; "-" where the slot holds no allele, as on every slot of a Y.
    const std::string& Allele(const AllelePlace& place) const;
    bool IsFemale() const;

    // Switches the allele at `place` between wild type and mutant: "w+" becomes "w" and "w"
    // becomes "w+". A place without an allele is left alone and nothing is announced; returns
    // whether the allele switched.
    bool ToggleAllele(const AllelePlace& place);
    // Makes the fly female or male; nothing happens when it already is. A female made male
    // keeps her second X aside, and that X comes back when the male is made female again; the
    // first X is never touched.
    void SetFemale(bool female);
    // Makes the fly a wild-type female.
    void MakeWildType();
    // Reads a fly file into the fly. The second X of a female shown until then is kept aside as
    // by SetFemale, so a male read can be made female with it. Returns false, with nothing
    // changed, when the file cannot be opened; a corrupt file raises CGeneralError and changes
    // nothing either.
    bool Load(const QString& path);

signals:
    void changed(const FlyChange& change);

private:
    CChromosome& SecondX() { return *fly_.GetPair(ChrX)->GetChr(Homolog2); }

    CDrosophila fly_;
    // The second X of the last female, given back when a male is made female again; an X with
    // "-" in every slot until a female has been made male.
    CChromosome spareX_;
};
