/*
 * Reads a play in two stages, so that a bad field cannot leave the store half changed.
 * ReadDataFrom lets readPlay pull the fields one after another from a FieldStream into a separate
 * PlayValues, and storePlay copies that into the store only once the last field is in. A field
 * error travels as a thrown DataFileError and becomes the returned reason.
 */
#include "datafile/DataFile.h"

#include "datafile/FieldStream.h"

#include <array>
#include <memory>
#include <new>

namespace {

using Who = FieldLabel::Who;
using Part = FieldLabel::Part;

struct PieceValues {
    float x = 0;
    float y = 0;
    std::int16_t rot = 0;
};

struct RecordValues {
    float ballX = 0;
    float ballY = 0;
    std::array<PieceValues, 5> red;
    std::array<PieceValues, 5> black;
    QString comment;
};

// A whole file as read, held apart from the store until every field is in.
struct PlayValues {
    QString ballName;
    std::array<QString, 5> redNames;
    std::array<QString, 5> blackNames;
    std::array<RecordValues, FrameStore::LastFrame> records;
};

// Each call takes the next field from the stream, so these three must stay in the order the
// writer's appendPiece uses.
void readPiece(FieldStream &fields, int frame, Who who, int player, PieceValues &piece)
{
    piece.x = fields.real({Part::X, frame, who, player});
    piece.y = fields.real({Part::Y, frame, who, player});
    piece.rot = fields.integer({Part::Rot, frame, who, player});
}

// The fields in the order of the file, 8682 in all.
void readPlay(FieldStream &fields, PlayValues &play)
{
    // Read only to move past it: the stored path is dropped, and the store keeps its own
    // DataFileName.
    fields.text({Part::Path});
    play.ballName = fields.text({Part::Name, 0, Who::Ball});
    for (int k = 1; k <= 5; ++k)
        play.redNames[k - 1] = fields.text({Part::Name, 0, Who::Red, k});
    for (int k = 1; k <= 5; ++k)
        play.blackNames[k - 1] = fields.text({Part::Name, 0, Who::Black, k});

    // A record is 34 fields: number, ball x and y, ten pieces of three values, comment. 255 × 34 =
    // 8670, and the 12 header texts make 8682.
    for (int n = FrameStore::FirstFrame; n <= FrameStore::LastFrame; ++n) {
        // Frames count from 1 and the array from 0: frame 255 is at index 254.
        RecordValues &record = play.records[n - 1];
        // The value is not kept; the record's place in the file decides which frame it fills.
        fields.integer({Part::FrameNumber, n});
        record.ballX = fields.real({Part::X, n, Who::Ball});
        record.ballY = fields.real({Part::Y, n, Who::Ball});
        for (int k = 1; k <= 5; ++k)
            readPiece(fields, n, Who::Red, k, record.red[k - 1]);
        for (int k = 1; k <= 5; ++k)
            readPiece(fields, n, Who::Black, k, record.black[k - 1]);
        // The flag is true only for frame 255's comment, the last field of the file.
        record.comment = fields.text({Part::Comment, n}, n == FrameStore::LastFrame);
    }
}

// Takes values that have all been read already, so no field can be refused midway through the
// copying.
void storePlay(const PlayValues &play, FrameStore &store)
{
    ClassFrame &first = store.Frames(FrameStore::FirstFrame);
    first.PutBall_name(play.ballName);
    for (int k = 1; k <= 5; ++k) {
        first.PutRED_name(k, play.redNames[k - 1]);
        first.PutBLK_name(k, play.blackNames[k - 1]);
    }
    for (int n = FrameStore::FirstFrame; n <= FrameStore::LastFrame; ++n) {
        const RecordValues &record = play.records[n - 1];
        ClassFrame &frame = store.Frames(n);
        frame.PutBall_x(record.ballX);
        frame.PutBall_y(record.ballY);
        for (int k = 1; k <= 5; ++k) {
            frame.PutRED_x(k, record.red[k - 1].x);
            frame.PutRED_y(k, record.red[k - 1].y);
            frame.PutRED_rot(k, record.red[k - 1].rot);
            frame.PutBLK_x(k, record.black[k - 1].x);
            frame.PutBLK_y(k, record.black[k - 1].y);
            frame.PutBLK_rot(k, record.black[k - 1].rot);
        }
        frame.PutComment(record.comment);
    }
}

} // namespace

QString ReadDataFrom(QIODevice &device, FrameStore &store)
{
    if (!device.isOpen() && !device.open(QIODevice::ReadOnly))
        return QStringLiteral("開けません");
    if (!device.isReadable())
        return QStringLiteral("読み込み用に開かれていません");
    try {
        FieldStream fields(device);
        // When readPlay throws, this is freed and storePlay is never reached.
        const auto play = std::make_unique<PlayValues>();
        readPlay(fields, *play);
        storePlay(*play, store);
    } catch (const DataFileError &error) {
        return error.why;
    } catch (const std::bad_alloc &) {
        return QStringLiteral("メモリーが足りません");
    }
    return {};
}
