/*
 * Narrows a list of candidate documents by two filters and hands the picked one back through the
 * shared dialog state. The items of the three lists carry indexes as their data, into tabs_,
 * SourceFieldList and sources_, with -1 for the unfiltered item. A newly chosen tab rebuilds the
 * field list and then the document list, a newly chosen field the document list alone, and a
 * rebuild ends by describing the current document. Form_Load gathers the tabs and fields from the
 * candidates, and the handlers depend on what it gathered.
 */
#include "xmltools/widgets/frm_insert_xml.h"

#include "definitions/definition_store.h"
#include "frame/dialog_state.h"
#include "platform/prompts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvx::xmltools::widgets {
namespace {

const QString All = QStringLiteral("<Все>");
const QString CrLf2 = QStringLiteral("\r\n\r\n");

// The position a list handled last, kept in its tag as a decimal string.
bool handled(QComboBox* list)
{
    // An unset tag reads as an empty text, which equals no number, so the first choice in a new
    // window counts as unhandled.
    return list->property("Tag").toString() == QString::number(list->currentIndex());
}
void markHandled(QComboBox* list)
{
    list->setProperty("Tag", QString::number(list->currentIndex()));
}

} // namespace

// Keeps `sources` and `defs` by reference, so both must outlive the window, and the candidates
// must keep their order: the document items hold indexes into them.
frmInsertXml::frmInsertXml(const std::vector<editor::fields::DocumentSource>& sources,
                           const definitions::DefinitionStore& defs, std::function<QString(int tab)> mainTabCaption,
                           QWidget* parent)
    : QDialog(parent), sources_(sources), defs_(defs), mainTabCaption_(std::move(mainTabCaption))
{
    setObjectName(QStringLiteral("frmInsertXml"));
    setWindowTitle(QStringLiteral("Выберите документ из списка"));
    setModal(true);
    razdel = new QComboBox(this);
    razdel->setObjectName(QStringLiteral("razdel"));
    pole = new QComboBox(this);
    pole->setObjectName(QStringLiteral("pole"));
    doc = new QComboBox(this);
    doc->setObjectName(QStringLiteral("doc"));
    for (QComboBox* c : {razdel, pole, doc}) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(40);
    }
    lRazdel = new QLabel(this);
    lRazdel->setObjectName(QStringLiteral("lRazdel"));
    lRazdel->setWordWrap(true);
    lRazdel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Five lines hold the longest description doc_Click builds when nothing wraps: tab, blank
    // line, table, blank line, row.
    lRazdel->setMinimumHeight(lRazdel->fontMetrics().lineSpacing() * 5);
    bPrint = new QPushButton(QStringLiteral("ОК"), this);
    bPrint->setDefault(true);
    bCancel = new QPushButton(QStringLiteral("Отмена"), this);
    Комманда2 = new QPushButton(QStringLiteral("Помощь"), this);

    auto* filters = new QGroupBox(QStringLiteral("Настроить фильтры:"), this);
    auto* form = new QFormLayout(filters);
    form->addRow(QStringLiteral("Вкладка:"), razdel);
    form->addRow(QStringLiteral("Поле / таблица:"), pole);
    auto* choice = new QGroupBox(QStringLiteral("Выберите документ:"), this);
    (new QVBoxLayout(choice))->addWidget(doc);
    auto* about = new QGroupBox(QStringLiteral("Сведения о выбранном документе:"), this);
    (new QVBoxLayout(about))->addWidget(lRazdel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bPrint);
    buttons->addWidget(bCancel);
    buttons->addWidget(Комманда2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filters);
    layout->addWidget(choice);
    layout->addWidget(about, 1);
    layout->addLayout(buttons);

    // The filters listen to `activated`, which only the user's choice emits, so code that sets
    // their index calls the handlers itself. The document list listens to every change of its
    // index.
    connect(razdel, &QComboBox::activated, this, [this] { razdel_Click(); });
    connect(pole, &QComboBox::activated, this, [this] { pole_Click(); });
    connect(doc, &QComboBox::currentIndexChanged, this, [this] { doc_Click(); });
    connect(bPrint, &QPushButton::clicked, this, [this] { bPrint_Click(); });
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Комманда2, &QPushButton::clicked, this, [] { frame::RunHelpCommand(); });
    Form_Load();
}

QString frmInsertXml::fieldCaption(const editor::fields::DocumentSource& s) const
{
    return s.FieldRow >= 0 ? defs_.Caption.value(s.FieldRow) : s.FieldCaption;
}

