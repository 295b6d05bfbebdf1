#pragma once

#include <QString>

#include <memory>

class QImage;

// Writes pictures to an animated GIF that loops forever. Colours are kept
// exact where the pictures allow it and never dithered; each picture after
// the first stores only the rectangle that changed. The file appears only
// when finish() succeeds; an error, or destroying the writer before
// finish(), leaves nothing behind. Errors are Japanese text for the user.
class GifWriter {
public:
    GifWriter();
    ~GifWriter();
    GifWriter(const GifWriter &) = delete;
    GifWriter &operator=(const GifWriter &) = delete;

    // GIF delays are whole centiseconds; picture i lasts from
    // round(100 i / fps) to round(100 (i + 1) / fps), so at 15 fps the
    // delays run 7, 6, 7, 7, 6, 7... and a second is exactly 100 cs.
    [[nodiscard]] bool open(const QString &path, int width, int height, int fps, QString *error);
    // Any QImage format; the picture must be width x height. Alpha is dropped.
    // Only what differs from the last picture is looked at; that one is kept
    // (shared) until the next, so a caller who draws into the same image
    // again lets go of it first, or it gets copied.
    [[nodiscard]] bool write(const QImage &picture, QString *error);
    [[nodiscard]] bool finish(QString *error);
    void cancel();

    // The delay of picture index at fps, in centiseconds.
    static int delayOf(int index, int fps);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
