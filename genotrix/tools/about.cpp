/*
 * Opens the help pages, tutorials and website through the desktop, and builds the about dialog
 * with its three painted pictures. Every open passes through one replaceable opener, which falls
 * back to QDesktopServices while it is empty. The help commands turn a path relative to the
 * program folder into a file URL; the website command reads its address from an INI-format
 * internet shortcut in that folder. The dialog's link label has an event filter that turns a left
 * click, Space or Enter into that website command.
 */
#include "tools/about.h"

#include "ui/Contrast.h"

#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSettings>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

const char* const GenotrixWebsite = GENOTRIX_WEBSITE;

namespace {

// A function-local static, created on first use and shared by SetDesktopOpener and every open.
DesktopOpener& Opener() {
    static DesktopOpener opener;
    return opener;
}

void OpenWithDesktop(const QUrl& url) {
    // An empty std::function converts to false, which is how an empty opener hands back to
    // QDesktopServices.
    if (Opener())
        Opener()(url);
    else
        QDesktopServices::openUrl(url);
}

void OpenProgramFile(const QString& programFolder, const char* file) {
    // QDir::filePath joins the folder and the relative name, such as "Docs/Tutorial1.html", before
    // the result is made a file URL.
    OpenWithDesktop(QUrl::fromLocalFile(QDir(programFolder).filePath(QString::fromUtf8(file))));
}

} // namespace

void SetDesktopOpener(DesktopOpener opener) {
    Opener() = std::move(opener);
}

void HelpContentsExecute(const QString& programFolder) {
    OpenProgramFile(programFolder, HelpContentsFile);
}

void HelpTutorialExecute(const QString& programFolder) {
    OpenProgramFile(programFolder, Tutorial1File);
}

void HelpTutorial2Execute(const QString& programFolder) {
    OpenProgramFile(programFolder, Tutorial2File);
}

void HelpTutorial3Execute(const QString& programFolder) {
    OpenProgramFile(programFolder, Tutorial3File);
}

