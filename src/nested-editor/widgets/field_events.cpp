// The field events of the nested window: one handler per control family and event on the
// window's document, each calling the window's procedure of its family and event with the
// field's element code, as the section pages do on the program's document.

#include "nested-editor/widgets/frm_md_multi.h"

#include "document/document.h"
#include "editor/pages/field_bindings.h"
#include "editor/pages/field_events.h"
#include "exchange/send_status.h"
#include "frame/numbers.h"
#include "frame/text_normalisation.h"
#include "nested-editor/editing/widgets/cell_editing_join.h"
#include "nested-editor/editing/widgets/record_commands.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/record_rules.h"
#include "platform/prompts.h"
#include "settings/classifier_combo.h"
#include "settings/classifier_picker.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>

namespace kvx::nested_editor {

using document::ControlFamily;
using document::FieldEvent;
using document::FieldEventArgs;

namespace {

constexpr int KeyEnter = 13;
constexpr int KeyBackspace = 8;
constexpr int KeyDelete = 46;

// The loading flag held while the program itself changes fields.
class Quiet {
public:
    explicit Quiet(document::Document& doc) : doc_(doc), was_(doc.loading()) { doc_.setLoading(true); }
    ~Quiet() { doc_.setLoading(was_); }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

private:
    document::Document& doc_;
    bool was_;
};

} // namespace

void frmMDMulti::installFieldEvents()
{
    document::Document& d = record_.document();
    using F = ControlFamily;
    using E = FieldEvent;
    auto on = [&d](F f, E e, document::FieldHandler h) { d.setHandler(f, e, std::move(h)); };

    on(F::Ch, E::Click, [this](int c, FieldEventArgs&) { HandleCheckClick(c); });
    on(F::Ch, E::KeyDown, [this](int c, FieldEventArgs& a) { HandleCheckKeyDown(c, a.keyCode, a.shift); });

    on(F::Cm, E::Click, [this](int c, FieldEventArgs&) { HandleComboClick(c); });
    on(F::Cm, E::Change, [this](int c, FieldEventArgs&) { HandleComboChange(c); });
    on(F::Cm, E::GotFocus, [this](int c, FieldEventArgs&) { HandleComboGotFocus(c); });
    on(F::Cm, E::LostFocus, [this](int c, FieldEventArgs&) { HandleComboLostFocus(c); });
    on(F::Cm, E::KeyDown, [this](int c, FieldEventArgs& a) { HandleComboKeyDown(c, a.keyCode, a.shift); });

    on(F::DT, E::Change, [this](int c, FieldEventArgs&) { HandleDateChange(c); });
    on(F::DT, E::KeyDown, [this](int c, FieldEventArgs& a) { HandleDateKeyDown(c, a.keyCode, a.shift); });

    on(F::Text, E::Change, [this](int c, FieldEventArgs&) { HandleTextChange(c); });
    on(F::Text, E::LostFocus, [this](int c, FieldEventArgs&) { HandleTextLostFocus(c); });
    on(F::Text, E::KeyDown, [this](int c, FieldEventArgs& a) { HandleTextKeyDown(c, a.keyCode, a.shift); });
    on(F::TextM, E::Change, [this](int c, FieldEventArgs&) { HandleMultiLineTextChange(c); });
    on(F::TextM, E::LostFocus, [this](int c, FieldEventArgs&) { HandleMultiLineTextLostFocus(c); });

    on(F::Cmd, E::Click, [this](int c, FieldEventArgs&) { editing::FieldButtonAction(record_, c); });

    on(F::FG, E::Click, [this](int c, FieldEventArgs&) { FG_Click(c); });
    on(F::FG, E::EnterCell, [this](int c, FieldEventArgs&) { FG_EnterCell(c); });
    on(F::FG, E::LeaveCell, [this](int c, FieldEventArgs&) { CommitCellEditor(c); });
    on(F::FG, E::KeyDown, [this](int c, FieldEventArgs& a) { HandleGridKeyDown(c, a.keyCode, a.shift); });
    on(F::FG, E::RowColChange, [this](int c, FieldEventArgs&) { MarkGridChanged(c); });
    on(F::FG, E::SelChange, [this](int c, FieldEventArgs&) { MarkGridEdited(c); });
    on(F::FG, E::Scroll, [this](int c, FieldEventArgs&) { HandleGridScroll(c); });
}

// A changed cell, or a row added or removed, marks the record; browsing does not.
void frmMDMulti::watchGrids()
{
    record_.document().forEachGrid([this](int code, document::FlexGrid& grid) {
        std::unique_ptr<editor::pages::GridContentWatch>& w = gridWatches_[code];
        if (!w || w->grid() != &grid)
            w = std::make_unique<editor::pages::GridContentWatch>(record_.document(), grid, [this] { markModified(); });
    });
}

void frmMDMulti::markModified()
{
    record_.setNoSaveM(true);
    ЗаголовокОкна(record_);
}

// ---- Check boxes, combos, dates -----------------------------------------------------------------

void frmMDMulti::HandleCheckClick(int code)
{
    if (record_.document().loading())
        return;
    markModified();
    const int row = document::fieldRowOf(code);
    if (row < int(record_.sIM().size()) && record_.sIM()[row] == KindPersonalId)
        applyKindPersonalRule(record_);
    if (checkRunsAvailability(record_, row))
        UpdateFieldAvailability(record_, code);
}

void frmMDMulti::HandleCheckKeyDown(int code, int& keyCode, int)
{
    if (keyCode == KeyEnter)
        MoveToNextField(code);
}

void frmMDMulti::HandleComboClick(int code)
{
    document::Document& d = record_.document();
    if (d.loading())
        return;
    markModified();
    const int row = document::fieldRowOf(code);
    if (row >= int(record_.sIM().size()))
        return;
    const document::ElementHandle combo = d.Элемент(code, 0);
    const QString& list = record_.idCSM()[row];
    if (!list.isEmpty() && combo.text() == settings::FindEntryText) {
        const Quiet quiet(d);
        const editing::RecordClassifierSource lists(record_);
        settings::FindComboEntry(combo, record_.sCM()[row], list, record_.parameters().filtrDoc, &lists);
    }
    if (comboRunsAvailability(record_.sIM()[row]))
        UpdateFieldAvailability(record_, code);
}

void frmMDMulti::HandleComboChange(int code)
{
    if (record_.document().loading())
        return;
    markModified();
    const int row = document::fieldRowOf(code);
    if (row < int(record_.sIM().size()) && comboRunsAvailability(record_.sIM()[row]))
        UpdateFieldAvailability(record_, code);
}

// The request numbers are read anew each time the list is entered; the text stays, also a
// number no longer in the list.
void frmMDMulti::HandleComboGotFocus(int code)
{
    const int row = document::fieldRowOf(code);
    if (row >= int(record_.sIM().size()) || record_.sIM()[row] != RequestNumberId)
        return;
    document::Document& d = record_.document();
    const document::ElementHandle combo = d.Элемент(code, 0);
    if (combo.family() != ControlFamily::Cm)
        return;
    const Quiet quiet(d);
    const QString text = combo.text();
    combo.setItems(exchange::ReadRequestNumbersWithStatus0042());
    combo.setText(text);
}

void frmMDMulti::HandleComboLostFocus(int code)
{
    document::Document& d = record_.document();
    if (d.loading())
        return;
    const int row = document::fieldRowOf(code);
    if (row >= int(record_.sIM().size()) || !record_.idCSM()[row].isEmpty())
        return; // a list's entry is kept as chosen
    const document::ElementHandle combo = d.Элемент(code, 0);
    if (combo.family() != ControlFamily::Cm)
        return;
    const QString cleaned = frame::CleanCellText(combo.text(), false);
    if (cleaned != combo.text())
        combo.setText(cleaned);
    // A limit of 0 stands for none, as in the main editor: cutting to it would erase the value.
    const QString& maxLength = record_.kolSimvM()[row];
    const int limit = maxLength.isEmpty() ? -1 : int(frame::LeadingNumber(maxLength));
    if (limit > 0 && combo.text().size() > limit)
        combo.setText(combo.text().left(limit));
}

void frmMDMulti::HandleComboKeyDown(int code, int& keyCode, int)
{
    if (keyCode == KeyEnter)
        MoveToNextField(code);
}

void frmMDMulti::HandleDateChange(int)
{
    if (!record_.document().loading())
        markModified();
}

void frmMDMulti::HandleDateKeyDown(int code, int& keyCode, int)
{
    if (keyCode == KeyEnter)
        MoveToNextField(code);
}

// ---- Text boxes ---------------------------------------------------------------------------------

void frmMDMulti::HandleTextChange(int)
{
    if (!record_.document().loading())
        markModified();
}

void frmMDMulti::HandleMultiLineTextChange(int code)
{
    HandleTextChange(code);
}

// Texts are tidied when left; a path, a password and a chosen certificate keep what they hold.
void frmMDMulti::HandleTextLostFocus(int code)
{
    const int row = document::fieldRowOf(code);
    if (row >= int(record_.sEM().size()) || !cleanedOnLeave(record_.sEM()[row]))
        return;
    const document::ElementHandle box = record_.document().Элемент(code, 0);
    const QString cleaned = frame::CleanCellText(box.text(), false);
    if (cleaned != box.text())
        box.setText(cleaned);
}

void frmMDMulti::HandleMultiLineTextLostFocus(int code)
{
    HandleTextLostFocus(code);
}

void frmMDMulti::HandleTextKeyDown(int code, int& keyCode, int shift)
{
    if (keyCode == KeyEnter) {
        MoveToNextField(code); // a single-line box
        return;
    }
    const int row = document::fieldRowOf(code);
    if (row >= int(record_.sIM().size()) || frame::LeadingNumber(record_.redM()[row]) != 1
        || record_.idCSM()[row].isEmpty())
        return;
    // The text of a record: shown locked, changed only through the record.
    document::Document& d = record_.document();
    const auto* box = qobject_cast<const QLineEdit*>(d.widget(code, 0));
    if (box && !box->isReadOnly() && box->isEnabled())
        return;
    if (keyCode == KeyDelete || keyCode == KeyBackspace) {
        const platform::Answer answer = platform::prompts().question(
            QStringLiteral("Очистить сведения для печатного и электронного документа в данном поле?"),
            platform::MessageButtons::YesNo);
        if (answer != platform::Answer::Yes)
            return;
        d.Элемент(code, 0).setText(QString());
        if (row > 0 && record_.sIM()[row - 1] == record_.idCSM()[row])
            d.Элемент(code - 1, 0).setText(QString());
        return;
    }
    if (keyOpensRecord(keyCode, shift, editor::pages::isCharacterKeyCode(keyCode)))
        Toolbar1_ButtonClick(QStringLiteral("keyRed"));
}

// ---- Tables -------------------------------------------------------------------------------------

void frmMDMulti::FG_Click(int code)
{
    FG_EnterCell(code);
}

// No events are let through here: a queued one (Esc closing the window) could take the table
// away under this handler.
void frmMDMulti::HandleGridKeyDown(int code, int& keyCode, int shift)
{
    document::FlexGrid* grid = record_.document().Элемент(code, 0).grid();
    if (!grid)
        return;
    editor::pages::handleGridKeys(*grid, keyCode, shift,
                                  {[this] { AppendGridRow(); },
                                   [this](bool clearOnly) { editing::DeleteGridRows(record_, clearOnly); },
                                   [this] { editing::InsertGridRows(record_); }});
}

// Moving the current cell or the selection changes nothing in the record: the content watch
// (watchGrids) marks it when a cell's text or the rows change.
void frmMDMulti::MarkGridChanged(int) {}
void frmMDMulti::MarkGridEdited(int) {}

void frmMDMulti::HandleGridScroll(int)
{
    УбратьКомбо();
}

// ---- The record's states on the widgets -----------------------------------------------------

void frmMDMulti::applyControlState(int code, int part)
{
    const ControlState state = record_.controlState(code, part);
    if (part == 0) {
        if (editor::pages::FieldBinding* b = bindings_.value(code))
            b->setLocked(state.locked);
        return;
    }
    if (auto* w = qobject_cast<QWidget*>(record_.document().widget(code, part)))
        w->setEnabled(state.enabled);
}

int frmMDMulti::selectedTab() const
{
    return ts1_->currentIndex();
}

// As the section pages show theirs: the parts enabled or not, the tables' fixed cells grey.
void frmMDMulti::applyAvailability(const document::DependentFieldEffects& effects)
{
    if (effects.hideCellEditors)
        УбратьКомбо();
    for (const document::FieldAvailability& f : effects.fields) {
        const std::optional<bool>* parts[] = {&f.value, &f.caption, &f.hint, &f.button};
        for (int part = 0; part < 4; ++part)
            if (*parts[part])
                if (auto* w = qobject_cast<QWidget*>(record_.document().widget(f.code, part)))
                    w->setEnabled(**parts[part]);
        if (f.headerGrey)
            if (editor::pages::FieldBinding* b = bindings_.value(f.code))
                b->setFixedTextGrey(*f.headerGrey);
    }
}

} // namespace kvx::nested_editor
