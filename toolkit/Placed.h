#pragma once

#include "toolkit/Twips.h"

#include <QString>
#include <QWidget>

#include <utility>

// A window's controls are laid out in twips. One call makes a control, names
// it and puts it in its place, so that a window's code reads as the table of
// its controls.
struct TwipsRect {
    int left, top, width, height;
};

inline QRect ToPixels(const TwipsRect &r)
{
    return Twips::ToPixels(r.left, r.top, r.width, r.height);
}

// `args` are the control's own constructor arguments before the parent.
template <typename Control, typename... Args>
Control *placed(QWidget *parent, const char *name, const TwipsRect &place, Args &&...args)
{
    auto *control = new Control(std::forward<Args>(args)..., parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(ToPixels(place));
    return control;
}
