/*
 * Copies the names between a frame and a plain value, leaving positions, facings, numbers and the
 * comment untouched.
 */
#include "model/PlayNames.h"

PlayNames PlayNames::Of(const ClassFrame &frame)
{
    PlayNames names;
    names.ball = frame.GetBall_name();
    for (int i = 1; i <= 5; ++i) {
        names.red[i - 1] = frame.GetRED_name(i);
        names.blk[i - 1] = frame.GetBLK_name(i);
    }
    return names;
}

void PlayNames::Put(ClassFrame &frame) const
{
    frame.PutBall_name(ball);
    for (int i = 1; i <= 5; ++i) {
        frame.PutRED_name(i, red[i - 1]);
        frame.PutBLK_name(i, blk[i - 1]);
    }
}

QString PlayNames::Shown(const QString &name, const QString &defaultName)
{
    // Trims the ends and joins inner runs of whitespace before comparing, so " No.3 " still counts
    // as the default "No.3".
    const QString shown = name.simplified();
    return shown == defaultName ? QString() : shown;
}
