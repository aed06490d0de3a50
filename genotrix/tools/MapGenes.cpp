/*
 * Builds the window that maps three loci from the offspring counts of a testcross: the user picks
 * a generation, which sexes to count and three loci, and each choice reruns the analysis.
 * GenerationChange refills the locus boxes from the symbols that the chosen generation's phenotype
 * names carry and then calls Analyse. Analyse hands the chosen classes and loci to
 * AnalyseThreePointCross and spreads its result over the class table, the warning label, the
 * rich-text result and a TLocusMap. The analysed cross is kept in the form, and a copy goes to the
 * map, which draws the loci as ticks on chromosome bars spaced by their distances.
 */
#include "tools/MapGenes.h"

#include "fly/Error.h"
#include "tools/FittedWindow.h"
#include "ui/Dialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Fixed decimals in the user's locale without group separators: 1234.56 at one decimal gives
// 1234.6 on an English desktop and 1234,6 on a German one.
QString Number(double value, int decimals) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

// The trait symbols written in a generation's phenotype names, in the order of the names.
QStringList SymbolsShown(const PhenotypeCounts& classes) {
    // Keeps the first appearance of each symbol: names "vg, b" and "b, pr" give vg, b, pr, and a
    // name reading "Wild" adds none.
    QStringList symbols;
    for (const auto& [name, count] : classes) {
        const QString bare = QString::fromStdString(WithoutSex(name));
        if (bare == QStringLiteral("Wild"))
            continue;
        for (QString symbol : bare.split(',')) {
            symbol = symbol.trimmed();
            if (!symbol.isEmpty() && !symbols.contains(symbol))
                symbols << symbol;
        }
    }
    return symbols;
}

} // namespace

TLocusMap::TLocusMap(QWidget* parent) : QWidget(parent) {
    // Stretches across the column but keeps the height of its size hint.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TLocusMap::sizeHint() const {
    const QFontMetrics metrics(font());
    // Room for three text lines (the distances above the bar, the bar itself and the symbols below
    // it) plus margins; the width of 40 average characters is only a preference.
    return {40 * metrics.averageCharWidth(), 3 * metrics.height() + 28};
}

void TLocusMap::SetCross(const std::optional<ThreePointCross>& shown) {
    // A cross whose order is undetermined is dropped as if there were none, so the map only ever
    // holds a cross with three ordered loci.
    cross = shown && shown->undetermined.empty() ? shown : std::nullopt;
    // Without loci to draw the map takes no room.
    setVisible(cross.has_value());
    update();
}

std::vector<int> TLocusMap::TickPositions() const {
    // Gives the x of the three loci in their order, with the outer two 40 pixels in from each
    // edge, or nothing without a cross; paintEvent relies on the empty result to skip every use of
    // cross.
    if (!cross)
        return {};
    const QFontMetrics metrics(font());
    const int left = 40;
    const int right = width() - 40;
    // Neighbouring loci stay far enough apart for their names and the text between them.
    int gap = 0;
    // The gap is the widest of the texts that can stand between two ticks (both distances and "not
    // linked"), with spaces to spare.
    for (int i = 0; i < 2; ++i)
        gap = std::max(gap, metrics.horizontalAdvance(Number(cross->distanceCM[i], 1) +
                                                      QStringLiteral(" cM  ")));
    gap = std::max(gap, metrics.horizontalAdvance(TLocusMap::tr("not linked") + "  "));
    int middle;
    // With only the first interval unlinked, the middle locus sits 2/5 of the span from the right
    // end, so the linked pair takes the shorter part; at a width of 440 (ticks at 40 and 400) that
    // is 256. With only the second interval unlinked it sits 2/5 from the left, at 184.
    if (cross->unlinked[0] != cross->unlinked[1])
        // One linked pair: it keeps its distance short of the unlinked gap.
        middle =
            cross->unlinked[0] ? right - (right - left) * 2 / 5 : left + (right - left) * 2 / 5;
    else if (!cross->unlinked[0] && cross->distanceCM[0] + cross->distanceCM[1] > 0)
        middle =
            left + static_cast<int>(std::lround((right - left) * cross->distanceCM[0] /
                                                (cross->distanceCM[0] + cross->distanceCM[1])));
    else
        middle = (left + right) / 2;
    // Keeps the middle at least one gap from each end. When the span is too narrow for two gaps,
    // both bounds fall back to the centre, so the lower bound never exceeds the upper one.
    middle = std::clamp(middle, std::min(left + gap, (left + right) / 2),
                        std::max(right - gap, (left + right) / 2));
    return {left, middle, right};
}

