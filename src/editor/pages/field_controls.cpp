/*
 * Builds the widgets of one form field, positions them from a computed row and moves the keyboard
 * focus between fields. makeFieldControls comes first: it creates the widgets hidden and registers
 * them with the document under the field's code. applyRowLayout then takes the returned
 * FieldControls and can be run again for each new layout, turning twips into pixels and setting
 * availability and visibility. moveToNextField does not use FieldControls; it finds its target
 * through the document, so it reaches only widgets registered as part 0.
 */
#include "editor/pages/field_controls.h"

#include "definitions/definition_store.h"

#include <QFontMetrics>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace kvx::editor::pages {

using document::ControlFamily;
namespace kinds = document::kinds;

namespace {

// What a read-only field disables of its value control: what the user changes by clicking.
bool disabledWhenReadOnly(ControlFamily f)
{
    // Families not listed stay enabled here; applyRowLayout can still lock them through setLocked.
    return f == ControlFamily::Cm || f == ControlFamily::DT || f == ControlFamily::Ch || f == ControlFamily::FG;
}

void name(QWidget* w, ControlFamily family, int code)
{
    w->setObjectName(document::controlArrayName(family, document::controlSetOf(code)));
    w->setProperty("Index", document::elementIndexOf(code));
}

// A field button is narrow: its caption gets a smaller font rather than being cut.
void fitText(QToolButton* b)
{
    // Starts from the parent's font, not the button's own, so repeated layouts do not shrink the
    // text further and a wider button gets its full size back.
    QFont font = b->parentWidget() ? b->parentWidget()->font() : b->font();
    const int room = b->width() - 8;
    const int needed = QFontMetrics(font).horizontalAdvance(b->text());
    // With 10 points, room 60 and needed 80 the font becomes 7.5 points; with room 30 the result
    // 3.75 is raised to 6. A font sized in pixels reports -1 points and is left unscaled.
    if (needed > room && room > 0 && font.pointSizeF() > 0)
        font.setPointSizeF(std::max(6.0, font.pointSizeF() * room / needed));
    b->setFont(font);
}

} // namespace

void applyRowLayout(const FieldControls& f, const QString& kind, const RowInput& in, const RowLayout& r, double tpp,
                    double inputWidth)
{
    auto px = [tpp](int twips) { return int(std::lround(twips / tpp)); };
    auto place = [&](QWidget* w, const TwipRect& rect) {
        if (!w)
            return;
        const QSize hint = w->sizeHint();
        const int left = px(rect.left);
        const int top = px(rect.top);
        // A negative size means the widget's own size hint. Otherwise the right edge is rounded
        // and the left subtracted, so neighbours sharing an edge neither overlap nor gap: at 15
        // twips per pixel, left 100 and width 100 give edges 7 and 13, so 6 pixels, where rounding
        // the width alone would give 7.
        const int width = rect.width < 0 ? hint.width() : px(rect.right()) - left;
        const int height = rect.height < 0 ? hint.height() : px(rect.bottom()) - top;
        w->setGeometry(left, top, std::max(0, width), std::max(0, height));
    };
    QWidget* value = f.binding ? f.binding->widget() : nullptr;
    if (r.shown) {
        place(f.caption, r.caption);
        // The tests on the row's Enabled, Locked and Grey members ask whether the layout decided
        // anything; an undecided one keeps the state set earlier, such as the read-only state from
        // makeFieldControls.
        if (r.captionEnabled)
            f.caption->setEnabled(*r.captionEnabled);
        if (in.shape == RowShape::Separator && value) {
            const int left = px(r.value.left);
            value->setGeometry(left, px(r.value.top) - 1, px(r.value.right()) - left, 3);
        } else if (in.shape == RowShape::DateTime && value) {
            // A date is as wide as it needs to be read, within the input column.
            TwipRect wide = r.value;
            const int needed = int(std::lround(value->sizeHint().width() * tpp));
            // Never narrower than the layout's width: with 1200 twips laid out, 1800 needed and an
            // input column of 1500, the date gets 1500.
            wide.width = std::max(wide.width, std::min(needed, roundTwips(inputWidth)));
            place(value, wide);
        } else if (in.shape != RowShape::Label && in.shape != RowShape::NoControl) {
            place(value, r.value);
            if (in.shape == RowShape::Table && value)
                value->raise(); // the caption lies under the grid
        }
        if (value && r.valueEnabled)
            value->setEnabled(*r.valueEnabled);
        if (f.binding && r.valueLocked)
            f.binding->setLocked(*r.valueLocked);
        if (f.binding && r.headerGrey)
            f.binding->setFixedTextGrey(*r.headerGrey);
        if (f.button) {
            place(f.button, r.button);
            // Must follow place(), because the font is fitted to the button's new width.
            fitText(f.button);
            if (r.buttonEnabled)
                f.button->setEnabled(*r.buttonEnabled);
        }
        if (f.hint) {
            place(f.hint, r.hint);
            if (r.hintEnabled)
                f.hint->setEnabled(*r.hintEnabled);
        }
    }
    // Runs for hidden rows too, which skip the placement above and keep their old geometry.
    if (value && value != f.caption)
        value->setVisible(r.shown && !valueControlHidden(kind));
    if (f.caption)
        f.caption->setVisible(r.shown);
    if (f.hint)
        f.hint->setVisible(r.hintShown);
    if (f.button)
        f.button->setVisible(r.shown);
}

