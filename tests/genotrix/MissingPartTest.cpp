// The microscope when part files of the 3D fly are missing: the first missing file of the fetch
// order is reported, the fly is in the microscope all the same, and the parts fetched before
// that file are drawn. This process loads the parts itself, a few more for each case.

#include "Image.h"
#include "LabTestSupport.h"
#include "phenotype/MicroscopeView.h"

#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QtTest>

using namespace labtest;

namespace {

struct Fetch {
    const char* file; // in Models or Skins
    FlyPart part;
    bool mesh; // else the skin
};

// The white-eyed mother's part files, in the order the model fetches them.
const Fetch FetchOrder[] = {
    {"Skins/eyes.bmp", FlyPart::Eyes, false},
    {"Models/eyeswild.obj", FlyPart::Eyes, true},
    {"Models/abdomenfemalewild.obj", FlyPart::Abdomen, true},
    {"Skins/abdomenfemale.bmp", FlyPart::Abdomen, false},
    {"Skins/thorax.bmp", FlyPart::Thorax, false},
    {"Models/thoraxwild.obj", FlyPart::Thorax, true},
    {"Models/bristleswild.obj", FlyPart::Bristles, true},
    {"Skins/bristles.bmp", FlyPart::Bristles, false},
    {"Models/wingswild.obj", FlyPart::Wings, true},
    {"Skins/wingswild.bmp", FlyPart::Wings, false},
    {"Models/antennawild.obj", FlyPart::Antennae, true},
    {"Skins/antennawild.bmp", FlyPart::Antennae, false},
    {"Models/headwild.obj", FlyPart::Head, true},
    {"Skins/head.bmp", FlyPart::Head, false},
};
constexpr int FetchCount = static_cast<int>(std::size(FetchOrder));

// Adds the first `count` files of the fetch order to the process-wide manager, which keeps
// what it has.
void LoadFirstParts(int count) {
    QTemporaryDir data;
    QDir(data.path()).mkpath("Models");
    QDir(data.path()).mkpath("Skins");
    for (int i = 0; i < count; ++i)
        QVERIFY(QFile::copy(QString(GENOTRIX_PROGRAM_DIR "/Data/") + FetchOrder[i].file,
                            data.filePath(FetchOrder[i].file)));
    CRsrcMgr::Instance().LoadAll(data.filePath("Models"), data.filePath("Skins"));
}

} // namespace

class MissingPartTest : public QObject {
    Q_OBJECT
private slots:
    void aMissingPartIsReportedAndThePartsFoundAreDrawn_data();
    void aMissingPartIsReportedAndThePartsFoundAreDrawn();
};

// The manager only grows, so the cases go along the fetch order.
void MissingPartTest::aMissingPartIsReportedAndThePartsFoundAreDrawn_data() {
    QTest::addColumn<int>("missing");
    for (int missing : {0, 1, 3, 6, 8, 11, 13, FetchCount})
        QTest::newRow(missing < FetchCount ? FetchOrder[missing].file : "none") << missing;
}

void MissingPartTest::aMissingPartIsReportedAndThePartsFoundAreDrawn() {
    QFETCH(int, missing);
    LoadFirstParts(missing);
    Lab lab;
    TExperimentForm* experiment = lab.Open();
    DrosophilaIcon* mother = experiment->NextMother();
    experiment->CurrentFly = mother;
    experiment->Moveflytomicroscope1->trigger();

    if (missing < FetchCount) {
        const QString name = QString(FetchOrder[missing].file).section('/', 1);
        QCOMPARE(lab.sandbox.fake.boxes.size(), std::size_t(1));
        QCOMPARE(lab.sandbox.fake.LastCaption(), QString("Error"));
        QCOMPARE(lab.sandbox.fake.LastText(), "File: " + name + " couldn't be loaded.");
    } else {
        QVERIFY(lab.sandbox.fake.boxes.empty());
    }
    QCOMPARE(experiment->MicroscopeFly(), mother);
    QCOMPARE(experiment->MicroPanel->title(), QString("Microscope: P1 (2)"));
    QVERIFY(experiment->MagnifyingGlass->isVisible());
    QCOMPARE(experiment->MagnifyingGlass->pos(), mother->Image->pos() + QPoint(5, 7));

    // The parts fetched before the missing file are the fly's, the others none.
    const CDrosModel* model = experiment->GLPanel->Model();
    QVERIFY(model);
    bool meshes = false;
    for (int i = 0; i < FetchCount; ++i) {
        const CDrosPart& part = model->GetPart(FetchOrder[i].part);
        const bool chosen = FetchOrder[i].mesh ? part.mesh != nullptr : part.skin != nullptr;
        QVERIFY2(chosen == (i < missing), FetchOrder[i].file);
        meshes |= FetchOrder[i].mesh && i < missing;
    }
    // The view draws the parts that have a mesh, and only the background without any.
    const QImage picture = experiment->GLPanel->grabFramebuffer();
    const RgbColour background = experiment->GLPanel->BackgroundColour();
    const QRgb plain =
        qRgb(qRound(background[0] * 255), qRound(background[1] * 255), qRound(background[2] * 255));
    int drawn = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            drawn += picture.pixel(x, y) != plain ? 1 : 0;
    QCOMPARE(drawn > 0, meshes);

    experiment->EmptyBtn->click();
    QCOMPARE(experiment->MicroPanel->title(), QString("Microscope: Empty"));
    QVERIFY(!experiment->MicroscopeFly());
    QVERIFY(!experiment->GLPanel->HasModel());
}

QTEST_MAIN(MissingPartTest)
#include "MissingPartTest.moc"
