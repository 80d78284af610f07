#pragma once
// What an opener hands a new nested-record editor before showing it, and what it learns when
// the window has closed.
//
// The opener passes itself: the main window its document, a nested editor its record. The
// record's parent field, table and grid are found in that opener, never by the caption of a
// window (two windows may share one).

#include <QString>

namespace kvx::document {
class Document;
}

namespace kvx::nested_editor {

class NestedRecord;

// The field set of a change record ("Flat"): the owner's address only when the statement
// corrects a cadastral error.
inline constexpr int FlatChangeFieldSet = 35;
inline constexpr int FlatCorrectionFieldSet = 0;

struct NestedEditorParameters {
    QString sRVers;     // the record kind, or "Настройки"
    QString formname;   // the window title
    bool rejim = false; // settings mode
    int qMain = -1;     // the record field, or the table field's row
    int kMain = -1;     // the display field, or the table's element code
    int rowMain = -1;   // the table row
    QString isOwner;    // the caption of the opening window
    QString filtrDoc;
    bool itsCopy = false;
    // With itsCopy: the entry of the opener's DocumentSourceList chosen, its text and its XML.
    QString copyText;
    QString copyXml;
    bool setFocusOnLogin = false;
    int flatFieldSet = FlatChangeFieldSet;

    // The opener: the main window's document (parentRecord null), or a nested editor's record
    // (its document in parentDocument as well). Settings read neither.
    document::Document* parentDocument = nullptr;
    NestedRecord* parentRecord = nullptr;
};

struct NestedEditorOutcome {
    bool opened = false;   // false: the kind is not one the editor edits (or no window)
    bool accepted = false; // closed unchanged, or saved
};

} // namespace kvx::nested_editor
