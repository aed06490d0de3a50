#pragma once

// The chromosome editor's window: the fly's four chromosome pairs with a clickable label for
// every allele, male and female buttons, a 3D preview of the fly and commands to create, load
// and save fly files.

#include "AlleleLabel.h"
#include "FlyDocument.h"

#include <QColor>
#include <QMainWindow>
#include <QStringList>
#include <vector>

class MicroscopeView;
class QAction;
class QFrame;
class QLabel;
class QRadioButton;
class QSlider;
class QStatusBar;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // programFolder is the folder the program runs from: the Data and Flies folders lie beside
    // it. The first of the arguments after the program name, if any, names a fly file to open
    // once the preview is ready.
    TForm1(const QString& programFolder, const QStringList& arguments, QWidget* parent = nullptr);

    // The fly being edited; every view of the window shows it.
    const CFlyDocument& Document() const { return document_; }
    // Reads a fly file into the edited fly.
    void LoadFly(const QString& path);

    void MBtn1Click(TAlleleLabel* label);
    void CheckBox1MouseMove(QLabel* label);
    void Image1MouseMove();
    void MaleBtnClick();
    void Newmakewildtype1Click();
    void Load1Click();
    void Save1Click();
    void Exit1Click();
    void PreviewClick();
    void Backgroundcolor1Click();
    void Togglefullscreen1Click();
    void About1Click();
    // The preview is ready: load the fly's parts, show the fly and open the fly file named on
    // the command line.
    void PanelInit();

    // One label per homolog and locus: pair by pair, slot by slot, homolog 0 before homolog 1.
    std::vector<TAlleleLabel*> AlleleLabels;
    bool FullScreen = false;

    QLabel* Image1;
    QFrame* Panel1;
    MicroscopeView* Panel;
    QLabel* Label1;
    QSlider* ZoomBar;
    QRadioButton* MaleBtn;
    QRadioButton* FemaleBtn;
    QStatusBar* StatusBar;
    QLabel* StatusHint;
    QLabel* StatusFileName;

    QAction* New1;
    QAction* Load1;
    QAction* Save1;
    QAction* Exit1;
    QAction* Preview;
    QAction* Backgroundcolor1;
    QAction* Togglefullscreen1;
    QAction* About1;

    // What the file and colour dialogs open with next.
    QString SaveDialogFileName = "Untitled.fly";
    QColor ColorDialogColour;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the edited fly in the preview.
    void PreviewFly();
    // Checks the sex button of the edited fly's sex.
    void ShowSex();
    void CreateMenus();
    void CreateAlleleLabels();
    void AllowMaximising(bool allowed);
    TAlleleLabel* NeighbourLabel(const TAlleleLabel* from, int key) const;
    void ArrangeNormal();
    void ArrangeFullScreen();
    // The folder above the program's folder, which holds Genotrix, Data and the sample Flies.
    QString LabFolder() const;
    // A folder of the fly's parts, Models or Skins, in the Data folder beside the program's.
    QString DataFolder(const QString& name) const;

    // The edited fly. The window owns it; its views only read it and follow its changes.
    CFlyDocument document_;
    QString programFolder_;
    QStringList arguments_;
};