void TLocusMap::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const std::vector<int> x = TickPositions();
    if (x.empty())
        return;
    const QFontMetrics metrics(font());
    // The y of the bar's axis: one text line for the distances above it, plus room for the bracket
    // and the tick ends.
    const int line = metrics.height() + 14;
    // Each run of linked loci is a chromosome drawn as a rounded bar, the loci as ticks across it.
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    painter.setBrush(QColor(0xe8, 0xd8, 0xa8));
    // A bar ends at the last locus or at any unlinked interval, and the next bar starts at the
    // following locus. With only the first interval unlinked, the first locus gets a bar of its
    // own and the other two share one. Each bar reaches 20 pixels past its end ticks.
    int start = 0;
    for (int i = 0; i < 3; ++i)
        if (i == 2 || cross->unlinked[i]) {
            painter.drawRoundedRect(QRectF(x[start] - 20, line - 6, x[i] - x[start] + 40, 12), 6,
                                    6);
            start = i + 1;
        }
    QFont bold = font();
    bold.setBold(true);
    for (int i = 0; i < 3; ++i) {
        painter.setPen(QPen(QColor(0xb0, 0, 0), 3));
        painter.drawLine(x[i], line - 10, x[i], line + 10);
        painter.setFont(bold);
        painter.setPen(palette().color(QPalette::WindowText));
        const QString symbol = QString::fromStdString(cross->order[i]);
        painter.drawText(QRect(x[i] - 40, line + 12, 80, metrics.height() + 2),
                         Qt::AlignHCenter | Qt::AlignTop, symbol);
    }
    painter.setFont(font());
    for (int i = 0; i < 2; ++i) {
        // Each distance text is centred over the midpoint of its interval, in a box just wide
        // enough for it, above the bracket line.
        const QString distance = cross->unlinked[i]
                                     ? tr("not linked")
                                     : Number(cross->distanceCM[i], 1) + QStringLiteral(" cM");
        const int middle = (x[i] + x[i + 1]) / 2;
        const int halfWidth = metrics.horizontalAdvance(distance) / 2 + 2;
        painter.drawText(QRect(middle - halfWidth, line - 12 - metrics.height() - 4, 2 * halfWidth,
                               metrics.height() + 2),
                         Qt::AlignHCenter | Qt::AlignBottom, distance);
        // A bracket over a linked interval.
        if (!cross->unlinked[i])
            painter.drawLine(x[i] + 3, line - 12, x[i + 1] - 3, line - 12);
    }
}

// The single-crossover texts name the interval by the loci in map order, so they follow
// cross.order rather than the combo boxes.
QString RoleText(const ThreePointCross& cross, CrossoverRole role) {
    const auto name = [&](int i) { return QString::fromStdString(cross.order[i]); };
    switch (role) {
    case CrossoverRole::Parental:
        return QStringLiteral("Parental");
    case CrossoverRole::SingleFirst:
        return QStringLiteral("Single crossover between %1 and %2").arg(name(0), name(1));
    case CrossoverRole::SingleSecond:
        return QStringLiteral("Single crossover between %1 and %2").arg(name(1), name(2));
    case CrossoverRole::DoubleCrossover:
        return QStringLiteral("Double crossover");
    case CrossoverRole::Unknown:
        return QStringLiteral("Cannot tell");
    }
    // Reached only by a value outside the listed roles.
    return {};
}

