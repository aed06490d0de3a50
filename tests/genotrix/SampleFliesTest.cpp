// The sample flies shipped in the program's Flies folder: each loads, and is the sex and
// phenotype its name says.

#include "fly/Drosophila.h"
#include "phenotype/Drosphen.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// Each sample fly is checked in its own data row, so a failure names the file; a separate check
// ties the folder's file count to the table below.
class SampleFliesTest : public QObject {
    Q_OBJECT
private slots:
    void everySampleFlyIsWhatItsNameSays_data();
    void everySampleFlyIsWhatItsNameSays();
    void everySampleFlyIsListedHere();
};

namespace {

// File name (without ".fly") and the phenotype the laboratory counts it under.
const std::pair<const char*, const char*> Samples[] = {
    {"wild type male", "Wild (M)"},
    {"wild type female", "Wild (F)"},
    {"white male", "w (M)"},
    {"white female", "w (F)"},
    {"vestigial male", "vg (M)"},
    {"vestigial female", "vg (F)"},
    {"black male", "b (M)"},
    {"black female", "b (F)"},
    {"Bar male", "B (M)"},
    {"Bar female", "B (F)"},
    {"Curly male", "Cy (M)"},
    {"Curly female", "Cy (F)"},
    {"sepia male", "se (M)"},
    {"sepia female", "se (F)"},
    {"black vestigial male", "b, vg (M)"},
    {"black vestigial female", "b, vg (F)"},
    {"black vestigial heterozygous female", "Wild (F)"},
    {"purple vestigial male", "pr, vg (M)"},
    {"purple vestigial female", "pr, vg (F)"},
    {"black purple vestigial male", "pr, b, vg (M)"},
    {"black purple vestigial female", "pr, b, vg (F)"},
    {"white crossveinless male", "w, cv (M)"},
    {"white crossveinless female", "w, cv (F)"},
    {"sepia thread male", "se, th (M)"},
    {"sepia thread female", "se, th (F)"},
};

} // namespace

// One row per table entry, named after the sample, with the path built from SAMPLE_FLIES_DIR and
// the phenotype text the count is expected under.
void SampleFliesTest::everySampleFlyIsWhatItsNameSays_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("phenotype");
    for (const auto& [name, phenotype] : Samples)
        QTest::newRow(name) << QString(SAMPLE_FLIES_DIR "/%1.fly").arg(name) << phenotype;
}

void SampleFliesTest::everySampleFlyIsWhatItsNameSays() {
    QFETCH(QString, path);
    QFETCH(QString, phenotype);
    CDrosophila fly;
    LoadFromFile(fly, QFile::encodeName(path).toStdString());
    // The expected sex is read off the name: a path ending in "female.fly" must load as female,
    // and any other as male.
    QCOMPARE(IsFemale(fly), path.endsWith("female.fly"));
    // GetText(true) gives the text compared with the second column, for instance "b, vg (M)" for
    // the black vestigial male.
    QCOMPARE(QString::fromStdString(CDrosPhenotype(&fly).GetText(true)), phenotype);
    // Every slot holds an allele of its own locus.
    for (int pair = 0; pair < PairCount; ++pair)
        for (int slot = 0; slot < LociPerChromosome; ++slot)
            for (int homolog = 0; homolog < 2; ++homolog) {
                const std::string& allele = fly.GetPair(pair)->GetChr(homolog)->alleles[slot];
                const std::string symbol = LocusSymbols[pair][slot];
                // A slot whose locus symbol is empty holds "-", as does the second X of a male;
                // any other slot holds the symbol itself or the symbol followed by "+".
                const bool empty = symbol.empty() ||
                                   (pair == ChrX && homolog == 1 && !path.endsWith("female.fly"));
                QVERIFY(empty ? allele == "-" : (allele == symbol || allele == symbol + "+"));
            }
}

void SampleFliesTest::everySampleFlyIsListedHere() {
    const QStringList files = QDir(SAMPLE_FLIES_DIR).entryList({"*.fly"}, QDir::Files);
    // Only the counts are compared: a fly file added to the folder without a row here, or a row
    // left without its file, makes them differ.
    QCOMPARE(files.size(), qsizetype(std::size(Samples)));
}

// No application object is made; loading a fly and reading its phenotype run without one.
QTEST_APPLESS_MAIN(SampleFliesTest)
#include "SampleFliesTest.moc"
