#pragma once
// `frmInsertXml`, "Выберите документ из списка": the modal choice of the document whose
// details a details copy takes. Two filters narrow the candidates, the tab and the field or
// table that holds them; below the list the chosen document's place is described. OK puts the
// chosen candidate's index in DialogMode and sets DialogAccepted; Cancel changes neither.
//
// Tabs and fields are told apart by their window too: a candidate with a negative field row
// lies in the nested-record editor, so its tab 1 and the main window's tab 1 are two filter
// items, each with its own caption.

#include "editor/fields/field_actions.h"

#include <QDialog>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace kvx::definitions {
class DefinitionStore;
}

namespace kvx::xmltools::widgets {

struct SourceField {
    QString caption;
    int fieldRow = 0; // negative: a field of the nested-record editor
    int tabIndex = 0; // 1-based
};

class frmInsertXml final : public QDialog {
    Q_OBJECT
public:
    // `mainTabCaption` gives the caption of tab N (1-based) of the main window's tab strip.
    frmInsertXml(const std::vector<editor::fields::DocumentSource>& sources, const definitions::DefinitionStore& defs,
                 std::function<QString(int tab)> mainTabCaption, QWidget* parent = nullptr);

    QComboBox* razdel = nullptr;
    QComboBox* pole = nullptr;
    QComboBox* doc = nullptr;
    QLabel* lRazdel = nullptr;
    QPushButton* bPrint = nullptr;
    QPushButton* bCancel = nullptr;
    QPushButton* Комманда2 = nullptr;

    // One entry per field (or table) and tab holding candidates, in the order first met.
    std::vector<SourceField> SourceFieldList;

    void Form_Load();
    void razdel_Click();
    void pole_Click();
    void RefillDocumentList();
    void doc_Click();
    void bPrint_Click();
    // The caption of the tab filter item of a candidate's window and tab; "" when none.
    QString TabCaptionOf(const editor::fields::DocumentSource& source) const;

private:
    struct TabKey {
        bool nested = false;
        int tab = 0;
        bool operator==(const TabKey&) const = default;
    };
    static TabKey tabKeyOf(const editor::fields::DocumentSource& s) { return {s.FieldRow < 0, s.TabIndex}; }
    QString fieldCaption(const editor::fields::DocumentSource& s) const;
    void fillFields();

    const std::vector<editor::fields::DocumentSource>& sources_;
    const definitions::DefinitionStore& defs_;
    std::function<QString(int)> mainTabCaption_;
    std::vector<TabKey> tabs_; // the tab items after "<Все>"
};

} // namespace kvx::xmltools::widgets
