#pragma once

// Colour contrast as the Web Content Accessibility Guidelines measure it, so that texts and
// marks drawn in a colour of their own stay readable on light and dark desktops alike.

#include <QColor>

// The relative luminance of an sRGB colour, 0 for black to 1 for white.
double RelativeLuminance(const QColor& colour);

// The contrast ratio of two colours, 1 (equal) to 21 (black on white).
double ContrastRatio(const QColor& first, const QColor& second);

// The contrast normal text needs to be read by people with moderately low vision.
inline constexpr double ReadableTextContrast = 4.5;

// `accent` itself where it reads on `background` with at least `contrast`, otherwise the accent
// darkened (on a light background) or lightened (on a dark one) just enough: a warning stays red,
// a link stays blue, on any desktop.
QColor ReadableOn(const QColor& accent, const QColor& background,
                  double contrast = ReadableTextContrast);
