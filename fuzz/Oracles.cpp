#include "Oracles.h"

#include "datafile/Cp932.h"
#include "datafile/DataFile.h"
#include "model/FrameStore.h"
#include "tips/TipsFile.h"

#include <QBuffer>
#include <QList>
#include <QStringList>

#include <vector>

namespace {

std::vector<ClassFrame> framesOf(const FrameStore &store)
{
    std::vector<ClassFrame> frames;
    for (int n = 0; n <= FrameStore::LastFrame; ++n)
        frames.push_back(store.Frames(n));
    return frames;
}

// A play unlike any file's, so a partial or stray write shows. Built once
// and copied in, since the harness makes two stores for every input.
FrameStore markedStore()
{
    static const std::vector<ClassFrame> marked = [] {
        FrameStore store;
        store.CreateFrames();
        for (int n = 0; n <= FrameStore::LastFrame; ++n) {
            ClassFrame &f = store.Frames(n);
            f.PutBall_x(-1.5f - n);
            f.PutBall_y(0.25f * n);
            f.PutBall_name(QStringLiteral("前の球 %1").arg(n));
            for (int k = 1; k <= 5; ++k) {
                f.PutRED_x(k, 1000.5f + n + k);
                f.PutRED_y(k, -3.0f * k);
                f.PutRED_num(k, static_cast<std::int16_t>(40 + k));
                f.PutRED_rot(k, static_cast<std::int16_t>(-7 - k));
                f.PutRED_name(k, QStringLiteral("前の赤 %1-%2").arg(n).arg(k));
                f.PutBLK_x(k, 2000.75f - n);
                f.PutBLK_y(k, 9999.0f + k);
                f.PutBLK_num(k, static_cast<std::int16_t>(50 + k));
                f.PutBLK_rot(k, static_cast<std::int16_t>(99 + k));
                f.PutBLK_name(k, QStringLiteral("前の黒 %1-%2").arg(n).arg(k));
            }
            f.PutComment(QStringLiteral("前のコメント %1").arg(n));
        }
        return framesOf(store);
    }();
    FrameStore store;
    store.CreateFrames();
    for (int n = 0; n <= FrameStore::LastFrame; ++n)
        store.Frames(n) = marked[n];
    store.CurrentFrame = 17;
    store.DataFileName = QStringLiteral("/tmp/前の名前.dat");
    return store;
}

// `before` with the values that the file holds for frame n taken from `read`.
ClassFrame expectedFrame(const ClassFrame &before, const ClassFrame &read, int n)
{
    ClassFrame f = before;
    f.PutBall_x(read.GetBall_x());
    f.PutBall_y(read.GetBall_y());
    for (int k = 1; k <= 5; ++k) {
        f.PutRED_x(k, read.GetRED_x(k));
        f.PutRED_y(k, read.GetRED_y(k));
        f.PutRED_rot(k, read.GetRED_rot(k));
        f.PutBLK_x(k, read.GetBLK_x(k));
        f.PutBLK_y(k, read.GetBLK_y(k));
        f.PutBLK_rot(k, read.GetBLK_rot(k));
        if (n == FrameStore::FirstFrame) {
            f.PutRED_name(k, read.GetRED_name(k));
            f.PutBLK_name(k, read.GetBLK_name(k));
        }
    }
    if (n == FrameStore::FirstFrame)
        f.PutBall_name(read.GetBall_name());
    f.PutComment(read.GetComment());
    return f;
}

QString readFromBuffer(const QByteArray &bytes, FrameStore &store)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QStringLiteral("buffer did not open");
    return ReadDataFrom(buffer, store);
}

QString firstDifferentFrame(const FrameStore &a, const FrameStore &b, int from)
{
    for (int n = from; n <= FrameStore::LastFrame; ++n)
        if (!(a.Frames(n) == b.Frames(n)))
            return QString::number(n);
    return {};
}

} // namespace

QString CheckDataFileRead(const QByteArray &bytes)
{
    FrameStore store = markedStore();
    const std::vector<ClassFrame> before = framesOf(store);
    const QString why = readFromBuffer(bytes, store);

    if (store.CurrentFrame != 17 || store.DataFileName != QStringLiteral("/tmp/前の名前.dat"))
        return QStringLiteral("the read changed CurrentFrame or DataFileName");
    if (!why.isEmpty()) {
        if (framesOf(store) != before)
            return QStringLiteral("a refused file changed the store: ") + why;
        return {};
    }
    if (!(store.Frames(0) == before[0]))
        return QStringLiteral("the read changed frame 0");
    for (int n = FrameStore::FirstFrame; n <= FrameStore::LastFrame; ++n)
        if (!(store.Frames(n) == expectedFrame(before[n], store.Frames(n), n)))
            return QStringLiteral("the read changed what the file does not hold in frame %1").arg(n);

    QByteArray written;
    if (const QString saveWhy = EncodeDataFile(store, written); !saveWhy.isEmpty())
        return QStringLiteral("a play read cannot be written back: ") + saveWhy;
    FrameStore again = markedStore();
    if (const QString againWhy = readFromBuffer(written, again); !againWhy.isEmpty())
        return QStringLiteral("the file written back is refused: ") + againWhy;
    if (const QString n = firstDifferentFrame(store, again, FrameStore::FirstFrame); !n.isEmpty())
        return QStringLiteral("written back and read again, frame %1 differs").arg(n);
    QByteArray rewritten;
    if (!EncodeDataFile(again, rewritten).isEmpty() || rewritten != written)
        return QStringLiteral("the play read again is not written as the same bytes");
    return {};
}

QString CheckTipsParse(const QByteArray &bytes)
{
    qsizetype badOffset = -1;
    const std::optional<QStringList> lines = ParseTips(bytes, &badOffset);
    qsizetype decodeOffset = -1;
    const std::optional<QString> text = DecodeCp932(bytes, &decodeOffset);

    if (!lines) {
        if (text)
            return QStringLiteral("ParseTips refused bytes that decode");
        if (badOffset < 0 || badOffset >= bytes.size() || badOffset != decodeOffset)
            return QStringLiteral("bad offset %1 for %2 bytes").arg(badOffset).arg(bytes.size());
        return {};
    }
    if (!text)
        return QStringLiteral("ParseTips read bytes that do not decode");

    for (const QString &line : *lines)
        if (line.contains(u'\r'))
            return QStringLiteral("a line holds a CR");

    // Each line end made one CR; the text's last line end leaves a CR behind.
    QString ends = *text;
    ends.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    if (lines->isEmpty() != ends.isEmpty())
        return QStringLiteral("lines found in an empty text, or none in a text");
    const QString joined = lines->join(u'\r') + (ends.endsWith(u'\r') ? QStringLiteral("\r") : QString());
    if (joined != ends)
        return QStringLiteral("the lines do not give back the text");

    // In code page 932 a CR is never part of a character, so each line's
    // bytes decode on their own to that line.
    QList<QByteArray> pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r')
            continue;
        pieces.append(bytes.mid(start, i - start));
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        pieces.append(bytes.mid(start));
    if (pieces.size() != lines->size())
        return QStringLiteral("%1 lines in the bytes, %2 read").arg(pieces.size()).arg(lines->size());
    for (qsizetype i = 0; i < pieces.size(); ++i)
        if (DecodeCp932(pieces[i]) != std::optional<QString>((*lines)[i]))
            return QStringLiteral("line %1 is not the decoding of its own bytes").arg(i + 1);
    return {};
}
