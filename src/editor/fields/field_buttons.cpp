// The buttons beside fields: a file, folder, picture, template or database for "Обзор", a
// record or an address for "Исправить", a font for "Шрифт", a colour for "Цвет".

#include "definitions/definition_store.h"
#include "document/copy_operations.h"
#include "editor/fields/field_actions.h"
#include "editor/pages/section_pages.h"
#include "frame/dialog_state.h"
#include "frame/names.h"
#include "frame/numbers.h"
#include "frame/style_vocabularies.h"
#include "frame/user_paths.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"

#include <QDir>

namespace kvx::editor::fields {

using platform::Answer;
using platform::Files;
using platform::MessageButtons;
using platform::MessageIcon;

namespace {

// The address fields with their one-line text fields, for the versions without record kinds.
constexpr std::pair<const char16_t*, const char16_t*> AddressPairs[] = {
    {u"ЗДАдресXML", u"ЗДАдрес"},
    {u"ПЩАдресXML", u"ПЩАдрес"},
    {u"КМАдресXML", u"КМАдрес"},
    {u"ОУАдресАг", u"XMLАдресАг"},
    {u"ОУАдресЮЛ", u"XMLАдресЮЛ"},
    {u"ОУАдрес", u"ОУАдресЗемУч"},
    {u"ЧАдресXML", u"ХАдресЗд"},
    {u"ИДАдресФЛXML", u"ИДАдресФЛ"},
    {u"ИДАдресФЛДовXML", u"ИДАдресФЛДов"},
    {u"ЮЛАдресЮЛXML", u"ЮЛАдресЮЛ"},
    {u"ЮЛАдресФЛДовXML", u"ЮЛАдресФЛДов"},
    {u"ГАдресФЛДовXML", u"ГАдресФЛДов"},
    {u"ЗУАдресСтароеXML", u"ЗУАдресСтарое"},
    {u"ЗУАдресНовоеXML", u"ЗУАдресНовое"},
    {u"НАдресСтароеXML", u"НАдресСтарое"},
    {u"НАдресНовоеXML", u"НАдресНовое"},
    {u"ПомАдресXML", u"ПомАдресЗд"},
};

// The template extensions in the order of the dialog's filters 1 to 3; 4 is all files.
const QStringList TemplateExtensions = {QStringLiteral("DOT"), QStringLiteral("XLT"), QStringLiteral("OTT")};

const QString TemplateNotChosen = QStringLiteral("Файл шаблона не был выбран.");

} // namespace

// The field's definition row gives the kind of the field, and each kind handled here ends the run;
// a field of another kind does nothing. Browse fields are split further by their action code.
// text0 is read before a dialog opens, so it is the text to put back when a choice is given up.
void FieldActions::RunFieldButton(int code)
{
    if (code < 0)
        return;
    const definitions::DefinitionStore& d = doc().definitions();
    const int row = document::fieldRowOf(code);
    const QString text0 = doc().Элемент(code, 0).text();
    // The flag is shared by the whole program. A cancel left over from an earlier dialog could
    // otherwise make the folder branch below put the old text back after a good choice.
    frame::DialogCancelled() = false;
    const QString kind = d.FieldKind.value(row);
    const QString id = d.FieldId.value(row);

    if (kind == document::kinds::Choice) {
        if (buttonRules_.choose)
            buttonRules_.choose(code);
        return;
    }
    if (kind == document::kinds::Browse) {
        const QString action = d.ActionCode.value(row);
        // The hook is asked before the built-in actions. True means it has dealt with the press;
        // false, or no hook, lets the action code decide.
        if (buttonRules_.browse && buttonRules_.browse(code, action))
            return;
        if (action == QLatin1String("77")) {
            PickZipArchive(code);
        } else if (action == QLatin1String("pdf") || action == QLatin1String("jpg")) {
            if (services_.browseSectionImage)
                services_.browseSectionImage(code, action);
        } else if (action == QLatin1String("12")) {
            // One action code serves two kinds of field, so the field's id picks the service.
            const auto& browse =
                id == QStringLiteral("ПутьККладр") ? services_.browseKladrDatabase : services_.browseXmlFile;
            if (browse)
                browse(code);
        } else if (action == QLatin1String("5")) {
            const QString chosen = PickFolderSetting(text0, true, code);
            // PickFolderSetting returns the text it was given when the choice is refused, so the
            // field is written in every case and a refusal just writes text0 again.
            doc().Элемент(code, 0).setText(frame::DialogCancelled() ? text0 : chosen);
        } else {
            const QString key = d.SectionKey.value(row);
            const int s = d.НомерРаздела(key);
            // A section key of 7 gives the prefix КР7. Both sides are upper-cased, so the letter
            // case of the id does not matter.
            const QString prefix = (QStringLiteral("КР") + key).toUpper();
            // An unknown section counts as having no drawing. The field must also carry its own
            // section's prefix; other fields of a section with a drawing go on to the template
            // choice.
            if (d.SectionHasDrawing.value(s, false) && id.toUpper().startsWith(prefix)) {
                if (services_.browseSectionImage)
                    services_.browseSectionImage(code, QString());
            } else {
                chooseTemplate(code, text0);
            }
        }
        return;
    }
    if (kind == document::kinds::Record) {
        editing_.УбратьКомбо();
        // The copy is taken from the selected caption, not from the code. editRecord uses it to
        // find the partner field in the same copy of the section.
        editRecord(code, document::copyOfCaption(selectedCaption()));
        return;
    }
    if (kind == document::kinds::Font) {
        // The value stays empty when the dialog is cancelled, and then the field keeps its text. A
        // font service, where set, takes the place of the platform dialog.
        std::optional<QString> font;
        if (services_.fontDialog) {
            font = services_.fontDialog(text0);
        } else {
            // A blank field has no font to start from, so the dialog opens on Times New Roman.
            const QFont initial(text0.trimmed().isEmpty() ? QStringLiteral("Times New Roman") : text0.trimmed());
            if (const std::optional<QFont> f = platform::prompts().font(initial, QString()))
                font = f->family();
        }
        if (font)
            doc().Элемент(code, 0).setText(*font);
        return;
    }
    if (kind == document::kinds::Colour) {
        const std::optional<QColor> c = platform::prompts().colour(QColor(), QString());
        if (!c) {
            status(QStringLiteral("Цвет не был выбран."));
            return;
        }
        doc().Элемент(code, 0).setText(frame::ColourNumberText(*c));
    }
}

// Tries the nested-record editor first and the address dialog second. The record editor needs a
// later row whose list name is this field's id; the address dialog needs the id to stand in
// AddressPairs. A field that fits neither is left alone.
void FieldActions::editRecord(int code, int copy)
{
    const definitions::DefinitionStore& d = doc().definitions();
    const int row = document::fieldRowOf(code);
    const QString id = d.FieldId.value(row);
    // The display field of a record names the record's id; it stands after it.
    const auto edit = [&] {
        // The scan starts below the field's own row and stops at the first match, so the order of
        // rows in the definitions decides which display field is used.
        for (int j = row + 1; j < d.fieldRowCount(); ++j) {
            if (d.ListName.value(j) != id)
                continue;
            // The two codes tell the editing object which record is open and which field displays
            // it. They hold for the length of this call and go back to -1 after it, so that a
            // later edit is not taken for a record edit.
            editing_.EditedRecordCode = code;
            editing_.EditedDisplayCode = document::elementCode(copy, j);
            bool copyFlag = false;
            editing_.Редактирование(copyFlag, false, false);
            editing_.EditedRecordCode = -1;
            editing_.EditedDisplayCode = -1;
            // True says that a display field was found and the editor was run, not that the user
            // changed something.
            return true;
        }
        return false;
    };
    // The order in the condition matters: edit() opens the editor, so it must not run until the
    // version or the rule allows it. When no display field is found, control goes on to the
    // address pairs.
    if ((d.SchemaVersionCode >= 3 || buttonRules_.recordFieldsInEveryVersion) && edit())
        return;
    editing_.EditedRecordCode = -1;
    editing_.EditedDisplayCode = -1;
    // These two ids open the record editor in every version. If the scan above has already failed
    // for them, it fails here again without opening anything.
    if ((id == QStringLiteral("XMLЗаявлениеXML") || id == QStringLiteral("XMLЗаявление")) && edit())
        return;

    for (const auto& [xmlId, textId] : AddressPairs) {
        if (id != QStringView(xmlId))
            continue;
        // The partner is looked up by name and may be absent from the definitions. Then textCode
        // becomes NoElement and the dialog's result goes into the address field alone.
        const int textRow = d.НомерЗакладки(QString::fromUtf16(textId));
        const CellEditingServices& s = editing_.services();
        if (!s.addressDialog)
            return;
        // The dialog writes the field list and the text into the two fields itself.
        address::AddressDialogRequest request;
        request.input = doc().Элемент(code, 0).text();
        request.ownerCaption = s.mainCaption ? s.mainCaption() : QString();
        request.fromMainWindow = true;
        const int textCode = textRow >= 0 ? document::elementCode(copy, textRow) : document::NoElement;
        // The codes are captured by value, so the callback does not depend on this function's
        // locals, but it does need this FieldActions object to be alive when the dialog calls it.
        request.writeFields = [this, code, textCode](const QString& fieldList, const QString& text) {
            // The field list is written first, and the text is tried only if that succeeded. An
            // empty answer reports success to the dialog; otherwise it gets the error text.
            const bool written =
                doc().Элемент(code, 0).setText(fieldList)
                && (textCode < 0 || doc().Элемент(textCode, 0).setText(address::AddressFieldText(text)));
            return written ? QString() : address::AddressNotWritten;
        };
        s.addressDialog(request);
        return;
    }
}

// Lets the user pick a template and stores it as a bare name or a full path. The field is written
// only after the cancel, empty-name and extension checks, so each early return leaves it
// unchanged.
void FieldActions::chooseTemplate(int code, const QString& text0)
{
    const Files files;
    const QString program = programFolder();
    const QString templates = Files::join(program, frame::TemplatesFolderName);
    status(QStringLiteral("Выберите файл шаблона..."));

    // Positions count from 1, so an xlt file gives 2 and an unknown extension gives indexOf's -1
    // plus 1, which is 0.
    int position = int(TemplateExtensions.indexOf(Files::extension(text0).toUpper())) + 1;
    if (text0.isEmpty() || position == 0) {
        const QString stored = platform::SettingsStore::get(frame::ApplicationTitle, QStringLiteral("User"),
                                                            QStringLiteral("iTmpExt"), QStringLiteral("1"));
        // The leading zero keeps the text numeric when the stored value is empty: "" is read as 0
        // and "3" as 03, which is 3. A value above 4 has no filter and becomes 1.
        position = int(frame::LeadingNumber(QStringLiteral("0") + stored.trimmed()));
        if (position > 4)
            position = 1;
    }
    // A reference into the shared user paths, so the assignments below change the folder for later
    // dialogs as well.
    QString& remembered = frame::userPaths().sTmpPath;
    if (!files.folderExists(remembered))
        remembered = files.folderExists(templates) ? templates : program;

    platform::FileRequest request;
    request.title = QStringLiteral("Открыть");
    request.filters = {QStringLiteral("Шаблоны документов MS Word (*.dot)"),
                       QStringLiteral("Шаблоны таблиц MS Excel (*.xlt)"),
                       QStringLiteral("Шаблоны документов Writer (*.ott)"), QStringLiteral("Все файлы (*)")};
    // A position of 0 (an empty stored filter) opens with the first filter.
    request.filterIndex = std::max(0, position - 1);
    request.startFolder = remembered;
    request.fileName = text0;
    const std::optional<QString> picked = platform::prompts().openFile(request);
    if (!picked) {
        status(TemplateNotChosen);
        return;
    }
    const QString chosen = picked->trimmed();
    const QString parent = Files::parentFolder(chosen);
    // The folder is remembered before the file is accepted, so a file refused below still moves
    // the next dialog to its folder. An empty parent is not stored.
    if (!parent.isEmpty())
        remembered = parent;
    if (chosen.isEmpty()) {
        status(TemplateNotChosen);
        platform::prompts().warning(QStringLiteral("Файл не был выбран."));
        return;
    }
    const int chosenPosition = int(TemplateExtensions.indexOf(Files::extension(chosen).toUpper())) + 1;
    // The question is asked only for an extension outside the list. No is the preset answer, and
    // anything but Yes drops the choice.
    if (chosenPosition == 0
        && platform::prompts().message(
               QStringLiteral(
                   "Файл шаблона MS Word должен иметь расширение \"dot\", файл шаблона MS Excel должен иметь "
                   "расширение \"xlt\", а файл шаблона LibreOffice Writer должен иметь расширение \"ott\". "
                   "Вы уверены, что хотите выбрать этот файл?"),
               MessageIcon::Warning, MessageButtons::YesNo, Answer::No, QString())
               != Answer::Yes) {
        status(TemplateNotChosen);
        return;
    }
    // The templates folder in any letter case.
    const bool inTemplates = QDir::cleanPath(parent).compare(QDir::cleanPath(templates), Qt::CaseInsensitive) == 0;
    // Only a file directly in the templates folder is shortened to its name; one in a subfolder
    // has another parent and keeps its full path.
    doc().Элемент(code, 0).setText(inTemplates ? Files::fileName(chosen) : chosen);
    // The dialog does not say which filter was chosen: the one the chosen file fits, or all files.
    platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("User"), QStringLiteral("iTmpExt"),
                                  QString::number(chosenPosition == 0 ? 4 : chosenPosition));
    status(QStringLiteral("Выбран файл шаблона: ") + Files::fileName(chosen));
}

} // namespace kvx::editor::fields
