// Male and female: the radio buttons, the kept second X and loading flies of the other sex.

#include "EditorFixture.h"
#include "phenotype/MicroscopeView.h"

#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The X pair takes the first twelve allele labels: even ones show the first X, since label 0 is
// its w, and odd ones show the second X.
constexpr int XLabels = 12;

// The right-hand column of the X pair: homolog 1 of its six loci.
QStringList SecondXLabels(const TForm1& form) {
    QStringList texts;
    // Starting at 1 and stepping by 2 takes labels 1, 3, 5, 7, 9 and 11. Label 2k+1 is locus k, so
    // label 5 is the cv place that the first test clicks.
    for (int label = 1; label < XLabels; label += 2)
        texts << form.AlleleLabels[label]->text();
    return texts;
}

// Reads the document, not the labels, so a test can see what a male really carries in place of the
// second X. The pair and chromosome pointers are dereferenced without a check.
const CChromosome& SecondX(const TForm1& form) {
    return *form.Document().Fly().GetPair(ChrX)->GetChr(Homolog2);
}

// A wild female's second X shows the six wild alleles in locus order. A male's Y shows as six
// empty labels.
const QStringList WildX = {"w+", "rb+", "cv+", "t+", "f+", "B+"};
const QStringList EmptyY = {"", "", "", "", "", ""};

} // namespace

