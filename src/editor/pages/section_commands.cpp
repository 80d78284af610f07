// The procedures of the section pages that add, delete and clear section copies, apply the
// dependent-field rules and move between fields.

#include "editor/pages/section_pages.h"

#include "definitions/definition_store.h"
#include "document/grid_emptiness.h"
#include "editor/pages/dependent_fields.h"
#include "editor/pages/field_bindings.h"
#include "editor/pages/field_events.h"
#include "frame/names.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"

#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTabBar>

namespace kvx::editor::pages {

using document::ControlFamily;
using document::SectionCopyTables;
namespace kinds = document::kinds;

namespace {

constexpr int MaxTabs = 255;

const QString NotAdded = QStringLiteral("Невозможно добавить раздел.");
const QString Added = QStringLiteral("Раздел был добавлен.");
const QString NotDeleted = QStringLiteral("Раздел не был удален.");
const QString Deleted = QStringLiteral("Раздел удален.");

void warn(const QString& text)
{
    platform::prompts().warning(text);
}

} // namespace

// ---- Small services -------------------------------------------------------------------------

void SectionPages::markModified()
{
    doc_.setModified(true);
    if (services_.refreshCaption)
        services_.refreshCaption();
}

void SectionPages::showStatus(const QString& text)
{
    if (services_.statusText)
        services_.statusText(text);
}

int SectionPages::tabIndexOf(const QString& sectionKey, int copy) const
{
    for (int i = ts1_->count() - 1; i >= 0; --i)
        if (ts1_->tabData(i).toString() == sectionKey && (copy == 0 || copyOfCaption(ts1_->tabText(i)) == copy))
            return i;
    return -1;
}

QString SectionPages::selectedTabKey() const
{
    return ts1_->tabData(ts1_->currentIndex()).toString();
}

int SectionPages::selectedTabCopy() const
{
    return copyOfCaption(ts1_->tabText(ts1_->currentIndex()));
}

void SectionPages::selectTabQuietly(int index)
{
    if (index < 0 || index >= ts1_->count())
        return;
    const QScopedValueRollback keep(AddingSectionsFlag, true);
    ts1_->setCurrentIndex(index);
}

// ---- Adding ---------------------------------------------------------------------------------

void SectionPages::ДобавитьРаздел(const QString& key, bool quiet)
{
    QString k = key;
    ДобавитьРаздел(k, quiet);
}

void SectionPages::ДобавитьРаздел(QString& key, bool quiet)
{
    if (ts1_->count() >= MaxTabs) {
        if (!quiet)
            warn(QStringLiteral("Невозможно добавить раздел, т.к. это превысит максимально допустимое количество "
                                "разделов: 255."));
        return;
    }
    if (key.isEmpty())
        key = selectedTabKey();
    selectTabQuietly(tabIndexOf(key));

    definitions::DefinitionStore& defs = doc_.definitions();
    const int s = int(defs.SectionKeys.indexOf(key));
    if (s < 0 || !SectionCopyTables::isSection(s))
        return;
    SectionCopyTables& tables = doc_.sectionCopies();
    const bool multi = defs.SectionMultiCopy.value(s);
    if (!multi && tables.added(s, 1)) {
        showStatus(NotAdded);
        warn(QStringLiteral("Невозможно добавить раздел, т.к. в документе этот раздел может быть только в одном "
                            "экземпляре."));
        return;
    }
    if (tables.copyCount(s) >= SectionCopyTables::MaxCopies) {
        showStatus(NotAdded);
        warn(QStringLiteral("Невозможно добавить раздел, т.к. это превысит максимально допустимое количество "
                            "экземпляров раздела: %1.")
                 .arg(SectionCopyTables::MaxCopies));
        return;
    }
    const bool anyAdded = tables.anyAdded(s);
    if (tables.copyCount(s) == 0 || anyAdded)
        tables.setCopyCount(s, multi ? tables.copyCount(s) + 1 : 1);
    const int count = tables.copyCount(s);
    // With no copy added the section has one tab, selected above: its copy is added again.
    const int copy = anyAdded ? count : selectedTabCopy();
    tables.setAdded(s, copy, true);

    if (count > 1 && anyAdded) {
        PageHideFlag = true;
        LayoutShownPage();
        PageHideFlag = false;
        BuildSectionPages(true, s);
    } else if (copy == count && services_.openLists) {
        // The copy's page exists: only its pick lists are filled, anew so that a copy added
        // again does not list every item twice. (They reach the newest copy only; a copy added
        // again below the count keeps the lists it has.)
        const int first = defs.SectionFirstFieldRow[size_t(s)];
        const int end = std::min(defs.SectionFirstFieldRow[size_t(s + 1)], defs.fieldRowCount());
        for (int row = first; row < end; ++row)
            if (defs.FieldKind[row] == kinds::Combo && defs.ListName[row].isEmpty())
                doc_.Элемент(document::elementCode(copy, row), 0).setItems({});
        services_.openLists(true, s);
    }
    // The page of the copy just added, whatever its number: laying out the highest copy
    // instead would show a page without a tab over it.
    ShownSectionCopy = copy;
    LayoutShownPage();
    markModified();
    showStatus(Added);
    selectTabQuietly(tabIndexOf(key, copy));
}

void SectionPages::AskAddOptionalSection(int section, int& copy)
{
    if (copy <= 0)
        copy = 1;
    if (doc_.sectionCopies().added(section, copy))
        return;
    const QString ask = platform::SettingsStore::get(frame::ApplicationTitle, QStringLiteral("User"),
                                                     QStringLiteral("QNewPart"), QStringLiteral("1"));
    if (ask != u"1")
        return;
    const platform::Answer a = platform::prompts().message(
        QStringLiteral("Этот раздел не является обязательным в документе и заполняется по мере необходимости. "
                       "Раздел необходимо сначала добавить кнопкой \"Добавить раздел\" в панели кнопок, а затем "
                       "вводить его содержимое. Добавить раздел сейчас? Да/Нет, Отмена - не выводить больше это "
                       "сообщение."),
        platform::MessageIcon::Information, platform::MessageButtons::YesNoCancel, platform::Answer::None, {});
    if (a == platform::Answer::Yes)
        ДобавитьРаздел(QString(), false);
    else if (a == platform::Answer::Cancel)
        platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("User"), QStringLiteral("QNewPart"),
                                      QStringLiteral("0"));
}

