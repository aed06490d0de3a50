/*
 * Shows a fixed-size welcome dialog with a large bold title, four word-wrapped paragraphs and an
 * OK button that accepts it. The constructor builds everything, scales the title to the dialog's
 * font and then sizes the window once from its layout.
 */
#include "tools/Welcome.h"

#include "ui/Contrast.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The designed size at the default font; a larger font makes the window larger.
constexpr QSize DesignedSize(429, 316);

// Wrapping makes each paragraph's height depend on the window width, which the final sizing relies
// on.
QLabel* WrappedLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}
} // namespace

TWelcomeForm::TWelcomeForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Welcome"));
    // A title bar without any buttons: the window is left through "OK".
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    // The texts are in the user's font on the palette's own background and text colours.

    Label1 = new QLabel(QStringLiteral("Welcome to Genotrix!"), this);
    // With a 15-pixel dialog font the title gets 15 * 32 / 12 = 40 pixels; with a 10-pixel font
    // the product is 26, so std::max keeps 32.
    QFont titleFont = Label1->font();
    // The designed 32 pixels at the desktop's default 12-pixel text, larger in proportion with a
    // larger font.
    titleFont.setPixelSize(std::max(32, QFontInfo(font()).pixelSize() * 32 / 12));
    titleFont.setBold(true);
    Label1->setFont(titleFont);

    Label2 = WrappedLabel(
        QStringLiteral("If this is the first time you're running Genotrix, you should read through "
                       "the documentation, which can be accessed by pressing F1."),
        this);
    Label4 = WrappedLabel(
        QStringLiteral("To get a feeling on how to use the program, you can run through the "
                       "tutorials that are listed in the help menu.These will guide you through "
                       "two sample experiments, showing many of the features of Genotrix."),
        this);
    Label3 = WrappedLabel(
        QStringLiteral("If you wonder what this is all about, you may want to check out the "
                       "section about genetics on the Genotrix website. This page also contains "
                       "many useful links. There is a link to the website on the Help menu."),
        this);
    Label5 = WrappedLabel(
        QStringLiteral("If you like Genotrix and find it useful, please help keeping it alive by "
                       "donating some money! Go to the website and click on Donate."),
        this);
    QPalette red = Label5->palette();
    // The red goes through ReadableOn together with the label's own background colour rather than
    // being set as plain red.
    red.setColor(QPalette::WindowText, ReadableOn(Qt::red, red.color(QPalette::Window)));
    Label5->setPalette(red);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    // Each dimension takes the larger of 75 x 25 and the button's size hint, so a larger font
    // still fits the text.
    Button1->setMinimumSize(QSize(75, 25).expandedTo(Button1->sizeHint()));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TWelcomeForm::Button1Click);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 20, 12);
    layout->addWidget(Label1);
    // The paragraphs go in the order 2, 4, 3, 5, each indented 8 pixels past the title.
    for (QLabel* text : {Label2, Label4, Label3, Label5}) {
        text->setContentsMargins(8, 0, 0, 0);
        layout->addWidget(text);
    }
    layout->addStretch();
    layout->addWidget(Button1, 0, Qt::AlignHCenter);

    const int width = std::max(DesignedSize.width(), layout->sizeHint().width());
    // The height comes from totalHeightForWidth at the chosen width because the wrapped paragraphs
    // grow taller as the width shrinks; neither side goes below the designed 429 x 316.
    setFixedSize(width, std::max(DesignedSize.height(), layout->totalHeightForWidth(width)));
}

void TWelcomeForm::Button1Click() {
    accept();
}
