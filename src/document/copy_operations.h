#pragma once
// Adding, deleting and clearing section copies on the document: the limits, the questions and
// the refusals of the commands "Добавить раздел" and "Удалить раздел", and what a deleted copy
// leaves behind. The section pages run them and add what belongs to their widgets (tabs, the
// page shown, the scroll positions); imports and the nested-record editor run them without a
// window. Messages go through Prompts, status texts to the caller's `status` (none: dropped).
//
//     const SectionCopyAdded a = addSectionCopy(doc, s);           // the next copy, values built
//     if (planSectionCopyDeletion(doc, s, c, true) == CopyDeletion::Removed) ...

#include <QString>

#include <functional>

namespace kvx::document {

class Document;

using StatusText = std::function<void(const QString& text)>;

// Copies with a page of all sections together: each has a tab.
inline constexpr int MaxSectionTabs = 255;

// A caption for copy `copy`: as it is for the first copy, with " (c)" after it from copy 2 on.
QString withCopyNumber(const QString& caption, int copy);
// The copy a tab caption names: the digits in it, 1 without any.
int copyOfCaption(const QString& caption);
// The caption of a copy's tab: the section's tab caption with its copy number.
QString sectionTabCaption(const Document& doc, int section, int copy);

// The number of tabs the pages show: the copies with a page of every section.
int sectionTabCount(const Document& doc);
// True, with the warning unless `quiet`, when the tabs are at their limit and no copy can be
// added.
bool sectionTabsFull(const Document& doc, bool quiet);

struct SectionCopyAdded {
    enum class Result {
        Added,
        NoSection,     // no section of the active set: nothing, silently
        TooManyTabs,   // the tabs are at their limit
        OnlyOne,       // a section that may have one copy has it
        TooManyCopies, // the section holds 300 copies
    };
    Result result = Result::NoSection;
    int copy = 0;         // the copy added
    int count = 0;        // the section's copy count afterwards
    bool newPage = false; // a copy beyond the one page a section without added copies shows
};

// The document's part of "Добавить раздел" once the tab limit is passed: one copy of a section
// that may have only one, at most 300 copies; the next number is the count plus one or, when
// no copy of the section is added, the copy its one tab shows (`shownCopy`: copy 1 unless the
// pages still show the tab of a copy just deleted) is added again. The refusals say why. The
// copy's values are not built.
SectionCopyAdded addCopyOfSection(Document& doc, int section, int shownCopy = 1, const StatusText& status = {});
// The whole command without pages: the tab limit, the rules, the new copy's values built and
// the document marked modified.
SectionCopyAdded addSectionCopy(Document& doc, int section, bool quiet = false, const StatusText& status = {});

// The question on selecting a copy that is not added (setting "QNewPart" of "User": "1" or
// absent asks; Cancel saves "0" and it is never asked again). True when the user wants the copy
// added. A copy below 1 counts as copy 1.
bool askToAddOptionalSection(const Document& doc, int section, int copy);

enum class CopyDeletion {
    NotAdded,        // not an added copy (asking: "only to be added"): nothing deleted
    Declined,        // the user answered No
    Required,        // the last copy of a required section: refused
    LastCopyEmptied, // the last copy of a multi-copy section: its tab stays, emptied
    Removed,         // the copy goes
};
// The checks and the question of "Удалить раздел" for a copy. `asking` is the user's command
// on the selected tab: it asks before deleting and explains a refusal; without it nothing is
// asked or shown. The last two results are for the caller to carry out.
CopyDeletion planSectionCopyDeletion(Document& doc, int section, int copy, bool asking, const StatusText& status = {});
// The whole command without pages: the plan, then the copy unmarked, emptied and forgotten.
CopyDeletion deleteSectionCopy(Document& doc, int section, int copy, bool asking, const StatusText& status = {});

// `очиститьВкладку`: empties every field of a copy of the section by its kind: tables cleared
// (unless every data cell is empty or "-"), dates today, texts and combos empty; check boxes,
// captions, separators and calculated values are kept. With `byFieldId` each field is found
// again by its id (case ignored), as the nested editor finds its fields.
void clearSectionCopy(Document& doc, const QString& sectionKey, int copy, bool byFieldId = false);
// Empties the item lists of the combos of a copy that take no classifier (their items are the
// user's, added from the list file), so that filling them again lists nothing twice.
void clearFreeComboLists(Document& doc, int section, int copy);
// What a deleted copy leaves in the document besides its fields: check boxes back to their
// initial state, calculated values emptied, tables cleared, so that a copy of the same number
// added later starts empty.
void forgetSectionCopy(Document& doc, int section, int copy);

inline const QString SectionNotAddedStatus = QStringLiteral("Невозможно добавить раздел.");
inline const QString SectionAddedStatus = QStringLiteral("Раздел был добавлен.");
inline const QString SectionNotDeletedStatus = QStringLiteral("Раздел не был удален.");
inline const QString SectionDeletedStatus = QStringLiteral("Раздел удален.");

} // namespace kvx::document