TMapGenesForm::TMapGenesForm(std::vector<GenerationCounts> shown, int current, QWidget* parent)
    : QWidget(parent, Qt::Window), generations(std::move(shown)) {
    setWindowTitle(tr("Map three genes"));

    auto* intro = new QLabel(
        tr("Pick the offspring of a testcross (a female heterozygous for three linked genes, "
           "crossed to a male recessive for all three) and the three loci to map."));
    intro->setWordWrap(true);

    Generation = new QComboBox;
    Generation->setAccessibleName(tr("Generation"));
    for (const GenerationCounts& generation : generations)
        Generation->addItem(generation.name);
    auto* generationLabel = new QLabel(tr("Generation:"));
    generationLabel->setBuddy(Generation);
    Sexes = new QComboBox;
    Sexes->setAccessibleName(tr("Sexes"));
    Sexes->addItems({tr("Both sexes"), tr("Females only"), tr("Males only")});
    Sexes->setToolTip(tr("In a cross of genes on the X chromosome only the sons show which "
                         "alleles their mother's eggs carried: map the males alone"));
    SexesLabel = new QLabel(tr("Sexes:"));
    SexesLabel->setBuddy(Sexes);
    auto* lociLabel = new QLabel(tr("Loci:"));
    auto* choices = new QGridLayout;
    choices->addWidget(generationLabel, 0, 0);
    choices->addWidget(Generation, 0, 1, 1, 3);
    choices->addWidget(SexesLabel, 0, 4);
    choices->addWidget(Sexes, 0, 5);
    choices->addWidget(lociLabel, 1, 0);
    for (int i = 0; i < 3; ++i) {
        Loci[i] = new QComboBox;
        Loci[i]->setAccessibleName(tr("Locus %1").arg(i + 1));
        Loci[i]->setMinimumContentsLength(3);
        Loci[i]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        choices->addWidget(Loci[i], 1, 1 + i);
        // activated fires only on a user's choice, not when GenerationChange sets an index, so
        // each pick of a locus reruns the analysis once.
        connect(Loci[i], &QComboBox::activated, this, &TMapGenesForm::Analyse);
    }
    lociLabel->setBuddy(Loci[0]);
    // The empty column past the sexes box takes the spare width, which keeps the boxes at the
    // left.
    choices->setColumnStretch(6, 1);

    // Created with eight rows only so that the header and row heights can be measured; the rows
    // are removed once the height is fixed, and Analyse adds the real ones.
    Classes = new QTableWidget(8, 3);
    Classes->setAccessibleName(tr("Classes"));
    Classes->setHorizontalHeaderLabels({tr("Phenotype"), tr("Flies"), tr("Class")});
    Classes->verticalHeader()->hide();
    Classes->horizontalHeader()->setSectionResizeMode(PhenotypeColumn,
                                                      QHeaderView::ResizeToContents);
    Classes->horizontalHeader()->setSectionResizeMode(CountColumn, QHeaderView::ResizeToContents);
    Classes->horizontalHeader()->setSectionResizeMode(RoleColumn, QHeaderView::Stretch);
    Classes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Classes->setSelectionMode(QAbstractItemView::NoSelection);
    Classes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Classes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Eight classes always; the table shows them all, in rows as high as the polished font needs.
    Classes->ensurePolished();
    Classes->horizontalHeader()->ensurePolished();
    // The header, eight default-height rows and the frame on both sides; the scroll bars are off
    // because this height fits them all.
    Classes->setFixedHeight(Classes->horizontalHeader()->sizeHint().height() +
                            8 * Classes->verticalHeader()->defaultSectionSize() +
                            2 * Classes->frameWidth());
    Classes->setRowCount(0);

    Result = new QLabel;
    Result->setWordWrap(true);
    Result->setTextFormat(Qt::RichText);
    Warnings = new QLabel;
    Warnings->setWordWrap(true);
    // The colour is taken from the palette once, here, as a style sheet.
    Warnings->setStyleSheet(QStringLiteral("color: %1;").arg(WarningColour(palette()).name()));
    Map = new TLocusMap;
    Map->setAccessibleName(tr("Map"));

    Explanation = new QLabel(
        tr("<b>How it works.</b> In a testcross each offspring shows which alleles its mother's "
           "egg carried. The two largest classes are <i>parental</i>: the mother's chromosomes "
           "unchanged. The two smallest need a crossover on each side of the middle gene, so they "
           "are the <i>double crossovers</i>: compared with the parental classes only the middle "
           "gene has changed partners, and that is how the rarest classes reveal the order. "
           "The other classes are single crossovers in one interval. The two classes of each pair "
           "arise equally often, so pairs of very different sizes show that the cross is no "
           "testcross. The recombination frequency of an interval is (its single crossovers + the "
           "double crossovers) / all flies; 1 % recombination is 1 centimorgan (cM). If crossovers "
           "in the two intervals were independent, double crossovers would make up the product of "
           "the two frequencies; <i>coincidence</i> = observed / expected double crossovers, and "
           "<i>interference</i> = 1 - coincidence: how much one crossover keeps another away."));
    Explanation->setWordWrap(true);
    Explanation->setTextFormat(Qt::RichText);

    CloseButton = new QPushButton(tr("Close"));
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CloseButton);

    // The changing parts sit in one column inside the scroll area, and only the Close row stays
    // outside it, which is the layout OpenFitted expects.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(intro);
    column->addLayout(choices);
    column->addWidget(Classes);
    column->addWidget(Warnings);
    column->addWidget(Result);
    column->addWidget(Map);
    column->addWidget(Explanation);
    column->addStretch();
    Area = ScrollingContent(content);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Area, 1);
    layout->addLayout(buttons);

    // setCurrentIndex below does not emit activated, so the first filling is done by calling
    // GenerationChange directly.
    connect(Generation, &QComboBox::activated, this, &TMapGenesForm::GenerationChange);
    connect(Sexes, &QComboBox::activated, this, &TMapGenesForm::Analyse);
    // Without a choice, the last generation: most often the testcross.
    Generation->setCurrentIndex(
        current >= 0 && current < Generation->count() ? current : Generation->count() - 1);
    GenerationChange(Generation->currentIndex());

    // Sized after the first analysis, so that the result and warning texts of the opening
    // generation count towards the height; about 90 average characters wide.
    OpenFitted(this, Area, 90 * fontMetrics().averageCharWidth());
}

