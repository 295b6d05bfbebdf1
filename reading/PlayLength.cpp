#include "reading/PlayLength.h"

#include "model/FrameStore.h"

#include <QRegularExpression>

namespace reading {

namespace {

bool samePlaces(const ClassFrame &a, const ClassFrame &b)
{
    if (a.GetBall_x() != b.GetBall_x() || a.GetBall_y() != b.GetBall_y())
        return false;
    for (int i = 1; i <= 5; ++i) {
        if (a.GetRED_x(i) != b.GetRED_x(i) || a.GetRED_y(i) != b.GetRED_y(i) || a.GetRED_rot(i) != b.GetRED_rot(i))
            return false;
        if (a.GetBLK_x(i) != b.GetBLK_x(i) || a.GetBLK_y(i) != b.GetBLK_y(i) || a.GetBLK_rot(i) != b.GetBLK_rot(i))
            return false;
    }
    return true;
}

// A trailing frame that says nothing new: a comment the store gave by
// itself, none at all, or the one the frame before shows (a frame copied on
// with 前のﾌﾚｰﾑよりｺﾋﾟｰ to hold it).
bool saysNothingNew(const QString &comment, const QString &before)
{
    return IsDefaultComment(comment) || comment.trimmed().isEmpty() || comment == before;
}

} // namespace

bool IsDefaultComment(const QString &comment)
{
    static const QRegularExpression placeholder(QStringLiteral("\\ACOMMENTS(?: (0|[1-9][0-9]{0,2}))?\\z"));
    const QRegularExpressionMatch match = placeholder.match(comment);
    return match.hasMatch() && match.captured(1).toInt() <= FrameStore::LastFrame;
}

int PlayLength(const FrameStore &store)
{
    const ClassFrame &lineUp = store.Frames(0);
    for (int n = FrameStore::LastFrame; n > FrameStore::FirstFrame; --n) {
        const ClassFrame &frame = store.Frames(n);
        const ClassFrame &before = store.Frames(n - 1);
        if (samePlaces(frame, before) || samePlaces(frame, lineUp)) {
            if (saysNothingNew(frame.GetComment(), before.GetComment()))
                continue;
        }
        return n;
    }
    return FrameStore::FirstFrame;
}

} // namespace reading
