#include "export/GifWriter.h"

#include "export/WriterInput.h"
#include "files/OutputFile.h"

#include <QHash>
#include <QImage>
#include <QSet>

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

// giflib rather than FFmpeg's GIF encoder: it is small and lets us choose
// the palette, each picture's rectangle and delay, and the loop block
// ourselves, where FFmpeg's encoder and muxer would pick a palette and
// round delays on their own.

namespace {

struct GifClose {
    void operator()(GifFileType *gif) const
    {
        int code = 0;
        EGifCloseFile(gif, &code);
    }
};
struct MapFree {
    void operator()(ColorMapObject *map) const { GifFreeMapObject(map); }
};

// giflib's writes, each checked by the output file.
int writeOut(GifFileType *gif, const GifByteType *bytes, int size)
{
    auto *file = static_cast<OutputFile *>(gif->UserData);
    return file->Write(reinterpret_cast<const char *>(bytes), size) ? size : 0;
}

QString gifError(int code)
{
    const char *text = GifErrorString(code);
    return QStringLiteral("GIF の書き出しに失敗しました: %1")
        .arg(text ? QString::fromUtf8(text) : QString::number(code));
}

// How far apart two colours look, roughly: green counts most, blue least.
int distance(QRgb a, QRgb b)
{
    const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// A change of colour below this distance is left unpainted: about 6 of 255
// in each channel at once, or 8 in green alone.
constexpr int UnseenChange = 300;
// The first picture's commonest colours, which are always painted exactly.
constexpr size_t FlatColours = 16;

} // namespace

struct GifWriter::State {
    OutputFile output;
    std::unique_ptr<GifFileType, GifClose> gif;
    int width = 0;
    int height = 0;
    int fps = 0;
    int pictures = 0;

    // The global palette; index `transparent` is kept for "unchanged".
    std::vector<QRgb> colours;
    int transparent = 0;
    int tableSize = 0;
    // Exact colours, and colours already mapped to their nearest.
    QHash<QRgb, GifByteType> lookup;
    // The first picture's commonest colours: the court, its lines, the
    // teams, the text; never left a shade off.
    QSet<QRgb> flat;

    // What the screen shows after the last picture, as colours and as
    // indices: a picture is looked up only where it differs.
    QImage shown;
    std::vector<GifByteType> indices;
    std::vector<GifByteType> patch;

    void choosePalette(const QImage &first);
    GifByteType indexOf(QRgb colour);
    void index(const QImage &rgb);
    QRect changedSince(const QImage &rgb) const;
    void makePatch(const QImage &rgb, const QRect &changed);
    bool writeHeader(QString *error);
    // A failed write's own cause, otherwise giflib's.
    QString failure(int code) const { return output.Failure().isEmpty() ? gifError(code) : output.Failure(); }
    bool writePicture(int left, int top, int w, int h, bool useTransparency, QString *error);
};

void GifWriter::State::choosePalette(const QImage &first)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < height; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(first.constScanLine(y));
        for (int x = 0; x < width; ++x)
            ++counts[line[x] | 0xff000000u];
    }
    std::vector<std::pair<int, QRgb>> byCount;
    byCount.reserve(counts.size());
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        byCount.push_back({it.value(), it.key()});
    std::sort(byCount.begin(), byCount.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    flat.clear();
    for (size_t i = 0; i < byCount.size() && i < FlatColours; ++i)
        flat.insert(byCount[i].second);

    colours.clear();
    if (byCount.size() <= 255) {
        // A board has few colours: keep every one of them exactly.
        for (const auto &[count, colour] : byCount)
            colours.push_back(colour);
    } else {
        // Too many colours: antialiased edges, captions. A 4x4x4 cube gives
        // every colour a neighbour (and holds white, black and pure red);
        // the rest of the table goes to the colours that cover most of the
        // first picture: the court, the team colours, the commonest edge
        // blends. Those stay exact; others take their nearest entry,
        // without dithering, so flat areas stay flat.
        for (int r = 0; r < 4; ++r)
            for (int g = 0; g < 4; ++g)
                for (int b = 0; b < 4; ++b)
                    colours.push_back(qRgb(r * 85, g * 85, b * 85));
        const QSet<QRgb> cube(colours.begin(), colours.end());
        for (const auto &[count, colour] : byCount) {
            if (colours.size() == 255)
                break;
            if (!cube.contains(colour))
                colours.push_back(colour);
        }
    }
    transparent = int(colours.size());
    tableSize = 2;
    while (tableSize < transparent + 1)
        tableSize *= 2;
    lookup.clear();
    for (int i = 0; i < int(colours.size()); ++i)
        lookup.insert(colours[i], GifByteType(i));
}