void TMapGenesForm::GenerationChange(int index) {
    // Collects the generation's symbols in the order InMapOrder gives and preselects the first
    // three; when there are fewer than three, the remaining boxes have no choice and an empty
    // text.
    std::vector<std::string> symbols;
    bool sexesApart = false;
    if (index >= 0 && index < std::ssize(generations)) {
        for (const QString& symbol : SymbolsShown(generations[index].classes))
            symbols.push_back(symbol.toStdString());
        symbols = InMapOrder(symbols);
        for (const auto& [name, count] : generations[index].classes)
            sexesApart = sexesApart || SexOf(name) != 0;
    }
    // The sexes box shows only when some class name carries a sex, and it is reset to both sexes
    // for each generation.
    SexesLabel->setVisible(sexesApart);
    Sexes->setVisible(sexesApart);
    Sexes->setCurrentIndex(BothSexes);
    for (int i = 0; i < 3; ++i) {
        // Blocked so that clearing and refilling the boxes emits no signals mid-change; Analyse
        // runs once at the end.
        const QSignalBlocker blocker(Loci[i]);
        Loci[i]->clear();
        for (const std::string& symbol : symbols)
            Loci[i]->addItem(QString::fromStdString(symbol));
        Loci[i]->setCurrentIndex(i < std::ssize(symbols) ? i : -1);
    }
    Analyse();
}

PhenotypeCounts TMapGenesForm::ChosenClasses() const {
    const int index = Generation->currentIndex();
    if (index < 0 || index >= std::ssize(generations))
        return {};
    // Both sexes keeps every class, including those without a sex; a single sex keeps only the
    // classes whose SexOf is 'F' or 'M' respectively.
    const char wanted = Sexes->currentIndex() == FemalesOnly ? 'F'
                        : Sexes->currentIndex() == MalesOnly ? 'M'
                                                             : 0;
    PhenotypeCounts chosen;
    for (const auto& entry : generations[index].classes)
        if (!wanted || SexOf(entry.first) == wanted)
            chosen.push_back(entry);
    return chosen;
}

