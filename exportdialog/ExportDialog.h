#pragma once

#include "export/ExportSettings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// The choices of one export, shown as `start` gives them; only the fields
// of start.format are made. The dialog answers, the caller exports.
class ExportDialog : public QDialog {
    Q_OBJECT
public:
    ExportDialog(const ExportSettings &start, QWidget *parent);

    // A title longer than this would not fit one line of any picture.
    static constexpr int MaxTitleLength = 80;

    // `start` with the fields as they stand; first <= last always holds.
    [[nodiscard]] ExportSettings Settings() const;

private:
    QSpinBox *frameBox(const char *name, int value);

    ExportSettings start_;
    QSpinBox *first_ = nullptr;
    QSpinBox *last_ = nullptr;
    QSpinBox *frame_ = nullptr;
    QDoubleSpinBox *secondsPerFrame_ = nullptr;
    QComboBox *size_ = nullptr;
    QComboBox *fps_ = nullptr;
    QCheckBox *captions_ = nullptr;
    QComboBox *court_ = nullptr;
    QLineEdit *title_ = nullptr;
    QCheckBox *arrows_ = nullptr;
    QCheckBox *names_ = nullptr;
    QCheckBox *filledDefence_ = nullptr;
};
