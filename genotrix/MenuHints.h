#pragma once

// The hints of a pop-up menu's items in the status bar of the window the menu belongs to.
//
// Qt sends the status tip of a hovered item to the menu itself when the menu was opened with
// popup() rather than from a menu bar or another menu; a pop-up menu is a window of its own,
// so the tip stops there and never reaches a status bar.

class QMenu;

// From now on the menu hands every status tip (also the empty one that clears the bar) to its
// parent widget, from where it travels up to the main window. The menu must have a parent.
void ShowHintsInStatusBar(QMenu* menu);
