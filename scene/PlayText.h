#pragma once

#include <QString>

class FrameStore;

// The texts a picture of a play prints: its title and the frames' comments.
namespace scene {

// The title of an unsaved play.
inline const QString UntitledPlay = QStringLiteral("作戦");

// The play file's name without its folder and its last extension
// ("/plays/giveandgo.txt" gives "giveandgo"); "作戦" for a play without a
// file (an empty name or the store's "デフォルト").
[[nodiscard]] QString PlayTitle(const QString &dataFileName);
// The play's title: a ready-made play's own name, else its file's (above).
[[nodiscard]] QString PlayTitle(const FrameStore &store);

// Whether `comment` is one the store gives a frame by itself: "COMMENTS"
// (a new frame), "COMMENTS n" (a started play's frame n, also when copied
// to another frame) and "COMMENTS 0" (a cleared frame).
[[nodiscard]] bool IsDefaultComment(const QString &comment);

// The most of a comment that a picture prints: what the board's comment
// box holds (a file may bring far more, which no caption could show).
inline constexpr qsizetype LongestShownComment = 20000;

// The comment as a picture prints it: nothing for a default one; control
// characters other than a line break as spaces; at most
// LongestShownComment characters of a long one.
[[nodiscard]] QString ShownComment(const QString &comment);

} // namespace scene
