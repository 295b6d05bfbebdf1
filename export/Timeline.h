#pragma once

// The pictures of an exported play, one moment each: a hold of one second
// on the first frame, the moves from each frame to the next, a hold of one
// second on the last frame. Pure arithmetic, so an exporter asks for one
// picture at a time and never holds the whole play.
class Timeline {
public:
    static constexpr int MinFrame = 1;
    static constexpr int MaxFrame = 255;
    static constexpr double MinSecondsPerFrame = 0.25;
    static constexpr double MaxSecondsPerFrame = 10.0;

    // The moment a picture shows: frame k moving towards k + 1, t of the way
    // (t = 0 is frame k itself). The holds show their frame with t = 0.
    struct Moment {
        int frame = 0;
        double t = 0.0;
        bool operator==(const Moment &) const = default;
    };

    // Throws std::invalid_argument unless MinFrame <= first <= last <=
    // MaxFrame, secondsPerFrame lies in its range, fps >= 1 and each frame
    // has at least one picture (secondsPerFrame * fps >= 1).
    Timeline(int first, int last, double secondsPerFrame, int fps);

    int count() const { return 2 * m_fps + m_movePictures; }
    int fps() const { return m_fps; }
    // The play's length in seconds: count() pictures of 1/fps each.
    double duration() const { return double(count()) / m_fps; }

    // Throws std::out_of_range unless 0 <= index < count().
    Moment at(int index) const;

private:
    // Pictures before move m begins (m = 0 .. last - first), counted from
    // the end of the first hold. Rounded from the exact time so that the
    // play keeps its exact length when secondsPerFrame * fps is fractional.
    int moveStart(int m) const;

    int m_first;
    int m_last;
    double m_secondsPerFrame;
    int m_fps;
    int m_movePictures;
};
