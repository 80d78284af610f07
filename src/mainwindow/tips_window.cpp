/*
 * Shows tips one at a time in a dialog, with buttons to step through them and a link in the text
 * that opens in the browser. The constructor builds the widgets, parses the XML, shuffles the tips
 * once and shows the first; stepping then walks that fixed order in a circle. showTip records the
 * character range of the link, and the event filter turns a mouse release into a character
 * position that clickAt tests against this range. Closing the dialog stores whether tips appear at
 * the next start.
 */
#include "mainwindow/tips_window.h"

#include "frame/names.h"
#include "frame/settings_keys.h"
#include "frame/xml_node_path.h"
#include "platform/desktop.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "platform/xml.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStyle>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kvx::mainwindow {
namespace {

QString childText(const platform::XmlNode& tip, const char* path)
{
    // A missing child reads as empty text, so a tip without the hyperlink flag is simply a tip
    // without a link.
    const platform::XmlNode n = frame::XmlNodePathEx(tip, QString::fromLatin1(path), 0);
    return n ? n.text() : QString();
}

} // namespace

QList<TipRecord> parseTips(const QString& xml)
{
    QList<TipRecord> tips;
    const platform::XmlDocument doc = platform::XmlDocument::parse(xml);
    // Unreadable XML gives an empty list; the dialog then opens with a blank text and its step
    // buttons do nothing.
    if (doc.isNull())
        return tips;
    for (const platform::XmlNode& tip : doc.select(QStringLiteral("//tip"))) {
        TipRecord r;
        r.Text = childText(tip, "tip/Text");
        if (childText(tip, "tip/HasHyperlink") == QLatin1String("1")) {
            r.HasHyperlink = true;
            r.Hyperlink = childText(tip, "tip/Hyperlink");
            r.HyperlinkText = childText(tip, "tip/HyperlinkText");
        }
        tips << r;
    }
    return tips;
}

