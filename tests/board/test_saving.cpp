#include "BoardFixture.h"
#include "board/PathLabel.h"
#include "dialogs/StartFolder.h"
#include "toolkit/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>

#include <deque>
#include <functional>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// Saving where a coach saves: the dialogs' starting folder, a file in a
// folder that takes no new files, the Qt dialogs' messages and folders, and
// the file name label's long paths.
class TestSaving : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void startFolder_isTheProgramsUnlessItCannotBeWritten_data();
    void startFolder_isTheProgramsUnlessItCannotBeWritten();
    void startFolder_ofAReadOnlyMount_isTheDocumentsFolder();
    void saveOver_aFileInAFolderThatTakesNoNewFiles_writesItInPlace();
    void message_showsAFileNameInAngleBracketsAsItIs();
    void fileDialog_staysOpenOnAFolderThatDoesNotExist();
    void saveDialog_leavesTheBoardUsable_andStaysTheOnlyOne();
    void longPath_givesUpTheStartOfItsFolders_data();
    void longPath_givesUpTheStartOfItsFolders();
};

namespace {

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    return p.waitForFinished() && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// While it lives, this thread is held to the files' modes even as root: the
// capabilities that override them leave the effective set.
class ModesApply {
public:
    ModesApply()
    {
        if (::geteuid() != 0)
            return;
        if (::syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        changed_ = ::syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~ModesApply()
    {
        if (changed_)
            ::syscall(SYS_capset, &header_, saved_);
    }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool changed_ = false;
};

// Answers each modal window of the Qt dialogs in turn, and the save dialog,
// which is not modal, as a user would; a window nobody answers is closed, so
// that a failure cannot hang the test.
class ModalScript : public QObject {
    Q_OBJECT
public:
    std::deque<std::function<void(QWidget *)>> steps;
    QStringList seen;   // the class of each modal window answered

    ModalScript()
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            for (QWidget *window : QApplication::topLevelWidgets())
                if (!modal && window->isVisible() && window->objectName() == QStringLiteral("FileDialog"))
                    modal = window;
            if (!modal || modal == last_ || !modal->isVisible())
                return;
            last_ = modal;
            // Qt's class: the program's own file dialog is a QFileDialog.
            const QMetaObject *meta = modal->metaObject();
            while (!QByteArray(meta->className()).startsWith('Q'))
                meta = meta->superClass();
            seen << QString::fromLatin1(meta->className());
            if (steps.empty()) {
                modal->close();
                return;
            }
            auto step = steps.front();
            steps.pop_front();
            // Later, not inside this timer: the step may open a window of its own.
            QTimer::singleShot(0, modal, [step, modal] { step(modal); });
        });
        timer_.start(20);
    }

private:
    QTimer timer_;
    QPointer<QWidget> last_;
};

// The board as the program starts it, with the Qt dialogs.
struct RealBoard {
    TestPaths paths;
    Play play;
    FrameStore &store = play.Store();
    QtDialogs dialogs;
    FormMAIN form{play, dialogs};
    RealBoard()
    {
        dialogs.SetOwner(&form);
        form.show();
        if (!QTest::qWaitForWindowActive(&form))
            qFatal("the board window did not become active");
    }
};

void chooseInFileDialog(QWidget *modal, const QString &path)
{
    auto *dialog = qobject_cast<QFileDialog *>(modal);
    QVERIFY(dialog);
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!name) {
        dialog->reject();
        return;
    }
    name->setText(path);
    QMetaObject::invokeMethod(dialog, "accept");   // as the Open or Save button does
}

} // namespace

void TestSaving::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestSaving::startFolder_isTheProgramsUnlessItCannotBeWritten_data()
{
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("documentsGiven");
    QTest::addColumn<QString>("expected");
    QTest::newRow("writable program folder") << true << true << "program";
    QTest::newRow("read-only program folder") << false << true << "documents";
    QTest::newRow("read-only, no documents folder known") << false << false << "program";
}

