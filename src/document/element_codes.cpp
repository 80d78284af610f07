/*
 * Sorts field kinds into control families and turns control array names back into element codes,
 * keeping no state between calls. The family choice relies on the text-kind test, so both must get
 * the same kind set. Kinds with a button are a subset of the text kinds in either set, and an
 * unknown kind ends as false or None.
 */
#include "document/element_codes.h"

namespace kvx::document {

QString familyName(ControlFamily f)
{
    switch (f) {
    case ControlFamily::None: return {};
    case ControlFamily::Text: return QStringLiteral("Text");
    case ControlFamily::TextM: return QStringLiteral("TextM");
    case ControlFamily::Cm: return QStringLiteral("Cm");
    case ControlFamily::DT: return QStringLiteral("DT");
    case ControlFamily::Ch: return QStringLiteral("Ch");
    case ControlFamily::FG: return QStringLiteral("FG");
    case ControlFamily::Line: return QStringLiteral("Line");
    case ControlFamily::Label: return QStringLiteral("Label");
    case ControlFamily::LabelH: return QStringLiteral("LabelH");
    case ControlFamily::Cmd: return QStringLiteral("Cmd");
    }
    return {};
}

QString controlArrayName(ControlFamily f, int set)
{
    if (f == ControlFamily::None)
        return {};
    return familyName(f) + QString::number(set);
}

bool isTextKind(const QString& kind, FieldKindSet set)
{
    if (kind == kinds::Text || kind == kinds::TextDate || kind == kinds::Browse || kind == kinds::Font
        || kind == kinds::Colour || kind == kinds::Record || kind == kinds::TextHidden)
        return true;
    // Past the shared kinds the sets part: "ИсправитьОКАТО" is no text kind in the nested editor,
    // nor are "Пароль" and "Выбор" in the main one.
    if (set == FieldKindSet::NestedEditor)
        return kind == kinds::Password || kind == kinds::Choice;
    return kind == kinds::RecordOkato;
}

bool hasFieldButton(const QString& kind, FieldKindSet set)
{
    if (kind == kinds::Browse || kind == kinds::Font || kind == kinds::Colour || kind == kinds::Record)
        return true;
    return set == FieldKindSet::NestedEditor ? kind == kinds::Choice : kind == kinds::RecordOkato;
}

ControlFamily valueFamily(const QString& kind, int sizeCurrent, FieldKindSet set)
{
    // Must precede the general text test, which also accepts this kind and would give TextM for
    // any size but 1.
    if (kind == kinds::TextHidden)
        return ControlFamily::Text;
    if (isTextKind(kind, set))
        return sizeCurrent == 1 ? ControlFamily::Text : ControlFamily::TextM;
    if (kind == kinds::Label)
        return ControlFamily::Label;
    if (kind == kinds::Separator)
        return ControlFamily::Line;
    if (kind == kinds::Table)
        return ControlFamily::FG;
    if (kind == kinds::Combo)
        return ControlFamily::Cm;
    // In the nested editor "Время" fails here and falls through to None.
    if (kind == kinds::Date || (kind == kinds::Time && set == FieldKindSet::MainEditor))
        return ControlFamily::DT;
    if (kind == kinds::CheckYes || kind == kinds::CheckNo)
        return ControlFamily::Ch;
    return ControlFamily::None;
}

int elementCodeFromControl(const QString& arrayName, int index)
{
    int set = 0;
    if (!arrayName.isEmpty()) {
        // Only the last character counts, so a two-digit ending such as "Text10" yields 0 here and
        // becomes set 10 below.
        const QChar last = arrayName.back();
        if (last >= u'0' && last <= u'9')
            set = last.unicode() - u'0';
    }
    if (set == 0)
        set = ControlSets;
    // The index is not range-checked: 30000 in set 1 gives the same code as 0 in set 2.
    return elementCodeOf(set, index);
}

} // namespace kvx::document
