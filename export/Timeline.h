#pragma once

#include <vector>

// The pictures of an exported play, one moment each: each frame held, then
// its glide to the next; by default a hold of one second on the first and
// the last frame and glides of the chosen time per frame between. Pure
// arithmetic, so an exporter asks for one picture at a time and never holds
// the whole play.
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
    // Frame first + k held holds[k] seconds (>= 0; last - first + 1 of them),
    // then gliding glides[k] seconds (last - first of them, each at least
    // one picture: glides[k] * fps >= 1) to the next.
    // Throws std::invalid_argument for anything else.
    Timeline(int first, int last, int fps, const std::vector<double> &holds, const std::vector<double> &glides);

    int count() const { return m_edges.back(); }
    int fps() const { return m_fps; }
    // The play's length in seconds: count() pictures of 1/fps each.
    double duration() const { return double(count()) / m_fps; }

    // Throws std::out_of_range unless 0 <= index < count().
    Moment at(int index) const;

private:
    int m_first;
    int m_fps;
    // The first picture of each hold and glide in turn (hold, glide, hold,
    // ..., the last hold), then count(). Rounded from the exact times, so
    // that the play keeps its exact length when the times are fractional.
    std::vector<int> m_edges;
};