GifByteType GifWriter::State::indexOf(QRgb colour)
{
    const auto found = lookup.constFind(colour);
    if (found != lookup.cend())
        return found.value();
    int best = 0;
    for (int i = 1; i < int(colours.size()); ++i)
        if (distance(colour, colours[i]) < distance(colour, colours[best]))
            best = i;
    lookup.insert(colour, GifByteType(best));
    return GifByteType(best);
}

void GifWriter::State::index(const QImage &rgb)
{
    indices.resize(size_t(width) * height);
    GifByteType *out = indices.data();
    for (int y = 0; y < height; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        // Runs of one colour are the rule on a board: look each run up once.
        QRgb last = ~line[0] | 0xff000000u;
        GifByteType lastIndex = 0;
        for (int x = 0; x < width; ++x) {
            const QRgb c = line[x] | 0xff000000u;
            if (c != last) {
                last = c;
                lastIndex = indexOf(c);
            }
            *out++ = lastIndex;
        }
    }
}

// The smallest rectangle holding every pixel of `rgb` that differs from
// what is shown; empty when none does.
QRect GifWriter::State::changedSince(const QImage &rgb) const
{
    // The same picture again (a hold): its key changes when it is drawn into.
    if (rgb.cacheKey() == shown.cacheKey())
        return {};
    int left = width, right = -1, top = height, bottom = -1;
    const size_t bytes = 4 * size_t(width);
    for (int y = 0; y < height; ++y) {
        const QRgb *now = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        const QRgb *before = reinterpret_cast<const QRgb *>(shown.constScanLine(y));
        if (std::memcmp(now, before, bytes) == 0)
            continue;
        int x0 = 0;
        while (now[x0] == before[x0])
            ++x0;
        int x1 = width - 1;
        while (now[x1] == before[x1])
            --x1;
        left = std::min(left, x0);
        right = std::max(right, x1);
        top = std::min(top, y);
        bottom = y;
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The picture inside `changed`: pixels whose colour stays, or whose blend
// changes by less than the eye sees, become transparent, which LZW packs
// into long cheap runs; the others are the new indices, which the screen
// keeps. A marker gliding by part of a pixel redraws its whole rim a shade
// lighter or darker at each picture: painted, those shades made a tenth of
// the file. What the screen shows stays within that shade of the picture,
// since each pixel is compared with what the screen holds. The court, its
// lines and the teams are always painted: no shade of a blend stays on them.
void GifWriter::State::makePatch(const QImage &rgb, const QRect &changed)
{
    patch.resize(size_t(changed.width()) * changed.height());
    GifByteType *out = patch.data();
    const auto keep = GifByteType(transparent);
    for (int y = changed.top(); y <= changed.bottom(); ++y) {
        const QRgb *now = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        const QRgb *before = reinterpret_cast<const QRgb *>(shown.constScanLine(y));
        GifByteType *screen = indices.data() + size_t(y) * width;
        QRgb last = ~now[changed.left()];
        GifByteType lastIndex = 0;
        bool lastFlat = false;
        for (int x = changed.left(); x <= changed.right(); ++x) {
            if (now[x] == before[x]) {
                *out++ = keep;
                continue;
            }
            if (now[x] != last) {
                last = now[x];
                lastIndex = indexOf(last | 0xff000000u);
                lastFlat = flat.contains(last | 0xff000000u);
            }
            if (lastIndex == screen[x] || (!lastFlat && distance(colours[lastIndex], colours[screen[x]]) < UnseenChange)) {
                *out++ = keep;
                continue;
            }
            *out++ = lastIndex;
            screen[x] = lastIndex;
        }
    }
}

bool GifWriter::State::writeHeader(QString *error)
{
    std::vector<GifColorType> table(size_t(tableSize), GifColorType{0, 0, 0});
    for (size_t i = 0; i < colours.size(); ++i)
        table[i] = GifColorType{GifByteType(qRed(colours[i])), GifByteType(qGreen(colours[i])),
                                GifByteType(qBlue(colours[i]))};
    std::unique_ptr<ColorMapObject, MapFree> map(GifMakeMapObject(tableSize, table.data()));
    if (!map)
        return WriterInput::Fail(error, gifError(E_GIF_ERR_NOT_ENOUGH_MEM));
    // Delays and transparency need GIF89a.
    EGifSetGifVersion(gif.get(), true);
    if (EGifPutScreenDesc(gif.get(), width, height, 8, 0, map.get()) == GIF_ERROR)
        return WriterInput::Fail(error, failure(gif->Error));
    // NETSCAPE2.0 with a loop count of 0: play forever.
    static const GifByteType loop[3] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE) == GIF_ERROR
        || EGifPutExtensionBlock(gif.get(), 11, "NETSCAPE2.0") == GIF_ERROR
        || EGifPutExtensionBlock(gif.get(), 3, loop) == GIF_ERROR
        || EGifPutExtensionTrailer(gif.get()) == GIF_ERROR)
        return WriterInput::Fail(error, failure(gif->Error));
    return true;
}

