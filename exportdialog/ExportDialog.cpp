/*
 * Asks for the settings of one export with a form that holds only the fields its format takes. The
 * constructor fills those fields from the start settings, and Settings() reads them back over a
 * copy of the same start settings. A null field pointer stands for an option the format lacks, and
 * Settings() then leaves the start value alone. Signals keep the frame range in order and the OK
 * button in step with the title.
 */
#include "exportdialog/ExportDialog.h"

#include "exportdialog/TitleField.h"
#include "export/ExportFormat.h"
#include "model/FrameStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

ExportDialog::ExportDialog(const ExportSettings &start, QWidget *parent) : QDialog(parent), start_(start)
{
    using enum ExportOption;
    const ExportFormat &format = *start.format;
    setObjectName(QStringLiteral("ExportDialog"));
    setWindowTitle(format.dialogTitle);
    auto *form = new QFormLayout(this);

    if (format.Takes(Frame)) {
        frame_ = frameBox("Frame", start.frame);
        form->addRow(QStringLiteral("フレーム(&F):"), frame_);
    }
    if (format.Takes(Frames)) {
        first_ = frameBox("First", start.first);
        last_ = frameBox("Last", std::max(start.first, start.last));
        form->addRow(QStringLiteral("最初のフレーム(&F):"), first_);
        form->addRow(QStringLiteral("最後のフレーム(&T):"), last_);
        // A range never runs backwards: the other end follows.
        connect(first_, &QSpinBox::valueChanged, this, [this](int value) { last_->setValue(std::max(value, last_->value())); });
        // The two slots cannot chase each other, as valueChanged comes only when the value really
        // changes. With 3 to 8 shown, setting first to 10 moves last to max(10, 8) = 10, whose
        // slot sets first to min(10, 10) = 10, and there it ends.
        connect(last_, &QSpinBox::valueChanged, this, [this](int value) { first_->setValue(std::min(value, first_->value())); });
    }
    if (format.Takes(SecondsPerFrame)) {
        secondsPerFrame_ = new QDoubleSpinBox(this);
        secondsPerFrame_->setObjectName(QStringLiteral("SecondsPerFrame"));
        secondsPerFrame_->setRange(ExportSettings::MinSecondsPerFrame, ExportSettings::MaxSecondsPerFrame);
        // The step is for the arrows; a typed time between the steps is used for this export, but
        // RememberedSettings() gives the default in its place next time.
        secondsPerFrame_->setSingleStep(0.25);
        secondsPerFrame_->setDecimals(2);
        secondsPerFrame_->setSuffix(QStringLiteral(" 秒"));
        secondsPerFrame_->setValue(start.secondsPerFrame);
        form->addRow(QStringLiteral("1 フレームの時間(&D):"), secondsPerFrame_);
    }
    if (format.Takes(Size)) {
        size_ = new QComboBox(this);
        size_->setObjectName(QStringLiteral("Size"));
        for (const QSize &size : format.sizes)
            size_->addItem(QStringLiteral("%1 × %2").arg(size.width()).arg(size.height()), size);
        // indexOf() gives -1 for a size the format does not offer. The first one is then chosen,
        // since with no current item Settings() would read an invalid size.
        size_->setCurrentIndex(std::max(0, int(format.sizes.indexOf(start.size))));
        form->addRow(QStringLiteral("サイズ(&S):"), size_);
    }
    if (format.Takes(Fps)) {
        fps_ = new QComboBox(this);
        fps_->setObjectName(QStringLiteral("Fps"));
        for (int fps : format.fps)
            fps_->addItem(QStringLiteral("%1 fps").arg(fps), fps);
        fps_->setCurrentIndex(std::max(0, int(format.fps.indexOf(start.fps))));
        form->addRow(QStringLiteral("フレームレート(&R):"), fps_);
    }
    if (format.Takes(Court)) {
        court_ = new QComboBox(this);
        court_->setObjectName(QStringLiteral("Court"));
        // std::pair in the first entry gives the list its type, which the bare braces after it
        // could not. The court's number goes along as item data, by which findData() and
        // Settings() know it, so the texts can change freely.
        for (const auto &[court, name] : {std::pair{scene::Court::Auto, "自動（半面で収まれば半面）"},
                                          {scene::Court::Full, "全面（縦）"},
                                          {scene::Court::Landscape, "全面（横）"},
                                          {scene::Court::Top, "上の半面"},
                                          {scene::Court::Bottom, "下の半面（ゴールを上に）"}})
            court_->addItem(QString::fromUtf8(name), int(court));
        court_->setCurrentIndex(std::max(0, court_->findData(int(start.court))));
        form->addRow(QStringLiteral("コート(&O):"), court_);
    }
    // The play's title: the file's name, or what the coach makes of it.
    if (format.Takes(Title))
        title_ = AddTitleField(this, form, QStringLiteral("題名(&N):"), start.title, MaxTitleLength);
    // Adds its row at once, so the order of the calls below is the order on the form.
    const auto checkBox = [&](ExportOption option, const char *name, const QString &text, bool checked) -> QCheckBox * {
        if (!format.Takes(option))
            return nullptr;
        auto *box = new QCheckBox(text, this);
        box->setObjectName(QString::fromLatin1(name));
        box->setChecked(checked);
        form->addRow(box);
        return box;
    };
    captions_ = checkBox(Captions, "Captions", QStringLiteral("題名、フレーム番号とコメントを入れる(&C)"), start.captions);
    arrows_ = checkBox(Arrows, "Arrows", QStringLiteral("動き（矢印、スクリーン、手渡し、シュート）を描く(&A)"), start.arrows);
    names_ = checkBox(Names, "Names", QStringLiteral("選手名（No.1 などのままでない名前）を描く(&M)"), start.names);
    filledDefence_ = checkBox(FilledDefence, "FilledDefence",
                              QStringLiteral("守備側も攻撃側と同じ塗りつぶした円で描く（色だけで区別）(&D)"),
                              start.filledDefence);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("書き出す"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    if (title_) {
        const auto checkTitle = [this, ok] { ok->setEnabled(TitleHoldable(title_)); };
        connect(title_, &QLineEdit::textChanged, this, checkTitle);
        // The title was filled in before the connection, so the first check has to be made by
        // hand.
        checkTitle();
    }
    // Holds the dialog at the size its rows ask for; the coach cannot resize it.
    form->setSizeConstraint(QLayout::SetFixedSize);
}

QSpinBox *ExportDialog::frameBox(const char *name, int value)
{
    auto *box = new QSpinBox(this);
    box->setObjectName(QString::fromLatin1(name));
    // Set before the value, which the box clamps to the range it has at that moment; a new
    // QSpinBox stops at 99. A frame outside the store's range comes out as the nearer end.
    box->setRange(FrameStore::FirstFrame, FrameStore::LastFrame);
    box->setValue(value);
    return box;
}

ExportSettings ExportDialog::Settings() const
{
    ExportSettings settings = start_;
    if (frame_)
        settings.frame = frame_->value();
    if (first_) {
        settings.first = first_->value();
        // The slots already keep the two in order; max() makes sure of it for the settings handed
        // out.
        settings.last = std::max(first_->value(), last_->value());
    }
    if (secondsPerFrame_)
        settings.secondsPerFrame = secondsPerFrame_->value();
    if (size_)
        settings.size = size_->currentData().toSize();
    if (fps_)
        settings.fps = fps_->currentData().toInt();
    if (captions_)
        settings.captions = captions_->isChecked();
    if (court_)
        settings.court = scene::Court(court_->currentData().toInt());
    // Spaces at the ends go and runs of them become one: "  Horns   flare " gives "Horns flare".
    if (title_)
        settings.title = title_->text().simplified();
    if (arrows_)
        settings.arrows = arrows_->isChecked();
    if (names_)
        settings.names = names_->isChecked();
    if (filledDefence_)
        settings.filledDefence = filledDefence_->isChecked();
    return settings;
}
