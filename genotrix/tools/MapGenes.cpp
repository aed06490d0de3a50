#include "tools/MapGenes.h"

#include "fly/Error.h"
#include "ui/Dialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

QString Number(double value, int decimals) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

// The trait symbols written in a generation's phenotype names, in the order of the names.
QStringList SymbolsShown(const PhenotypeCounts& classes) {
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
    setMinimumSize(sizeHint());
}

void TLocusMap::SetCross(const std::optional<ThreePointCross>& shown) {
    cross = shown;
    update();
}

void TLocusMap::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!cross)
        return;
    const double total = cross->distanceCM[0] + cross->distanceCM[1];
    const int left = 40;
    const int right = width() - 40;
    const int line = height() / 2 + 4;
    // The chromosome as a rounded bar, the loci as ticks across it.
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    painter.setBrush(QColor(0xe8, 0xd8, 0xa8));
    painter.drawRoundedRect(QRectF(left - 20, line - 6, right - left + 40, 12), 6, 6);
    std::array<int, 3> x{left, right, right};
    if (total > 0)
        x[1] = left + static_cast<int>(std::lround((right - left) * cross->distanceCM[0] / total));
    else
        x[1] = (left + right) / 2;
    const QFontMetrics metrics(font());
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
        const QString distance = Number(cross->distanceCM[i], 1) + QStringLiteral(" cM");
        const int middle = (x[i] + x[i + 1]) / 2;
        const int halfWidth = std::max(metrics.horizontalAdvance(distance) / 2 + 2, 30);
        painter.drawText(QRect(middle - halfWidth, line - 12 - metrics.height() - 4, 2 * halfWidth,
                               metrics.height() + 2),
                         Qt::AlignHCenter | Qt::AlignBottom, distance);
        // A bracket over the interval.
        const int bracket = line - 12;
        painter.drawLine(x[i] + 3, bracket, x[i + 1] - 3, bracket);
    }
}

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
    return {};
}

TMapGenesForm::TMapGenesForm(std::vector<GenerationCounts> shown, int current, QWidget* parent)
    : QWidget(parent, Qt::Window), generations(std::move(shown)) {
    setWindowTitle(QStringLiteral("Map three genes"));

    auto* intro = new QLabel(QStringLiteral(
        "Pick the offspring of a testcross (a female heterozygous for three linked genes, "
        "crossed to a male recessive for all three) and the three loci to map."));
    intro->setWordWrap(true);

    Generation = new QComboBox;
    for (const GenerationCounts& generation : generations)
        Generation->addItem(generation.name);
    auto* choices = new QHBoxLayout;
    auto* generationLabel = new QLabel(QStringLiteral("Generation:"));
    generationLabel->setBuddy(Generation);
    choices->addWidget(generationLabel);
    choices->addWidget(Generation);
    choices->addSpacing(12);
    auto* lociLabel = new QLabel(QStringLiteral("Loci:"));
    choices->addWidget(lociLabel);
    for (QComboBox*& locus : Loci) {
        locus = new QComboBox;
        locus->setMinimumContentsLength(3);
        choices->addWidget(locus);
        connect(locus, &QComboBox::activated, this, &TMapGenesForm::Analyse);
    }
    lociLabel->setBuddy(Loci[0]);
    choices->addStretch();

    Classes = new QTableWidget(0, 3);
    Classes->setHorizontalHeaderLabels(
        {QStringLiteral("Phenotype"), QStringLiteral("Flies"), QStringLiteral("Class")});
    Classes->verticalHeader()->hide();
    Classes->verticalHeader()->setDefaultSectionSize(22);
    Classes->horizontalHeader()->setSectionResizeMode(PhenotypeColumn,
                                                      QHeaderView::ResizeToContents);
    Classes->horizontalHeader()->setSectionResizeMode(CountColumn, QHeaderView::ResizeToContents);
    Classes->horizontalHeader()->setSectionResizeMode(RoleColumn, QHeaderView::Stretch);
    Classes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Classes->setSelectionMode(QAbstractItemView::NoSelection);
    Classes->setMinimumHeight(8 * 22 + Classes->horizontalHeader()->sizeHint().height() + 4);

    Result = new QLabel;
    Result->setWordWrap(true);
    Result->setTextFormat(Qt::RichText);
    Warnings = new QLabel;
    Warnings->setWordWrap(true);
    Warnings->setStyleSheet(QStringLiteral("color: #b00000;"));
    Map = new TLocusMap;

    Explanation = new QLabel(QStringLiteral(
        "<b>How it works.</b> In a testcross each offspring shows which alleles its mother's "
        "egg carried. The two largest classes are <i>parental</i>: the mother's chromosomes "
        "unchanged. The two smallest need a crossover on each side of the middle gene, so they "
        "are the <i>double crossovers</i>: compared with the parental classes only the middle "
        "gene has changed partners, and that is how the rarest classes reveal the order. "
        "The other classes are single crossovers in one interval. The recombination frequency "
        "of an interval is (its single crossovers + the double crossovers) / all flies; 1 % "
        "recombination is 1 centimorgan (cM). If crossovers in the two intervals were "
        "independent, double crossovers would make up the product of the two frequencies; "
        "<i>coincidence</i> = observed / expected double crossovers, and <i>interference</i> = "
        "1 - coincidence: how much one crossover keeps another away."));
    Explanation->setWordWrap(true);
    Explanation->setTextFormat(Qt::RichText);

    CloseButton = new QPushButton(QStringLiteral("Close"));
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CloseButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(choices);
    layout->addWidget(Classes, 1);
    layout->addWidget(Result);
    layout->addWidget(Map);
    layout->addWidget(Warnings);
    layout->addWidget(Explanation);
    layout->addLayout(buttons);

    connect(Generation, &QComboBox::activated, this, &TMapGenesForm::GenerationChange);
    // Without a choice, the last generation: most often the testcross.
    Generation->setCurrentIndex(
        current >= 0 && current < Generation->count() ? current : Generation->count() - 1);
    GenerationChange(Generation->currentIndex());

    resize(560, 720);
    move(screen()->availableGeometry().center() - rect().center());
}