void HelpWebpageExecute(const QString& programFolder) {
    // Not every desktop opens internet shortcuts, so the address is taken out of it here; the
    // shortcut stays the one place a school changes to point the program elsewhere.
    const QSettings shortcut(QDir(programFolder).filePath(QString::fromUtf8(WebsiteShortcutFile)),
                             QSettings::IniFormat);
    // A missing shortcut file or key yields an empty string and so an empty URL; the check then
    // opens nothing and reports nothing.
    const QUrl address(shortcut.value(QStringLiteral("InternetShortcut/URL")).toString());
    if (address.isValid() && !address.isEmpty())
        OpenWithDesktop(address);
}

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral(" About Genotrix"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    ProgramIcon = new QLabel(panel);
    ProgramIcon->setPixmap(DrawBanner());
    ProgramIcon->setFixedSize(565, 81);
    ProgramIcon->setAccessibleName(QStringLiteral("Genotrix"));

    auto* fly = new QLabel(panel);
    fly->setPixmap(DrawFly());
    fly->setFixedSize(80, 88);
    fly->setAccessibleName(QStringLiteral("A fruit fly"));
    auto* chromosomes = new QLabel(panel);
    chromosomes->setPixmap(DrawChromosomePair());
    chromosomes->setFixedSize(72, 88);
    chromosomes->setAccessibleName(QStringLiteral("A chromosome pair"));

    Version = new QLabel(QStringLiteral("Version 1.0"), panel);
    Comments =
        new QLabel(QStringLiteral("A virtual fruit fly genetics laboratory for teaching."), panel);

    URL = new QLabel(QString::fromUtf8(GenotrixWebsite), panel);
    QFont linkFont = URL->font();
    linkFont.setUnderline(true);
    URL->setFont(linkFont);
    QPalette blue = URL->palette();
    blue.setColor(QPalette::WindowText, ReadableOn(Qt::blue, blue.color(QPalette::Window)));
    URL->setPalette(blue);
    URL->setCursor(Qt::PointingHandCursor);
    URL->setToolTip(QStringLiteral("Genotrix website"));
    URL->setAccessibleName(QStringLiteral("Genotrix website"));
    URL->setAccessibleDescription(QStringLiteral("Space or Enter opens %1").arg(URL->text()));
    // The link is reached with Tab like a button and opened with Space or Enter.
    URL->setFocusPolicy(Qt::StrongFocus);
    // Both states keep a 1-pixel border, transparent without focus, so gaining focus draws the
    // dotted frame without shifting the text or resizing the label.
    URL->setStyleSheet(QStringLiteral("QLabel { border: 1px solid transparent; }"
                                      "QLabel:focus { border: 1px dotted palette(window-text); }"));
    URL->installEventFilter(this);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setMinimumSize(QSize(75, 25).expandedTo(OKButton->sizeHint()));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    // The box opens on "OK", so that Enter closes it rather than opening the link.
    OKButton->setFocus();

    auto* texts = new QVBoxLayout;
    texts->setSpacing(8);
    texts->addStretch();
    for (QLabel* label : {Version, Comments, URL})
        texts->addWidget(label, 0, Qt::AlignLeft);
    texts->addStretch();
    auto* lower = new QHBoxLayout;
    // Stretch factor 1 gives the text column all spare width, keeping the fly and chromosomes at
    // the right edge.
    lower->addLayout(texts, 1);
    lower->addWidget(fly, 0, Qt::AlignTop);
    lower->addWidget(chromosomes, 0, Qt::AlignTop);
    auto* inside = new QVBoxLayout(panel);
    inside->setContentsMargins(16, 8, 16, 8);
    inside->addWidget(ProgramIcon, 0, Qt::AlignHCenter);
    inside->addLayout(lower);
    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(8, 8, 8, 10);
    window->addWidget(panel);
    window->addWidget(OKButton, 0, Qt::AlignHCenter);

    // The designed size at the default font; a larger font makes the box larger.
    const QSize needed = window->totalMinimumSize();
    setFixedSize(std::max(618, needed.width()), std::max(247, needed.height()));
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
    // A left-button release opens the site but is not consumed; it still goes on through
    // QDialog::eventFilter.
    if (watched == URL && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        URLClick();
    if (watched == URL && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            URLClick();
            // Consuming the key stops it here, so Enter on the focused link does not also reach
            // the dialog and press the default OK button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutBox::URLClick() {
    // Uses the application folder's shortcut, so the address opened is the shortcut's, which need
    // not match the GenotrixWebsite text the label shows.
    HelpWebpageExecute();
}

QPixmap DrawBanner() {
    QPixmap banner(565, 81);
    QPainter painter(&banner);
    painter.setRenderHint(QPainter::Antialiasing);

    // The gradient runs diagonally from the top-left corner to the bottom-right, and fillRect
    // covers the whole pixmap, whose initial contents are undefined.
    QLinearGradient sky(0, 0, 565, 81);
    sky.setColorAt(0.0, QColor(36, 58, 112));
    sky.setColorAt(1.0, QColor(92, 48, 120));
    painter.fillRect(banner.rect(), sky);

    // A faint double helix running along the banner.
    for (int strand = 0; strand < 2; ++strand) {
        QPainterPath helix;
        for (int x = 0; x <= 565; x += 3) {
            // Centre 40.5 is mid-height of 81 and amplitude 28 keeps the strands between 12.5 and
            // 68.5; x / 34 gives a period of about 214 pixels, roughly 2.6 turns across the width,
            // and adding about pi mirrors the second strand about the centre.
            const double y = 40.5 + 28 * std::sin(x / 34.0 + strand * 3.14159);
            if (x == 0)
                helix.moveTo(x, y);
            else
                helix.lineTo(x, y);
        }
        painter.setPen(QPen(QColor(255, 255, 255, 46), 3));
        painter.drawPath(helix);
    }
    painter.setPen(QPen(QColor(255, 255, 255, 30), 2));
    for (int x = 8; x < 565; x += 17) {
        // At each x the strands sit at 40.5 + offset and 40.5 - offset, so each rung joins the
        // two; every 17 pixels from x = 8 gives 33 rungs.
        const double offset = 28 * std::sin(x / 34.0);
        painter.drawLine(QPointF(x, 40.5 + offset), QPointF(x, 40.5 - offset));
    }

    QFont title(QStringLiteral("Liberation Serif"));
    title.setPixelSize(50);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(QColor(0, 0, 0, 90));
    // The same text drawn first 2 pixels right and down in translucent black, then in cream at the
    // real place, gives a drop shadow.
    painter.drawText(QRect(24, 6, 360, 60), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Genotrix"));
    painter.setPen(QColor(255, 244, 214));
    painter.drawText(QRect(22, 4, 360, 60), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Genotrix"));

    QFont subtitle(QStringLiteral("Liberation Sans"));
    subtitle.setPixelSize(14);
    subtitle.setItalic(true);
    painter.setFont(subtitle);
    painter.setPen(QColor(255, 214, 120));
    painter.drawText(QRect(24, 58, 520, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("The virtual fruit fly laboratory"));
    return banner;
}

QPixmap DrawFly() {
    // A fruit fly seen from above: wings folded back over the striped abdomen, red eyes.
    QPixmap picture(80, 88);
    // QPixmap contents start undefined, so this fill is what keeps the area around the fly
    // see-through.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor outline(80, 56, 30);

    painter.setPen(QPen(outline, 1.2));
    // The legs are drawn first so the body covers their inner ends. Each side gets three
    // two-segment legs starting at y 36, 43 and 50 and ending at y 36, 54 and 72, so the back
    // pairs trail further.
    for (int side : {-1, 1})
        for (int leg = 0; leg < 3; ++leg) {
            const double y = 36 + leg * 7;
            painter.drawLine(QPointF(40 + side * 6, y), QPointF(40 + side * 20, y - 6 + leg * 9));
            painter.drawLine(QPointF(40 + side * 20, y - 6 + leg * 9),
                             QPointF(40 + side * 25, y + leg * 11));
        }

    painter.setBrush(QColor(214, 168, 96));
    painter.drawEllipse(QRectF(30, 44, 20, 34)); // abdomen
    painter.setPen(QPen(QColor(92, 60, 30), 2.5));
    for (int stripe = 0; stripe < 3; ++stripe)
        painter.drawLine(QPointF(32, 54 + stripe * 7), QPointF(48, 54 + stripe * 7));
    painter.setPen(QPen(outline, 1.2));
    painter.setBrush(QColor(196, 146, 80));
    painter.drawEllipse(QRectF(30, 26, 20, 22)); // thorax
    painter.setBrush(QColor(200, 156, 90));
    painter.drawEllipse(QRectF(31, 12, 18, 16)); // head
    painter.setBrush(QColor(200, 20, 20));
    painter.drawEllipse(QRectF(28, 13, 10, 12)); // eyes
    painter.drawEllipse(QRectF(42, 13, 10, 12));

    // The wings come last with alpha 150, so the abdomen stripes still show through them.
    painter.setBrush(QColor(220, 230, 255, 150));
    painter.setPen(QPen(QColor(120, 130, 160), 1));
    for (int side : {-1, 1}) {
        QPainterPath wing;
        wing.moveTo(40 + side * 3, 34);
        // Each wing runs from its root at (40 ± 3, 34) to a tip at (40 ± 10, 84) and back along an
        // inner curve; side mirrors it across x = 40.
        wing.cubicTo(40 + side * 30, 40, 40 + side * 28, 78, 40 + side * 10, 84);
        wing.cubicTo(40 + side * 4, 76, 40 + side * 2, 50, 40 + side * 3, 34);
        painter.drawPath(wing);
    }
    return picture;
}

QPixmap DrawChromosomePair() {
    // A pair of banded homologous chromosomes.
    QPixmap picture(72, 88);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int homolog = 0; homolog < 2; ++homolog) {
        const double left = 14 + homolog * 26;
        QPainterPath arms;
        arms.addRoundedRect(QRectF(left, 6, 18, 40), 8, 8);
        // The two arms overlap between y 42 and 46, forming the narrow waist where they meet.
        arms.addRoundedRect(QRectF(left, 42, 18, 40), 8, 8);
        // With winding fill the overlap counts as inside rather than a hole, and simplified()
        // merges the rectangles into one outline, so neither fill nor border shows the overlap.
        arms.setFillRule(Qt::WindingFill);
        QLinearGradient body(left, 0, left + 18, 0);
        body.setColorAt(0.0, QColor(170, 140, 204));
        body.setColorAt(0.5, QColor(238, 228, 250));
        body.setColorAt(1.0, QColor(160, 128, 196));
        painter.fillPath(arms.simplified(), body);
        painter.save();
        // Clipping keeps the bands' square ends inside the rounded corners; save and restore drop
        // the clip before the outline and the next homolog.
        painter.setClipPath(arms.simplified());
        for (int band : {14, 22, 31, 55, 63, 70})
            painter.fillRect(QRectF(left, band, 18, 3), QColor(88, 48, 128, 110));
        painter.restore();
        painter.setPen(QPen(QColor(74, 44, 104), 1.2));
        painter.drawPath(arms.simplified());
    }
    return picture;
}
