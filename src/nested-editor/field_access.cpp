// How the rest of a nested-record window reaches the fields of its record: by element code,
// from a control back to its code, and the lookups of columns and sections.
#include "nested-editor/nested_record.h"

#include <QObject>
#include <QVariant>

namespace kvx::nested_editor {

document::ElementHandle NestedRecord::Элемент(int code, int part)
{
    if (code >= 0) {
        const int row = document::fieldRowOf(code);
        if (row < int(sEM().size()) && sEM()[row] == document::kinds::Table)
            tblM = true;
    }
    return doc_->Элемент(code, part);
}

int NestedRecord::ElementCodeOfControl(const QObject* control)
{
    if (!control)
        return document::NoElement;
    // Only the elements of a control array have an index.
    bool ok = false;
    const int index = control->property("Index").toInt(&ok);
    if (!ok)
        return document::NoElement;
    return document::elementCodeFromControl(control->objectName(), index);
}

int NestedRecord::FindNameIndex(const QString& columnId) const
{
    for (int i = 0; i < int(idCSTM().size()) && i < int(sItM().size()); ++i)
        if (sItM()[i].compare(columnId, Qt::CaseInsensitive) == 0 && !idCSTM()[i].isEmpty())
            return i;
    return -1;
}

int NestedRecord::SectionIndexByTag(const QString& key)
{
    const QStringList& keys = kindKeys();
    const int n = int(keys.size());
    for (int i = 0; i < n; ++i) {
        int s = sectionLastHit_ + i;
        if (s >= n)
            s -= n;
        if (s >= 0 && keys[s].compare(key, Qt::CaseInsensitive) == 0) {
            sectionLastHit_ = s;
            return s;
        }
    }
    return -1;
}

void NestedRecord::ClearGrid(document::FlexGrid* grid)
{
    // The document's emptying numbers the rows again, which is the grid's formatting.
    doc_->ОчиститьТаблицу(grid);
}

} // namespace kvx::nested_editor