void TestSaving::startFolder_isTheProgramsUnlessItCannotBeWritten()
{
    QFETCH(bool, writable);
    QFETCH(bool, documentsGiven);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString program = dir.filePath("program");
    const QString documents = documentsGiven ? dir.filePath("home/Documents") : QString();
    QStringList asked;
    const QString chosen = ChooseStartFolder(program, documents, [&](const QString &folder) {
        asked << folder;
        return writable;
    });
    QCOMPARE(asked, QStringList{program});
    QCOMPARE(chosen, expected == "program" ? program : documents);
    // The documents folder is made when it is chosen, and only then.
    QCOMPARE(QFileInfo(documents).isDir(), expected == "documents");
}

void TestSaving::startFolder_ofAReadOnlyMount_isTheDocumentsFolder()
{
    QTemporaryDir dir;
    const QString source = dir.filePath("source");
    const QString program = dir.filePath("program");
    QVERIFY(QDir().mkpath(source) && QDir().mkpath(program));
    QVERIFY(CanWriteFolder(program));
    if (!run("mount", {"--bind", "-o", "ro", source, program}))
        QSKIP("this system lets the test make no read-only bind mount (needs root and mount rights)");
    const QString chosen = ChooseStartFolder(program, dir.filePath("Documents"));
    const bool couldWrite = CanWriteFolder(program);
    QVERIFY(run("umount", {program}));
    QVERIFY(!couldWrite);
    QCOMPARE(chosen, dir.filePath("Documents"));
    QVERIFY(QFileInfo(chosen).isDir());
}