// ---- Deleting and clearing ------------------------------------------------------------------

void SectionPages::DeleteSection(const QString& key)
{
    QString k = key;
    DeleteSection(k);
}

void SectionPages::DeleteSection(QString& key)
{
    const bool asking = key.isEmpty();
    if (!asking)
        selectTabQuietly(tabIndexOf(key));  // asks nothing, not even whether to add
    definitions::DefinitionStore& defs = doc_.definitions();
    SectionCopyTables& tables = doc_.sectionCopies();
    const QString tag = selectedTabKey();
    const int s = defs.НомерРаздела(tag);
    const int copy = selectedTabCopy();
    if (!tables.added(s, copy)) {
        if (asking)
            warn(QStringLiteral("Этот раздел можно только добавить, но нельзя удалить."));
        showStatus(NotDeleted);
        return;
    }
    LayoutAllCopiesFlag = false;
    const bool otherAdded = tables.otherAdded(s, copy);
    auto confirmed = [&] {
        return !asking
               || platform::prompts().message(QStringLiteral("Удалить текущий раздел?"), platform::MessageIcon::Warning,
                                              platform::MessageButtons::YesNo, platform::Answer::None, {})
                      == platform::Answer::Yes;
    };
    auto refuseRequired = [&] {
        if (asking)
            warn(QStringLiteral("Этот раздел нельзя удалить, так как он является обязательным."));
        showStatus(NotDeleted);
    };
    const bool required = defs.SectionRequired.value(s);

    if (defs.SectionMultiCopy.value(s) && tables.copyCount(s) >= 1 && !otherAdded) {
        // The last copy of a section that may have several: its tab stays, its page emptied
        // and shown disabled.
        if (!confirmed())
            return;
        if (required) {
            refuseRequired();
            return;
        }
        tables.setAdded(s, copy, false);
        очиститьВкладку(tag, copy);
        forgetCopy(s, copy);
        LayoutAllCopiesFlag = true;
        LayoutShownPage();
        LayoutAllCopiesFlag = false;
        markModified();
        showStatus(Deleted);
        return;
    }

    if (!confirmed())
        return;
    if (s >= 0) {
        if (required && !otherAdded) {
            refuseRequired();
            return;
        }
        PageHideFlag = true;
        очиститьВкладку(tag, copy);
        forgetCopy(s, copy);
        LayoutShownPage();
        PageHideFlag = false;
        tables.setAdded(s, copy, false);
        BuildSectionPages(true, -1);
        // The copy of the tab selected below, so that no page without a tab is laid out.
        const int next = tabIndexOf(ShownSectionKey);
        if (next >= 0)
            ShownSectionCopy = copyOfCaption(ts1_->tabText(next));
        LayoutShownPage();
        markModified();
        showStatus(Deleted);
    }
    // Selected by code: the tab switch must not offer to add back what was just deleted.
    selectTabQuietly(tabIndexOf(ShownSectionKey));
}

