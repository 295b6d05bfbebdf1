#include "export/ChangedTiles.h"

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>

namespace {

// A tile is a 64-wide run of one macroblock row: small enough that a
// moving marker changes few of them, large enough that the calls cost
// little. Its corners stay even, so the colour's 2 x 2 boxes never cross
// into another tile, and 64 keeps each row's start aligned for swscale.
constexpr int TileWidth = 64;
constexpr int TileHeight = 16;

} // namespace

struct ChangedTiles::Tile {
    int x, y, width, height;
    size_t scaler;
};

// One converter for each tile size: the full tile and the narrower or
// shorter ones at the right and bottom edges.
struct ChangedTiles::Scalers {
    struct Entry {
        int width, height;
        SwsContext *context;
    };
    std::vector<Entry> entries;

    ~Scalers()
    {
        for (const Entry &e : entries)
            sws_freeContext(e.context);
    }

    // Index of the converter for width x height; entries.size() on failure.
    size_t forSize(int width, int height)
    {
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].width == width && entries[i].height == height)
                return i;
        // Area with exact rounding is the plain mean of each 2 x 2 box.
        // AV_PIX_FMT_RGB32 is QImage::Format_RGB32's layout on either byte order.
        SwsContext *c = sws_getContext(width, height, AV_PIX_FMT_RGB32, width, height, AV_PIX_FMT_YUV420P,
                                       SWS_AREA | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
        if (!c)
            return entries.size();
        const int *bt709 = sws_getCoefficients(SWS_CS_ITU709);
        sws_setColorspaceDetails(c, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
        entries.push_back({width, height, c});
        return entries.size() - 1;
    }
};

ChangedTiles::ChangedTiles() = default;
ChangedTiles::~ChangedTiles() = default;

bool ChangedTiles::Start(int width, int height)
{
    tiles_.clear();
    scalers_ = std::make_unique<Scalers>();
    previous_ = QImage();
    for (int y = 0; y < height; y += TileHeight)
        for (int x = 0; x < width; x += TileWidth) {
            const int w = std::min(TileWidth, width - x), h = std::min(TileHeight, height - y);
            const size_t scaler = scalers_->forSize(w, h);
            if (scaler == scalers_->entries.size())
                return false;
            tiles_.push_back({x, y, w, h, scaler});
        }
    return true;
}

int ChangedTiles::TileCount() const
{
    return static_cast<int>(tiles_.size());
}

bool ChangedTiles::differs(const Tile &tile, const QImage &rgb) const
{
    const size_t bytes = 4 * static_cast<size_t>(tile.width);
    for (int y = tile.y; y < tile.y + tile.height; ++y)
        if (std::memcmp(rgb.constScanLine(y) + 4 * tile.x, previous_.constScanLine(y) + 4 * tile.x, bytes) != 0)
            return true;
    return false;
}

void ChangedTiles::convert(const Tile &tile, const QImage &rgb, AVFrame *frame)
{
    const uint8_t *src[1] = {rgb.constScanLine(tile.y) + 4 * tile.x};
    const int srcStride[1] = {int(rgb.bytesPerLine())};
    uint8_t *dst[3] = {frame->data[0] + tile.y * frame->linesize[0] + tile.x,
                       frame->data[1] + tile.y / 2 * frame->linesize[1] + tile.x / 2,
                       frame->data[2] + tile.y / 2 * frame->linesize[2] + tile.x / 2};
    sws_scale(scalers_->entries[tile.scaler].context, src, srcStride, 0, tile.height, dst, frame->linesize);
}

void ChangedTiles::Convert(const QImage &rgb, AVFrame *frame)
{
    lastConverted_ = 0;
    // The same picture again (a hold) has the same key: it changes
    // whenever the picture is drawn into.
    if (!previous_.isNull() && rgb.cacheKey() == previous_.cacheKey())
        return;
    for (const Tile &tile : tiles_)
        if (previous_.isNull() || differs(tile, rgb)) {
            convert(tile, rgb, frame);
            ++lastConverted_;
        }
    // A shared copy: a caller who draws into its picture again gets a
    // copy of its own, so what is kept here never changes.
    previous_ = rgb;
}
