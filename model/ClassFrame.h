#pragma once

#include <QString>

#include <array>
#include <cstdint>

// One player or the ball. Positions are twips of the board's client area,
// x the marker's left edge, y its top edge.
struct Piece {
    float x = 0;
    float y = 0;
    std::int16_t num = 0;
    std::int16_t rot = 0;   // facing: k points k * 30 degrees clockwise from up
    QString name;

    friend bool operator==(const Piece &, const Piece &) = default;
};

// One frame of a play: five red players, five black players, the ball and a
// comment. Values are stored exactly as given; only the player index (1 to 5)
// is checked, and a bad one throws std::out_of_range before anything is
// touched. QString is a value type, so no two frames ever share a text.
class ClassFrame {
public:
    ClassFrame();

    float GetRED_x(int num) const;
    float GetRED_y(int num) const;
    std::int16_t GetRED_num(int num) const;
    std::int16_t GetRED_rot(int num) const;
    QString GetRED_name(int num) const;
    void PutRED_x(int num, float xValue);
    void PutRED_y(int num, float yValue);
    void PutRED_num(int num, std::int16_t numValue);
    void PutRED_rot(int num, std::int16_t rotValue);
    std::int16_t RotateNextRED(int num);
    void PutRED_name(int num, const QString &nameValue);

    float GetBLK_x(int num) const;
    float GetBLK_y(int num) const;
    std::int16_t GetBLK_num(int num) const;
    std::int16_t GetBLK_rot(int num) const;
    QString GetBLK_name(int num) const;
    void PutBLK_x(int num, float xValue);
    void PutBLK_y(int num, float yValue);
    void PutBLK_num(int num, std::int16_t numValue);
    void PutBLK_rot(int num, std::int16_t rotValue);
    std::int16_t RotateNextBLK(int num);
    void PutBLK_name(int num, const QString &nameValue);

    float GetBall_x() const { return Ball.x; }
    float GetBall_y() const { return Ball.y; }
    void PutBall_x(float xValue) { Ball.x = xValue; }
    void PutBall_y(float yValue) { Ball.y = yValue; }
    QString GetBall_name() const { return Ball.name; }
    void PutBall_name(const QString &nameValue) { Ball.name = nameValue; }

    void PutComment(const QString &comValue) { Comment = comValue; }
    QString GetComment() const { return Comment; }

    friend bool operator==(const ClassFrame &, const ClassFrame &) = default;

private:
    using Team = std::array<Piece, 5>;
    static Piece &player(Team &team, int num);
    static const Piece &player(const Team &team, int num);
    static std::int16_t rotateNext(Piece &piece);

    Team RED;
    Team BLK;
    Piece Ball;
    QString Comment;
};