void TMapGenesForm::GenerationChange(int index) {
    QStringList symbols;
    if (index >= 0 && index < std::ssize(generations))
        symbols = SymbolsShown(generations[index].classes);
    for (int i = 0; i < 3; ++i) {
        const QSignalBlocker blocker(Loci[i]);
        Loci[i]->clear();
        Loci[i]->addItems(symbols);
        Loci[i]->setCurrentIndex(i < symbols.size() ? i : -1);
    }
    Analyse();
}

void TMapGenesForm::Analyse() {
    cross.reset();
    Classes->setRowCount(0);
    Warnings->clear();
    const int index = Generation->currentIndex();
    try {
        if (index < 0)
            throw CGeneralError("There is no generation to map.");
        std::array<std::string, 3> loci;
        for (int i = 0; i < 3; ++i)
            loci[i] = Loci[i]->currentText().toStdString();
        cross = AnalyseThreePointCross(generations[index].classes, loci);
    } catch (const CGeneralError& error) {
        Result->setText(QStringLiteral("<span style=\"color:#b00000\">%1</span>")
                            .arg(QString::fromStdString(error.message).toHtmlEscaped()));
        Map->SetCross(std::nullopt);
        return;
    }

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

    const auto name = [&](int i) { return QString::fromStdString(cross->order[i]); };
    const auto interval = [&](int i) {
        return QStringLiteral("%1 - %2: %3 cM (%4 of %5 flies recombinant)")
            .arg(name(i), name(i + 1), Number(cross->distanceCM[i], 1))
            .arg(std::lround(cross->recombination[i] * cross->total))
            .arg(cross->total);
    };
    QString coincidence = QStringLiteral("cannot be worked out");
    QString interference = coincidence;
    if (!std::isnan(cross->coincidence)) {
        coincidence = Number(cross->coincidence, 2);
        interference = Number(cross->interference, 2);
    }
    Result->setText(
        QStringLiteral("<b>Order:</b> %1 - %2 - %3 (%2 is in the middle)<br>"
                       "<b>Distances:</b><br>&nbsp;&nbsp;&nbsp;%4<br>&nbsp;&nbsp;&nbsp;%5<br>"
                       "<b>Double crossovers:</b> %6 observed, %7 expected<br>"
                       "<b>Coincidence:</b> %8 &nbsp; <b>Interference:</b> %9")
            .arg(name(0), name(1), name(2), interval(0).toHtmlEscaped(),
                 interval(1).toHtmlEscaped())
            .arg(cross->observedDoubles)
            .arg(Number(cross->expectedDoubles, 1), coincidence, interference));
    QStringList warnings;
    for (const std::string& warning : cross->warnings)
        warnings << QString::fromStdString(warning);
    Warnings->setText(warnings.join('\n'));
    Map->SetCross(cross);
}

TMapGenesForm* ShowMapGenes(QWidget* parent, std::vector<GenerationCounts> generations,
                            int current) {
    if (generations.empty()) {
        ShowMessage(parent, QStringLiteral("Warning"),
                    QStringLiteral("There is no generation to map. Breed a testcross in an "
                                   "experiment first."));
        return nullptr;
    }
    auto* form = new TMapGenesForm(std::move(generations), current, parent);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    return form;
}
