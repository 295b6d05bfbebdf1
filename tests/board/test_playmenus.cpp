/*
 * Drives the menu commands from trigger to result: a test finds a QAction by object name, triggers
 * it on the form of a BoardFixture, then compares the frames in the store, what the widgets show
 * and the count of the undo history. The helpers in the unnamed namespace find menus and items and
 * end the run through qFatal when one is not there. The names dialog is modal, so its answers are
 * queued before the action that opens it. What reaches the disk is checked by reading it into a
 * second FrameStore. Each test builds its own board, so steps and names do not carry over between
 * tests.
 */
#include "BoardFixture.h"
#include "board/NamesDialog.h"
#include "datafile/DataFile.h"
#include "scene/PlayText.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

// The additions to the File and Edit menus: a ready-made play as a new
// play, the whole play mirrored or on the other half, the players' names.
// Each through the real menus, one step of the history.
class TestPlayMenus : public QObject {
    Q_OBJECT
private slots:
    void templates_areListedByTheirNames();
    void template_isANewUnsavedPlay_oneStep();
    // Qt Test does not run a slot ending in _data as a test: it calls it first to fill the table
    // for the test of the same name, which then runs once per row.
    void turn_isOneStepAndKeepsTheFrame_data();
    void turn_isOneStepAndKeepsTheFrame();
    void names_roundTripThroughASave();
    void names_refuseWhatTheFileCannotHold();
    void names_unchanged_isNoStep();
    void names_withControls_showAsSpaces_andStayUnlessEdited();
};

namespace {

QMenu *menu(const BoardFixture &b, const QString &name)
{
    // findChild searches the whole tree below the menu bar, so submenus such as Templates are
    // found by name as well.
    auto *m = b.form.menuBar()->findChild<QMenu *>(name);
    if (!m)
        qFatal("no menu %s", qPrintable(name));
    return m;
}

QAction *item(const BoardFixture &b, const QString &menuName, const QString &name)
{
    // Looks only at the menu's own actions; an item inside a submenu has to be asked for under
    // that submenu's name.
    for (QAction *a : menu(b, menuName)->actions())
        if (a->objectName() == name)
            return a;
    // qFatal does not return, so the missing return value after it is never reached.
    qFatal("no item %s", qPrintable(name));
}

// The template submenu as the coach opens it.
QList<QAction *> templateItems(const BoardFixture &b)
{
    QMenu *templates = menu(b, QStringLiteral("Templates"));
    // Emitting the signal by hand runs what is connected to it without putting a popup on the
    // screen.
    emit templates->aboutToShow();
    return templates->actions();
}

// Answers the names dialog that `trigger` opens, through its boxes.
void withNamesDialog(QAction *trigger, const std::function<void(NamesDialog &)> &answer)
{
    bool seen = false;
    // Queued before the trigger because trigger() does not come back while the modal dialog is
    // open: the timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<NamesDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        seen = true;
        answer(*dialog);
        // A failed check leaves only the answer function, and some answers just look at a box.
        // Without this the dialog would stay open and trigger() would never return.
        if (dialog->isVisible())
            dialog->reject();
    });
    trigger->trigger();
    QVERIFY(seen);
}

void typeInto(QLineEdit *box, const QString &text)
{
    box->selectAll();
    // The key empties the box as a user would; insert() then adds the whole string at once, so
    // Japanese text needs no key events of its own.
    QTest::keyClick(box, Qt::Key_Delete);
    box->insert(text);
}

} // namespace

void TestPlayMenus::templates_areListedByTheirNames()
{
    BoardFixture b;
    // After 保存, so that the specified items keep their order.
    const QList<QAction *> file = menu(b, QStringLiteral("File"))->actions();
    QCOMPARE(file.at(2)->objectName(), QStringLiteral("Save"));
    QCOMPARE(file.at(3)->menu(), menu(b, QStringLiteral("Templates")));
    QCOMPARE(file.at(3)->text(), QStringLiteral("テンプレートから新規作成(&T)"));

    const QList<QAction *> items = templateItems(b);
    // The count matches the ten labels looked for below, so an extra or doubled template fails
    // too. The order of the items is not checked.
    QCOMPARE(items.size(), 10);
    QStringList labels;
    for (QAction *a : items)
        labels << a->text();
    for (const char *expected : {"5アウト", "ホーンズ", "1-4ハイ", "ボックス", "ピック＆ロール", "ギブ＆ゴー", "2-3ゾーン",
                                 "1-3-1ゾーン", "ベースライン・インバウンド", "サイドライン・インバウンド"})
        QVERIFY2(labels.contains(QString::fromUtf8(expected)), expected);
    // Opening it again lists them once.
    QCOMPARE(templateItems(b).size(), 10);
}

