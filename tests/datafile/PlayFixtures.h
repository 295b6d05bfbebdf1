#pragma once

#include "model/FrameStore.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <limits>
#include <vector>

// Plays and helpers shared by the data file and file command tests.

// Everything a failed read or save must leave as it was.
struct StoreState {
    std::vector<ClassFrame> frames;
    int currentFrame = 0;
    QString dataFileName;

    explicit StoreState(const FrameStore &store)
        : currentFrame(store.CurrentFrame), dataFileName(store.DataFileName)
    {
        for (int i = 0; i <= FrameStore::LastFrame; ++i)
            frames.push_back(store.Frames(i));
    }
    friend bool operator==(const StoreState &, const StoreState &) = default;
};

inline FrameStore createdStore()
{
    FrameStore store;
    store.CreateFrames();
    return store;
}

inline std::int16_t facing(int value) { return static_cast<std::int16_t>(value); }

// Texts that hold no line break, comma or quote, so that a test may move the
// file's line breaks and commas around.
inline void fillPlainPlay(FrameStore &store)
{
    for (int n = 1; n <= FrameStore::LastFrame; ++n) {
        ClassFrame &f = store.Frames(n);
        f.PutBall_x((n - 128) * 37.125f);
        f.PutBall_y(n * 0.1f);
        for (int k = 1; k <= 5; ++k) {
            f.PutRED_x(k, 5760 - n * 3.3f * k);
            f.PutRED_y(k, -n * 0.5f + k);
            f.PutRED_rot(k, facing((n + k) % 15 - 2));
            f.PutBLK_x(k, n * 11.75f);
            f.PutBLK_y(k, 8760 + n * k);
            f.PutBLK_rot(k, facing((n * k) % 12));
        }
        f.PutComment(QStringLiteral("速攻 %1 ﾊﾟｽ").arg(n));
    }
    ClassFrame &first = store.Frames(1);
    first.PutBall_name(QStringLiteral("ボール"));
    for (int k = 1; k <= 5; ++k) {
        first.PutRED_name(k, QStringLiteral("赤%1番").arg(k));
        first.PutBLK_name(k, QStringLiteral("ｸﾛ%1").arg(k));
    }
}

// The plain play, with extreme values and texts that hold everything a text
// field must carry.
inline void fillVariedPlay(FrameStore &store)
{
    fillPlainPlay(store);
    const QStringList comments = {
        QString(),
        QStringLiteral("一行目\r\n二行目\r\n三行目"),
        QStringLiteral("a,b,,c"),
        QStringLiteral("彼は\"速攻\"と言った"),
        QStringLiteral("\""),
        QStringLiteral("\"\""),
        QStringLiteral("\",\r\n\""),
        QStringLiteral("ﾊﾟｽ ｱﾝﾄﾞ ﾗﾝ"),
        QStringLiteral("末尾に改行\r\n"),
        QStringLiteral("  前後の空白\t "),
        QStringLiteral("C:\\plays\\~1"),
        QStringLiteral("LF だけ\nCR だけ\r終わり"),
    };
    for (int n = 1; n <= FrameStore::LastFrame; ++n)
        store.Frames(n).PutComment(comments[n % comments.size()]);

    ClassFrame &f = store.Frames(8);
    f.PutBall_x(std::numeric_limits<float>::denorm_min());
    f.PutBall_y(std::numeric_limits<float>::max());
    f.PutRED_x(1, -0.0f);
    f.PutRED_y(1, 100000);
    f.PutRED_rot(1, std::numeric_limits<std::int16_t>::max());
    f.PutRED_x(2, -std::numeric_limits<float>::max());
    f.PutRED_y(2, 1e10f);
    f.PutRED_rot(2, std::numeric_limits<std::int16_t>::min());
    f.PutBLK_x(3, 0.1f);
    f.PutBLK_y(3, -0.000123f);
    f.PutBLK_rot(3, -1);

    ClassFrame &first = store.Frames(1);
    first.PutBall_name(QString());
    first.PutRED_name(2, QStringLiteral("a\"b"));
    first.PutRED_name(3, QStringLiteral("名,前"));
    first.PutBLK_name(4, QStringLiteral("二行\r\nの名前"));
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Frames 1 to 255 of `a` and `b` hold the same values and texts.
inline bool samePlay(const FrameStore &a, const FrameStore &b)
{
    for (int n = 1; n <= FrameStore::LastFrame; ++n)
        if (!(a.Frames(n) == b.Frames(n)))
            return false;
    return true;
}
