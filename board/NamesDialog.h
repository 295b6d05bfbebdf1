#pragma once

#include "model/PlayNames.h"

#include <QDialog>

#include <array>

class Dialogs;
class QLineEdit;

// "選手名": the eleven names the play keeps, the ball's and the ten
// players', one box each. OK takes them only when the data file can hold
// every one (datafile/TextRule.h); otherwise it says which box holds what,
// and the dialog stays open on that box.
class NamesDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaxLength = 40;

    NamesDialog(const PlayNames &names, Dialogs &dialogs, QWidget *parent = nullptr);

    [[nodiscard]] PlayNames Names() const;
    // The boxes: 0 the ball, 1 to 5 red, 6 to 10 black.
    [[nodiscard]] QLineEdit *Box(int index) const { return boxes_[index]; }

    void accept() override;

private:
    // The box's name: the stored one while the box shows it unedited.
    [[nodiscard]] QString nameIn(int index) const;

    Dialogs &dialogs_;
    std::array<QLineEdit *, 11> boxes_{};
    std::array<QString, 11> stored_;
    std::array<QString, 11> what_;
};
