// The procedures of the section pages that add, delete and clear section copies, apply the
// dependent-field rules and move between fields.

#include "editor/pages/section_pages.h"

#include "definitions/definition_store.h"
#include "document/copy_operations.h"
#include "document/dependent_fields.h"
#include "document/raster_record.h"
#include "editor/pages/field_bindings.h"
#include "editor/pages/field_events.h"
#include "frame/program_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTabBar>

namespace kvx::editor::pages {

using document::ControlFamily;
using document::SectionCopyTables;
namespace kinds = document::kinds;

// ---- Small services -------------------------------------------------------------------------

void SectionPages::markModified()
{
    doc_.setModified(true);
    frame::programWindow().refreshCaption();
}

void SectionPages::showStatus(const QString& text)
{
    frame::programWindow().showStatus(text);
}

int SectionPages::tabIndexOf(const QString& sectionKey, int copy) const
{
    for (int i = ts1_->count() - 1; i >= 0; --i)
        if (ts1_->tabData(i).toString() == sectionKey
            && (copy == 0 || document::copyOfCaption(ts1_->tabText(i)) == copy))
            return i;
    return -1;
}

QString SectionPages::selectedTabKey() const
{
    return ts1_->tabData(ts1_->currentIndex()).toString();
}

int SectionPages::selectedTabCopy() const
{
    return document::copyOfCaption(ts1_->tabText(ts1_->currentIndex()));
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
    if (document::sectionTabsFull(doc_, quiet))
        return;
    if (key.isEmpty())
        key = selectedTabKey();
    selectTabQuietly(tabIndexOf(key));

    definitions::DefinitionStore& defs = doc_.definitions();
    const int s = int(defs.SectionKeys.indexOf(key));
    const document::SectionCopyAdded added =
        document::addCopyOfSection(doc_, s, selectedTabCopy(), [this](const QString& text) { showStatus(text); });
    if (added.result != document::SectionCopyAdded::Result::Added)
        return;
    const int copy = added.copy;
    if (added.newPage) {
        PageHideFlag = true;
        LayoutShownPage();
        PageHideFlag = false;
        BuildSectionPages(true, s);
    } else if (copy == added.count && services_.openLists) {
        // The copy's page exists: only its pick lists are filled, anew so that a copy added
        // again does not list every item twice. (They reach the newest copy only; a copy added
        // again below the count keeps the lists it has.)
        document::clearFreeComboLists(doc_, s, copy);
        services_.openLists(true, s);
    }
    // The page of the copy just added, whatever its number: laying out the highest copy
    // instead would show a page without a tab over it.
    ShownSectionCopy = copy;
    LayoutShownPage();
    markModified();
    showStatus(document::SectionAddedStatus);
    selectTabQuietly(tabIndexOf(key, copy));
}

void SectionPages::AskAddOptionalSection(int section, int& copy)
{
    if (copy <= 0)
        copy = 1;
    if (document::askToAddOptionalSection(doc_, section, copy))
        ДобавитьРаздел(QString(), false);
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
        selectTabQuietly(tabIndexOf(key)); // asks nothing, not even whether to add
    definitions::DefinitionStore& defs = doc_.definitions();
    SectionCopyTables& tables = doc_.sectionCopies();
    const QString tag = selectedTabKey();
    const int s = defs.НомерРаздела(tag);
    const int copy = selectedTabCopy();
    LayoutAllCopiesFlag = false;
    const document::CopyDeletion plan =
        document::planSectionCopyDeletion(doc_, s, copy, asking, [this](const QString& text) { showStatus(text); });

    if (plan == document::CopyDeletion::LastCopyEmptied) {
        // The last copy of a section that may have several: its tab stays, its page emptied
        // and shown disabled.
        tables.setAdded(s, copy, false);
        очиститьВкладку(tag, copy);
        forgetCopy(s, copy);
        LayoutAllCopiesFlag = true;
        LayoutShownPage();
        LayoutAllCopiesFlag = false;
        markModified();
        showStatus(document::SectionDeletedStatus);
        return;
    }
    if (plan != document::CopyDeletion::Removed)
        return;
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
        ShownSectionCopy = document::copyOfCaption(ts1_->tabText(next));
    LayoutShownPage();
    markModified();
    showStatus(document::SectionDeletedStatus);
    // Selected by code: the tab switch must not offer to add back what was just deleted.
    selectTabQuietly(tabIndexOf(ShownSectionKey));
}

// What a deleted copy leaves besides its fields: a copy of the same number added later must
// not inherit its check boxes, the rows of a table of dashes, calculated values, raster or
// scroll position.
void SectionPages::forgetCopy(int section, int copy)
{
    if (!SectionCopyTables::isSection(section) || !SectionCopyTables::isCopy(copy)
        || section >= doc_.definitions().sectionCount())
        return;
    document::forgetSectionCopy(doc_, section, copy);
    tabScroll_[size_t(SectionCopyTables::flatIndex(section, copy))] = 0;
    // A deleted copy leaves no raster registration.
    document::ClearRasterRecord(section, copy);
}

void SectionPages::очиститьВкладку(const QString& sectionKey, int copy)
{
    document::clearSectionCopy(doc_, sectionKey, copy);
}

// ---- Fields ---------------------------------------------------------------------------------

void SectionPages::UpdateDependentFields(int code, bool userChoice)
{
    const document::DependentFieldEffects effects = document::dependentFieldEffects(
        doc_, code, document::ShownCopy{selectedTabKey(), selectedTabCopy()}, userChoice);
    if (effects.hideCellEditors)
        cellHost_->hideCellEditors();
    auto enable = [this](int c, int part, const std::optional<bool>& on) {
        if (!on)
            return;
        if (auto* w = qobject_cast<QWidget*>(doc_.widget(c, part)))
            w->setEnabled(*on);
    };
    for (const document::FieldAvailability& f : effects.fields) {
        enable(f.code, 0, f.value);
        enable(f.code, 1, f.caption);
        enable(f.code, 2, f.hint);
        enable(f.code, 3, f.button);
        if (f.headerGrey)
            if (FieldBinding* b = bindings_.value(f.code))
                b->setFixedTextGrey(*f.headerGrey);
    }
    for (int c : effects.emptied)
        doc_.Элемент(c, 0).setText(QString());
}

bool SectionPages::TabToField(bool forward)
{
    const definitions::DefinitionStore& defs = doc_.definitions();
    const int section = defs.НомерРаздела(ShownSectionKey);
    if (section < 0 || size_t(section + 1) >= defs.SectionFirstFieldRow.size() || ShownSectionKey != selectedTabKey())
        return false;
    const int copy = ShownSectionCopy == 0 ? 1 : ShownSectionCopy;
    // The value control, then the side button, of every field of the copy, in field order.
    QList<QWidget*> stops;
    const int end = std::min(defs.SectionFirstFieldRow[size_t(section + 1)], doc_.fieldRowCount());
    for (int row = defs.SectionFirstFieldRow[size_t(section)]; row < end; ++row) {
        const QString& kind = defs.FieldKind.value(row);
        for (int part : {0, 3}) {
            if (part == 0 && (kind == kinds::Record || kind == kinds::TextHidden))
                continue;
            auto* w = qobject_cast<QWidget*>(doc_.widget(document::elementCode(copy, row), part));
            if (w && (w->focusPolicy() & Qt::TabFocus))
                stops << w;
        }
    }
    // From a field's own control (a combo's line edit, a text's viewport); a table walks its
    // cells with Tab, and a floating cell editor belongs to its table.
    static const QStringList cellEditors = {QStringLiteral("txtEdit"), QStringLiteral("CmU2"), QStringLiteral("ICm1"),
                                            QStringLiteral("CmT")};
    qsizetype at = -1;
    for (const QWidget* f = QApplication::focusWidget(); f && at < 0; f = f->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(f) || cellEditors.contains(f->objectName()))
            return false;
        at = stops.indexOf(const_cast<QWidget*>(f));
    }
    if (at < 0)
        return false;
    for (qsizetype i = forward ? at + 1 : at - 1; i >= 0 && i < stops.size(); i += forward ? 1 : -1) {
        QWidget* w = stops[i];
        if (!w->isEnabled())
            continue;
        // A field beyond the frame is hidden: the page scrolls until it is laid out.
        while (!w->isVisible() && (forward ? vs1_->value() < vs1_->maximum() : vs1_->value() > vs1_->minimum()))
            vs1_->setValue(vs1_->value() + (forward ? 1 : -1));
        if (w->isVisible() && w->isEnabled()) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

void SectionPages::MoveToNextField(int code)
{
    moveToNextField(
        doc_, code, [this] { return LastVisibleCode; }, *vs1_);
}

} // namespace kvx::editor::pages
