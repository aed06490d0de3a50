// Every command that edits the fly, as the user gives it: what the fly is afterwards, the
// changes the editor announced for it, and the views all showing that fly.

#include "EditorFixture.h"
#include "phenotype/Drosphen.h"
#include "phenotype/MicroscopeView.h"

#include <QAction>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {

// Label indices: pair by pair, locus by locus, homolog 0 then homolog 1.
constexpr int LeftW = 0;
// Label 1 is w on homolog 1; in a male that homolog is the Y, whose slot reads "-" and shows
// blank.
constexpr int RightW = 1;
// Labels cover only named loci: the 6 of the X, then pair 1's. So label 15 = 2 × 7 + 1 is slot 1
// of pair 1 (Cy) on homolog 1, announced as "allele 1/1/1".
constexpr int RightCy = 15;
// Counting 6 X, 7 pair-1 and 5 pair-2 named loci before ci gives ci the index 18, so label 38 = 2
// × 19 is slot 1 of pair 3 (sv) on homolog 0.
constexpr int LeftSv = 38;

using Command = std::function<void(TForm1& form, ScriptedDialogs& dialogs, const QDir& folder)>;

// Takes the text by value, so the caller's array stays untouched; every occurrence is replaced,
// not only the first.
QByteArray Replaced(QByteArray text, const QByteArray& before, const QByteArray& after) {
    return text.replace(before, after);
}

// A wild-type male, as the editor makes him from the wild-type female it starts with.
QByteArray WildMaleFile() {
    QByteArray male = Replaced(WildFemaleFile, "[F]", "[M]");
    // Each named X locus keeps homolog 0 and gives homolog 1 up to the Y's "-", e.g. "w+ w+\n"
    // becomes "w+ -\n"; the empty seventh X slot already reads "- -" and stays.
    for (const QByteArray allele : {"w+", "rb+", "cv+", "t+", "f+", "B+"})
        male.replace(allele + " " + allele + "\n", allele + " -\n");
    return male;
}

// A male whose fourth X line names the wrong locus.
const QByteArray CorruptMaleFile = "[M]\nw -\nrb -\nt+ -\nt+ -\nf+ -\nB+ -\n- -\n";

// Clicks with the mouse, so the label's own click handling is what edits the fly.
void Click(TForm1& form, int label) {
    QTest::mouseClick(form.AlleleLabels[label], Qt::LeftButton);
}

// The scripted open dialog returns `path`; an empty path acts as a cancelled dialog.
void Load(TForm1& form, ScriptedDialogs& dialogs, const QString& path) {
    dialogs.fileName = path;
    form.Load1->trigger();
}

// Turns an announced change into the text the rows expect: pair, slot and homolog, so a click on
// label 38 gives "allele 3/1/0".
QString Describe(const FlyChange& change) {
    switch (change.kind) {
    case FlyChange::Allele:
        return QString("allele %1/%2/%3")
            .arg(change.place.pair)
            .arg(change.place.slot)
            .arg(change.place.homolog);
    case FlyChange::Sex:
        return "sex";
    case FlyChange::Fly:
        return "fly";
    }
    return {};
}

} // namespace

// Lets a std::function be kept in a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(Command)

class EditorCommandsTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gets a fresh script, folder and editor. The change log is cleared and connected
    // only after OpenEditor, so the start-up's own announcements are not counted.
    void init() {
        dialogs = {};
        folder.emplace();
        form = OpenEditor(dialogs);
        changes.clear();
        connect(&form->Document(), &CFlyDocument::changed, this,
                [this](const FlyChange& change) { changes << Describe(change); });
    }
    // The editor goes before its dialogs are uninstalled, so anything it asks while closing still
    // reaches the script, and before the folder it may hold files in is removed.
    void cleanup() {
        form.reset();
        SetDialogs(nullptr);
        folder.reset();
    }

    // Each row gives the command, the fly file text expected afterwards, the changes announced in
    // order and the texts of the message boxes shown.
    void commandChangesTheFlyAndAnnouncesItOnce_data() {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QByteArray>("fly");
        QTest::addColumn<QStringList>("announced");
        QTest::addColumn<QStringList>("boxes");

        // The fly after one click on label 0: w on homolog 0 only.
        const QByteArray leftWMutant = Replaced(WildFemaleFile, "w+ w+\n", "w w+\n");

        QTest::newRow("click a wild allele")
            << Command([](TForm1& f, ScriptedDialogs&, const QDir&) { Click(f, LeftW); })
            << leftWMutant << QStringList{"allele 0/0/0"} << QStringList{};
        // A second click turns the mutant back to wild, so the fly ends where it began, yet each
        // click is announced.
        QTest::newRow("click a mutant allele")
            << Command([](TForm1& f, ScriptedDialogs&, const QDir&) {
                   Click(f, LeftW);
                   Click(f, LeftW);
               })
            << WildFemaleFile << QStringList{"allele 0/0/0", "allele 0/0/0"} << QStringList{};
        QTest::newRow("click a dominant allele of homolog 1")
            << Command([](TForm1& f, ScriptedDialogs&, const QDir&) { Click(f, RightCy); })
            << Replaced(WildFemaleFile, "Cy+ Cy+\n", "Cy+ Cy\n") << QStringList{"allele 1/1/1"}
            << QStringList{};
        QTest::newRow("click an allele of chromosome 4")
            << Command([](TForm1& f, ScriptedDialogs&, const QDir&) { Click(f, LeftSv); })
            << Replaced(WildFemaleFile, "sv+ sv+\n", "sv sv+\n") << QStringList{"allele 3/1/0"}
            << QStringList{};
        QTest::newRow("Male") << Command([](TForm1& f, ScriptedDialogs&, const QDir&) {
            f.MaleBtn->click();
        }) << WildMaleFile() << QStringList{"sex"}
                              << QStringList{};
        // After Male, label 1 is the Y's empty slot: clicking it changes nothing and announces
        // nothing.
        QTest::newRow("click an empty Y slot")
            << Command([](TForm1& f, ScriptedDialogs&, const QDir&) {
                   f.MaleBtn->click();
                   Click(f, RightW);
               })
            << WildMaleFile() << QStringList{"sex"} << QStringList{};
        // The w clicked onto homolog 1 is kept while the fly is male and shows again when Female
        // brings the second X back; each sex change is one announcement.
        QTest::newRow("Male, then Female gives the second X back")
            << Command([](TForm1& f, ScriptedDialogs&, const QDir&) {
                   Click(f, RightW);
                   f.MaleBtn->click();
                   f.FemaleBtn->click();
               })
            << Replaced(WildFemaleFile, "w+ w+\n", "w+ w\n")
            << QStringList{"allele 0/0/1", "sex", "sex"} << QStringList{};
        // Choosing the sex the fly already has announces nothing.
        QTest::newRow("Female of a female")
            << Command([](TForm1& f, ScriptedDialogs&, const QDir&) { f.FemaleBtn->click(); })
            << WildFemaleFile << QStringList{} << QStringList{};
        // The default answer Yes makes the fly wild type again, announced as one change of the
        // whole fly.
        QTest::newRow("New, Yes") << Command([](TForm1& f, ScriptedDialogs&, const QDir&) {
            Click(f, LeftW);
            f.MaleBtn->click();
            f.New1->trigger();
        }) << WildFemaleFile << QStringList{"allele 0/0/0", "sex", "fly"}
                                  << QStringList{"Make wildtype?"};
        // Answering No keeps the mutant, and nothing more is announced although the question was
        // shown.
        QTest::newRow("New, No") << Command([](TForm1& f, ScriptedDialogs& d, const QDir&) {
            Click(f, LeftW);
            d.answer = QMessageBox::No;
            f.New1->trigger();
        }) << leftWMutant << QStringList{"allele 0/0/0"}
                                 << QStringList{"Make wildtype?"};
        QTest::newRow("Load a male")
            << Command([](TForm1& f, ScriptedDialogs& d, const QDir& folder) {
                   Load(f, d, WriteFile(folder.filePath("male.fly"), WhiteVestigialMaleFile));
               })
            << WhiteVestigialMaleFile << QStringList{"fly"} << QStringList{};
        // The load replaces homolog 0 and shows the Y, but Female brings back the second X clicked
        // before the load: w and wild alleles, not the male file's "-".
        QTest::newRow("Load a male, then Female gives the earlier second X")
            << Command([](TForm1& f, ScriptedDialogs& d, const QDir& folder) {
                   Click(f, RightW);
                   Load(f, d, WriteFile(folder.filePath("male.fly"), WhiteVestigialMaleFile));
                   f.FemaleBtn->click();
               })
            << Replaced(Replaced(WhiteVestigialMaleFile, "[M]", "[F]"),
                        "w -\nrb+ -\ncv+ -\nt+ -\n"
                        "f+ -\nB+ -\n",
                        "w w\nrb+ rb+\ncv+ cv+\nt+ t+\nf+ f+\nB+ B+\n")
            << QStringList{"allele 0/0/1", "fly", "sex"} << QStringList{};
        // A path that does not exist changes nothing and shows no message.
        QTest::newRow("Load a missing file")
            << Command([](TForm1& f, ScriptedDialogs& d, const QDir& folder) {
                   Load(f, d, folder.filePath("missing.fly"));
               })
            << WildFemaleFile << QStringList{} << QStringList{};
        // The half-read file is reported once, and the wild female stays.
        QTest::newRow("Load a corrupt file")
            << Command([](TForm1& f, ScriptedDialogs& d, const QDir& folder) {
                   Load(f, d, WriteFile(folder.filePath("corrupt.fly"), CorruptMaleFile));
               })
            << WildFemaleFile << QStringList{} << QStringList{"Corrupt file."};
        QTest::newRow("Load cancelled")
            << Command([](TForm1& f, ScriptedDialogs& d, const QDir&) { Load(f, d, {}); })
            << WildFemaleFile << QStringList{} << QStringList{};
        // Saving announces nothing; the file written is compared with the fly at the end of the
        // test.
        QTest::newRow("Save") << Command([](TForm1& f, ScriptedDialogs& d, const QDir& folder) {
            Click(f, LeftW);
            d.fileName = folder.filePath("saved.fly");
            f.Save1->trigger();
        }) << leftWMutant << QStringList{"allele 0/0/0"}
                              << QStringList{};
    }
    void commandChangesTheFlyAndAnnouncesItOnce() {
        QFETCH(Command, command);
        QFETCH(QByteArray, fly);
        QFETCH(QStringList, announced);
        QFETCH(QStringList, boxes);

        // The command runs first; fly, announcements and box texts are then checked, and after
        // them every view against the document.
        command(*form, dialogs, QDir(folder->path()));
        QCOMPARE(FlyText(form->Document().Fly()), fly);
        QCOMPARE(changes, announced);
        QStringList shown;
        for (const ScriptedDialogs::Box& box : dialogs.boxes)
            shown << box.text;
        QCOMPARE(shown, boxes);

        // Every view shows the fly: the labels its alleles, the buttons its sex, the preview
        // its phenotype; a saved file holds it.
        QStringList alleles;
        // A "-" place shows as an empty label, so a male's Y slots read as blank text.
        for (const TAlleleLabel* label : form->AlleleLabels) {
            const std::string& allele = form->Document().Allele(label->Place());
            alleles << (allele == "-" ? QString() : QString::fromStdString(allele));
        }
        QCOMPARE(LabelTexts(*form), alleles);
        QCOMPARE(form->FemaleBtn->isChecked(), form->Document().IsFemale());
        QCOMPARE(form->MaleBtn->isChecked(), !form->Document().IsFemale());
        // Worked out afresh from the document's fly with the LastMatch eye-colour rule, so the
        // preview must agree with a phenotype built apart from it.
        CDrosPhenotype phenotype;
        phenotype.Determine(&form->Document().Fly(), EyeColourRule::LastMatch);
        QCOMPARE(form->Panel->Model()->GetText(true), phenotype.GetText(true));
        // Only the Save row writes saved.fly; in the other rows the file cannot be opened and this
        // check is skipped.
        if (QFile saved(folder->filePath("saved.fly")); saved.open(QIODevice::ReadOnly))
            QCOMPARE(saved.readAll(), fly);
    }

private:
    ScriptedDialogs dialogs;
    // Optional so each row gets a new temporary directory, which cleanup removes after the editor
    // is gone.
    std::optional<QTemporaryDir> folder;
    std::unique_ptr<TForm1> form;
    // The announced changes as Describe texts, in the order they came.
    QStringList changes;
};

QTEST_MAIN(EditorCommandsTest)
#include "EditorCommandsTest.moc"
