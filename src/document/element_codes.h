#pragma once
// Element codes: the one integer that names a field of a section copy,
//   code = (copy - 1) * 1000 + field row,
// with the field row the 0-based row of the field in the active field table (below 1000) and
// the copy 1 ... 300. -1 names no element. The code also names the field's controls: they are
// element (code mod 30000) of the control arrays of set (code \ 30000 + 1), ten sets of 30
// copies each, one array per control family ("Text1" ... "Text10", "FG1" ... "FG10").

#include <QString>

namespace kvx::document {

inline constexpr int NoElement = -1;
inline constexpr int MaxCopies = 300;
inline constexpr int RowsPerCopy = 1000;
inline constexpr int CodesPerControlSet = 30000;
inline constexpr int ControlSets = 10;
inline constexpr int LastElementCode = MaxCopies * RowsPerCopy - 1;

constexpr int elementCode(int copy, int fieldRow)
{
    return (copy - 1) * RowsPerCopy + fieldRow;
}
constexpr int fieldRowOf(int code)
{
    return code % RowsPerCopy;
}
constexpr int copyOf(int code)
{
    return code / RowsPerCopy + 1;
}
constexpr bool isElementCode(int code)
{
    return code >= 0 && code <= LastElementCode;
}
// Set 1 ... 10 and the element index within the set's arrays.
constexpr int controlSetOf(int code)
{
    return code / CodesPerControlSet + 1;
}
constexpr int elementIndexOf(int code)
{
    return code - CodesPerControlSet * (code / CodesPerControlSet);
}
// The handler rule: the element `index` of set `set` has this code.
constexpr int elementCodeOf(int set, int index)
{
    return (set - 1) * CodesPerControlSet + index;
}

// The field kinds, compared exactly.
namespace kinds {
inline const QString Text = QStringLiteral("Текст");
inline const QString TextHidden = QStringLiteral("ТекстН");
inline const QString TextDate = QStringLiteral("ТекстДата");
inline const QString Date = QStringLiteral("Дата");
inline const QString Time = QStringLiteral("Время");
inline const QString Combo = QStringLiteral("Комбо");
inline const QString CheckYes = QStringLiteral("ГалочкаДа");
inline const QString CheckNo = QStringLiteral("ГалочкаНет");
inline const QString Table = QStringLiteral("Таблица");
inline const QString Label = QStringLiteral("Надпись");
inline const QString Separator = QStringLiteral("Разделитель");
inline const QString Calculated = QStringLiteral("Расчет");
inline const QString Browse = QStringLiteral("Обзор");
inline const QString Font = QStringLiteral("Шрифт");
inline const QString Colour = QStringLiteral("Цвет");
inline const QString Record = QStringLiteral("Исправить");
inline const QString RecordOkato = QStringLiteral("ИсправитьОКАТО");
inline const QString Password = QStringLiteral("Пароль");
inline const QString Choice = QStringLiteral("Выбор");
} // namespace kinds

// Which kinds have controls, and which: the main editor's, or the nested-record editor's, where
// "Пароль" (a masked text box) and "Выбор" (a text box with a chooser button) are text kinds
// and "ИсправитьОКАТО", "Время" and "Расчет" have no control at all.
enum class FieldKindSet { MainEditor, NestedEditor };

// The control families of the section pages.
enum class ControlFamily {
    None,
    Text,   // single-line text box
    TextM,  // multi-line text box
    Cm,     // combo box
    DT,     // date and time picker
    Ch,     // check box
    FG,     // grid
    Line,   // separator line
    Label,  // caption of every field; value of "Надпись"
    LabelH, // hint label
    Cmd,    // field button
};

// "Text", "TextM", "Cm" ...; empty for None.
QString familyName(ControlFamily f);
// "Text3", "FG10" ...
QString controlArrayName(ControlFamily f, int set);

// The family of a field's value control (part 0): the text kinds take Text when the field's
// current size is 1 and TextM otherwise, "ТекстН" always Text. None for "Расчет" (its value
// is a text of the calculated-value store) and for every kind not in the table.
ControlFamily valueFamily(const QString& kind, int sizeCurrent, FieldKindSet set = FieldKindSet::MainEditor);
// Whether a kind is one of the text kinds ("Текст", "ТекстДата", "Обзор" ... "ТекстН").
bool isTextKind(const QString& kind, FieldKindSet set = FieldKindSet::MainEditor);
// The kinds whose field has a button beside it.
bool hasFieldButton(const QString& kind, FieldKindSet set = FieldKindSet::MainEditor);

// The code of element `index` of the control array named `arrayName`: the set is the value of
// the name's last character, a non-digit counting as 0 and 0 meaning set 10. So "Text3" 2005
// gives 62005, "Label10" 17 gives 270017, and the floating combo "CmT" 7 gives 270007.
int elementCodeFromControl(const QString& arrayName, int index);

} // namespace kvx::document
