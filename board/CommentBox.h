#pragma once

#include <QPlainTextEdit>

class Dialogs;

// The comment box. It keeps no undo of its own (the board's history answers
// Ctrl+Z) and holds at most MaxLength characters: typing stops there, once
// with a message for each run of refused keys, and a longer paste or drop
// is refused with a message. A character that the data file cannot hold is
// refused likewise, typed, pasted, dropped or committed by an input method
// (datafile/TextRule.h).
//
// Why 20 000: a data file field holds up to 1 MiB and the file 32 MiB, so
// 255 such comments fit however they are written (each character at most
// 2 bytes in code page 932, a line break 2, a quote doubled); and the box lays
// out a single unbroken line of 20 000 characters, the costliest case, fast
// enough that a keystroke stays far below 100 ms (bench/RESULTS.md).
class CommentBox : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr qsizetype MaxLength = 20000;

    CommentBox(Dialogs &dialogs, QWidget *parent);

    // Shows a comment as a frame holds it. One beyond MaxLength (only a file
    // brings one, up to 1 MiB) shows its beginning, read-only, below a line
    // that says so: laying out the whole would stop the board for seconds.
    void ShowComment(const QString &stored);
    // Whether the box shows the whole comment, so that its text is the frame's.
    [[nodiscard]] bool ShowsWhole() const { return !cut_; }

    // How many characters may still come in, with the selection replaced.
    [[nodiscard]] qsizetype Room() const;

protected:
    void insertFromMimeData(const QMimeData *source) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    // At a fractional scale (QT_SCALE_FACTOR=1.5) a box at an odd place
    // starts between two device pixels: the frame's top and bottom lines,
    // drawn on the box's edge rows, fall outside what it may paint, and the
    // text area's rounded edges cover what is left. The text area is then
    // kept clear of the frame, whose top line is drawn again a pixel down.
    // At a whole scale nothing changes.
    void keepFrameInSight();

    // Says that the box is full, once until a key or commit is taken again.
    void sayFull();

    Dialogs &dialogs_;
    bool cut_ = false;
    bool fullSaid_ = false;
    bool watchingScreen_ = false;
    bool fractional_ = false;   // the device pixel ratio is not whole
};