void moveToNextField(const document::Document& doc, int code, const std::function<int()>& lastShown,
                     QScrollBar& pageScroll)
{
    const definitions::DefinitionStore& defs = doc.definitions();
    auto target = [&]() {
        // Asked again on each call, since scrolling changes the last shown field.
        const int last = lastShown();
        for (int c = code + 1; c <= last; ++c) {
            const int row = document::fieldRowOf(c);
            if (row < defs.fieldRowCount() && defs.FieldKind[row] != kinds::Separator)
                return c;
        }
        return int(document::NoElement);
    };
    auto focus = [&doc](int c) {
        if (auto* w = qobject_cast<QWidget*>(doc.widget(c, 0)); w && w->isVisible() && w->isEnabled())
            w->setFocus(Qt::TabFocusReason);
    };
    // Finding a target ends the search even if its widget cannot take the focus; the page scrolls
    // only when no candidate is shown.
    if (code < lastShown()) {
        if (const int t = target(); t != document::NoElement) {
            focus(t);
            return;
        }
    }
    bool found = false;
    // The body runs at least once, so a page already at its end is still checked, and the loop
    // stops at the scroll bar's maximum.
    do {
        if (pageScroll.value() < pageScroll.maximum())
            pageScroll.setValue(pageScroll.value() + 1); // lays the page out and renews the last shown
        found = target() != document::NoElement;
    } while (!found && pageScroll.value() < pageScroll.maximum());
    if (found)
        focus(lastShown());
}

QString fieldLabelCaption(const QString& kind, const QString& caption)
{
    return kind == kinds::Record || kind == kinds::TextHidden ? QString() : caption;
}

QString fieldButtonCaption(const QString& kind)
{
    if (kind == kinds::Record || kind == kinds::RecordOkato)
        return QStringLiteral("Заполнить");
    if (kind == kinds::Choice)
        return QStringLiteral("Выбрать...");
    return kind + QStringLiteral("...");
}

FieldControls makeFieldControls(document::Document& doc, int code, const FieldControlOptions& fieldOptions,
                                QWidget* parent)
{
    FieldControls c;
    const QString& kind = fieldOptions.traits.kind;
    // A copy, because the password flag may also follow from the kind alone.
    FieldTraits traits = fieldOptions.traits;
    traits.password = traits.password || kind == kinds::Password;
    // The caller's FieldControls owns the wrapper, while the labels and the button belong to the
    // parent widget.
    c.binding = FieldBinding::create(doc, code, traits, parent);
    if (c.binding) {
        QWidget* w = c.binding->widget();
        name(w, c.binding->family(), code);
        if (c.binding->family() != ControlFamily::Line)
            w->setToolTip(fieldOptions.toolTip);
        if (fieldOptions.readOnly && disabledWhenReadOnly(c.binding->family()))
            w->setEnabled(false);
        c.binding->setFixedTextGrey(!fieldOptions.added);
        doc.attachWidget(code, 0, w);
    }
    if (document::hasFieldButton(kind, doc.kindSet())) {
        c.button = new QToolButton(parent);
        c.button->hide();
        c.button->setText(fieldButtonCaption(kind));
        name(c.button, ControlFamily::Cmd, code);
        c.button->setEnabled(!fieldOptions.readOnly || kind == kinds::Choice);
        // The button is the connection's context, so the connection ends with it; the document is
        // captured by reference and must outlive the button's clicks.
        QObject::connect(c.button, &QToolButton::clicked, c.button,
                         [&doc, code] { doc.raise(ControlFamily::Cmd, document::FieldEvent::Click, code); });
        doc.attachWidget(code, 3, c.button);
    }
    c.caption = new QLabel(fieldLabelCaption(kind, fieldOptions.caption), parent);
    // An explicit hide keeps the label from appearing together with its parent before a layout has
    // placed it.
    c.caption->hide();
    name(c.caption, ControlFamily::Label, code);
    c.caption->setWordWrap(true);
    c.caption->setToolTip(fieldOptions.toolTip);
    c.caption->setAlignment(kind == kinds::Label ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);
    doc.attachWidget(code, 1, c.caption);
    // This kind has no value control, so its caption is registered as part 0 as well as part 1.
    if (kind == kinds::Label)
        doc.attachWidget(code, 0, c.caption);
    if (!fieldOptions.hint.isEmpty()) {
        c.hint = new QLabel(fieldOptions.hint, parent);
        c.hint->hide();
        name(c.hint, ControlFamily::LabelH, code);
        c.hint->setWordWrap(true);
        c.hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        c.hint->setEnabled(!fieldOptions.readOnly);
        doc.attachWidget(code, 2, c.hint);
    }
    return c;
}

} // namespace kvx::editor::pages
