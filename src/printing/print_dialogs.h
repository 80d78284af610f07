#pragma once
// What the print-selection dialog ("Печатная форма", frmUrDial) and the join dialog
// (frmJoinDial) decide, without a window: which boxes they list, how they page (two columns of
// 15, one column a step), where their parts stand in twips, and what OK writes. The windows in
// printing/widgets only show a model and hand its outcome back through the hooks below.
//
//     PrintSelectionModel m = PrintSelectionModel::sections(doc, SectionCopyPrintFlag());
//     m.boxes[1].ticked = false;
//     bool changed = m.acceptSections(doc, SectionCopyPrintFlag());   // OK

#include "frame/twip_rect.h"
#include "project/project_file.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace kvx::document {
class Document;
}

namespace kvx::printing {

inline constexpr int BoxesPerColumn = 15;

struct CheckBoxItem {
    QString caption;
    int section = 0; // sheet mode: the sheet number from 1
    int copy = 1;
    bool ticked = false;
    QString path; // the join dialog: the printed document
};

// Where a shown box stands in the frame, in twips.
struct BoxPlace {
    int index = 0;
    int left = 0;
    int top = 0;
};

// The boxes of a check-box dialog and its page: page p shows boxes p × 15 to p × 15 + 29.
class CheckBoxPages {
public:
    QList<CheckBoxItem> boxes;
    int page = 0;

    int count() const { return int(boxes.size()); }
    // The last page ">" reaches: (count − 1) \ 15 − 1, not below 0.
    int lastPage() const;
    // "<" (−1) and ">" (+1).
    void step(int delta);
    // The boxes of the page with their places; the second column stands at `secondColumnLeft`.
    QList<BoxPlace> shown(int secondColumnLeft) const;
    // "+" and "--": every box, shown or not.
    void markAll(bool ticked);
};

// The places of a dialog's parts in twips within its client area.
struct CheckDialogLayout {
    frame::TwipRect frame;
    frame::TwipRect box;        // the size of one box (left and top are the first box's)
    frame::TwipRect previous;   // "<"
    frame::TwipRect next;       // ">"
    frame::TwipRect markAll;    // "+"
    frame::TwipRect clearAll;   // "--"
    frame::TwipRect printEmpty; // "Печатать пустые листы" (sheet mode)
    frame::TwipRect ok;
    frame::TwipRect cancel;
    int secondColumnLeft = 0;
    int clientWidth = 0;
    int clientHeight = 0;
};

// Sheet mode's outcome.
struct SheetChoice {
    QList<bool> sheets; // SheetSelection: element k for sheet k + 1
    bool printEmpty = false;
};

class PrintSelectionModel : public CheckBoxPages {
public:
    // Section mode: every added copy but those of "Содержание", section by section, ticked as
    // PrintSelection marks it; the short caption, with " (c)" from copy 2 on.
    static PrintSelectionModel sections(const document::Document& doc, const project::SectionCopyPrintFlags& flags);
    // Sheet mode: `razd` + " [i]" for i = 1 .. count, all ticked; a sheet that `empty` marks
    // (element i − 1) as holding nothing is said to be so: " [i] (пустой)".
    static PrintSelectionModel sheets(const QString& razd, int count, bool printEmpty, const QList<bool>& empty = {});

    bool sheetMode = false;
    bool printEmpty = false; // the state of "Печатать пустые листы"

    QString frameCaption() const;
    CheckDialogLayout layout() const;

    // OK in section mode: the listed copies as ticked, the added copies of "Содержание" False;
    // true when PrintSelection changed.
    bool acceptSections(const document::Document& doc, project::SectionCopyPrintFlags& flags) const;
    // OK in sheet mode.
    SheetChoice acceptSheets() const;
};

// The setting "isPust" of the section "User": "Печатать пустые листы".
bool printEmptySheetsSetting();
void savePrintEmptySheetsSetting(bool on);

// JoinSelection: per section and copy, whether the copy's printed document is joined.
using JoinSelectionTable = project::SectionCopyPrintFlags;
JoinSelectionTable& JoinSelection();

struct JoinRequest {
    QString sdir;      // the documents' folder
    QString sfl;       // the common first part of their names
    bool isOO = false; // ".odt" (true) or ".doc"
};

// The printed document of a copy: sdir/sfl + " " + short caption [+ " " + copy from 2 on] + ".odt"/".doc".
QString printedDocumentPath(const document::Document& doc, const JoinRequest& request, int section, int copy);

class JoinModel : public CheckBoxPages {
public:
    // Every copy (added or not) whose printed document exists, but none of "Акт" and
    // "Содержание"; ticked when added, copies of "Декларация" unticked. The copies looked at
    // and not listed get "0" in `selection`.
    static JoinModel load(const document::Document& doc, const JoinRequest& request, JoinSelectionTable& selection);

    bool isOO = false;

    // The message that closes the dialog on loading: none found, or one only; empty otherwise.
    QString refusal() const;
    CheckDialogLayout layout() const;
    // OK: JoinSelection of every listed copy as ticked; true (DialogAccepted) when one is.
    bool accept(JoinSelectionTable& selection) const;
};

// The ticked copies' documents, in section and copy order.
QStringList joinedDocumentPaths(const JoinModel& model);

// The windows, filled by printing/widgets. Each shows its model modally, leaves the user's
// ticks in it and returns true for OK; an empty hook is a Cancel.
struct PrintDialogServices {
    std::function<bool(PrintSelectionModel& model)> showPrintSelection; // frmUrDial, either mode
    std::function<bool(JoinModel& model)> showJoin;                     // frmJoinDial
    // frmFont: ChosenFontName in, the chosen family out; nullopt when cancelled or none chosen.
    std::function<std::optional<QString>(const QString& font)> chooseFont;
};
PrintDialogServices& printDialogServices();

} // namespace kvx::printing
