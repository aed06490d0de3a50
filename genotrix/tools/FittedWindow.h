#pragma once

// The statistics windows hold texts that wrap and grow (warnings, explanations). They lay their
// contents out in a scroll area, so that no control is ever squeezed over another, and open at
// the size their contents ask for at the chosen width, within the screen's free area.

class QScrollArea;
class QWidget;

// A frameless scroll area that gives `content` its width and, when the window is shorter than
// the contents, scrolls them. Takes ownership of `content`.
QScrollArea* ScrollingContent(QWidget* content);

// Sizes `window` (whose layout holds `area` and fixed rows such as buttons) so that the contents
// of `area` show whole at `width` pixels, when the screen's free area allows; otherwise as large
// as that area allows, with the contents scrolling. Then centres the window, frame included, in
// that area.
void OpenFitted(QWidget* window, QScrollArea* area, int width);

class QColor;
class QPalette;

// The red of warnings, light enough to read on a dark window.
QColor WarningColour(const QPalette& palette);
