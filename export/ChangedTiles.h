#pragma once

#include <QImage>

#include <memory>
#include <vector>

struct AVFrame;

// Converts 32-bit RGB pictures into a 4:2:0 YUV frame (BT.709, video
// range), only where a picture differs from the one converted before it.
// A board changes little from one picture to the next (a few markers move
// over the same court), so most of the frame is kept from the last one.
// Each tile is converted on its own with a 2 x 2 box for the colour, which
// never reaches outside the tile: a frame made of tiles converted at
// different times is the same as one converted at once.
class ChangedTiles {
public:
    ChangedTiles();
    ~ChangedTiles();
    ChangedTiles(const ChangedTiles &) = delete;
    ChangedTiles &operator=(const ChangedTiles &) = delete;

    // width and height even. False when swscale cannot convert.
    [[nodiscard]] bool Start(int width, int height);
    // Converts the changed tiles of `rgb` (Format_RGB32 or ARGB32, alpha
    // ignored, of the size given to Start) into `frame`, which must hold
    // the last picture's conversion (or anything, before the first). Keeps
    // a shared copy of `rgb` until the next call: a caller who draws into
    // the same image again should let go of it first, or it gets copied.
    void Convert(const QImage &rgb, AVFrame *frame);
    // How many tiles the last Convert() converted, of all.
    int LastConverted() const { return lastConverted_; }
    int TileCount() const;

private:
    struct Tile;
    bool differs(const Tile &tile, const QImage &rgb) const;
    void convert(const Tile &tile, const QImage &rgb, AVFrame *frame);

    std::vector<Tile> tiles_;
    struct Scalers;
    std::unique_ptr<Scalers> scalers_;
    QImage previous_;   // the picture converted last
    int lastConverted_ = 0;
};
