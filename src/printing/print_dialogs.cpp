/*
 * Holds the state and rules of two check-box dialogs, so that a window only has to show a model
 * and change its ticks. A model is built first, from the project's copies, a count of drawing
 * sheets or the documents found on disk; after the user's changes an accept method turns the ticks
 * into flags or a list. Each box carries its own section and copy, so a tick finds its way back
 * whatever page is showing.
 */
#include "printing/print_dialogs.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/section_keys.h"
#include "frame/names.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "printing/printed_documents.h"

#include <QFileInfo>

#include <algorithm>

namespace kvx::printing {

namespace {

using document::sections::Contents;

// A window's outer width is its client area's and 90 twips of border.
constexpr int Border = 90;
constexpr int ClientHeight = 6840;
constexpr int FrameLeft = 120, FrameTop = 120, FrameHeight = 5775;
constexpr int PageButtonTop = 6000, PageButton = 375;
constexpr int ButtonsTop = 6480, ButtonHeight = 315;

CheckDialogLayout baseLayout(int frameWidth, int formWidth, int boxWidth, int secondColumnLeft)
{
    CheckDialogLayout l;
    l.frame = {FrameLeft, FrameTop, frameWidth, FrameHeight};
    l.box = {240, 240, boxWidth, 375};
    l.previous = {FrameLeft, PageButtonTop, PageButton, PageButton};
    // Set from the frame's right edge: with a frame 3735 wide the button starts at 120 + 3735 -
    // 375 = 3480 and ends at 3855, level with the frame.
    l.next = {FrameLeft + frameWidth - PageButton, PageButtonTop, PageButton, PageButton};
    l.markAll = {2760, ButtonsTop, 375, ButtonHeight};
    l.clearAll = {3240, ButtonsTop, 375, ButtonHeight};
    l.ok = {120, ButtonsTop, 1215, ButtonHeight};
    l.cancel = {1440, ButtonsTop, 1215, ButtonHeight};
    l.secondColumnLeft = secondColumnLeft;
    l.clientWidth = formWidth - Border;
    l.clientHeight = ClientHeight;
    return l;
}

// At least 1, so copy 1 is looked at even where the count is 0; at most LastCopy, so the number
// stays within the flag table.
int copiesOf(const document::Document& doc, int s)
{
    return std::min(project::SectionCopyPrintFlags::LastCopy, std::max(1, doc.sectionCopies().copyCount(s)));
}

// Keeps a section index valid for both the definitions and the flag table, whichever is shorter.
int sectionsOf(const document::Document& doc)
{
    return std::min(doc.definitions().sectionCount(), project::SectionCopyPrintFlags::Sections);
}

} // namespace

// 31 boxes give 30 / 15 - 1 = 1, a second page; 30 give 29 / 15 - 1 = 0. With no boxes -1 / 15
// rounds to 0, and the resulting -1 is raised to 0.
int CheckBoxPages::lastPage() const
{
    return std::max(0, (count() - 1) / BoxesPerColumn - 1);
}

void CheckBoxPages::step(int delta)
{
    page = std::clamp(page + delta, 0, lastPage());
}

// Pages overlap by a column: the second column of one page is the first of the next. Box 17 has
// top 240 + 360 × 2 = 960 both times, in the second column on page 0 (j = 17) and in the first on
// page 1 (j = 2).
QList<BoxPlace> CheckBoxPages::shown(int secondColumnLeft) const
{
    QList<BoxPlace> places;
    const int first = page * BoxesPerColumn;
    for (int i = first, j = 0; i < count() && j < 2 * BoxesPerColumn; ++i, ++j)
        places.append({i, j < BoxesPerColumn ? 240 : secondColumnLeft, 240 + 360 * (j % BoxesPerColumn)});
    return places;
}

void CheckBoxPages::markAll(bool ticked)
{
    for (CheckBoxItem& b : boxes)
        b.ticked = ticked;
}

PrintSelectionModel PrintSelectionModel::sections(const document::Document& doc,
                                                  const project::SectionCopyPrintFlags& flags)
{
    PrintSelectionModel m;
    const definitions::DefinitionStore& defs = doc.definitions();
    for (int s = 0; s < sectionsOf(doc); ++s) {
        if (defs.SectionKeys[s] == Contents)
            continue;
        for (int c = 1; c <= copiesOf(doc, s); ++c) {
            if (!doc.sectionCopies().added(s, c))
                continue;
            QString caption = defs.SectionTabCaptions.value(s);
            if (c >= 2)
                caption += QStringLiteral(" (") + QString::number(c) + u')';
            m.boxes.append({caption, s, c, flags.chosen(s, c), {}});
        }
    }
    return m;
}

// `empty` may be shorter than `count`: value() gives false past its end, so those sheets get no
// remark.
PrintSelectionModel PrintSelectionModel::sheets(const QString& razd, int count, bool printEmpty,
                                                const QList<bool>& empty)
{
    PrintSelectionModel m;
    m.sheetMode = true;
    m.printEmpty = printEmpty;
    for (int i = 1; i <= count; ++i) {
        QString caption = razd + QStringLiteral(" [") + QString::number(i) + u']';
        if (empty.value(i - 1))
            caption += QStringLiteral(" (пустой)");
        m.boxes.append({caption, i, 1, true, {}});
    }
    return m;
}

QString PrintSelectionModel::frameCaption() const
{
    return sheetMode ? QStringLiteral("Выберите листы чертежа для печати:")
                     : QStringLiteral("Выберите разделы для печати");
}

CheckDialogLayout PrintSelectionModel::layout() const
{
    const bool wide = count() >= BoxesPerColumn;
    CheckDialogLayout l = baseLayout(wide ? 5310 : 3735, wide ? 5640 : 4050, 2295, 2880);
    if (sheetMode) {
        // The marking buttons swap places below the box "Печатать пустые листы".
        l.printEmpty = {120, ButtonsTop, 3495, 255};
        const int top = l.printEmpty.bottom() + 100;
        l.ok.top = l.cancel.top = l.markAll.top = l.clearAll.top = top;
        l.clearAll.left = 2760;
        l.markAll.left = 3240;
        // The window grows by 315 + 50 = 365 to hold the row of buttons pushed down by the check
        // box.
        l.clientHeight += ButtonHeight + 50;
    }
    return l;
}

bool PrintSelectionModel::acceptSections(const document::Document& doc, project::SectionCopyPrintFlags& flags) const
{
    // Taken before the first write, as the result compares the whole table with it.
    const project::SectionCopyPrintFlags before = flags;
    for (const CheckBoxItem& b : boxes)
        flags.setChosen(b.section, b.copy, b.ticked);
    // The copies of this section have no box, so their marks are cleared here; clearing one counts
    // as a change too.
    const definitions::DefinitionStore& defs = doc.definitions();
    for (int s = 0; s < sectionsOf(doc); ++s)
        if (defs.SectionKeys[s] == Contents)
            for (int c = 1; c <= copiesOf(doc, s); ++c)
                if (doc.sectionCopies().added(s, c))
                    flags.setChosen(s, c, false);
    // Only the net difference counts: a box ticked and unticked again gives false.
    for (int s = 0; s < project::SectionCopyPrintFlags::Sections; ++s)
        for (int c = 0; c <= project::SectionCopyPrintFlags::LastCopy; ++c)
            if (before.chosen(s, c) != flags.chosen(s, c))
                return true;
    return false;
}

SheetChoice PrintSelectionModel::acceptSheets() const
{
    SheetChoice choice;
    for (const CheckBoxItem& b : boxes)
        choice.sheets.append(b.ticked);
    choice.printEmpty = printEmpty;
    return choice;
}

// Only "1", with spaces around it dropped, means on; a missing setting reads as "0".
bool printEmptySheetsSetting()
{
    return platform::SettingsStore::get(frame::ApplicationTitle, QStringLiteral("User"), QStringLiteral("isPust"),
                                        QStringLiteral("0"))
               .trimmed()
           == u"1";
}

void savePrintEmptySheetsSetting(bool on)
{
    platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("User"), QStringLiteral("isPust"),
                                  on ? QStringLiteral("1") : QStringLiteral("0"));
}

