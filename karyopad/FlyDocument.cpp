/*
 * Holds the edited fly and makes every change to it, each followed by one changed signal naming
 * what it touched. spareX_ keeps a female's second X while the fly is male, so SetFemale and Load
 * can give it back later.
 */
#include "FlyDocument.h"

#include <QFile>

bool FlyChange::Touches(const AllelePlace& at) const {
    switch (kind) {
    case Allele:
        return at == place;
    case Sex:
        // A sex change rewrites only the second homolog of the X pair, so only places there can
        // read differently.
        return at.pair == ChrX && at.homolog == Homolog2;
    case Fly:
        return true;
    }
    return true;
}

CFlyDocument::CFlyDocument(QObject* parent)
    : QObject(parent), spareX_(LociPerChromosome, XChromosome) {
    SetWildType(fly_, 1);
}

const std::string& CFlyDocument::Allele(const AllelePlace& place) const {
    return fly_.GetPair(place.pair)->GetChr(place.homolog)->alleles[place.slot];
}

bool CFlyDocument::IsFemale() const {
    return ::IsFemale(fly_);
}

bool CFlyDocument::ToggleAllele(const AllelePlace& place) {
    std::string& allele = fly_.GetPair(place.pair)->GetChr(place.homolog)->alleles[place.slot];
    if (allele == "-")
        return false;
    if (allele.back() == '+')
        allele.pop_back();
    else
        allele += '+';
    emit changed({FlyChange::Allele, place});
    return true;
}

void CFlyDocument::SetFemale(bool female) {
    if (female == IsFemale())
        return;
    CChromosome& secondX = SecondX();
    if (female) {
        secondX.Assign(spareX_);
        secondX.type = XChromosome;
    } else {
        // Saved before the slots are blanked below; in the other order the next female would get
        // only dashes back.
        spareX_.Assign(secondX);
        secondX.alleles.assign(secondX.alleles.size(), std::string("-"));
        secondX.type = YChromosome;
    }
    emit changed({FlyChange::Sex, {}});
}

void CFlyDocument::MakeWildType() {
    SetWildType(fly_, 1);
    emit changed({FlyChange::Fly, {}});
}

bool CFlyDocument::Load(const QString& path) {
    // Read into a copy: a corrupt file must not leave a half-read fly behind.
    CDrosophila loaded = fly_;
    if (!LoadFromFile(loaded, QFile::encodeName(path).toStdString(), OpenFailure::ReturnFalse))
        return false;
    // Tests the fly still shown, before the move below replaces it, so the outgoing female's
    // second X is the one kept.
    if (IsFemale())
        spareX_.Assign(SecondX());
    fly_ = std::move(loaded);
    emit changed({FlyChange::Fly, {}});
    return true;
}
