#pragma once

#include <QLabel>

// The file name label: a path has no spaces to wrap at, so its lines break
// anywhere rather than run out of the label; a path too long for all of its
// lines gives up the start of its folders to "…", so the file's own name
// stays in sight. Only the painting changes: text() is the whole caption.
class PathLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // What the label paints of `text` ("ファイル名：" and a path) in `area`:
    // the text itself where it fits, else the caption, "…" and as much of
    // the path's end as fits.
    static QString Shown(const QString &text, const QFont &font, const QRect &area);

protected:
    void paintEvent(QPaintEvent *event) override;
};
