#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QtEndian>

// Independent readers of the files the writers make: ffprobe, ffmpeg and
// ImageMagick, found on PATH. Tests QSKIP when one is missing.
namespace ExternalTools {

// The mean difference of the colour channels of two pictures of one size,
// 0 to 255: a picture read back from a file against the one drawn.
inline double meanDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

inline QString find(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

// Runs program to completion; returns its standard output, or a null
// QByteArray when it failed (the error output goes to *diagnostics).
inline QByteArray run(const QString &program, const QStringList &arguments, QString *diagnostics = nullptr)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (diagnostics)
            *diagnostics = QString::fromLocal8Bit(p.readAllStandardError());
        return {};
    }
    QByteArray out = p.readAllStandardOutput();
    if (out.isNull())
        out = QByteArray("");
    return out;
}

// The top-level boxes of an MP4 file in order, with their byte offsets.
struct Box {
    QByteArray type;
    qint64 offset;
    qint64 size;
};

inline QList<Box> topLevelBoxes(const QString &path)
{
    QList<Box> boxes;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return boxes;
    const qint64 end = f.size();
    qint64 at = 0;
    while (at + 8 <= end) {
        f.seek(at);
        const QByteArray head = f.read(16);
        qint64 size = qFromBigEndian<quint32>(head.constData());
        if (size == 1 && head.size() == 16)
            size = qint64(qFromBigEndian<quint64>(head.constData() + 8));
        else if (size == 0)
            size = end - at;
        if (size < 8)
            break;
        boxes.append({head.mid(4, 4), at, size});
        at += size;
    }
    return boxes;
}

// The paths in dir, hidden ones too: what an export left behind.
inline QStringList leftovers(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace ExternalTools
