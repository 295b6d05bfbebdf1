/*
 * Builds a fixed-size about window from positions in twips and starts the system-information tool
 * from its second button. StartSysInfo asks the registry, through GetKeyValue, first for the
 * program's own path and then for the folder that holds it. When neither leads to a started
 * program, the user gets one and the same message. The registry is the caller's or one the window
 * creates and owns; either way it is reached through `registry_`.
 */
#include "help/FormAbout.h"

#include "dialogs/Dialogs.h"
#include "resources/Images.h"
#include "tips/TipsFile.h"
#include "toolkit/Placed.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QtEndian>

#include <algorithm>

namespace {

// The leading backslash joins the name to a folder value, which is used as it was read.
const QString ToolFile = QStringLiteral("\\MSINFO32.EXE");

// The keys are only read: KEY_READ, which a user without the right to change
// the machine's keys is also granted.
constexpr quint32 KeyAccess = 0x20019;
// In bytes, a text's terminating NUL included; a longer value counts as not read.
constexpr quint32 ValueBufferSize = 1024;

const QString NoSysInfo = QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません");

// A horizontal line from x1 to x2 (twips) at y, `width` pixels thick
// downwards from y; like a drawn line it leaves out its end point.
QWidget *makeLine(QWidget *parent, const char *name, int x1, int x2, int y, int width, const QColor &colour)
{
    auto *line = new QWidget(parent);
    line->setObjectName(name);
    const int left = Twips::ToPixels(x1);
    // The width is the difference of the two converted ends, not a converted length, so rounding
    // cannot shift the right end away from x2.
    line->setGeometry(left, Twips::ToPixels(y), Twips::ToPixels(x2) - left, width);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, colour);
    line->setPalette(palette);
    // A child widget does not paint its Window colour by itself; without this the line would not
    // show.
    line->setAutoFillBackground(true);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    return line;
}

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const TwipsRect &place)
{
    auto *label = placed<QLabel>(parent, name, place, text);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

} // namespace

FormAbout::FormAbout(QWidget *parent, Dialogs &dialogs, Registry *registry)
    : QDialog(parent), dialogs_(dialogs), registry_(registry)
{
    // `ownRegistry_` stays empty when the caller passes a registry, so the caller's is never
    // deleted here.
    if (!registry_) {
        ownRegistry_ = CreateSystemRegistry();
        registry_ = ownRegistry_.get();
    }
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    // CustomizeWindowHint drops the default decorations, so the window has just the ones listed
    // and no minimize or maximize button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    const QRect client = ToPixels(TwipsRect{2340, 1935, 5730, 3555});
    setGeometry(client);
    setFixedSize(client.size());
    createControls();
}

FormAbout::~FormAbout() = default;

void FormAbout::createControls()
{
    // The separator's strokes come first so that every control lies above them.
    Line1[1] = makeLine(this, "Line1(1)", 90, 5654, 2445, 1, QColor(128, 128, 128));
    // At 15 twips to the pixel the grey stroke fills row 163 and this white one rows 164 and 165,
    // so the two touch without overlapping.
    Line1[0] = makeLine(this, "Line1(0)", 105, 5654, 2460, 2, Qt::white);

    picIcon = placed<QLabel>(this, "picIcon", {240, 240, 540, 540});
    picIcon->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    picIcon->setAlignment(Qt::AlignCenter);
    picIcon->setPixmap(AboutIcon());

    lblTitle = makeLabel(this, "lblTitle", QStringLiteral("バスケットボール用バーチャル作戦ボード"), {1050, 240, 3885, 480});
    lblVersion = makeLabel(this, "lblVersion", QStringLiteral("Ver 3.1"), {1050, 780, 3885, 225});
    lblDescription = makeLabel(this, "lblDescription",
                               QStringLiteral("バスケットボール用作戦ボードです。"
                                              "\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000"
                                              "動画のように見せることができます。"),
                               {1050, 1125, 3885, 1170});
    // Without wrapping, QLabel keeps the text on one line and cuts it at the label's width.
    lblDescription->setWordWrap(true);
    lblDisclaimer = makeLabel(this, "lblDisclaimer",
                              QStringLiteral("Copyright (C) 2013-2026 KORVANTE 開発チーム。"
                                             "このプログラムは現状のまま提供され、いかなる保証もありません。"),
                              {255, 2625, 3870, 825});
    lblDisclaimer->setWordWrap(true);

    cmdOK = placed<QPushButton>(this, "cmdOK", {4245, 2625, 1380, 345}, QStringLiteral("OK"));
    cmdOK->setDefault(true);

    cmdSysInfo = placed<QPushButton>(this, "cmdSysInfo", {4260, 3075, 1380, 345}, QStringLiteral("ｼｽﾃﾑ情報(&S)..."));

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &FormAbout::StartSysInfo);
}

void FormAbout::StartSysInfo()
{
    QString path;
    // A full path is not checked for existence; a wrong one shows when the start fails. A value
    // that is read but gives an empty text skips the folder lookup and ends in the message below.
    if (!GetKeyValue(Registry::HKEY_LOCAL_MACHINE, Registry::SysInfoKey, Registry::SysInfoValue, path)) {
        if (!GetKeyValue(Registry::HKEY_LOCAL_MACHINE, Registry::SysInfoFolderKey, Registry::SysInfoFolderValue, path)
            || !OrdinaryFileExists(path + ToolFile)) {
            dialogs_.ShowMessage(NoSysInfo);
            return;
        }
        path += ToolFile;
    }
    // The path is the program itself, never handed to a shell; nothing
    // waits for it.
    if (path.isEmpty() || !QProcess::startDetached(path, {}))
        dialogs_.ShowMessage(NoSysInfo);
}

// False, with `KeyVal` emptied, when the key does not open or the value is not read. Once the key
// is open, each way out must close it.
bool FormAbout::GetKeyValue(Registry::Root KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal)
{
    const std::optional<Registry::Handle> hKey = registry_->Open(KeyRoot, KeyName, KeyAccess);
    if (!hKey) {
        KeyVal.clear();
        return false;
    }
    const Registry::Query query = registry_->QueryValue(*hKey, SubKeyRef, ValueBufferSize);
    if (query.status != Registry::Success || query.data.size() > qsizetype(ValueBufferSize)) {
        KeyVal.clear();
        registry_->Close(*hKey);
        return false;
    }
    switch (query.type) {
    case Registry::TypeText: {
        QByteArray text = query.data;
        // Just one NUL is taken off, and a text stored without one keeps its last character.
        if (text.endsWith('\0'))
            text.chop(1);
        // The registry's text is in the system's 8-bit encoding.
        KeyVal = QString::fromLocal8Bit(text);
        break;
    }
    case Registry::TypeNumber: {
        // A short value counts as if padded with zero bytes.
        char bytes[4] = {};
        // The bytes 2C 01 become 2C 01 00 00 and give "300"; bytes after the fourth are ignored.
        std::copy_n(query.data.constData(), std::min<qsizetype>(4, query.data.size()), bytes);
        KeyVal = QString::number(qFromLittleEndian<quint32>(bytes));
        break;
    }
    // Another type still counts as read but leaves `KeyVal` as the caller passed it, which is
    // empty for StartSysInfo's first lookup.
    default:
        break;
    }
    registry_->Close(*hKey);
    return true;
}