QString builtInTipsXml()
{
    QFile f(QStringLiteral(":/tips/tips.xml"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

void shuffleTips(QList<TipRecord>& tips, QRandomGenerator& random)
{
    // As j stays below i, no swap leaves an element in place, and in the end no tip keeps its
    // original position: A, B, C becomes B, C, A or C, A, B. Lists of none or one skip the loop,
    // so the bound is never zero.
    for (qsizetype i = tips.size() - 1; i >= 1; --i) {
        const qsizetype j = qsizetype(random.bounded(quint64(i))); // 0 <= j < i
        tips.swapItemsAt(i, j);
    }
}

// A setting never stored counts as "1", so tips appear until the user turns them off.
bool tipsShownOnStart()
{
    return platform::SettingsStore::get(frame::ApplicationTitle, frame::FieldSettingsSection, frame::ShowOnStartKey,
                                        QStringLiteral("1"))
           == QLatin1String("1");
}

frmDoYouKnow::frmDoYouKnow(QWidget* owner, const QString& tipsXml, QRandomGenerator* random) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmDoYouKnow"));
    setWindowTitle(frame::ApplicationTitle);
    if (owner)
        setWindowIcon(owner->windowIcon());

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* picture = new QLabel(frame);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    auto* heading = new QLabel(QStringLiteral("Знаете ли Вы, что..."), frame);
    heading->setObjectName(QStringLiteral("Label1"));
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSize(11);
    heading->setFont(bold);
    txt_ = new QTextEdit(frame);
    txt_->setObjectName(QStringLiteral("txt"));
    txt_->setReadOnly(true);
    // A text edit gets its mouse events through its viewport, so a filter on the box itself would
    // miss the clicks.
    txt_->viewport()->installEventFilter(this);
    auto* head = new QHBoxLayout;
    head->addWidget(picture);
    head->addWidget(heading, 1);
    auto* inner = new QVBoxLayout(frame);
    inner->addLayout(head);
    inner->addWidget(txt_, 1);

    chk_ = new QCheckBox(QStringLiteral("Больше не показывать"), this);
    chk_->setObjectName(QStringLiteral("chkShowOnStart"));
    auto* previous = new QPushButton(QStringLiteral("< Назад"), this);
    previous->setObjectName(QStringLiteral("btnPrevious"));
    // Without this, a focused button would take over the Enter key; this way Enter stays with the
    // default button, which shows the next tip.
    previous->setAutoDefault(false);
    next_ = new QPushButton(QStringLiteral("Далее >"), this);
    next_->setObjectName(QStringLiteral("btnNext"));
    next_->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setAutoDefault(false);
    connect(previous, &QPushButton::clicked, this, [this] { btnPrevious_Click(); });
    connect(next_, &QPushButton::clicked, this, [this] { btnNext_Click(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject); // Esc does the same

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chk_);
    bottom->addStretch(1);
    bottom->addWidget(previous);
    bottom->addWidget(next_);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addLayout(bottom);
    resize(520, 300);

    tips_ = parseTips(tipsXml);
    // The clock seeds the order when the caller passes no generator; a caller's own generator with
    // a fixed seed makes the order repeatable. It is used during construction and not kept.
    QRandomGenerator clock{quint32(QDateTime::currentMSecsSinceEpoch())};
    shuffleTips(tips_, random ? *random : clock);
    showTip(0);
}

void frmDoYouKnow::ShowAdjacentTip(bool forward)
{
    const int last = TipsUpperBound();
    if (last < 0)
        return;
    int i = index_;
    // Both ends wrap round: with last at 4, forward from 4 gives 0 and back from 0 gives 4.
    if (forward)
        i = i >= last ? 0 : i + 1;
    else
        i = i <= 0 ? last : i - 1;
    showTip(i);
}

void frmDoYouKnow::showTip(int index)
{
    index_ = index;
    // The old link range is dropped before anything can return early; otherwise a click on a tip
    // without a link would still open the previous tip's address. A start of -1 means no link, and
    // a start of 0 or more implies a valid index_.
    linkStart_ = -1;
    linkLength_ = 0;
    txt_->clear();
    if (index < 0 || index > TipsUpperBound())
        return;
    const TipRecord& r = tips_.at(index);
    txt_->setPlainText(r.Text);

    QTextCharFormat plain;
    QFont font = txt_->font();
    font.setPointSize(10);
    plain.setFont(font);
    plain.setForeground(Qt::black);
    plain.setFontUnderline(false);
    // The plain format covers the whole text first and is also the base of the link's format, so
    // the link differs from it in colour and underline alone.
    QTextCursor all(txt_->document());
    all.select(QTextCursor::Document);
    all.setCharFormat(plain);

    if (!r.HasHyperlink || r.HyperlinkText.isEmpty())
        return;
    // Positions of the document count a line break as one character, as the text holds it.
    const qsizetype at = txt_->toPlainText().indexOf(r.HyperlinkText);
    // If the link's text does not occur in the tip, the tip stays plain and nothing in it can be
    // clicked; if it occurs several times, the first place becomes the link.
    if (at < 0)
        return;
    linkStart_ = int(at);
    linkLength_ = int(r.HyperlinkText.size());
    QTextCharFormat link = plain;
    link.setForeground(QColor(0, 0, 255));
    link.setFontUnderline(true);
    QTextCursor c(txt_->document());
    // The first call sets both ends of the selection and the second moves one of them. For "See
    // site now" with the link "site" the start is 4 and the length 4, so the selection runs from 4
    // to 8.
    c.setPosition(linkStart_);
    c.setPosition(linkStart_ + linkLength_, QTextCursor::KeepAnchor);
    c.setCharFormat(link);
}

void frmDoYouKnow::clickAt(int position)
{
    // The end is exclusive: with start 4 and length 4, positions 4 to 7 are the link and 8 is not.
    if (linkStart_ < 0 || position < linkStart_ || position >= linkStart_ + linkLength_)
        return;
    // Putting the cursor at the start also drops the selection, if the mouse made one on the link.
    QTextCursor c = txt_->textCursor();
    c.setPosition(0);
    txt_->setTextCursor(c);
    const QString address = tips_.at(index_).Hyperlink;
    // As F1 does when nothing can show its guide: the user learns why nothing opened.
    if (!platform::Desktop::openWebAddress(address))
        platform::prompts().message(QStringLiteral("Не удается открыть ссылку: не найден браузер для просмотра "
                                                   "страницы\n")
                                        + address + QStringLiteral("\nОткройте этот адрес в браузере."),
                                    platform::MessageIcon::None, platform::MessageButtons::Ok, platform::Answer::Ok,
                                    {});
}

bool frmDoYouKnow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txt_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* e = static_cast<QMouseEvent*>(event);
        const QTextCursor c = txt_->cursorForPosition(e->position().toPoint());
        // The cursor stands between characters: a click left of it was on the character before.
        int position = c.position();
        // A click on the right half of a character yields the gap after it. On the last letter of
        // a link covering 4 to 7 that gap is 8, outside the range, and the step back to 7 makes
        // the click count.
        if (e->position().x() < txt_->cursorRect(c).left() && position > 0)
            --position;
        clickAt(position);
    }
    // The release is not swallowed, so the text box can still finish its own mouse handling.
    return QDialog::eventFilter(watched, event);
}

// The close button, Esc and the window's own close control all end here through reject, so the
// choice is stored in one place. A ticked box stores "0", the value tipsShownOnStart reads as off.
void frmDoYouKnow::done(int result)
{
    platform::SettingsStore::save(frame::ApplicationTitle, frame::FieldSettingsSection, frame::ShowOnStartKey,
                                  chk_->isChecked() ? QStringLiteral("0") : QStringLiteral("1"));
    QDialog::done(result);
}

} // namespace kvx::mainwindow