void TMapGenesForm::Analyse() {
    // Clears the previous result first, so any failure below leaves no stale table, warnings or
    // map.
    cross.reset();
    Classes->setRowCount(0);
    Warnings->clear();
    Warnings->hide();
    const int index = Generation->currentIndex();
    try {
        if (index < 0)
            throw CGeneralError("There is no generation to map.");
        std::array<std::string, 3> loci;
        for (int i = 0; i < 3; ++i)
            loci[i] = Loci[i]->currentText().toStdString();
        const PhenotypeCounts chosen = ChosenClasses();
        if (chosen.empty())
            throw CGeneralError(Sexes->currentIndex() == MalesOnly
                                    ? "This generation has no males."
                                    : "This generation has no females.");
        cross = AnalyseThreePointCross(chosen, loci);
    } catch (const CGeneralError& error) {
        Result->setText(QStringLiteral("<span style=\"color:%1\">%2</span>")
                            .arg(WarningColour(palette()).name(),
                                 QString::fromStdString(error.message).toHtmlEscaped()));
        Map->SetCross(std::nullopt);
        return;
    }

    // One row per class the analysis returns, in its order, with the counts right-aligned.
    Classes->setRowCount(static_cast<int>(cross->classes.size()));
    for (int row = 0; row < std::ssize(cross->classes); ++row) {
        const ThreePointClass& shown = cross->classes[row];
        auto* count = new QTableWidgetItem(QString::number(shown.count));
        count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Classes->setItem(row, PhenotypeColumn,
                         new QTableWidgetItem(QString::fromStdString(shown.name)));
        Classes->setItem(row, CountColumn, count);
        Classes->setItem(row, RoleColumn, new QTableWidgetItem(RoleText(*cross, shown.role)));
    }

    QStringList warnings;
    for (const std::string& warning : cross->warnings)
        warnings << QString::fromStdString(warning);
    // Added only when the analysis finds the classes unlike a testcross while both sexes are
    // counted. The advice depends on whether the names carry sexes, which is exactly when the
    // Sexes box is visible.
    if (cross->notTestcross && Sexes->currentIndex() == BothSexes)
        warnings << (Sexes->isVisible()
                         ? tr("If only one sex shows which alleles its mother's eggs carried (the "
                              "sons, for genes on the X chromosome), map that sex alone: choose it "
                              "under Sexes.")
                         : tr("If only the sons show which alleles their mother's eggs carried "
                              "(genes on the X chromosome), switch on \"Separate males from "
                              "females in charts and tables\" in the Settings and map the males "
                              "alone; a table or chart generation must then be bred again."));
    // One line per warning, marked as a list when there are several.
    if (warnings.size() > 1)
        for (QString& warning : warnings)
            warning.prepend(QStringLiteral("\u2022 "));
    Warnings->setText(warnings.join('\n'));
    Warnings->setVisible(!warnings.isEmpty());

    // An undetermined order ends here with the reason and no map. A reason that already starts
    // with the opening phrase loses it, so the sentence does not say "cannot be determined" twice.
    if (!cross->undetermined.empty()) {
        QString reason = QString::fromStdString(cross->undetermined);
        const QString opening = QStringLiteral("The order cannot be determined: ");
        if (reason.startsWith(opening))
            reason.remove(0, opening.size());
        Result->setText(tr("<b>Order:</b> cannot be determined: %1").arg(reason.toHtmlEscaped()));
        Map->SetCross(std::nullopt);
        return;
    }

    const auto name = [&](int i) { return QString::fromStdString(cross->order[i]); };
    const auto interval = [&](int i) {
        // The recombinant count is rebuilt from the frequency: 0.125 of 400 flies gives 50.
        const QString recombinant = tr("%1 of %2 flies recombinant")
                                        .arg(std::lround(cross->recombination[i] * cross->total))
                                        .arg(cross->total);
        if (cross->unlinked[i])
            return tr("%1 - %2: not linked as far as these flies show (%3)")
                .arg(name(i), name(i + 1), recombinant);
        return tr("%1 - %2: %3 cM (%4)")
            .arg(name(i), name(i + 1), Number(cross->distanceCM[i], 1), recombinant);
    };
    QString coincidence = tr("cannot be worked out");
    QString interference = coincidence;
    // A NaN coincidence means it could not be computed, and interference is then left unshown as
    // well.
    if (!std::isnan(cross->coincidence)) {
        coincidence = Number(cross->coincidence, 2);
        interference = Number(cross->interference, 2);
    }
    // The first arg call fills %1 to %5, with %2 in both places; the later calls fill %6, then %7
    // to %9. The interval texts are escaped because they go into rich text.
    Result->setText(tr("<b>Order:</b> %1 - %2 - %3 (%2 is in the middle)<br>"
                       "<b>Distances:</b><br>&nbsp;&nbsp;&nbsp;%4<br>&nbsp;&nbsp;&nbsp;%5<br>"
                       "<b>Double crossovers:</b> %6 observed, %7 expected<br>"
                       "<b>Coincidence:</b> %8 &nbsp; <b>Interference:</b> %9")
                        .arg(name(0), name(1), name(2), interval(0).toHtmlEscaped(),
                             interval(1).toHtmlEscaped())
                        .arg(cross->observedDoubles)
                        .arg(Number(cross->expectedDoubles, 1), coincidence, interference));
    // The map gets its own copy of the cross.
    Map->SetCross(cross);
}

TMapGenesForm* ShowMapGenes(QWidget* parent, std::vector<GenerationCounts> generations,
                            int current) {
    // With no generation the window is not built: a message is shown and no form is returned.
    if (generations.empty()) {
        ShowMessage(parent, QStringLiteral("Warning"),
                    QStringLiteral("There is no generation to map. Breed a testcross in an "
                                   "experiment first."));
        return nullptr;
    }
    auto* form = new TMapGenesForm(std::move(generations), current, parent);
    // The form deletes itself when closed, so the returned pointer is valid only while it is open;
    // show does not wait.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    return form;
}
