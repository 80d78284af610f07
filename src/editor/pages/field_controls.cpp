#include "editor/pages/field_controls.h"

#include <QLabel>
#include <QToolButton>

namespace kvx::editor::pages {

using document::ControlFamily;
namespace kinds = document::kinds;

namespace {

// What a read-only field disables of its value control: what the user changes by clicking.
bool disabledWhenReadOnly(ControlFamily f)
{
    return f == ControlFamily::Cm || f == ControlFamily::DT || f == ControlFamily::Ch || f == ControlFamily::FG;
}

void name(QWidget* w, ControlFamily family, int code)
{
    w->setObjectName(document::controlArrayName(family, document::controlSetOf(code)));
    w->setProperty("Index", document::elementIndexOf(code));
}

} // namespace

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

FieldControls makeFieldControls(document::Document& doc, int code, const FieldControlSpec& spec, QWidget* parent)
{
    FieldControls c;
    const QString& kind = spec.traits.kind;
    FieldTraits traits = spec.traits;
    traits.password = traits.password || kind == kinds::Password;
    c.binding = FieldBinding::create(doc, code, traits, parent);
    if (c.binding) {
        QWidget* w = c.binding->widget();
        name(w, c.binding->family(), code);
        if (c.binding->family() != ControlFamily::Line)
            w->setToolTip(spec.toolTip);
        if (spec.readOnly && disabledWhenReadOnly(c.binding->family()))
            w->setEnabled(false);
        c.binding->setFixedTextGrey(!spec.added);
        doc.attachWidget(code, 0, w);
    }
    if (document::hasFieldButton(kind, doc.kindSet())) {
        c.button = new QToolButton(parent);
        c.button->hide();
        c.button->setText(fieldButtonCaption(kind));
        name(c.button, ControlFamily::Cmd, code);
        c.button->setEnabled(!spec.readOnly || kind == kinds::Choice);
        QObject::connect(c.button, &QToolButton::clicked, c.button,
                         [&doc, code] { doc.raise(ControlFamily::Cmd, document::FieldEvent::Click, code); });
        doc.attachWidget(code, 3, c.button);
    }
    c.caption = new QLabel(fieldLabelCaption(kind, spec.caption), parent);
    c.caption->hide();
    name(c.caption, ControlFamily::Label, code);
    c.caption->setWordWrap(true);
    c.caption->setToolTip(spec.toolTip);
    c.caption->setAlignment(kind == kinds::Label ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);
    doc.attachWidget(code, 1, c.caption);
    if (kind == kinds::Label)
        doc.attachWidget(code, 0, c.caption);
    if (!spec.hint.isEmpty()) {
        c.hint = new QLabel(spec.hint, parent);
        c.hint->hide();
        name(c.hint, ControlFamily::LabelH, code);
        c.hint->setWordWrap(true);
        c.hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        c.hint->setEnabled(!spec.readOnly);
        doc.attachWidget(code, 2, c.hint);
    }
    return c;
}

} // namespace kvx::editor::pages
