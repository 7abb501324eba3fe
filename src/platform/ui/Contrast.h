// Readable text: the contrast of a text colour on a background, and the text colour to use on one.
#pragma once

#include <QColor>

namespace platform::ui {

// The smallest contrast at which ordinary text reads well (WCAG 2, level AA).
inline constexpr double kReadableContrast = 4.5;

// The contrast ratio of two colours as WCAG 2 defines it: 1 for the same colour, 21 for black on white.
double contrastRatio(const QColor& a, const QColor& b);

// Black or white, whichever reads better on the background.
QColor readableTextOn(const QColor& background);

} // namespace platform::ui
