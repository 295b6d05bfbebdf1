#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// What a clicker and the keyboard add to stepping: a blank screen, and a
// frame number typed digit by digit, forgotten a few seconds after the last.
class Clicker : public QObject {
    Q_OBJECT
public:
    enum class Blank { None, Black, White };

    explicit Clicker(QObject *parent = nullptr);

    Blank BlankScreen() const { return blank_; }
    // The blank screen `blank`, or the picture again when it shows already.
    void ToggleBlank(Blank blank);
    void SetBlank(Blank blank) { blank_ = blank; }

    const QString &TypedNumber() const { return typed_; }
    // False when the digit is not typed (a fourth, or a leading 0).
    bool TypeDigit(int digit);
    // The number typed, forgotten; 0 when none was.
    int TakeNumber();
    // False when no digit was there to take back.
    bool TakeBackDigit();
    void Forget() { typed_.clear(); }
    // How long a digit waits for the next.
    void SetForgetInterval(int milliseconds) { forget_.setInterval(milliseconds); }

signals:
    // The typed number was forgotten.
    void forgotten();

private:
    Blank blank_ = Blank::None;
    QString typed_;
    QTimer forget_;
};