// Each test starts from a freshly opened editor. init builds it with cleared scripted dialogs, and
// cleanup destroys it and unhooks the dialogs, so no scripted answer, file name or recorded box
// carries over to the next test.
class SexTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        dialogs = {};
        form = OpenEditor(dialogs);
    }
    void cleanup() {
        form.reset();
        SetDialogs(nullptr);
    }

    // Switching to male must swap the second X for a Y with "-" at every place and blank its
    // labels, yet keep the edited X: switching back brings back exactly w and cv. The preview
    // model's sex follows each switch.
    void maleKeepsTheSecondXForFemale() {
        // A female with a mutant w and cv on her second X.
        QTest::mouseClick(form->AlleleLabels[1], Qt::LeftButton);
        QTest::mouseClick(form->AlleleLabels[5], Qt::LeftButton);
        const QStringList secondX = {"w", "rb+", "cv", "t+", "f+", "B+"};
        QCOMPARE(SecondXLabels(*form), secondX);

        QTest::mouseClick(form->MaleBtn, Qt::LeftButton);
        QVERIFY(form->MaleBtn->isChecked());
        QCOMPARE(SecondXLabels(*form), EmptyY);
        QVERIFY(!form->Document().IsFemale());
        QCOMPARE(SecondX(*form).type, YChromosome);
        QCOMPARE(SecondX(*form).alleles, std::vector<std::string>(LociPerChromosome, "-"));
        QCOMPARE(form->Panel->Model()->sex, Male);
        QCOMPARE(form->AlleleLabels[0]->text(), "w+"); // the first X is never touched

        QTest::mouseClick(form->FemaleBtn, Qt::LeftButton);
        QVERIFY(form->FemaleBtn->isChecked());
        QCOMPARE(SecondXLabels(*form), secondX);
        QVERIFY(form->Document().IsFemale());
        QCOMPARE(SecondX(*form).type, XChromosome);
        QCOMPARE(form->Panel->Model()->sex, Female);
    }

    // A second click on the already checked male button must not count as a new switch. The X kept
    // by the first click has to survive it and come back on the female click.
    void checkedButtonClickedAgainChangesNothing() {
        QTest::mouseClick(form->FemaleBtn, Qt::LeftButton);
        QCOMPARE(SecondXLabels(*form), WildX);
        QTest::mouseClick(form->MaleBtn, Qt::LeftButton);
        QTest::mouseClick(form->MaleBtn, Qt::LeftButton);
        QCOMPARE(SecondXLabels(*form), EmptyY);
        QTest::mouseClick(form->FemaleBtn, Qt::LeftButton);
        QCOMPARE(SecondXLabels(*form), WildX);
    }

    // The rb set before loading belongs to the editor's earlier second X. Loading a male file puts
    // the file's w on the first X and shows a Y. Turning female afterwards restores that earlier X
    // with rb, not a wild one, and asks nothing.
    void loadedMaleTurnedFemaleGetsEarlierSecondX() {
        QTemporaryDir folder;
        const QString male = WriteFile(folder.filePath("male.fly"), WhiteVestigialMaleFile);
        QTest::mouseClick(form->AlleleLabels[3], Qt::LeftButton); // rb on the second X

        dialogs.fileName = male;
        form->Load1->trigger();
        QVERIFY(form->MaleBtn->isChecked());
        QCOMPARE(form->AlleleLabels[0]->text(), "w");
        QCOMPARE(SecondXLabels(*form), EmptyY);
        QCOMPARE(form->Panel->Model()->sex, Male);
        QCOMPARE(form->Panel->Model()->eyeColor, WhiteEyes);

        QTest::mouseClick(form->FemaleBtn, Qt::LeftButton);
        QCOMPARE(SecondXLabels(*form), QStringList({"w+", "rb", "cv+", "t+", "f+", "B+"}));
        const CDrosophila& fly = form->Document().Fly();
        // The pair lists w+ from the restored X and w from the loaded one. The loaded vg/vg on the
        // second pair is left alone by the change of sex.
        QCOMPARE(fly.GetPair(ChrX)->GetAllelePair(Locus_w), "w+/w");
        QCOMPARE(fly.GetPair(Chr2)->GetAllelePair(Locus_vg), "vg/vg");
        QVERIFY(IsFemale(fly));
        QVERIFY(dialogs.boxes.empty());
    }

    void newMakesWildTypeFemaleOnYes_data() {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("wildType");
        QTest::newRow("yes") << QMessageBox::Yes << true;
        QTest::newRow("no") << QMessageBox::No << false;
    }
    // New asks exactly once whether to make a wild type. Yes must give exactly the wild female's
    // file text, and No must leave every label as loaded. Either way, the status bar and the
    // proposed save name keep the loaded file's name.
    void newMakesWildTypeFemaleOnYes() {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, wildType);
        QTemporaryDir folder;
        dialogs.fileName = WriteFile(folder.filePath("male.fly"), WhiteVestigialMaleFile);
        form->Load1->trigger();
        const QStringList loaded = LabelTexts(*form);

        dialogs.answer = answer;
        form->New1->trigger();
        QCOMPARE(dialogs.boxes.size(), 1u);
        QCOMPARE(dialogs.boxes[0].caption, "Chromosome Editor");
        QCOMPARE(dialogs.boxes[0].text, "Make wildtype?");
        QCOMPARE(form->FemaleBtn->isChecked(), wildType);
        QCOMPARE(form->Document().IsFemale(), wildType);
        if (wildType)
            QCOMPARE(FlyText(form->Document().Fly()), WildFemaleFile);
        QCOMPARE(form->AlleleLabels[0]->text(), wildType ? "w+" : "w");
        QCOMPARE(SecondXLabels(*form), wildType ? WildX : EmptyY);
        if (!wildType)
            QCOMPARE(LabelTexts(*form), loaded);
        // The file name stays either way.
        QCOMPARE(form->StatusFileName->text(), dialogs.fileName);
        QCOMPARE(ProposedSaveName(*form, dialogs), dialogs.fileName);
    }

    void editedMaleLoadsInTheLaboratoryUnchanged() {
        // A male with changes on every pair, saved and read back as the laboratory reads a
        // parent: into a blank fly.
        form->MaleBtn->click();
        // Adjacent labels such as 20 and 21 are taken to be the two homologs of one locus, as in
        // the X pair; clicking both gives homozygous mutants like se/se.
        for (const int label : {0, 6, 20, 21, 28, 29, 31, 38, 39})
            QTest::mouseClick(form->AlleleLabels[label], Qt::LeftButton);
        QTemporaryDir folder;
        dialogs.fileName = folder.filePath("edited.fly");
        form->Save1->trigger();
        QVERIFY(dialogs.boxes.empty());

        // The file is read into a blank fly, so nothing of the editor's own fly can carry into it.
        // The path is encoded in the file system's 8-bit form for the std::string interface.
        CDrosophila loaded;
        LoadFromFile(loaded, QFile::encodeName(dialogs.fileName).toStdString());
        QVERIFY(!IsFemale(loaded));
        int places = 0;
        for (int pair = 0; pair < PairCount; ++pair)
            for (const int homolog : {Homolog1, Homolog2}) {
                const CChromosome& edited = *form->Document().Fly().GetPair(pair)->GetChr(homolog);
                const CChromosome& read = *loaded.GetPair(pair)->GetChr(homolog);
                QCOMPARE(read.alleles, edited.alleles);
                places += read.count();
                // Chromosome type is compared only on the X pair, where a male carries an X and a
                // Y.
                if (pair == ChrX)
                    QCOMPARE(read.type, edited.type);
            }
        // Summed over both homologs of every pair, the read places must come to 56.
        QCOMPARE(places, 56);
        QCOMPARE(loaded.GetPair(ChrX)->GetChr(Homolog1)->type, XChromosome);
        QCOMPARE(loaded.GetPair(ChrX)->GetChr(Homolog2)->type, YChromosome);
        QCOMPARE(loaded.GetPair(Chr3)->GetAllelePair(Locus_se), std::string("se/se"));
        QCOMPARE(loaded.GetPair(Chr3)->GetAllelePair(Locus_th), std::string("th+/th"));
        QCOMPARE(loaded.GetPair(Chr4)->GetAllelePair(Locus_sv), std::string("sv/sv"));
    }

private:
    // Scripted answers for the editor's dialogs, with the record of what they showed; init resets
    // it before each test.
    ScriptedDialogs dialogs;
    std::unique_ptr<TForm1> form;
};

QTEST_MAIN(SexTest)
#include "SexTest.moc"