JoinSelectionTable& JoinSelection()
{
    static JoinSelectionTable table;
    return table;
}

// The name comes from the function that also names documents at printing, so a file is found only
// if the folder and the first part of the name are the same as then.
QString printedDocumentPath(const document::Document& doc, const JoinRequest& request, int section, int copy)
{
    return platform::Files::join(request.sdir,
                                 printedDocumentName(request.sfl, doc.definitions(), section, copy,
                                                     request.isOO ? QStringLiteral("odt") : QStringLiteral("doc")));
}

JoinModel JoinModel::load(const document::Document& doc, const JoinRequest& request, JoinSelectionTable& selection)
{
    JoinModel m;
    m.isOO = request.isOO;
    const definitions::DefinitionStore& defs = doc.definitions();
    for (int s = 0; s < sectionsOf(doc); ++s) {
        const QString& key = defs.SectionKeys[s];
        for (int c = 1; c <= copiesOf(doc, s); ++c) {
            // Cleared before any skip, so that a copy without a box keeps no mark from an earlier
            // join; a listed one waits for accept().
            selection.setChosen(s, c, false);
            if (key == document::sections::Act || key == Contents)
                continue;
            const QString path = printedDocumentPath(doc, request, s, c);
            if (!QFileInfo(path).isFile())
                continue;
            // A document on disk whose copy is not added is still offered, but unticked.
            const bool ticked = doc.sectionCopies().added(s, c) && key != document::sections::Declaration;
            m.boxes.append({QFileInfo(path).fileName(), s, c, ticked, path});
        }
    }
    return m;
}

