/*
 * Fills field combos and list combos from a classifier and, for the search entry, turns the node
 * chosen in the picker into an index of the combo. Both search overloads run the modal picker,
 * match its node text with comboEntryForNode against the entries shown, and select the match. The
 * combo should have been filled with the same classifier and code prefix, or the chosen row may
 * have no entry.
 */
#include "settings/classifier_combo.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "frame/text_normalisation.h"
#include "settings/classifier_picker.h"

#include <QComboBox>

namespace kvx::settings {
using definitions::bracketItem;
using definitions::dashItem;
using definitions::isDocumentClassifier;

QStringList classifierComboEntries(const QString& name, const QString& codePrefix)
{
    return classifierComboEntries(definitions::definitions(), name, codePrefix);
}

void FillClassifierCombo(const document::ElementHandle& combo, const QString& name, const QString& codePrefix)
{
    if (combo.family() == document::ControlFamily::Cm)
        combo.setItems(classifierComboEntries(name, codePrefix));
}

void FillClassifierCombo(QComboBox* combo, const QString& name, const QString& codePrefix)
{
    if (!combo)
        return;
    combo->clear();
    combo->addItems(classifierComboEntries(name, codePrefix));
    // Adding items to an empty combo selects the first one, so the choice is taken back.
    combo->setCurrentIndex(-1);
}

int comboEntryForNode(const QStringList& entries, const QString& nodeText, const QString& classifier)
{
    // "003 Договор" splits into code "003" and text "Договор"; without a blank both are the whole
    // text.
    const qsizetype blank = nodeText.indexOf(u' ');
    const QString code = frame::trimSpaces(blank < 0 ? nodeText : nodeText.left(blank));
    const QString text = frame::trimSpaces(blank < 0 ? nodeText : nodeText.mid(blank + 1));
    // The example is sought here as "Договор (003)".
    if (isDocumentClassifier(classifier))
        return int(entries.lastIndexOf(bracketItem(blank < 0 ? QString() : text, code)));
    if (isFlatClassifier(classifier))
        return int(entries.lastIndexOf(nodeText));
    // The text alone is tried first, then "003 - Договор"; a node without a blank has no separate
    // code for the second try.
    const int plain = int(entries.lastIndexOf(text));
    // A row shown with its code has no entry of its text alone.
    return plain >= 0 || blank < 0 ? plain : int(entries.lastIndexOf(dashItem(code, text)));
}

void FindComboEntry(const document::ElementHandle& combo, const QString& title, const QString& name,
                    const QString& codePrefix, const NestedClassifierSource* sourceEditor)
{
    if (name.isEmpty())
        return;
    const std::optional<QString> chosen = runClassifierPicker(title, name, codePrefix, sourceEditor);
    if (!chosen) {
        // Cancelled: the field keeps the value it had before "Найти..." was chosen.
        combo.setText(combo.textBeforeChoice());
        return;
    }
    const int index = comboEntryForNode(combo.items(), *chosen, name);
    if (index >= 0)
        combo.setListIndex(index);
}

void FindComboEntry(QComboBox* combo, const QString& title, const QString& name, const QString& codePrefix,
                    const NestedClassifierSource* sourceEditor)
{
    if (!combo || name.isEmpty())
        return;
    const std::optional<QString> chosen = runClassifierPicker(title, name, codePrefix, sourceEditor);
    if (!chosen)
        return; // the caller puts back the value the combo had before "Найти..."
    // The texts are copied in combo order, so the index found is also the combo's.
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    const int index = comboEntryForNode(items, *chosen, name);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

} // namespace kvx::settings
