#pragma once
// Importing a premises passport into the open project: read, ask, apply. The passport is
// read first (passport_reading.h); then one copy of each target section is chosen, the
// question about copies holding data is asked once, and the reading is written in one step.
// Отмена, a refusal or a passport without premises leave the project as it was.

#include "import/extracts/passport_reading.h"

#include <QString>

#include <functional>

namespace kvx::document {
class Document;
}
namespace kvx::platform {
class Prompts;
}

namespace kvx::import_extracts {

// How the importer adds, clears and selects section copies: the section pages' procedures in
// the program (so the tabs follow), the document's own operations when a member is empty.
struct CopyActions {
    // Adds a copy of the section without the tab limit's message; the copy added, 0 for none.
    std::function<int(const QString& key)> addCopy;
    std::function<void(const QString& key, int copy)> clearCopy;
    // Selects the tab of a copy quietly (the start tab after the import).
    std::function<void(const QString& key, int copy)> selectTab;
    // The recent-files list of the window, refreshed at the end of a passport import.
    std::function<void()> recentFiles;
};

// The tab selected when the import began: its section key and the copy its caption carries
// (0 for a first copy, whose caption has no number).
struct StartTab {
    QString key;
    int copy = 0;
};

struct ImportContext {
    document::Document& doc;
    platform::Prompts& prompts;
    CopyActions copies;
    StartTab start;
};

enum class ImportEnd {
    Refused,   // nothing to import (no premises, a refused document)
    Cancelled, // the user cancelled
    Imported,
};

struct ImportResult {
    ImportEnd end = ImportEnd::Refused;
    bool changed = false; // something in the project differs now
    bool succeeded() const { return end == ImportEnd::Imported; }
};

// The messages of the passport imports.
inline const QString NoPremisesMessage = QStringLiteral(
    "Данный файл невозможно импортировать в программу, так как в нем не содержатся сведения о помещении.");
inline const QString FilledSectionsQuestion = QStringLiteral(
    "В разделах для импорта данные уже заполнены. Очистить все имеющиеся данные - нажмите \"Да\", некоторые "
    "значения полей будут перезаписаны - \"Нет\", отменить импорт - \"Отмена\".");
// The first-version import names the section: "В разделе \"<caption>\"" and this.
inline const QString FilledSectionQuestionTail = QStringLiteral(
    " данные уже заполнены. Очистить все имеющиеся данные - нажмите \"Да\", некоторые значения полей будут "
    "перезаписаны - \"Нет\", отменить импорт - \"Отмена\".");
inline const QString ImportSucceededStatus = QStringLiteral("Импорт успешно завершен.");

// A passport of the second version or of the later form. The copies: the start tab's copy
// for its own section; for `Характеристики` from a `Местоположение` tab the copy its field
// `ХМестополХАр` names; else the newest copy (copy 1 of a section that may have one). On
// success the start tab is selected again and the status says so.
ImportResult ImportPremisesPassportNew(ImportContext& ctx, const platform::XmlDocument& passport, bool newNames);
// A passport of the first version: each section's first copy.
ImportResult ImportPremisesPassportOld(ImportContext& ctx, const platform::XmlDocument& passport);

// The building contour of a passport's flat; empty until the contour import is there. True
// when it wrote something.
using BuildingContourHook = std::function<bool(ImportContext& ctx, const platform::XmlNode& root,
                                               const platform::XmlNode& conditionalPartsLinear, bool newNames)>;
BuildingContourHook& buildingContourHook();

} // namespace kvx::import_extracts
