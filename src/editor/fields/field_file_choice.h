#pragma once
// Choosing one file for a field that holds its path: the open-file box, the checks of the
// chosen name, the field's text and the status texts. The XML file of a path field and the
// files of the nested-record editor's browse fields share it; the current folder is never
// changed.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kvx::document {
class Document;
}

namespace kvx::editor::fields {

using StatusText = std::function<void(const QString&)>;

struct FieldFileChoice {
    QString title = QStringLiteral("Выберите файл");
    QStringList filters; // Qt style
    int filterIndex = 0;
    QString startStatus;
    QString doneStatus;
    // Shown (status and message) when the box gives an empty name.
    QString emptyMessage = QStringLiteral("Файл не выбран.");
    // The field's text for the chosen file; the full path when unset.
    std::function<QString(const QString& file)> fieldText;
};

// The box in `start` with the field's file preselected. Cancel: "Файл не выбран."; an empty
// name, a character a file name may not hold, or a file that is not there: a message, the
// field unchanged. Returns the chosen file's folder, or nothing when the box was cancelled.
std::optional<QString> ChooseFieldFile(document::Document& doc, int code, const QString& start,
                                       const FieldFileChoice& choice, const StatusText& status);

// The texts of the main editor's XML file choice.
FieldFileChoice xmlFileChoice();

// The field-button action of a field that holds an XML file's path: the dialog starts in the
// field's folder, else the remembered XML folder, else "МППутьXMLПапка", else "Экспорт" in
// the program folder; `rememberedFolder` ("User"/"sOpenXMLPath") becomes the folder the dialog
// opened in and then the chosen file's folder. A refused choice leaves the field as it was.
void BrowseXmlFile(document::Document& doc, int code, QString& rememberedFolder, const QString& programFolder,
                   const StatusText& status, const FieldFileChoice& choice = xmlFileChoice());

} // namespace kvx::editor::fields
