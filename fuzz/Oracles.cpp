/*
 * Checks the data file reader and writer and the tips parser against their promises. The write
 * check builds a play from the input through playFrom, encodes it, reads it back and compares each
 * frame with its canonical form. The read check gives the input straight to the reader, then saves
 * and rereads what came out. Both read into a markedStore, whose odd values show which fields were
 * touched, and expectedFrame says which may be. The tips check compares ParseTips with a separate
 * decoding and splitting of the same bytes.
 */
#include "Oracles.h"

#include "datafile/Cp932.h"
#include "datafile/DataFile.h"
#include "datafile/Limits.h"
#include "model/FrameStore.h"
#include "tips/TipsFile.h"

#include <QBuffer>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Index n of the result is frame number n, frame 0 included.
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
                // For n = 2 and k = 3 the RED x is 1005.5 and the RED num 43, so a value landing
                // in another slot shows.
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
    // CheckDataFileRead holds the same two values and must change with these.
    store.CurrentFrame = 17;
    store.DataFileName = QStringLiteral("/tmp/前の名前.dat");
    return store;
}

// `before` with the values that the file holds for frame n taken from `read`.
ClassFrame expectedFrame(const ClassFrame &before, const ClassFrame &read, int n)
{
    // Starting from `before` keeps what is not copied below: the RED and BLK numbers in every
    // frame, and the names after the first frame.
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

// The number comes back as text so that an empty text can mean no difference.
QString firstDifferentFrame(const FrameStore &a, const FrameStore &b, int from)
{
    for (int n = from; n <= FrameStore::LastFrame; ++n)
        if (!(a.Frames(n) == b.Frames(n)))
            return QString::number(n);
    return {};
}

// The input taken from the front, as bytes, numbers and texts; zeros once
// it is used up.
class Input {
public:
    // Only a reference is kept, so the array must outlive the Input.
    explicit Input(const QByteArray &bytes) : bytes_(bytes) {}
    bool atEnd() const { return pos_ >= bytes_.size(); }
    quint8 byte() { return atEnd() ? 0 : static_cast<quint8>(bytes_[pos_++]); }
    quint16 word() { return static_cast<quint16>(byte() | byte() << 8); }
    quint32 dword() { return word() | static_cast<quint32>(word()) << 16; }

    // Any UTF-16 units, lone surrogates and NUL included.
    QString anyText()
    {
        // The length is 0 to 255 units; if the input ends early, the missing units become NULs.
        QString text;
        for (int n = byte(); n > 0; --n)
            text += QChar(word());
        return text;
    }

    // Characters that a text field must carry or the writer must refuse,
    // in any order: quotes, commas, line ends, NUL, look-alikes, a tag
    // character the converter would drop, an emoji.
    QString trickyText()
    {
        static const QStringList pieces = {
            QStringLiteral("\""), QStringLiteral(","), QStringLiteral("\r\n"), QStringLiteral("\r"),
            QStringLiteral("\n"), QString(QChar(0)), QStringLiteral("〜"), QStringLiteral("～"),
            QStringLiteral("¥"), QStringLiteral("\\"), QStringLiteral("‾"), QStringLiteral("—"),
            QStringLiteral("−"), QStringLiteral("‖"), QStringLiteral("¢£¬"), QStringLiteral("\U000E0041"),
            QStringLiteral("😀"), QStringLiteral("ﾊﾟｽ"), QStringLiteral("速攻"), QStringLiteral("a"),
            QStringLiteral(" "), QStringLiteral("\t"), QStringLiteral("é"), QStringLiteral("①"),
        };
        QString text;
        // Byte 26 gives 26 % 24 = 2, the CR LF piece. Once the input is used up, the remaining
        // picks are piece 0, the quote.
        for (int n = byte(); n > 0; --n)
            text += pieces[byte() % pieces.size()];
        return text;
    }

    // A piece repeated up to two million characters, to reach the field
    // and file limits.
    QString longText()
    {
        const QString piece = byte() % 2 ? trickyText() : anyText();
        // The total stays within 2097152 units: a piece of 3 units is repeated at most 699050
        // times. An empty piece gets 0, which avoids a division by zero.
        const qsizetype times = std::min<qsizetype>(word() * qsizetype(64), piece.isEmpty() ? 0 : (2 << 20) / piece.size());
        return piece.repeated(times);
    }

private:
    const QByteArray &bytes_;
    qsizetype pos_ = 0;
};

// Any bit pattern may come out, infinities and NaN included; memcpy moves the bits without
// converting the value.
float anyFloat(Input &in)
{
    const quint32 bits = in.dword();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Slot 0 is the ball, 1 to 5 are RED and 6 to 10 are BLK, so 7 means BLK 2. setPosition counts the
// same way, and callers stay in range with % 11.
void setName(ClassFrame &f, int which, const QString &name)
{
    if (which == 0)
        f.PutBall_name(name);
    else if (which <= 5)
        f.PutRED_name(which, name);
    else
        f.PutBLK_name(which - 5, name);
}

void setPosition(ClassFrame &f, int which, bool y, float value)
{
    if (which == 0)
        y ? f.PutBall_y(value) : f.PutBall_x(value);
    else if (which <= 5)
        y ? f.PutRED_y(which, value) : f.PutRED_x(which, value);
    else
        y ? f.PutBLK_y(which - 5, value) : f.PutBLK_x(which - 5, value);
}

// A play of the creation values, changed edit by edit as the input says.
FrameStore playFrom(const QByteArray &bytes)
{
    FrameStore store;
    store.CreateFrames();
    Input in(bytes);
    // Each round takes at least one byte, so the loop ends with the input; an edit cut short is
    // carried out with zeros.
    while (!in.atEnd()) {
        const int op = in.byte() % 8;
        // Gives 1 to LastFrame, so frame 0 is never edited.
        ClassFrame &f = store.Frames(1 + in.byte() % FrameStore::LastFrame);
        switch (op) {
        case 0: f.PutComment(in.anyText()); break;
        case 1: f.PutComment(in.trickyText()); break;
        // Names go into frame 1 alone, since expectedFrame takes no names from the file for later
        // frames.
        case 2: setName(store.Frames(1), in.byte() % 11, in.byte() % 2 ? in.anyText() : in.trickyText()); break;
        case 3: setPosition(f, in.byte() % 11, in.byte() % 2, anyFloat(in)); break;
        case 4: {
            const int k = 1 + in.byte() % 5;
            const auto rot = static_cast<std::int16_t>(in.word());
            in.byte() % 2 ? f.PutRED_rot(k, rot) : f.PutBLK_rot(k, rot);
            break;
        }
        case 5: {
            // The same long comment for a run of frames, up to beyond the file limit.
            const int first = 1 + in.byte() % FrameStore::LastFrame;
            const int last = std::min(FrameStore::LastFrame, first + in.byte() % 40);
            const QString text = in.longText();
            for (int n = first; n <= last; ++n)
                store.Frames(n).PutComment(text);
            break;
        }
        case 6: setName(store.Frames(1), in.byte() % 11, in.longText()); break;
        default: store.DataFileName = in.byte() % 2 ? in.anyText() : in.trickyText(); break;
        }
    }
    return store;
}

// The frame as the file should give it back: its texts as the comment box
// would show them.
ClassFrame canonicalFrame(const ClassFrame &frame)
{
    // Positions and facings are left alone, so the round trip must give them back unchanged.
    ClassFrame f = frame;
    f.PutComment(Cp932::Canonical(frame.GetComment()));
    f.PutBall_name(Cp932::Canonical(frame.GetBall_name()));
    for (int k = 1; k <= 5; ++k) {
        f.PutRED_name(k, Cp932::Canonical(frame.GetRED_name(k)));
        f.PutBLK_name(k, Cp932::Canonical(frame.GetBLK_name(k)));
    }
    return f;
}

} // namespace

QString CheckDataFileWrite(const QByteArray &input)
{
    const FrameStore play = playFrom(input);
    // Shows whether a refused save wrote to its output. A refusal alone is a pass, as the play may
    // hold what a file cannot.
    QByteArray bytes("untouched");
    if (const QString why = EncodeDataFile(play, bytes); !why.isEmpty())
        return bytes == "untouched" ? QString() : QStringLiteral("a refused save changed its output: ") + why;
    if (bytes.size() > DataFileLimits::MaxFileBytes)
        return QStringLiteral("the writer wrote more than the file limit");

    // Marked values keep a field that the reader skipped from matching by chance.
    FrameStore read = markedStore();
    const std::vector<ClassFrame> before = framesOf(read);
    if (const QString why = readFromBuffer(bytes, read); !why.isEmpty())
        return QStringLiteral("the reader refuses what the writer wrote: ") + why;
    for (int n = FrameStore::FirstFrame; n <= FrameStore::LastFrame; ++n)
        if (!(read.Frames(n) == expectedFrame(before[n], canonicalFrame(play.Frames(n)), n)))
            return QStringLiteral("written and read back, frame %1 differs").arg(n);
    return {};
}

QString CheckDataFileRead(const QByteArray &bytes)
{
    FrameStore store = markedStore();
    const std::vector<ClassFrame> before = framesOf(store);
    const QString why = readFromBuffer(bytes, store);

    // Tested before the result, because it must hold for refused files too.
    if (store.CurrentFrame != 17 || store.DataFileName != QStringLiteral("/tmp/前の名前.dat"))
        return QStringLiteral("the read changed CurrentFrame or DataFileName");
    if (!why.isEmpty()) {
        if (framesOf(store) != before)
            return QStringLiteral("a refused file changed the store: ") + why;
        return {};
    }
    if (!(store.Frames(0) == before[0]))
        return QStringLiteral("the read changed frame 0");
    // The store is on both sides, so what the file holds matches itself; only the RED and BLK
    // numbers and the later names can differ.
    for (int n = FrameStore::FirstFrame; n <= FrameStore::LastFrame; ++n)
        if (!(store.Frames(n) == expectedFrame(before[n], store.Frames(n), n)))
            return QStringLiteral("the read changed what the file does not hold in frame %1").arg(n);

    QByteArray written;
    if (const QString saveWhy = EncodeDataFile(store, written); !saveWhy.isEmpty())
        return QStringLiteral("a play read cannot be written back: ") + saveWhy;
    // Starts from the same marks as the first store, so whole frames can be compared although the
    // file holds only part of them.
    FrameStore again = markedStore();
    if (const QString againWhy = readFromBuffer(written, again); !againWhy.isEmpty())
        return QStringLiteral("the file written back is refused: ") + againWhy;
    if (const QString n = firstDifferentFrame(store, again, FrameStore::FirstFrame); !n.isEmpty())
        return QStringLiteral("written back and read again, frame %1 differs").arg(n);
    QByteArray rewritten;
    // Compared with the first rewrite, not the input, whose spacing or line ends may differ from
    // the writer's.
    if (!EncodeDataFile(again, rewritten).isEmpty() || rewritten != written)
        return QStringLiteral("the play read again is not written as the same bytes");
    return {};
}

QString CheckTipsParse(const QByteArray &bytes)
{
    // At -1, a refusal that sets no offset fails the range test below.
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
    // The join below cannot tell one empty line from no lines, as both give an empty text.
    if (lines->isEmpty() != ends.isEmpty())
        return QStringLiteral("lines found in an empty text, or none in a text");
    // For A CR LF B CR LF, `ends` is A CR B CR; the lines A and B join to A CR B and the last CR
    // is added back.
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
        // An LF after a CR is part of the same line end: in A CR LF B the next piece starts at
        // index 3.
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // An input that ends with a line end has no further piece.
    if (start < bytes.size())
        pieces.append(bytes.mid(start));
    if (pieces.size() != lines->size())
        return QStringLiteral("%1 lines in the bytes, %2 read").arg(pieces.size()).arg(lines->size());
    // A piece that does not decode gives no value, which counts as a difference too.
    for (qsizetype i = 0; i < pieces.size(); ++i)
        if (DecodeCp932(pieces[i]) != std::optional<QString>((*lines)[i]))
            return QStringLiteral("line %1 is not the decoding of its own bytes").arg(i + 1);
    return {};
}
