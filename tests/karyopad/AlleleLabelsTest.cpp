// The allele labels: what they show, clicking them and the preview following the edits.

#include "EditorFixture.h"
#include "Karyotype.h"
#include "phenotype/MicroscopeView.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Label indices: pair by pair, locus by locus, homolog 0 then homolog 1.
constexpr int LeftW = 0;
constexpr int RightW = 1;
constexpr int LeftCy = 14;
constexpr int LeftVg = 20;
constexpr int RightVg = 21;
constexpr int LeftSe = 28;
constexpr int RightSe = 29;
constexpr int LeftSv = 38;

// Sends one synchronous move event to the widget's centre without moving the real cursor or
// sending enter or leave events, so the hover tests see only what the label does on a move.
void MoveMouseOver(QWidget* widget) {
    const QPointF centre = QRectF(widget->rect()).center();
    QMouseEvent move(QEvent::MouseMove, centre, widget->mapToGlobal(centre), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

// An unopenable or missing file reads as an empty array, so a save that wrote nothing fails the
// byte comparison instead of stopping the test.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hover marking is checked through the palette's window-text colour, not by grabbing pixels.
QColor TextColour(const QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

} // namespace

class AlleleLabelsTest : public QObject {
    Q_OBJECT

private slots:
    // Each test gets a fresh scripted-dialogs object and a new editor built on it, so recorded
    // boxes and a chosen file name never carry over from the test before.
    void init() {
        dialogs = {};
        form = OpenEditor(dialogs);
    }
    // The editor is destroyed first and only then is the dialog seam cleared.
    void cleanup() {
        form.reset();
        SetDialogs(nullptr);
    }

    void startsWithWildTypeFemale() {
        const QStringList x = {"w+", "rb+", "cv+", "t+", "f+", "B+"};
        const QStringList ii = {"al+", "Cy+", "b+", "pr+", "vg+", "L+", "c+"};
        const QStringList iii = {"jv+", "se+", "th+", "cu+", "sr+"};
        const QStringList iv = {"ci+", "sv+"};
        QStringList expected;
        // Each wild allele appears twice in a row, once per homolog, matching the label order: 20
        // loci give the 40 texts.
        for (const QStringList& pair : {x, ii, iii, iv})
            for (const QString& allele : pair)
                expected << allele << allele;
        QCOMPARE(LabelTexts(*form), expected);

        QVERIFY(form->FemaleBtn->isChecked());
        QVERIFY(!form->MaleBtn->isChecked());
        QCOMPARE(form->StatusFileName->text(), "Untitled.fly");
        QCOMPARE(form->StatusHint->text(), "Click on alleles to switch between wild and mutated.");
        QCOMPARE(FlyText(form->Document().Fly()), WildFemaleFile);
    }

    void labelsSitInTheirColumnsAndRows() {
        int index = 0;
        // Slots with a negative map position have no locus and get no label; the running index
        // must still reach 40, one per homolog of each of the 20 loci.
        for (int pair = 0; pair < PairCount; ++pair)
            for (int slot = 0; slot < LociPerChromosome; ++slot)
                if (GetMapPosition(pair, slot) >= 0)
                    for (const int homolog : {Homolog1, Homolog2}) {
                        const TAlleleLabel* label = form->AlleleLabels[index++];
                        QVERIFY(label->Place() == (AllelePlace{pair, slot, homolog}));
                        // The focus frame's room lies around the text, outside its place.
                        QCOMPARE(label->pos() +
                                     QPoint(TAlleleLabel::FrameRoom, TAlleleLabel::FrameRoom),
                                 QPoint(56 + 120 * pair + 40 * homolog, 85 + 30 * slot));
                        QCOMPARE(label->parentWidget(), form->centralWidget());
                        QCOMPARE(label->font().family(), "Arial");
                        QCOMPARE(label->font().pointSize(), 10);
                        QVERIFY(label->font().bold());
                        QVERIFY(!label->autoFillBackground());
                    }
        QCOMPARE(index, 40);
    }

    void labelsSitOnTheirChromosomes() {
        // The picture under each label is a chromosome bar, not the white background.
        const QImage picture = form->Image1->pixmap().toImage();
        for (const QLabel* label : form->AlleleLabels) {
            const QRect text = label->geometry().marginsRemoved(
                QMargins(TAlleleLabel::FrameRoom, TAlleleLabel::FrameRoom, TAlleleLabel::FrameRoom,
                         TAlleleLabel::FrameRoom));
            // The checked strip starts one pixel left of the text and is 27 pixels wide, the width
            // the bar is expected to cover under every label.
            const QRect under(text.x() - 1, text.y(), 27, text.height());
            for (const QPoint corner :
                 {under.topLeft(), under.topRight(), under.bottomLeft(), under.bottomRight()})
                QVERIFY2(picture.pixelColor(corner) != QColor(Qt::white),
                         qPrintable(label->text()));
        }
    }

    void clickSwitchesAllele_data() {
        QTest::addColumn<int>("label");
        QTest::addColumn<int>("pair");
        QTest::addColumn<int>("locus");
        QTest::addColumn<int>("homolog");
        QTest::addColumn<QString>("mutant");
        QTest::newRow("left w") << LeftW << ChrX << Locus_w << Homolog1 << "w";
        QTest::newRow("right w") << RightW << ChrX << Locus_w << Homolog2 << "w";
        QTest::newRow("left Cy") << LeftCy << Chr2 << Locus_Cy << Homolog1 << "Cy";
        QTest::newRow("right vg") << RightVg << Chr2 << Locus_vg << Homolog2 << "vg";
        QTest::newRow("left sv") << LeftSv << Chr4 << Locus_sv << Homolog1 << "sv";
    }
    void clickSwitchesAllele() {
        QFETCH(int, label);
        QFETCH(int, pair);
        QFETCH(int, locus);
        QFETCH(int, homolog);
        QFETCH(QString, mutant);
        QLabel* clicked = form->AlleleLabels[label];
        // Reads the document anew on each call, so it sees the allele after each click rather than
        // a copy taken before.
        const auto allele = [&] {
            return QString::fromStdString(form->Document().Allele({pair, locus, homolog}));
        };

        // Two left clicks bring the allele back to wild type, showing the click toggles rather
        // than only setting the mutant.
        QTest::mouseClick(clicked, Qt::LeftButton);
        QCOMPARE(clicked->text(), mutant);
        QCOMPARE(allele(), mutant);
        QTest::mouseClick(clicked, Qt::LeftButton);
        QCOMPARE(clicked->text(), mutant + "+");
        QCOMPARE(allele(), mutant + "+");
        // Only the left button clicks.
        QTest::mouseClick(clicked, Qt::RightButton);
        QCOMPARE(clicked->text(), mutant + "+");
        QVERIFY(dialogs.boxes.empty());
    }

    void previewFollowsEveryEdit() {
        // The preview's model of the fly as it is now.
        const auto model = [this]() -> const CDrosModel& { return *form->Panel->Model(); };
        QCOMPARE(model().eyeColor, WildTrait);
        QTest::mouseClick(form->AlleleLabels[LeftW], Qt::LeftButton);
        QCOMPARE(model().eyeColor, WildTrait); // a heterozygote keeps red eyes
        QTest::mouseClick(form->AlleleLabels[RightW], Qt::LeftButton);
        QCOMPARE(model().eyeColor, WhiteEyes);
        // Where several eye colours show, the editor shows the last of white, ruby, purple, sepia.
        QTest::mouseClick(form->AlleleLabels[LeftSe], Qt::LeftButton);
        QTest::mouseClick(form->AlleleLabels[RightSe], Qt::LeftButton);
        QCOMPARE(model().eyeColor, SepiaEyes);
        QTest::mouseClick(form->AlleleLabels[LeftVg], Qt::LeftButton);
        QTest::mouseClick(form->AlleleLabels[RightVg], Qt::LeftButton);
        QCOMPARE(model().wings, VestigialWings);
        // Only the left Cy homolog is mutated while vg is still homozygous; the following click
        // makes right vg wild again, so Cy's curly wings become visible.
        QTest::mouseClick(form->AlleleLabels[LeftCy], Qt::LeftButton);
        QCOMPARE(model().wings, VestigialWings); // Cy is dominant, but vestigial wings show
        QTest::mouseClick(form->AlleleLabels[RightVg], Qt::LeftButton);
        QCOMPARE(model().wings, CurlyWings);
    }

    // In a male the right w label stands for the Y, which carries no allele: its text is empty and
    // the document holds "-" there.
    void emptyLabelIgnoresClicks() {
        form->MaleBtn->click();
        TAlleleLabel* ySlot = form->AlleleLabels[RightW];
        QCOMPARE(ySlot->text(), "");
        const QByteArray male = FlyText(form->Document().Fly());
        // The click handler is called directly as well as through a real mouse click, so both
        // routes are shown to leave the fly unchanged.
        form->MBtn1Click(ySlot);
        QTest::mouseClick(ySlot, Qt::LeftButton, {}, QPoint(0, 0));
        QCOMPARE(ySlot->text(), "");
        QCOMPARE(FlyText(form->Document().Fly()), male);
        QCOMPARE(form->Document().Allele({ChrX, Locus_w, Homolog2}), "-");
        QVERIFY(!form->Document().IsFemale());
    }

    void hoverMarksLabelRed() {
        QLabel* w = form->AlleleLabels[LeftW];
        QLabel* cy = form->AlleleLabels[LeftCy];
        // Moving over Cy after w leaves w red as well: a move onto another label does not clear
        // the mark, only the move onto the picture does.
        MoveMouseOver(w);
        MoveMouseOver(cy);
        // A red dark enough to read on the pale bar.
        QCOMPARE(TextColour(w), QColor(192, 0, 0));
        QCOMPARE(TextColour(cy), QColor(192, 0, 0));
        QCOMPARE(TextColour(form->AlleleLabels[RightW]), QColor(Qt::black));
        MoveMouseOver(form->Image1);
        for (const QLabel* label : form->AlleleLabels)
            QCOMPARE(TextColour(label), QColor(Qt::black));
    }

    void spaceAndEnterSwitchTheFocusedAllele_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }
    void spaceAndEnterSwitchTheFocusedAllele() {
        QFETCH(int, key);
        TAlleleLabel* vg = form->AlleleLabels[LeftVg];
        // Keyboard focus only counts inside the active window, so the test waits for the window
        // manager to activate the form before setting focus.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        vg->setFocus(Qt::TabFocusReason);
        QVERIFY(vg->hasFocus());
        QTest::keyClick(vg, Qt::Key(key));
        QCOMPARE(form->Document().Allele({Chr2, Locus_vg, Homolog1}), "vg");
        QCOMPARE(vg->text(), "vg");
        // The second key press switches the allele back; the right vg label, never touched, still
        // reads wild type, so a key press edits only the focused homolog.
        QTest::keyClick(vg, Qt::Key(key));
        QCOMPARE(form->Document().Allele({Chr2, Locus_vg, Homolog1}), "vg+");
        QCOMPARE(form->AlleleLabels[RightVg]->text(), "vg+");
    }

    void tabAndArrowsMoveBetweenAlleles() {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->AlleleLabels[LeftW]->setFocus(Qt::TabFocusReason);
        // Tab and Backtab step through the labels in index order, left homolog to right homolog of
        // the same locus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form->AlleleLabels[RightW]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), form->AlleleLabels[LeftW]);
        const struct {
            Qt::Key key;
            int to;
        } moves[] = {
            {Qt::Key_Right, RightW},
            {Qt::Key_Left, LeftW},
            {Qt::Key_Up, LeftW},
            {Qt::Key_Down, LeftW + 2},
            {Qt::Key_Right, RightW + 2},
            // From the X's second homolog, right leads on to chromosome 2 in the same row.
            {Qt::Key_Right, 12 + 2},
        };
        for (const auto& move : moves) {
            QTest::keyClick(QApplication::focusWidget(), move.key);
            QCOMPARE(QApplication::focusWidget(), form->AlleleLabels[move.to]);
        }
    }

    void theFocusedAlleleShowsAFrame() {
        TAlleleLabel* w = form->AlleleLabels[LeftW];
        const QImage unfocused = w->grab().toImage();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        w->setFocus(Qt::TabFocusReason);
        QVERIFY(w->hasFocus());
        const QImage focused = w->grab().toImage();
        // The frame runs round the text, in the room above it that the text leaves empty.
        const auto blackOnTop = [](const QImage& image) {
            int count = 0;
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, 0) == QColor(Qt::black) ? 1 : 0;
            return count;
        };
        QVERIFY(blackOnTop(focused) > 0);
        QCOMPARE(blackOnTop(unfocused), 0);
    }

    void accessibleNamesSayWhereAndWhatTheAlleleIs() {
        // A widget with no accessible interface yields an empty name, which the loop below counts
        // as a failure.
        const auto name = [](QWidget* widget) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            return accessible ? accessible->text(QAccessible::Name) : QString();
        };
        QCOMPARE(name(form->AlleleLabels[LeftVg]),
                 "Chromosome 2, homolog 1, vg: vestigial (wild type)");
        QTest::mouseClick(form->AlleleLabels[LeftVg], Qt::LeftButton);
        QCOMPARE(name(form->AlleleLabels[LeftVg]),
                 "Chromosome 2, homolog 1, vg: vestigial (mutant)");
        QCOMPARE(name(form->AlleleLabels[RightW]), "Chromosome X, homolog 2, w: white (wild type)");
        QCOMPARE(name(form->AlleleLabels[RightSe]),
                 "Chromosome 3, homolog 2, se: sepia (wild type)");
        QCOMPARE(name(form->AlleleLabels[LeftSv]),
                 "Chromosome 4, homolog 1, sv: shaven (wild type)");
        form->MaleBtn->click();
        // For a male the right X label describes the Y chromosome, without a homolog number.
        QCOMPARE(name(form->AlleleLabels[RightW]), "Chromosome Y, w: white (no allele)");
        // Every control of the window has a name.
        for (QWidget* widget : form->findChildren<QWidget*>()) {
            // Hidden widgets and those with no focus policy (value zero) are skipped; only
            // controls a user can reach must be named.
            if (!widget->isVisible() || !widget->focusPolicy())
                continue;
            QVERIFY2(!name(widget).isEmpty(), widget->metaObject()->className());
        }
    }

    void tokensSurviveLoadAndSaveByteForByte() {
        // Tokens of any bytes: Latin-1, UTF-8, a byte of neither, text that looks like markup.
        QByteArray file = WildFemaleFile;
        // The replacements give the left w token a Latin-1 byte, the right one a UTF-8 pair, cv a
        // byte that is valid in neither, and b tokens that read like markup.
        file.replace("w+ w+\n", "w\xe9+ w\xc3\xa9\n");
        file.replace("cv+ cv+\n", "cv\xff\x80 cv+\n");
        file.replace("b+ b+\n", "b<b>+ b&amp;\n");
        QTemporaryDir folder;
        form->LoadFly(WriteFile(folder.filePath("tokens.fly"), file));
        // The label shows the token's bytes decoded as Latin-1, and the markup-like token at index
        // 16 (left b) appears as literal text.
        QCOMPARE(form->AlleleLabels[LeftW]->text(), QString::fromLatin1("w\xe9+"));
        QCOMPARE(form->AlleleLabels[16]->text(), "b<b>+");

        dialogs.fileName = folder.filePath("saved.fly");
        form->Save1->trigger();
        // Saving the unedited fly must reproduce the loaded file byte for byte, including the
        // bytes that are not valid UTF-8.
        QCOMPARE(ReadFile(dialogs.fileName), file);

        // An edit changes only the "+" of the token.
        QTest::mouseClick(form->AlleleLabels[LeftW], Qt::LeftButton);
        form->Save1->trigger();
        // The trailing space makes the pattern match the left token only, so the expected file
        // differs solely by the dropped "+".
        file.replace("w\xe9+ ", "w\xe9 ");
        QCOMPARE(ReadFile(dialogs.fileName), file);
    }

private:
    // Holds the file name the save dialog answers with and records every message box the editor
    // raises.
    ScriptedDialogs dialogs;
    // Owned here so that cleanup can destroy the editor before the dialog seam is cleared.
    std::unique_ptr<TForm1> form;
};

QTEST_MAIN(AlleleLabelsTest)
#include "AlleleLabelsTest.moc"
