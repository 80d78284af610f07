// What the tab layout of a nested-record window keeps on its record: the state of each
// field's controls, the declarant views, the table height step and the clearing of a tab.
#include "nested-editor/nested_record.h"

#include "document/copy_operations.h"

#include <algorithm>

namespace kvx::nested_editor {

namespace {

int stateKey(int code, int part)
{
    return code * 4 + part;
}

// The declarant kinds of a "Declarant03" record, in the order of the menu.
const QString Declarant03Kinds[] = {
    QStringLiteral("GKN1:Person"),
    QStringLiteral("GKN1:Organization"),
    QStringLiteral("GKN1:Governance"),
    QStringLiteral("GKN1:ForeignOrganization"),
};

} // namespace

ControlState NestedRecord::controlState(int code, int part) const
{
    return controlStates_.value(stateKey(code, part));
}

void NestedRecord::setControlState(int code, int part, const ControlState& state)
{
    if (code >= 0 && part >= 0 && part <= 3)
        controlStates_.insert(stateKey(code, part), state);
}

DeclarantView NestedRecord::declarantView() const
{
    DeclarantView v;
    const QStringList& keys = kindKeys();
    if (keys.isEmpty() || keys.first() != u"Declarant")
        return v;
    v.active = true;
    const int rows = int(sIM().size());
    const int tabs = int(keys.size());
    const auto& first = SectionFirstFieldRow();
    v.firstRow.assign(first.begin(), first.begin() + std::min<size_t>(first.size(), size_t(tabs + 1)));
    v.firstRow.resize(size_t(tabs + 1), rows);

    if (IsDeclarant03) {
        const int chosen = declarantKind >= 0 && declarantKind < 4 ? declarantKind : 4;
        v.skipped.assign(size_t(rows), false);
        for (int r = 0; r < rows; ++r) {
            const QString& id = sIM()[r];
            const bool ofChosen = chosen < 4 && id.contains(Declarant03Kinds[chosen]);
            if (ofChosen && v.firstChosenRow < 0)
                v.firstChosenRow = r;
            if (!ofChosen)
                v.skipped[size_t(r)] = std::any_of(std::begin(Declarant03Kinds), std::end(Declarant03Kinds),
                                                   [&id](const QString& kind) { return id.contains(kind); });
        }
        return v;
    }

    // A person shows its fields up to the first organization field; an organization its
    // fields from there to the end.
    const bool person = declarantKind == 0;
    const QString word = person ? QStringLiteral("Person") : QStringLiteral("Organization");
    std::fill(v.firstRow.begin(), v.firstRow.end(), -1);
    QString remembered;
    for (int r = 0; r < rows; ++r) {
        const QString& id = sIM()[r];
        if (sRM()[r] != remembered && id.contains(word)) {
            remembered = sRM()[r];
            if (const int t = int(keys.indexOf(remembered)); t >= 0)
                v.firstRow[size_t(t)] = r;
        } else if (person && id.contains(u"Organization")) {
            v.firstRow[size_t(tabs)] = r;
            break;
        }
    }
    if (person) {
        if (v.firstRow[size_t(tabs)] < 0)
            v.firstRow[size_t(tabs)] = rows;
        for (int r = v.firstRow[size_t(tabs)]; r < rows; ++r)
            if (!sIM()[r].contains(u"Person"))
                v.hiddenRows.append(r);
    } else {
        for (int r = 0; r < std::max(0, v.firstRow[0]); ++r)
            if (sIM()[r].contains(u"Person"))
                v.hiddenRows.append(r);
        v.firstRow[size_t(tabs)] = rows;
    }
    for (int t = tabs - 1; t >= 0; --t)
        if (v.firstRow[size_t(t)] == -1)
            v.firstRow[size_t(t)] = v.firstRow[size_t(t + 1)];
    return v;
}

bool NestedRecord::VSFg_Change(int value, bool tableShown)
{
    bool layOut = false;
    if (FGIndexM > 0 && tableShown) {
        const int row = FGIndexM % 1000;
        if (row < int(iHM().size())) {
            // The upper arrow lowers the value: the table grows.
            const int step = tableSpinValue > value ? 1 : -1;
            iHM()[row] = std::clamp(iHM()[row] + step, 3, 25);
            layOut = true;
        }
    }
    tableSpinValue = value;
    return layOut;
}

void NestedRecord::очиститьВкладку(const QString& key, int copy)
{
    document::clearSectionCopy(*doc_, key, copy, true);
}

} // namespace kvx::nested_editor
