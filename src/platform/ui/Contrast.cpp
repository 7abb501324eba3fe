/*
 * Computes the WCAG 2 relative luminance and contrast ratio of colours, and picks black or white
 * text for a background.
 */
#include "platform/ui/Contrast.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

// Relative luminance of an sRGB colour.
double luminance(const QColor& colour)
{
    // Turns one sRGB channel in 0..1 into linear light; at or below 0.04045 it is a plain
    // division, above it a 2.4 power curve.
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // Brighter over darker, each plus 0.05, so the order of arguments does not matter; for white
    // on black, (1 + 0.05) / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableTextOn(const QColor& background)
{
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // On a tie, black is chosen.
    return contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
}

} // namespace platform::ui
