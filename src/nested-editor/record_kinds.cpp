/*
 * Turns constant rows of text into a table of parallel lists, in which one index stands for the
 * same kind in every list. recordKindTable chooses between the record kinds and the settings tabs,
 * and row() cuts one entry out as a table of its own. The two key changes work apart from that
 * table, by exact match on the key. No result of the first change is a source of the second, so
 * running both alters a key at most once. Nothing here keeps state between calls.
 */
#include "nested-editor/record_kinds.h"

namespace kvx::nested_editor {
namespace {

// Plain pointers to literals let the rows be constexpr; the QString values are made in tableOf.
// All three members have one type, so swapped texts in a row would still compile. The order here
// is key, caption, title, while RecordKindTable lists the title before the caption.
struct KindRow {
    const char16_t* key;
    const char16_t* tabCaption;
    const char16_t* title;
};

// The two literals join into one string, and the space at the end of the first keeps the words
// apart. Three rows share this title.
constexpr const char16_t* SourceDocumentTitle = u"Описание документа, на основании которого подготовлен технический "
                                                u"план, и использованного при подготовке технического плана";

// The key identifies a row, since captions and titles repeat: "Документ" is the caption of several
// kinds. Keys are compared exactly, so "Input_Data/Documents/Document" and
// "InputData/Documents/Document" are two different kinds.
constexpr KindRow RecordKinds[] = {
    {u"Encumbrance", u"Обременение", u"Характеристика части"},
    {u"Document", u"Документ", u"Описание документа"},
    {u"ParcelNeighbours", u"СмежныйЗУ", u"Сведения о земельном участке, смежном с уточняемым земельным участком"},
    {u"OwnerNeighbours", u"Права", u"Сведения о правах и правообладателях смежного участка"},
    {u"Documents", u"Документы", u"Перечень документов"},
    {u"Input_Data/Documents/Document", u"ИсходныйДокумент", SourceDocumentTitle},
    {u"Declarant", u"Заявитель", u"Сведения о заявителе"},
    {u"DocumentD", u"Документ", u"Описание документа"},
    {u"Requests_GZK_Realty", u"Заявление", u"Заявление"},
    {u"Applied_Document", u"Документы", u"Представленные документы"},
    {u"DocumentAct", u"Документ", u"Документ, использованный при подготовке Акта обследования"},
    {u"InputData/Documents/Document", u"ИсходныйДокумент", SourceDocumentTitle},
    {u"Clients", u"Заказчики", u"Сведения о заказчиках кадастровых работ"},
    {u"GroupSnils", u"Описание", u"Идентифицирующие сведения"},
    {u"pDocument", u"Документ", u"Описание документа"},
    {u"PositionInObject", u"Расположение", u"Расположение объекта недвижимости"},
    {u"Position", u"Расположение", u"Расположение объекта недвижимости в пределах этажа (части этажа)"},
    {u"StatementGKN", u"Заявление", u"Заявление"},
    {u"Declarant03", u"Заявитель", u"Сведения о заявителе"},
    {u"Agent", u"Представитель", u"Сведения о представителе заявителя"},
    {u"DocumentD03", u"Документ", u"Описание документа"},
    {u"AttorneyDocument", u"Доверенность", u"Реквизиты доверенности"},
    {u"Notary", u"Нотариус", u"Сведения о нотариусе"},
    {u"AppliedDocument", u"Документ", u"Описание документа"},
    {u"Flat", u"Изменения", u"Учет изменений в связи с изменением"},
    {u"Clients2017", u"Заказчики", u"Сведения о заказчиках кадастровых работ"},
    {u"GroupSnils06", u"Описание", u"Идентифицирующие сведения"},
    {u"pDocument06", u"Документ", u"Описание документа"},
    {u"PositionInObjectCar", u"Расположение", u"Расположение объекта недвижимости"},
    {u"InputData/Documents/Document06", u"Документ", SourceDocumentTitle},
    {u"DocumentAct02", u"Документ", u"Документ, использованный при подготовке Акта обследования"},
};

// The first key has the same text as SettingsKindKey in the header, so the two must change
// together.
constexpr KindRow SettingsTabs[] = {
    {u"Настройки", u"Настройки", u"Настройки"},
    {u"Отправка", u"Отправка", u"Настройки отправки на портал Росреестра"},
};

// Taking the array by reference keeps its length N, so one function serves both tables without a
// separate count.
template <size_t N>
RecordKindTable tableOf(const KindRow (&rows)[N])
{
    RecordKindTable t;
    for (const KindRow& r : rows) {
        t.key.append(QString::fromUtf16(r.key));
        t.tabCaption.append(QString::fromUtf16(r.tabCaption));
        t.title.append(QString::fromUtf16(r.title));
        // Every row starts with the same flags. Each list gets one entry per row, because size()
        // counts only the keys and row() uses that count to index all the lists.
        t.mandatory.append(true);
        t.severalCopies.append(false);
        t.templateExemption.append(false);
        t.spare.append(false);
    }
    return t;
}

// The first equal key wins, and the new name is not looked up again. The whole key must match:
// "DocumentD03" passes over "DocumentD" and is changed by its own pair to "Document".
QString renamed(const QString& key, std::initializer_list<std::pair<const char16_t*, const char16_t*>> changes)
{
    for (const auto& [from, to] : changes)
        if (key == QStringView(from))
            return QString::fromUtf16(to);
    return key;
}

} // namespace

// The chosen entry becomes index 0 of the result, whatever its index was here. A negative or too
// large index gives an empty table with size 0.
RecordKindTable RecordKindTable::row(int index) const
{
    RecordKindTable t;
    if (index < 0 || index >= size())
        return t;
    t.key = {key[index]};
    t.title = {title[index]};
    t.tabCaption = {tabCaption[index]};
    t.mandatory = {mandatory[index]};
    t.severalCopies = {severalCopies[index]};
    t.templateExemption = {templateExemption[index]};
    t.spare = {spare[index]};
    return t;
}

RecordKindTable recordKindTable(bool settingsMode)
{
    return settingsMode ? tableOf(SettingsTabs) : tableOf(RecordKinds);
}

// The answer depends on which form of the key is passed: "Declarant03" gives false, but after
// firstKeyChange it is "Declarant" and gives true.
bool hasNoPrintedTextHeader(const QString& kindKey)
{
    return kindKey == u"Declarant" || kindKey == u"Requests_GZK_Realty" || kindKey == u"StatementGKN";
}

QString firstKeyChange(const QString& key)
{
    return renamed(key, {{u"DocumentD", u"Document"},
                         {u"DocumentD03", u"Document"},
                         {u"DocumentAct", u"Document"},
                         {u"DocumentAct02", u"Document"},
                         {u"Declarant03", u"Declarant"}});
}

// Variants go straight to the common key in one step, so "pDocument06" becomes "Document" without
// passing through "pDocument".
QString secondKeyChange(const QString& key)
{
    return renamed(key, {{u"pDocument", u"Document"},
                         {u"pDocument06", u"Document"},
                         {u"Clients2017", u"Clients"},
                         {u"GroupSnils06", u"GroupSnils"},
                         {u"PositionInObjectCar", u"PositionInObject"},
                         {u"InputData/Documents/Document06", u"InputData/Documents/Document"}});
}

} // namespace kvx::nested_editor
