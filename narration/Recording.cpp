/*
 * Builds the text lines of a recording and parses them back, a keyword first on each line and its
 * fields after it, parted by single spaces. The line builders only return bytes; HeaderLines has
 * to come first in the file, since Read refuses a file with another first line. Read takes the
 * remaining lines in the order they stand, skips those whose keyword it does not know, and works
 * out the length from the end line or, without one, from the events and the size of the voice
 * file.
 */
#include "narration/Recording.h"

#include "scene/PlayText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// Read compares the whole first line with this, so changing it makes the recordings already on
// disk unreadable.
constexpr const char *Magic = "korvante-recording 1";

QByteArray number(double value)
{
    return QByteArray::number(value, 'f', 6);
}

// These words are the file's format: kindOf() finds a kind by comparing with them, so renaming one
// loses the events already recorded under it.
const char *kindName(PresentEvent::Kind kind)
{
    switch (kind) {
    case PresentEvent::Kind::Glide: return "glide";
    case PresentEvent::Kind::Reach: return "reach";
    case PresentEvent::Kind::Blank: return "blank";
    case PresentEvent::Kind::Stroke: return "stroke";
    case PresentEvent::Kind::Extend: return "extend";
    case PresentEvent::Kind::Clear: return "clear";
    case PresentEvent::Kind::Notation: return "notation";
    }
    return "";
}

// A new kind has to join this list as well as the switch in kindName(); otherwise its lines are
// written but skipped on reading.
std::optional<PresentEvent::Kind> kindOf(const QByteArray &name)
{
    for (auto kind : {PresentEvent::Kind::Glide, PresentEvent::Kind::Reach, PresentEvent::Kind::Blank,
                      PresentEvent::Kind::Stroke, PresentEvent::Kind::Extend, PresentEvent::Kind::Clear,
                      PresentEvent::Kind::Notation})
        if (name == kindName(kind))
            return kind;
    return std::nullopt;
}

} // namespace

QByteArray Recording::HeaderLines(int startFrame, double secondsPerFrame)
{
    return QByteArray(Magic) + "\nstart-frame " + QByteArray::number(startFrame) + "\nseconds-per-frame "
           + number(secondsPerFrame) + "\n";
}

// The order of the fields has to match the indices Read uses: a Reach to 4 at 12.5 seconds becomes
// "reach 12.500000 4". The colour is written as #rrggbb, without its alpha.
QByteArray Recording::EventLine(const PresentEvent &e)
{
    QByteArray line = QByteArray(kindName(e.kind)) + ' ' + number(e.at);
    switch (e.kind) {
    case PresentEvent::Kind::Glide:
        line += ' ' + QByteArray::number(e.value) + ' ' + number(e.start);
        break;
    case PresentEvent::Kind::Reach:
    case PresentEvent::Kind::Blank:
    case PresentEvent::Kind::Notation:
        line += ' ' + QByteArray::number(e.value);
        break;
    case PresentEvent::Kind::Stroke:
        line += ' ' + number(e.point.x()) + ' ' + number(e.point.y()) + ' ' + e.colour.name().toLatin1();
        break;
    case PresentEvent::Kind::Extend:
        line += ' ' + number(e.point.x()) + ' ' + number(e.point.y());
        break;
    case PresentEvent::Kind::Clear:
        break;
    }
    return line + '\n';
}

QByteArray Recording::VoiceLine(double start)
{
    return "voice " + number(start) + ' ' + QByteArray::number(SampleRate) + ' ' + QByteArray::number(Channels) + " s16le\n";
}

QByteArray Recording::EndLine(double at)
{
    return "end " + number(at) + '\n';
}

// Only picks a path and creates nothing. When the name is taken, _2 to _99 are tried after the
// time; with all of them taken the result is empty.
QString Recording::NewFolder(const QString &playPath, const QString &otherwise, const QDateTime &when)
{
    const QFileInfo play(playPath);
    const QDir where(playPath.isEmpty() ? otherwise : play.absolutePath());
    const QString stem = playPath.isEmpty() ? QString() : play.completeBaseName();
    const QString suffix = QStringLiteral("_録音_") + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 1; n < 100; ++n) {
        const QString path =
            where.filePath(scene::FileNameFromTitle(stem, n == 1 ? suffix : QStringLiteral("%1_%2").arg(suffix).arg(n)));
        // exists() follows links and is false for one whose target is gone, so the link itself is
        // asked about too.
        const QFileInfo taken(path);
        if (!taken.exists() && !taken.isSymLink())
            return path;
    }
    return {};
}

