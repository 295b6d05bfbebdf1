#pragma once

#include <QImage>
#include <QRgb>

// The drawings behind the committed PNGs. The generator saves them; the
// program only draws the disc without a line at run time. All are opaque
// (RGB32) and aliased, so every pixel has an exact, testable colour.

// A 24 x 24 disc of `colour` on white with a white line from the centre to
// the rim, `facing` * 30 degrees clockwise from straight up. A facing outside
// 0..11 draws the disc without a line.
QImage DrawFacingDisc(QRgb colour, int facing);

// 24 x 24: a brown ball, 20 pixels across, in the top-left part, on white.
QImage DrawBall();

// 32 x 32 in the classic 16-colour palette: a white box and three gems.
QImage DrawAboutIcon();
