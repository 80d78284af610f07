#pragma once
// What the settings code needs of the editor that the document does not hold: the main
// window's status bar, the list editors of the table columns and the width of a grid on its
// page. The windows that own them register them here at start-up; until they do, status
// texts go nowhere, there are no column list editors and no grid can be measured.

#include "frame/list_files.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kvx::settings {

// The family of drop-down list editors of the table cells (`CmT`).
using ColumnListEditors = frame::ColumnListEditors;

// Column lists kept as plain lists: an element exists for every row it was made for.
class ColumnListStore final : public ColumnListEditors {
public:
    // One empty list for every column row whose editor kind is 10, as the page builder loads
    // them for a full rebuild (row 0 has the family's first element).
    void makeForActiveColumns();
    void make(int columnRow) { lists_[columnRow]; }
    void clear() { lists_.clear(); }

    bool exists(int columnRow) const override { return lists_.contains(columnRow); }
    QStringList items(int columnRow) const override { return lists_.value(columnRow); }
    void setItems(int columnRow, const QStringList& items) override;
    void addItem(int columnRow, const QString& item) override;

private:
    QMap<int, QStringList> lists_;
};

// Editor kind 10, the drop-down list, read from the kind's leading number.
bool isListColumn(const QString& columnKindCode);

// The public settings of a new text editor window, as they are set before it is shown.
struct TextEditorRequest {
    QString txt;          // the text shown
    QString sd;           // folder of the file
    QString sfl;          // file name
    bool sLog = false;    // the text is a protocol
    bool sAct = false;    // act flag
    bool sEncode = false; // the file is UTF-8
};

struct EditorLinks {
    ColumnListEditors* columnLists = nullptr;
    // The width in twips of the grid control that shows the table field with this element code;
    // nothing when no page shows it.
    std::function<std::optional<int>(int code)> gridWidth;
    // Shows a new text editor window: modal with show mode 1 (returning once it is closed),
    // modeless with 0.
    std::function<void(const TextEditorRequest&, int showMode)> textEditor;
};

EditorLinks& editorLinks();
void showStatusText(const QString& text);

// Opens `text` in a new text editor window; nothing is read back from it.
void EditInEditor(const QString& text, const QString& folder, const QString& fileName, bool protocol, bool utf8,
                  int showMode, bool act);

} // namespace kvx::settings
