/*
 * Builds the Japanese phrase that names a field in a message. The part picks the pattern, and the
 * pattern uses only the numbers that apply to it: part X, frame 8, red, player 2 gives "フレーム 8 の赤
 * 2 の x 座標".
 */
#include "datafile/FieldLabel.h"

namespace {

// Followed directly by "の": "赤 2 の", "ボールの".
QString pieceText(FieldLabel::Who who, int player)
{
    switch (who) {
    case FieldLabel::Who::Red:
        return QStringLiteral("赤 %1 ").arg(player);
    case FieldLabel::Who::Black:
        return QStringLiteral("黒 %1 ").arg(player);
    case FieldLabel::Who::Ball:
        break;
    }
    // The ball has no player number, so `player` is ignored for it.
    return QStringLiteral("ボール");
}

} // namespace

QString FieldLabel::text() const
{
    // Path and Name leave this out, so their default frame 0 never shows in a message.
    const QString frameText = QStringLiteral("フレーム %1 の").arg(frame);
    switch (part) {
    case Part::Path:
        return QStringLiteral("保存されたパス");
    case Part::Name:
        return pieceText(who, player) + QStringLiteral("の名前");
    case Part::FrameNumber:
        return frameText + QStringLiteral("番号");
    case Part::X:
        return frameText + pieceText(who, player) + QStringLiteral("の x 座標");
    case Part::Y:
        return frameText + pieceText(who, player) + QStringLiteral("の y 座標");
    case Part::Rot:
        return frameText + pieceText(who, player) + QStringLiteral("の向き");
    case Part::Comment:
        return frameText + QStringLiteral("コメント");
    }
    return {};
}
