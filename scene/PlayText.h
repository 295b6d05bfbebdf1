#pragma once

#include <QString>

// The texts a picture of a play prints: its title and the frames' comments.
namespace scene {

// The title of an unsaved play.
inline const QString UntitledPlay = QStringLiteral("作戦");

// The play file's name without its folder and its last extension
// ("/plays/giveandgo.txt" gives "giveandgo"); "作戦" for a play without a
// file (an empty name or the store's "デフォルト").
[[nodiscard]] QString PlayTitle(const QString &dataFileName);

// The most of a comment that a picture prints: what the board's comment
// box holds (a file may bring far more, which no caption could show).
inline constexpr qsizetype LongestShownComment = 20000;

// The comment as a picture prints it: nothing for a default one
// (reading::IsDefaultComment); control
// characters other than a line break as spaces; at most
// LongestShownComment characters of a long one.
[[nodiscard]] QString ShownComment(const QString &comment);

} // namespace scene
