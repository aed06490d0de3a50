// The editor run from a folder without the fly's part files: every rebuild of the preview
// reports the first missing file, and the edits still reach the fly.

#include "EditorFixture.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

class MissingPartsTest : public QObject {
    Q_OBJECT

private slots:
    void missingPartIsReportedAndTheEditKept() {
        QTemporaryDir installation;
        QVERIFY(QDir(installation.path()).mkpath("Karyopad"));
        ScriptedDialogs dialogs;
        std::unique_ptr<TForm1> form =
            OpenEditor(dialogs, {"Karyopad"}, installation.filePath("Karyopad"));

        QCOMPARE(dialogs.boxes.size(), 1u);
        QCOMPARE(dialogs.boxes[0].caption, "Error");
        QCOMPARE(dialogs.boxes[0].text, "File: eyes.bmp couldn't be loaded.");

        QTest::mouseClick(form->AlleleLabels[0], Qt::LeftButton);
        QCOMPARE(dialogs.boxes.size(), 2u);
        QCOMPARE(dialogs.boxes[1].caption, "Error");
        QCOMPARE(form->AlleleLabels[0]->text(), "w");
        QCOMPARE(form->Document().Allele({ChrX, Locus_w, Homolog1}), "w");

        // One report for each change, also for a command that changes sex and alleles at once.
        dialogs.fileName = WriteFile(installation.filePath("male.fly"), WhiteVestigialMaleFile);
        form->Load1->trigger();
        QCOMPARE(dialogs.boxes.size(), 3u);
        QCOMPARE(dialogs.boxes[2].caption, "Error");
        QCOMPARE(FlyText(form->Document().Fly()), WhiteVestigialMaleFile);
        QVERIFY(form->MaleBtn->isChecked());
        form->New1->trigger();
        QCOMPARE(dialogs.boxes.size(), 5u); // the question, then the report
        QCOMPARE(dialogs.boxes[4].caption, "Error");
        QVERIFY(form->FemaleBtn->isChecked());
        form.reset();
        SetDialogs(nullptr);
    }
};

QTEST_MAIN(MissingPartsTest)
#include "MissingPartsTest.moc"
