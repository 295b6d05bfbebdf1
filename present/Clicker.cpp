#include "present/Clicker.h"

namespace {

// Enough for any frame number.
constexpr int MaxDigits = 3;
// Long enough to type a number, short enough that a 1 typed to choose the
// red pen does not wait for an Enter minutes later.
constexpr int TypedMilliseconds = 4000;

} // namespace

Clicker::Clicker(QObject *parent) : QObject(parent)
{
    forget_.setSingleShot(true);
    forget_.setInterval(TypedMilliseconds);
    connect(&forget_, &QTimer::timeout, this, [this] {
        typed_.clear();
        emit forgotten();
    });
}

void Clicker::ToggleBlank(Blank blank)
{
    blank_ = blank_ == blank ? Blank::None : blank;
}

bool Clicker::TypeDigit(int digit)
{
    if (typed_.size() >= MaxDigits || (typed_.isEmpty() && digit == 0))
        return false;
    typed_.append(QChar(u'0' + digit));
    forget_.start();
    return true;
}

int Clicker::TakeNumber()
{
    const int number = typed_.toInt();
    typed_.clear();
    return number;
}

bool Clicker::TakeBackDigit()
{
    if (typed_.isEmpty())
        return false;
    typed_.chop(1);
    return true;
}
