#include "nested-editor/editing/cell_rules.h"

#include "definitions/classifier_items.h"
#include "document/document.h"
#include "frame/numbers.h"
#include "nested-editor/nested_record.h"

namespace kvx::nested_editor::editing {

QString nestedRoundedCellText(const QString& text, const QString& code)
{
    if (code.isEmpty() || text.isEmpty() || text == u'-')
        return text;
    QString t = text;
    t.replace(u',', u'.');
    const double value = frame::LeadingNumber(t);
    if (value == 0 || code == u"-1")
        return t;
    if (code == u"-2") {
        const QString whole = frame::RoundHalfUp(frame::formatNumber(value));
        return whole != t ? whole : t;
    }
    const QString two = frame::FormatTwoDecimals(t);
    return two != t ? two : t;
}

QStringList classifierListEntries(const NestedRecord& record, const QString& classifier)
{
    return definitions::classifierComboEntries(record.definitions().classifiers(), classifier,
                                               record.parameters().filtrDoc,
                                               definitions::ClassifierListStyle::NestedEditor);
}

void ЗаполнитьСправочник(NestedRecord& record, const document::ElementHandle& combo, const QString& classifier)
{
    if (combo.family() == document::ControlFamily::Cm)
        combo.setItems(classifierListEntries(record, classifier));
}

QString FindInClassifier(const NestedRecord& record, const QString& text, const QString& classifier)
{
    return definitions::FindInClassifier(record.definitions().classifiers(), text, classifier);
}

QString FindInClassifierText(const NestedRecord& record, const QString& code, const QString& classifier)
{
    return definitions::FindInClassifierText(record.definitions().classifiers(), code, classifier);
}

QString FindInClassifierName(const NestedRecord& record, const QString& text, const QString& classifier)
{
    return definitions::FindInClassifierName(record.definitions().classifiers(), text, classifier);
}

} // namespace kvx::nested_editor::editing
