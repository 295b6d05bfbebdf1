#pragma once

#include <QPixmap>

// The marker images and the about icon, compiled into the program from
// resources/images/. Linking korvante_resources is enough to reach them as
// ":/images/..."; call these only once a QGuiApplication exists.

// Registers the compiled images. Not required (the helpers below and the
// link already do it); safe to call any number of times.
void InitImages();

// Facing image k (0..11, k * 30 degrees clockwise from up) of the red or the
// black team. Any other k gives a disc of the team colour without a line,
// which is what a marker shows for an impossible facing read from a file.
QPixmap RedFacingImage(int k);
QPixmap BlackFacingImage(int k);

QPixmap BallImage();

// 32 x 32, also the window icon.
QPixmap AboutIcon();
