#pragma once

#include <QLabel>

// The file name label: a path has no spaces to wrap at, so its lines break
// anywhere rather than run out of the label.
class PathLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override;
};
