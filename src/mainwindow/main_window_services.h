#pragma once
// What the main window's commands run in the other subsystems. Each subsystem puts its
// operation here at start-up; until it has, the command tells the user in one message that
// it is not available yet (reportNotAvailable) and does nothing else, so no command seems to
// have worked when it did not.

#include <QString>

#include <functional>
#include <vector>

namespace kvx::editor::pages {
class SectionPages;
}

namespace kvx::mainwindow {

struct MainWindowServices {
    using Action = std::function<void()>;

    // Later subsystems give the window's section pages what they serve them (pick lists ...),
    // before the window's load builds the first project.
    std::vector<std::function<void(editor::pages::SectionPages&)>> connectPages;

    // Frame and definitions.
    Action OpenUserManual;                               // "Help", F1
    std::function<void(int code)> ChangeSchemaVersion;   // the version menu; -1: no version found
    Action PromptNewSchemaVersion;                       // the reminder to move to version 06

    // Section pages.
    std::function<void(const QString& sectionKey, bool quiet)> ДобавитьРаздел;  // "RAdd"
    std::function<void(const QString& sectionKey)> DeleteSection;               // "RDel"

    // Field and grid editing.
    Action ShowSymbolPicker;                             // "keySim"
    std::function<void(bool fromEditor)> ВставитьСтроку;  // "RowAdd", Insert (no grid object)
    std::function<void(bool fromKey, bool& handled)> УдалитьСтроку;  // "RowDel", Delete
    Action CopySelectionToClipboard;                     // "Copy", Ctrl+C, Ctrl+Insert
    std::function<void(bool flag)> Вставить;             // "Paste" and Shift+Insert true, Ctrl+V false
    Action UndoActiveField;                              // "Undo"
    // The edit command of a field: (copy, settings, login focus).
    std::function<void(bool copy, bool settings, bool loginFocus)> Редактирование;
    std::function<void(int code)> RunFieldButton;        // the button of a record field
    Action УбратьКомбо;                                  // hides the floating cell editors
    std::function<void(bool docxml)> CopyFrom;           // "keyCopyFrom" false, "keyCopyXML" true
    std::function<void(int index)> CauseOfWorksClick;    // an item of the menu `Техплан`

    // Calculation.
    Action Расчет;                                       // "Calculate", F9

    // Drawing data and viewer.
    Action InsertSectionRaster;                          // "InsPic"
    Action ViewSectionDrawing;                           // "keyView", F5
    Action CopyRasterFromSection;                        // "VstPic"
    Action CopyRasterFromProjectFile;                    // "VstMP"

    // Imports.
    Action ImportPointCoordinates;                       // "ImpToch"
    Action ImportMapInfoCoordinates;                     // "ImpMI"
    Action ImportCadastralExtract;                       // "ImpXML"

    // Printing.
    Action PrintCurrentSectionWord;                      // "Print" button, "PrintOne", Ctrl+P
    Action PrintCurrentSectionExcel;                     // "PrintOneEx"
    Action PrintCurrentSectionWriter;                    // "PrintOneOO"
    Action PrintDocumentsWord;                           // "Print" menu item
    Action PrintDocumentsWriter;                         // "PrintOO"
    Action ВОдинДокументWord;                            // "wStick"
    Action ВОдинДокументWriter;                          // "wStickOO"
    Action OpenDocumentTemplate;                         // "keyOpenTmp"
    Action ConvertToPdf;                                 // "keyPDF"
    Action ImportMapInfoWindowImage;                     // "ImpPicMI"

    // Electronic documents.
    std::function<void(int kind)> экспортXMLvibor;       // 0 the technical plan, 1 the inspection act
    Action АрхивироватьXML;                              // ZIP of the plan
    Action АрхивироватьXMLАкт;                           // ZIP of the act
    std::function<void(int mode, const QString& path)> Sign;  // modes 0 ... 6
    Action VerifySignature;                              // "keyREDS"
    Action ExportProject;                                // "keyExp"

    // XML tools.
    Action OpenXmlEditor;                                // "OpenEdit"
    Action OpenSchemaAnalyser;                           // "keyXCD"

    // Exchange with the authority.
    Action ShowExchangeWindow;                           // "keyMail"
    Action ShowSupportMail;                              // "keySendMail"
    Action RefreshSendStatus;                            // the portal panel's status line
};

MainWindowServices& mainWindowServices();

// The one message of a command whose working is not in the program yet.
void reportNotAvailable(const QString& command);

// Runs the operation when it is there, else reports the command as not available.
template <typename F, typename... Args>
void runOrReport(const F& operation, const QString& command, Args&&... args)
{
    if (operation)
        operation(std::forward<Args>(args)...);
    else
        reportNotAvailable(command);
}

} // namespace kvx::mainwindow