bool GifWriter::State::writePicture(int left, int top, int w, int h, bool useTransparency, QString *error)
{
    const int delay = delayOf(pictures, fps);
    // Disposal 1 ("leave in place"): each picture paints over the last.
    const GifByteType control[4] = {
        GifByteType((1 << 2) | (useTransparency ? 1 : 0)), GifByteType(delay & 0xff),
        GifByteType(delay >> 8), GifByteType(useTransparency ? transparent : 0)};
    if (EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_ERROR
        || EGifPutImageDesc(gif.get(), left, top, w, h, false, nullptr) == GIF_ERROR
        || EGifPutLine(gif.get(), patch.data(), w * h) == GIF_ERROR)
        return WriterInput::Fail(error, failure(gif->Error));
    ++pictures;
    return true;
}

int GifWriter::delayOf(int index, int fps)
{
    const auto at = [fps](long long i) { return int((i * 100 + fps / 2) / fps); };
    return at(index + 1) - at(index);
}

GifWriter::GifWriter() = default;
GifWriter::~GifWriter() = default; // the file is closed, then the temporary removed

bool GifWriter::open(const QString &path, int width, int height, int fps, QString *error)
{
    cancel();
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535)
        return WriterInput::Fail(error, QStringLiteral("GIF の大きさ (%1×%2) が範囲外です。").arg(width).arg(height));
    if (fps < 1 || fps > 100)
        return WriterInput::Fail(error, QStringLiteral("GIF のフレームレート (%1) が範囲外です。").arg(fps));
    auto s = std::make_unique<State>();
    s->width = width;
    s->height = height;
    s->fps = fps;
    if (const QString why = s->output.Open(path); !why.isEmpty())
        return WriterInput::Fail(error, why);
    int code = 0;
    s->gif.reset(EGifOpen(&s->output, writeOut, &code));
    if (!s->gif)
        return WriterInput::Fail(error, gifError(code));
    m_state = std::move(s);
    return true;
}

bool GifWriter::write(const QImage &picture, QString *error)
{
    if (!m_state)
        return WriterInput::Fail(error, QStringLiteral("GIF ファイルが開かれていません。"));
    State &s = *m_state;
    const QImage rgb = WriterInput::Rgb32(picture, {s.width, s.height}, QStringLiteral("GIF "), error);
    if (rgb.isNull()) {
        cancel();
        return false;
    }

    bool ok;
    if (s.pictures == 0) {
        // The palette goes in the header, so the header waits for the
        // first picture, whose colours it is built from.
        s.choosePalette(rgb);
        s.index(rgb);
        ok = s.writeHeader(error);
        if (ok) {
            s.patch = s.indices;
            ok = s.writePicture(0, 0, s.width, s.height, false, error);
        }
    } else {
        // Nothing changed: a GIF picture still needs one pixel.
        const QRect changed = s.changedSince(rgb);
        const QRect area = changed.isEmpty() ? QRect(0, 0, 1, 1) : changed;
        s.makePatch(rgb, area);
        ok = s.writePicture(area.left(), area.top(), area.width(), area.height(), true, error);
    }
    if (!ok) {
        cancel();
        return false;
    }
    // A shared copy, which the caller's next drawing does not change.
    s.shown = rgb;
    return true;
}

bool GifWriter::finish(QString *error)
{
    if (!m_state)
        return WriterInput::Fail(error, QStringLiteral("GIF ファイルが開かれていません。"));
    if (m_state->pictures == 0) {
        cancel();
        return WriterInput::Fail(error, QStringLiteral("書き出す絵がありません。"));
    }
    // EGifCloseFile writes the trailer, closes the file and frees the
    // handle whatever happens; only then may the file be moved into place.
    int code = 0;
    const int rc = EGifCloseFile(m_state->gif.release(), &code);
    bool ok = rc != GIF_ERROR || WriterInput::Fail(error, m_state->failure(code));
    if (ok)
        if (const QString why = m_state->output.Commit(); !why.isEmpty())
            ok = WriterInput::Fail(error, why);
    m_state.reset();
    return ok;
}

void GifWriter::cancel()
{
    m_state.reset();
}