void TestPlayMenus::template_isANewUnsavedPlay_oneStep()
{
    BoardFixture b;
    for (QAction *a : templateItems(b)) {
        // The comment goes straight into the store on a frame other than 1, so the command has to
        // move the board back to frame 1 and the undo has to bring back a frame that is not on
        // show.
        b.scrollBar()->setValue(40);
        b.store.Frames(40).PutComment(QStringLiteral("mine"));
        const FrameStore &s = b.store;
        // From the second pass on the board still holds the previous template, redone at the end
        // of the loop, so this copy and the title are that template's.
        const ClassFrame before1 = s.Frames(1);
        const int steps = b.play.UndoHistory().count();
        const QString titleBefore = scene::PlayTitle(s);
        a->trigger();
        // From the second pass on the play being replaced is itself unsaved, and still no dialog
        // may appear.
        QVERIFY2(b.dialogs.asked.isEmpty(), qPrintable(a->text()));

        FrameStore file;
        file.CreateFrames();
        // The action's data holds the path of the template's file; reading it here gives the
        // expected frames independently of the board.
        file.DataFileName = a->data().toString();
        QCOMPARE(ReadDataFile(file), QString());
        for (int n = 1; n <= 255; ++n)
            QVERIFY(s.Frames(n) == file.Frames(n));
        QCOMPARE(b.store.DataFileName, FrameStore::DefaultFileName);
        QCOMPARE(b.find<QLabel>("Label2")->text(), QStringLiteral("ファイル名：デフォルト"));
        QCOMPARE(b.store.CurrentFrame, 1);
        // The comment may go on after the name, so only the text up to the first line break is
        // compared.
        QCOMPARE(b.comments()->toPlainText().section(u'\n', 0, 0), a->text());
        QVERIFY(!b.play.UndoHistory().isClean());
        // Titled by its menu name in every picture, not "作戦".
        QCOMPARE(scene::PlayTitle(s), a->text());

        // One step: undo gives back the play as it was.
        QCOMPARE(b.play.UndoHistory().count(), steps + 1);
        QTest::keyClick(b.window(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(s.Frames(1) == before1);
        QCOMPARE(s.Frames(40).GetComment(), QStringLiteral("mine"));
        QCOMPARE(scene::PlayTitle(s), titleBefore);
        QTest::keyClick(b.window(), Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(s.Frames(1) == file.Frames(1));
        QCOMPARE(scene::PlayTitle(s), a->text());
    }
    // Save asks for a name: the ready-made file is never written.
    QTemporaryDir dir;
    // The answer has no ending and the store's name then has .txt, so saving adds it; the title
    // below drops both folder and ending.
    b.dialogs.fileAnswers.push_back(dir.filePath("mine"));
    QTest::keyClick(b.window(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(b.dialogs.kinds(), QStringList{"save"});
    QCOMPARE(b.store.DataFileName, dir.filePath("mine.txt"));
    // Saved, it is the coach's own play, called by its file's name.
    QCOMPARE(scene::PlayTitle(b.store), QStringLiteral("mine"));
}

void TestPlayMenus::turn_isOneStepAndKeepsTheFrame_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<float>("x");        // red 2's left after, from 1000
    QTest::addColumn<float>("y");        // its top, from 2000
    QTest::addColumn<int>("facing");     // from 2
    // The left edge goes from 1000 to 5640 - 1000 = 4640 in both rows, and the top from 2000 to
    // 9960 - 2000 = 7960 in the second only. The facings fit twelve to a turn: mirrored 12 - 2 =
    // 10, turned by half 2 + 6 = 8.
    QTest::newRow("mirror") << "Mirror" << "左右反転(&M)" << 4640.0f << 2000.0f << 10;
    QTest::newRow("other half") << "OtherHalf" << "反対側のコートへ(&O)" << 4640.0f << 7960.0f << 8;
}

void TestPlayMenus::turn_isOneStepAndKeepsTheFrame()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(int, facing);
    BoardFixture b;
    // The first frame, the one on show and the last: a command that turned just the current frame
    // would fail. The values are put in before the scroll bar moves to 7, so that move displays
    // them.
    for (int n : {1, 7, 255}) {
        b.store.Frames(n).PutRED_x(2, 1000);
        b.store.Frames(n).PutRED_y(2, 2000);
        b.store.Frames(n).PutRED_rot(2, 2);
    }
    b.scrollBar()->setValue(7);
    const int steps = b.play.UndoHistory().count();
    QAction *turn = item(b, "Edit", name);
    QCOMPARE(turn->text(), caption);
    // After the undo items.
    const QList<QAction *> edit = menu(b, "Edit")->actions();
    QVERIFY(edit.indexOf(turn) > edit.indexOf(item(b, "Edit", "Redo")));
    turn->trigger();

    QCOMPARE(b.play.UndoHistory().count(), steps + 1);
    QCOMPARE(b.store.CurrentFrame, 7);
    QCOMPARE(b.scrollBar()->value(), 7);
    for (int n : {1, 7, 255}) {
        QCOMPARE(b.store.Frames(n).GetRED_x(2), x);
        QCOMPARE(b.store.Frames(n).GetRED_y(2), y);
        QCOMPARE(int(b.store.Frames(n).GetRED_rot(2)), facing);
    }
    // The board shows the turned frame.
    QCOMPARE(b.red(2)->Left(), x);
    QCOMPARE(b.red(2)->Top(), y);

    // A single undo has to restore all three frames and leave frame 7 current.
    QTest::keyClick(b.window(), Qt::Key_Z, Qt::ControlModifier);
    for (int n : {1, 7, 255}) {
        QCOMPARE(b.store.Frames(n).GetRED_x(2), 1000.0f);
        QCOMPARE(int(b.store.Frames(n).GetRED_rot(2)), 2);
    }
    QCOMPARE(b.red(2)->Left(), 1000.0f);
    QCOMPARE(b.store.CurrentFrame, 7);
}

void TestPlayMenus::names_roundTripThroughASave()
{
    QTemporaryDir dir;
    BoardFixture b;
    b.scrollBar()->setValue(12);
    const QString tooltip = b.red(1)->toolTip();
    const int steps = b.play.UndoHistory().count();
    withNamesDialog(item(b, "Edit", "Names"), [](NamesDialog &d) {
        QCOMPARE(d.Box(1)->text(), QStringLiteral("No.1"));
        QCOMPARE(d.Box(0)->text(), QStringLiteral("Ball"));
        typeInto(d.Box(1), QStringLiteral("山田"));
        typeInto(d.Box(5), QStringLiteral("センター"));
        // Box 0 is the ball, boxes 1 and 5 are red 1 and 5, and the black players follow: box 8 is
        // black 8 - 5 = 3, as the read-back below shows.
        typeInto(d.Box(8), QStringLiteral("ﾀﾅｶ"));
        typeInto(d.Box(0), QStringLiteral("ボール"));
        QTest::keyClick(d.Box(8), Qt::Key_Return);
        QVERIFY(!d.isVisible());
    });
    QCOMPARE(b.play.UndoHistory().count(), steps + 1);
    QCOMPARE(b.store.CurrentFrame, 12);
    // The board's tooltips stay as they are.
    QCOMPARE(b.red(1)->toolTip(), tooltip);

    b.dialogs.fileAnswers.push_back(dir.filePath("names"));
    item(b, "File", "Save")->trigger();
    QCOMPARE(b.dialogs.kinds(), QStringList{"save"});
    // A fresh store, so the names compared come from the saved file and not from the board's
    // memory.
    FrameStore back;
    back.CreateFrames();
    back.DataFileName = dir.filePath("names.txt");
    QCOMPARE(ReadDataFile(back), QString());
    const ClassFrame &f = back.Frames(1);
    QCOMPARE(f.GetRED_name(1), QStringLiteral("山田"));
    QCOMPARE(f.GetRED_name(2), QStringLiteral("No.2"));
    QCOMPARE(f.GetRED_name(5), QStringLiteral("センター"));
    QCOMPARE(f.GetBLK_name(3), QStringLiteral("ﾀﾅｶ"));
    QCOMPARE(f.GetBall_name(), QStringLiteral("ボール"));

    // The dialog shows the names the play holds; undo takes them back.
    item(b, "Edit", "Undo")->trigger();
    QCOMPARE(b.store.Frames(1).GetRED_name(1), QStringLiteral("No.1"));
    // The answer only looks, and the helper then cancels the dialog. That must not add a step,
    // since a new step here would drop the redo used next.
    withNamesDialog(item(b, "Edit", "Names"), [](NamesDialog &d) { QCOMPARE(d.Box(1)->text(), QStringLiteral("No.1")); });
    item(b, "Edit", "Redo")->trigger();
    withNamesDialog(item(b, "Edit", "Names"), [](NamesDialog &d) { QCOMPARE(d.Box(1)->text(), QStringLiteral("山田")); });
}

void TestPlayMenus::names_refuseWhatTheFileCannotHold()
{
    BoardFixture b;
    const int steps = b.play.UndoHistory().count();
    withNamesDialog(item(b, "Edit", "Names"), [&b](NamesDialog &d) {
        typeInto(d.Box(2), QStringLiteral("José"));
        // This name can be stored, so there is just one message, and it names only the character
        // and player of box 2.
        typeInto(d.Box(7), QStringLiteral("李"));
        QTest::keyClick(d.Box(2), Qt::Key_Return);
        // Still open, on the box that holds what the file cannot.
        QVERIFY(d.isVisible());
        QCOMPARE(d.focusWidget(), d.Box(2));
        QCOMPARE(b.dialogs.messages().size(), 1);
        QVERIFY(b.dialogs.messages()[0].contains(QStringLiteral("「é」")));
        QVERIFY(b.dialogs.messages()[0].contains(QStringLiteral("赤の 2")));
        typeInto(d.Box(2), QStringLiteral("ホセ"));
        QTest::keyClick(d.Box(2), Qt::Key_Return);
        QVERIFY(!d.isVisible());
    });
    // The refused attempt leaves no step behind; both names arrive together in the one accepted.
    QCOMPARE(b.play.UndoHistory().count(), steps + 1);
    QCOMPARE(b.store.Frames(1).GetRED_name(2), QStringLiteral("ホセ"));
    QCOMPARE(b.store.Frames(1).GetBLK_name(2), QStringLiteral("李"));
}

void TestPlayMenus::names_unchanged_isNoStep()
{
    BoardFixture b;
    const int steps = b.play.UndoHistory().count();
    // Return with nothing changed and, below, Escape after a change are the two ways out that must
    // leave the history alone.
    withNamesDialog(item(b, "Edit", "Names"), [](NamesDialog &d) { QTest::keyClick(d.Box(1), Qt::Key_Return); });
    withNamesDialog(item(b, "Edit", "Names"), [](NamesDialog &d) {
        typeInto(d.Box(1), QStringLiteral("changed"));
        QTest::keyClick(d.Box(1), Qt::Key_Escape);
    });
    QCOMPARE(b.play.UndoHistory().count(), steps);
    QCOMPARE(b.store.Frames(1).GetRED_name(1), QStringLiteral("No.1"));
}

// A hand-made file's names with an escape and a backspace: the boxes show them
// as spaces, and a name whose box is left alone stays as the file has it.
void TestPlayMenus::names_withControls_showAsSpaces_andStayUnlessEdited()
{
    QTemporaryDir dir;
    FrameStore file;
    file.CreateFrames();
    for (const int frame : {0, 1}) {
        // A hex escape takes in every hex digit that follows it; here [ and, in the next name, t
        // end it. A letter from a to f in that place would become part of the character.
        file.Frames(frame).PutBall_name(QStringLiteral("B\x1b[2Jall"));
        file.Frames(frame).PutRED_name(1, QStringLiteral("rlo\x08txt"));
    }
    file.DataFileName = dir.filePath("names.txt");
    QCOMPARE(WriteDataFile(file), QString());
    BoardFixture b;
    b.dialogs.fileAnswers.push_back(file.DataFileName);
    item(b, "File", "Load")->trigger();
    QCOMPARE(b.store.Frames(1).GetBall_name(), QStringLiteral("B\x1b[2Jall"));
    const int steps = b.play.UndoHistory().count();
    withNamesDialog(item(b, "Edit", "Names"), [](NamesDialog &d) {
        // One control character becomes one space, and the printable rest of the sequence stays.
        QCOMPARE(d.Box(0)->text(), QStringLiteral("B [2Jall"));
        QCOMPARE(d.Box(1)->text(), QStringLiteral("rlo txt"));
        QTest::keyClick(d.Box(1), Qt::Key_Return);
    });
    // The box text differs from the stored name even when untouched, so comparing the two alone
    // would wrongly count as a change and add a step.
    QCOMPARE(b.play.UndoHistory().count(), steps);
    withNamesDialog(item(b, "Edit", "Names"), [](NamesDialog &d) {
        typeInto(d.Box(2), QStringLiteral("山田"));
        typeInto(d.Box(1), QStringLiteral("rlo txt!"));
        QTest::keyClick(d.Box(2), Qt::Key_Return);
    });
    QCOMPARE(b.play.UndoHistory().count(), steps + 1);
    // The ball's box was left alone, so its escape survives a step that changes other names; red 1
    // was edited and takes the box's text, space included.
    QCOMPARE(b.store.Frames(1).GetBall_name(), QStringLiteral("B\x1b[2Jall"));
    QCOMPARE(b.store.Frames(1).GetRED_name(1), QStringLiteral("rlo txt!"));
    QCOMPARE(b.store.Frames(1).GetRED_name(2), QStringLiteral("山田"));
}

// The Q_OBJECT class is defined in a .cpp, so moc's output has to be included after it for the
// slots to be known to Qt Test.
QTEST_MAIN(TestPlayMenus)
#include "test_playmenus.moc"
