/*
 * Measures how far apart two colours are in lightness, and moves an accent colour towards black or
 * white until it reads on a given background. LinearChannel undoes the sRGB gamma of one channel,
 * and RelativeLuminance weights the three linear channels. ContrastRatio compares the luminances
 * of two colours, and ReadableOn calls it to test the accent and then each blend it tries.
 */
#include "ui/Contrast.h"

#include <algorithm>
#include <cmath>

namespace {
double LinearChannel(double value) {
    // A channel of 0.5 becomes about 0.214 here. Values at or below 0.04045 take the straight
    // segment instead of the power curve.
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}
} // namespace

double RelativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * LinearChannel(rgb.redF()) + 0.7152 * LinearChannel(rgb.greenF()) +
           0.0722 * LinearChannel(rgb.blueF());
}

double ContrastRatio(const QColor& first, const QColor& second) {
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    // The 0.05 added to both luminances keeps black from dividing by zero. White on black gives (1
    // + 0.05) / (0 + 0.05) = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor ReadableOn(const QColor& accent, const QColor& background, double contrast) {
    if (ContrastRatio(accent, background) >= contrast)
        return accent;
    // Towards whichever of black and white lies further from the background; that end always
    // reaches at least 4.58:1, so the walk ends with the contrast asked for.
    const QColor end = ContrastRatio(Qt::black, background) >= ContrastRatio(Qt::white, background)
                           ? QColor(Qt::black)
                           : QColor(Qt::white);
    const QColor from = accent.toRgb();
    // Twenty blends are tried, each with 5% more of the end colour. The first that reaches the
    // contrast is returned, so the accent moves no further than that step needs.
    for (int step = 1; step <= 20; ++step) {
        const double share = step / 20.0;
        const QColor mixed =
            QColor::fromRgbF(float(from.redF() + (end.redF() - from.redF()) * share),
                             float(from.greenF() + (end.greenF() - from.greenF()) * share),
                             float(from.blueF() + (end.blueF() - from.blueF()) * share));
        if (ContrastRatio(mixed, background) >= contrast)
            return mixed;
    }
    return end;
}