QString Recording::Read(const QString &folder, Recording &out)
{
    // Cleared first, so that nothing of an earlier recording stays in it when reading fails.
    out = Recording();
    out.folder = folder;
    QFile file(QDir(folder).filePath(EventsName()));
    if (!file.exists())
        return QStringLiteral("%1 は録音ではありません（%2 がありません）。").arg(QDir::toNativeSeparators(folder), EventsName());
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("録音 %1 の %2 を読めません（%3）").arg(QDir::toNativeSeparators(folder), EventsName(), file.errorString());
    // A recording holds a few lines a second: an hour's is a few MB.
    const QByteArray text = file.read(64 << 20);
    QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty() || lines.first() != Magic)
        return QStringLiteral("%1 は録音ではありません。").arg(QDir::toNativeSeparators(folder));
    // The last piece has no line end: cut short, or empty.
    lines.removeLast();
    std::optional<double> end;
    bool eventsEnd = false;
    for (const QByteArray &line : lines) {
        const QList<QByteArray> f = line.split(' ');
        // A line needs its keyword and at least one field; num() clears this for good when a field
        // is missing, not a number or not finite.
        bool ok = f.size() >= 2;
        const auto num = [&](int i) {
            bool good = false;
            const double v = i < f.size() ? f[i].toDouble(&good) : 0;
            ok = ok && good && std::isfinite(v);
            return v;
        };
        if (f[0] == "start-frame") {
            const int frame = int(num(1));
            // A frame outside 1 to 255 is pulled in rather than refused: 0 becomes 1, 300 becomes
            // 255.
            if (ok)
                out.startFrame = std::clamp(frame, 1, 255);
        } else if (f[0] == "seconds-per-frame") {
            const double spf = num(1);
            if (ok && spf > 0)
                out.secondsPerFrame = spf;
        } else if (f[0] == "voice") {
            const double start = num(1);
            // Samples of another rate, channel count or format would be measured wrongly below, so
            // such a voice counts as none.
            if (ok && f.size() >= 5 && f[2] == QByteArray::number(SampleRate) && f[3] == QByteArray::number(Channels)
                && f[4] == "s16le")
                out.voiceStart = start;
        } else if (f[0] == "end") {
            const double at = num(1);
            if (ok)
                end = at;
        } else if (const auto kind = kindOf(f[0])) {
            PresentEvent e;
            e.kind = *kind;
            e.at = num(1);
            switch (*kind) {
            case PresentEvent::Kind::Glide:
                e.value = int(num(2));
                e.start = num(3);
                // Unlike the start frame, a value out of range is not clamped: it makes the line
                // damaged, which ends the events.
                ok = ok && e.value >= 1 && e.value <= 255;
                break;
            case PresentEvent::Kind::Reach:
                e.value = int(num(2));
                ok = ok && e.value >= 1 && e.value <= 255;
                break;
            case PresentEvent::Kind::Blank:
            case PresentEvent::Kind::Notation:
                e.value = int(num(2));
                break;
            case PresentEvent::Kind::Stroke:
                e.point = {num(2), num(3)};
                // A missing fifth field gives an empty name and so an invalid colour, caught on
                // the next line.
                e.colour = QColor(QString::fromLatin1(f.value(4)));
                ok = ok && e.colour.isValid();
                break;
            case PresentEvent::Kind::Extend:
                e.point = {num(2), num(3)};
                break;
            case PresentEvent::Kind::Clear:
                break;
            }
            // Out of order or damaged: the events after it would not replay
            // as they were shown (the voice and the end still count).
            if (!ok || (!out.events.isEmpty() && e.at < out.events.last().at))
                eventsEnd = true;
            // Once set, the flag stays set, even if later lines are whole again. Events at equal
            // times are kept; only an earlier time ends the list.
            if (!eventsEnd)
                out.events.append(e);
        }
    }
    if (out.voiceStart) {
        const QFileInfo voice(QDir(folder).filePath(VoiceName()));
        // The division drops a sample cut in half: 96001 bytes are 48000 samples, one second. A
        // missing file leaves the start set with no samples.
        out.voiceSamples = voice.exists() ? voice.size() / (BytesPerSample * Channels) : 0;
    }
    // Without its end line (a full disk, a crash): as long as what it holds.
    double length = out.events.isEmpty() ? 0 : out.events.last().at;
    // A voice from 1.5 with 96000 samples ends at 3.5, which outlasts a last event at 3.
    if (out.voiceStart)
        length = std::max(length, *out.voiceStart + double(out.voiceSamples) / SampleRate);
    // An end line before the last event is moved up to it: end 10 with an event at 12 gives 12.
    // The voice does not lengthen a recording that has its end line.
    out.length = end ? std::max(*end, out.events.isEmpty() ? 0.0 : out.events.last().at) : length;
    if (out.length <= 0)
        return QStringLiteral("録音 %1 は空です。").arg(QDir::toNativeSeparators(folder));
    return {};
}