// What a deleted copy leaves besides its fields: a copy of the same number added later must
// not inherit its check boxes, the rows of a table of dashes, calculated values, raster or
// scroll position.
void SectionPages::forgetCopy(int section, int copy)
{
    const definitions::DefinitionStore& defs = doc_.definitions();
    if (!SectionCopyTables::isSection(section) || !SectionCopyTables::isCopy(copy) || section >= defs.sectionCount())
        return;
    const int first = defs.SectionFirstFieldRow[size_t(section)];
    const int end = std::min(defs.SectionFirstFieldRow[size_t(section + 1)], defs.fieldRowCount());
    for (int row = first; row < end; ++row) {
        const int code = document::elementCode(copy, row);
        const QString& kind = defs.FieldKind[row];
        if (kind == kinds::CheckYes || kind == kinds::CheckNo) {
            doc_.Элемент(code, 0).setChecked(kind == kinds::CheckYes);
        } else if (kind == kinds::Calculated) {
            doc_.calculatedValues().setText(code, QString());
        } else if (kind == kinds::Table) {
            document::FlexGrid* grid = doc_.Элемент(code, 0).grid();
            if (grid && (grid->rows() > 2 || !document::IsGridEmpty(*grid)))
                doc_.ОчиститьТаблицу(grid);
        }
    }
    tabScroll_[size_t(SectionCopyTables::flatIndex(section, copy))] = 0;
    if (services_.clearCopyRaster)
        services_.clearCopyRaster(section, copy);
}

void SectionPages::очиститьВкладку(const QString& sectionKey, int copy)
{
    const definitions::DefinitionStore& defs = doc_.definitions();
    if (!SectionCopyTables::isCopy(copy))
        return;
    for (int row = 0; row < defs.fieldRowCount() && row < document::RowsPerCopy; ++row) {
        if (defs.SectionKey[row] != sectionKey)
            continue;
        const int code = document::elementCode(copy, row);
        const document::ElementHandle field = doc_.Элемент(code, 0);
        const QString& kind = defs.FieldKind[row];
        if (kind == kinds::Table) {
            document::FlexGrid* grid = field.grid();
            if (grid && !document::IsGridBlank(*grid))
                doc_.ОчиститьТаблицу(grid);
        } else if (kind == kinds::Date) {
            field.setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
        } else if (document::isTextKind(kind) || kind == kinds::Combo || kind == kinds::Time) {
            field.setText(QString());  // a time picker cannot be empty and keeps its value
        }
    }
}

// ---- Fields ---------------------------------------------------------------------------------

void SectionPages::UpdateDependentFields(int code, bool userChoice)
{
    const DependentFieldEffects effects =
        dependentFieldEffects(doc_, code, ShownCopy{selectedTabKey(), selectedTabCopy()}, userChoice);
    if (effects.hideCellEditors && services_.hideCellEditors)
        services_.hideCellEditors();
    auto enable = [this](int c, int part, const std::optional<bool>& on) {
        if (!on)
            return;
        if (auto* w = qobject_cast<QWidget*>(doc_.widget(c, part)))
            w->setEnabled(*on);
    };
    for (const FieldAvailability& f : effects.fields) {
        enable(f.code, 0, f.value);
        enable(f.code, 1, f.caption);
        enable(f.code, 3, f.button);
        if (f.headerGrey)
            if (FieldBinding* b = bindings_.value(f.code))
                b->setFixedTextGrey(*f.headerGrey);
    }
    for (int c : effects.emptied)
        doc_.Элемент(c, 0).setText(QString());
}

void SectionPages::MoveToNextField(int code)
{
    const definitions::DefinitionStore& defs = doc_.definitions();
    auto target = [&]() {
        for (int c = code + 1; c <= LastVisibleCode; ++c) {
            const int row = document::fieldRowOf(c);
            if (row < defs.fieldRowCount() && defs.FieldKind[row] != kinds::Separator)
                return c;
        }
        return int(document::NoElement);
    };
    auto focus = [this](int c) {
        // A row whose control cannot take the focus (a calculated field, a caption, a hidden
        // or disabled control) keeps the focus where it is.
        if (auto* w = qobject_cast<QWidget*>(doc_.widget(c, 0)))
            w->setFocus(Qt::TabFocusReason);
    };
    if (code < LastVisibleCode) {
        if (const int t = target(); t != document::NoElement) {
            focus(t);
            return;
        }
    }
    bool found = false;
    do {
        if (vs1_->value() < vs1_->maximum())
            vs1_->setValue(vs1_->value() + 1);  // lays the page out and renews LastVisibleCode
        found = target() != document::NoElement;
    } while (!found && vs1_->value() < vs1_->maximum());
    if (found)
        focus(LastVisibleCode);
}

} // namespace kvx::editor::pages