QString JoinModel::refusal() const
{
    if (count() == 0)
        return QStringLiteral("Не найдено ни одного распечатанного раздела. Распечатайте все разделы с помощью команды "
                              "\"Печать...\", после чего повторите эту команду для объединения всех разделов в один "
                              "документ.");
    if (count() == 1)
        return QStringLiteral("Найден только один распечатанный раздел. Распечатайте все разделы с помощью команды "
                              "\"Печать")
               + (isOO ? QStringLiteral(" в Writer") : QStringLiteral(" в Word"))
               + QStringLiteral("...\", после чего повторите эту команду для объединения всех разделов в один "
                                "документ.");
    return {};
}

CheckDialogLayout JoinModel::layout() const
{
    const bool wide = count() >= BoxesPerColumn;
    return baseLayout(wide ? 10890 : 5595, wide ? 11190 : 5880, 4935, 5760);
}

bool JoinModel::accept(JoinSelectionTable& selection) const
{
    bool any = false;
    // Every box is written, ticked or not, even when the result is false.
    for (const CheckBoxItem& b : boxes) {
        selection.setChosen(b.section, b.copy, b.ticked);
        any = any || b.ticked;
    }
    return any;
}

QStringList joinedDocumentPaths(const JoinModel& model)
{
    QList<CheckBoxItem> ticked;
    for (const CheckBoxItem& b : model.boxes)
        if (b.ticked)
            ticked.append(b);
    // The section decides, then the copy: (3, 2) stands before (4, 1). load() already lists them
    // so; sorting keeps the result independent of the order of the boxes.
    std::stable_sort(ticked.begin(), ticked.end(), [](const CheckBoxItem& a, const CheckBoxItem& b) {
        return std::pair(a.section, a.copy) < std::pair(b.section, b.copy);
    });
    QStringList paths;
    for (const CheckBoxItem& b : ticked)
        paths << b.path;
    return paths;
}

// The hooks start empty, and calling an empty std::function throws, so a caller has to test a hook
// first.
PrintDialogServices& printDialogServices()
{
    static PrintDialogServices services;
    return services;
}

} // namespace kvx::printing