void frmInsertXml::Form_Load()
{
    razdel->clear();
    razdel->addItem(All, -1);
    pole->clear();
    pole->addItem(All, -1);
    doc->clear();
    SourceFieldList.clear();
    tabs_.clear();
    for (size_t i = 0; i < sources_.size(); ++i) {
        const editor::fields::DocumentSource& s = sources_[i];
        // A field counts as new by row and tab together: row 12 on tabs 1 and 2 gives two entries,
        // two documents in row 12 on tab 1 give one.
        const bool known = std::any_of(SourceFieldList.begin(), SourceFieldList.end(), [&s](const SourceField& f) {
            return f.fieldRow == s.FieldRow && f.tabIndex == s.TabIndex;
        });
        if (!known) {
            SourceFieldList.push_back({fieldCaption(s), s.FieldRow, s.TabIndex});
            pole->addItem(SourceFieldList.back().caption, int(SourceFieldList.size() - 1));
        }
        const TabKey key = tabKeyOf(s);
        if (std::find(tabs_.begin(), tabs_.end(), key) == tabs_.end()) {
            tabs_.push_back(key);
            const QString caption = !s.WindowCaption.isEmpty()
                                        ? s.WindowCaption
                                        : (mainTabCaption_ ? mainTabCaption_(s.TabIndex) : QString());
            razdel->addItem(caption, int(tabs_.size() - 1));
        }
        // Added after the candidate's tab item: the first item put into the empty list becomes
        // current and runs doc_Click, which looks that tab up.
        doc->addItem(s.DisplayText, int(i));
    }
    razdel->setCurrentIndex(0);
    // In a new window this call rebuilds both lists and marks both filters at position 0, so the
    // pole_Click below returns at once.
    razdel_Click();
    pole->setCurrentIndex(0);
    pole_Click();
    doc->setCurrentIndex(doc->count() > 0 ? 0 : -1);
    doc_Click();
}

void frmInsertXml::fillFields()
{
    // The item data stays the index in SourceFieldList: if only entries 2 and 5 lie on the chosen
    // tab, positions 1 and 2 carry 2 and 5.
    const int chosen = razdel->currentData().toInt();
    for (size_t i = 0; i < SourceFieldList.size(); ++i) {
        const SourceField& f = SourceFieldList[i];
        if (chosen < 0 || TabKey{f.fieldRow < 0, f.tabIndex} == tabs_[size_t(chosen)])
            pole->addItem(f.caption, int(i));
    }
}

void frmInsertXml::razdel_Click()
{
    if (handled(razdel))
        return;
    const QString remembered = pole->currentText();
    pole->clear();
    pole->addItem(All, -1);
    fillFields();
    // The chosen field is kept by its caption, as its position changes with the tab; when the new
    // tab lacks it, the choice falls back to the unfiltered item.
    const int same = pole->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive);
    pole->setCurrentIndex(same >= 0 ? same : 0);
    // Marks the new position, since the old one belongs to the old list: a leftover tag of 2 would
    // make a later choice of the new item 2 go unnoticed.
    markHandled(pole);
    markHandled(razdel);
    RefillDocumentList();
}

void frmInsertXml::pole_Click()
{
    if (handled(pole))
        return;
    RefillDocumentList();
    markHandled(pole);
}

void frmInsertXml::RefillDocumentList()
{
    const QString remembered = doc->currentText();
    const int tab = razdel->currentData().toInt();
    const int field = pole->currentData().toInt();
    // Keeps clear and addItem from running doc_Click on a half-filled list; the single call at the
    // end describes the final choice.
    const QSignalBlocker quiet(doc);
    doc->clear();
    for (size_t i = 0; i < sources_.size(); ++i) {
        const editor::fields::DocumentSource& s = sources_[i];
        if (tab >= 0 && !(tabKeyOf(s) == tabs_[size_t(tab)]))
            continue;
        if (field >= 0
            && (SourceFieldList[size_t(field)].fieldRow != s.FieldRow
                || SourceFieldList[size_t(field)].tabIndex != s.TabIndex))
            continue;
        doc->addItem(s.DisplayText, int(i));
    }
    const int same = doc->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive);
    doc->setCurrentIndex(same >= 0 ? same : (doc->count() > 0 ? 0 : -1));
    doc_Click();
}

QString frmInsertXml::TabCaptionOf(const editor::fields::DocumentSource& source) const
{
    const TabKey key = tabKeyOf(source);
    for (int i = 1; i < razdel->count(); ++i) {
        const int t = razdel->itemData(i).toInt();
        if (t >= 0 && size_t(t) < tabs_.size() && tabs_[size_t(t)] == key)
            return razdel->itemText(i);
    }
    return {};
}

void frmInsertXml::doc_Click()
{
    const int i = doc->currentIndex() < 0 ? -1 : doc->currentData().toInt();
    if (i < 0 || size_t(i) >= sources_.size()) {
        lRazdel->setText(QStringLiteral("Документ не выбран!"));
        return;
    }
    const editor::fields::DocumentSource& s = sources_[size_t(i)];
    QString text = QStringLiteral("Вкладка: ") + TabCaptionOf(s) + CrLf2;
    if (s.GridRow < 0)
        text += QStringLiteral("Поле: ") + fieldCaption(s);
    else
        text += QStringLiteral("Таблица: ") + fieldCaption(s) + CrLf2 + QStringLiteral("Строка: ")
                + QString::number(s.GridRow);
    lRazdel->setText(text);
}

void frmInsertXml::bPrint_Click()
{
    // An empty list leaves the index at -1; the window then stays open and the dialog state
    // untouched.
    if (doc->currentIndex() < 0) {
        platform::prompts().message(QStringLiteral("Выберите значение из списка!"), platform::MessageIcon::Warning,
                                    platform::MessageButtons::Ok, platform::Answer::Ok, {});
        doc->setFocus();
        return;
    }
    // The data is the index in `sources_`, valid whatever the filters show, whereas the position
    // counts only the filtered items.
    frame::DialogMode() = doc->currentData().toInt();
    frame::DialogAccepted() = true;
    accept();
}

} // namespace kvx::xmltools::widgets