void TestSaving::saveOver_aFileInAFolderThatTakesNoNewFiles_writesItInPlace()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("shared");
    QVERIFY(QDir().mkpath(folder));
    const QString existing = folder + "/play.txt";
    QFile old(existing);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older play");
    old.close();
    // A folder of mode 0555 with a file the user may write.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    const auto unlock = qScopeGuard([&] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
    const ModesApply modes;
    QFile probe(folder + "/probe");
    if (probe.open(QIODevice::WriteOnly))
        QSKIP("files can still be made in a folder of mode 0555 here (root, and its overriding capabilities could not be dropped)");

    BoardFixture b;
    b.dialogs.fileAnswers.push_back(existing);
    QTest::keyClick(b.window(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(b.dialogs.messages(), QStringList());
    QVERIFY(contents(existing).startsWith("\"" + existing.toUtf8() + "\"\r\n"));
    QCOMPARE(b.store.DataFileName, existing);

    // A new file there still cannot be made, and says so.
    b.dialogs.fileAnswers.push_back(folder + "/new.txt");
    QTest::keyClick(b.window(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(b.dialogs.messages().size(), 1);
    QVERIFY(b.dialogs.messages().first().startsWith(QStringLiteral("「%1/new.txt」に保存できませんでした。").arg(folder)));
    QCOMPARE(b.store.DataFileName, existing);
}

void TestSaving::message_showsAFileNameInAngleBracketsAsItIs()
{
    QTemporaryDir dir;
    // "/" cannot stand in a name: "<b>x<" is a folder, "b>.txt" the file.
    QVERIFY(QDir(dir.path()).mkdir("<b>x<"));
    const QString path = dir.filePath("<b>x</b>.txt");
    RealBoard b;
    ModalScript script;
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    script.steps.push_back([&](QWidget *modal) { chooseInFileDialog(modal, path); });
    script.steps.push_back([&](QWidget *modal) {
        auto *label = modal->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        if (label) {
            shown = label->text();
            format = label->textFormat();
        }
        modal->close();
    });
    QTest::keyClick(b.form.windowHandle(), Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(script.seen, QStringList({"QFileDialog", "QMessageBox"}));
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(shown, QStringLiteral("「%1」を読み込めませんでした。\nファイルがありません").arg(path));
}

void TestSaving::fileDialog_staysOpenOnAFolderThatDoesNotExist()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("no such folder/play.txt");
    RealBoard b;
    ModalScript script;
    QPointer<QWidget> fileDialog;
    QString message;
    bool openAfterMessage = false;
    script.steps.push_back([&](QWidget *modal) {
        fileDialog = modal;
        chooseInFileDialog(modal, missing);
    });
    script.steps.push_back([&](QWidget *modal) {
        if (auto *label = modal->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
            message = label->text();
        modal->close();
    });
    // Back to the file dialog, still open; cancelled then.
    script.steps.push_back([&](QWidget *modal) {
        openAfterMessage = modal == fileDialog && modal->isVisible();
        modal->close();
    });
    QTest::keyClick(b.form.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(message, QStringLiteral("フォルダー「%1」がありません。").arg(dir.filePath("no such folder")));
    QVERIFY(openAfterMessage);
    QCOMPARE(b.store.DataFileName, QStringLiteral("デフォルト"));
    QVERIFY(!QFile::exists(missing + ".txt"));
}

// The save dialog has no owner and leaves the board usable: keys typed
// into the comment box while it is open change the play; Ctrl+S again
// brings the open dialog to the front rather than opening a second one
// (whose event loop would hold the first save until it closed); the save
// writes the play as it is when the dialog closes.
void TestSaving::saveDialog_leavesTheBoardUsable_andStaysTheOnlyOne()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("play.txt");
    RealBoard b;
    ModalScript script;
    bool modal = true;
    bool owned = true;
    bool inFront = false;
    script.steps.push_back([&](QWidget *dialog) {
        modal = QApplication::activeModalWidget() != nullptr;
        owned = dialog->parentWidget() != nullptr;
        // The coach clicks into the board's comment box and types.
        b.form.activateWindow();
        auto *comments = b.form.findChild<QPlainTextEdit *>(QStringLiteral("TextComments"));
        QTest::mouseClick(b.form.windowHandle(), Qt::LeftButton, {}, comments->mapTo(&b.form, QPoint(10, 10)));
        QTest::keyClick(b.form.windowHandle(), Qt::Key_End, Qt::ControlModifier);
        for (const char c : QByteArray(" meanwhile"))
            QTest::keyClick(b.form.windowHandle(), c);
        QTest::keyClick(b.form.windowHandle(), Qt::Key_S, Qt::ControlModifier);
        inFront = QTest::qWaitForWindowActive(dialog);
        chooseInFileDialog(dialog, path);
    });
    QTest::keyClick(b.form.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(script.seen, QStringList{"QFileDialog"});
    QVERIFY(!modal);
    QVERIFY(!owned);
    QVERIFY(inFront);
    QCOMPARE(b.store.Frames(1).GetComment(), QStringLiteral("COMMENTS 1 meanwhile"));
    QCOMPARE(b.store.DataFileName, path);
    QVERIFY(contents(path).contains("\"COMMENTS 1 meanwhile\""));
}

void TestSaving::longPath_givesUpTheStartOfItsFolders_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("short") << "/plays/a.txt";
    QTest::newRow("deep folders") << "/home/coach/" + QString("チーム練習/").repeated(30) + "速攻.txt";
    QTest::newRow("one long name") << "/plays/" + QString(400, QLatin1Char('x')) + ".txt";
}

void TestSaving::longPath_givesUpTheStartOfItsFolders()
{
    QFETCH(QString, path);
    BoardFixture b;
    b.store.DataFileName = path;
    b.form.MakeFrameCurrent(1);
    auto *label = b.find<PathLabel>("Label2");
    label->setText(QStringLiteral("ファイル名：") + path);
    const QRect area = label->contentsRect().adjusted(2, 1, -2, -1);
    const QString text = label->text();
    const QString shown = PathLabel::Shown(text, label->font(), area);
    QCOMPARE(text, QStringLiteral("ファイル名：") + path);
    // A save shows the name: the tooltip holds the whole path.
    QTemporaryDir dir;
    b.dialogs.fileAnswers.push_back(dir.filePath("a.txt"));
    QTest::keyClick(b.window(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(label->toolTip(), dir.filePath("a.txt"));
    const bool fitsWhole = shown == text;
    QCOMPARE(fitsWhole, QTest::currentDataTag() == QByteArray("short"));
    if (!fitsWhole) {
        QVERIFY(shown.startsWith(QStringLiteral("ファイル名：…")));
        // The end of the path stays, as much of it as the lines hold.
        QVERIFY(path.endsWith(shown.mid(7)));
        QVERIFY(shown.size() > 20);
        QVERIFY(PathLabel::Shown(shown, label->font(), area) == shown);
    }
}

QTEST_MAIN(TestSaving)
#include "test_saving.moc"
