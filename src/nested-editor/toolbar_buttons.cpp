/*
 * Holds the toolbar and its clear menu as constant tables and answers questions about them by key.
 * The tables fix order, captions and default visibility; shownButtons starts from those defaults
 * and adjusts a few keys to the record's state, returning a new set each time. Keys are the only
 * link between the tables and the functions, so renaming one means changing the string comparisons
 * too.
 */
#include "nested-editor/toolbar_buttons.h"

#include "nested-editor/nested_record.h"

namespace kvx::nested_editor {
namespace {

// The last field is the default visibility that shownButtons reads. Separators with an empty key
// cannot be told apart by key, so only the named ones, such as keySepDecl, can be switched per
// record.
constexpr ToolbarButton Buttons[] = {
    {u"New", u"Создать (Ctrl+N)", ButtonStyle::Button, false},
    {u"Open", u"Открыть... (Ctrl+O)", ButtonStyle::DropDown, false},
    {u"Clear", u"Очистить все поля", ButtonStyle::DropDown, true},
    {u"Save", u"Сохранить (Ctrl+S)", ButtonStyle::Button, true},
    {u"SaveClose", u"Сохранить и закрыть", ButtonStyle::Button, true},
    {u"keyV", u"Выгрузить в XML...", ButtonStyle::Button, false},
    {u"keyZip", u"Создать ZIP-архив", ButtonStyle::Button, false},
    {u"", u"", ButtonStyle::Separator, false},
    {u"Print", u"Печать текущего раздела (Ctrl+P)", ButtonStyle::DropDown, false},
    {u"keyView", u"Просмотр графики (F5)", ButtonStyle::Button, false},
    {u"keySepDecl", u"", ButtonStyle::Separator, false},
    {u"keyDeclarant", u"Вид заявителя", ButtonStyle::Button, false},
    {u"", u"", ButtonStyle::Separator, true},
    {u"Copy", u"Копировать (Ctrl+C)", ButtonStyle::Button, true},
    {u"Paste", u"Вставить (Ctrl+V)", ButtonStyle::Button, true},
    {u"Undo", u"Отменить (Ctrl+Z)", ButtonStyle::Button, true},
    {u"", u"", ButtonStyle::Separator, true},
    {u"RAdd", u"Добавить раздел", ButtonStyle::Button, false},
    {u"RDel", u"Удалить раздел", ButtonStyle::Button, false},
    {u"RSep", u"", ButtonStyle::Separator, false},
    {u"RowAdd", u"Вставить строку", ButtonStyle::Button, true},
    {u"RowDel", u"Удалить строку", ButtonStyle::Button, true},
    {u"Sep23", u"", ButtonStyle::Separator, true},
    {u"Calculate", u"Рассчитать / заполнить (F9)", ButtonStyle::Button, true},
    {u"keyCopyFrom", u"Копировать из другой вкладки", ButtonStyle::Button, false},
    {u"keyCopyXML", u"Копировать из...", ButtonStyle::Button, false},
    {u"keySim", u"Вставить символ", ButtonStyle::Button, true},
    {u"keyRed", u"Редактировать", ButtonStyle::Button, false},
    {u"", u"", ButtonStyle::Separator, true},
    {u"Help", u"Руководство пользователя (F1)", ButtonStyle::Button, true},
    {u"keyPod", u"Вкл/выкл. панель информации", ButtonStyle::Toggle, false},
};

constexpr MenuItem ClearItems[] = {
    {u"keyClear", u"Очистить все поля"},
    {u"", u""},
    {u"keyClearPrint", u"Очистить поля для печатного документа"},
    {u"keyClearXML", u"Очистить поля для XML-документа"},
};

} // namespace

// The span views a static array, so it stays valid for the whole run.
std::span<const ToolbarButton> toolbarButtons()
{
    return Buttons;
}

std::span<const MenuItem> clearMenuItems()
{
    return ClearItems;
}

// The order matches declarantKind: 0 is the person, and 2 and 3 line up with Governance and
// ForeignOrganization in Declarant03Kinds.
QStringList declarantKindCaptions(bool declarant03)
{
    QStringList items = {QStringLiteral("Физическое лицо"), QStringLiteral("Организация")};
    if (declarant03)
        items << QStringLiteral("Орган власти") << QStringLiteral("Иностранная организация");
    return items;
}

QSet<QString> shownButtons(const NestedRecord& record)
{
    QSet<QString> shown;
    for (const ToolbarButton& b : Buttons)
        if (b.shown && b.key[0] != u'\0')
            shown.insert(QString::fromUtf16(b.key));
    // Keys must be spelled exactly as in Buttons, since an unknown one would be inserted without
    // complaint.
    const auto show = [&shown](const char* key, bool on) {
        if (on)
            shown.insert(QLatin1String(key));
        else
            shown.remove(QLatin1String(key));
    };
    show("keyRed", record.editButtonShown());
    const bool declarant = record.pickedKind() == u"Declarant" || record.pickedKind() == u"Declarant03";
    show("keySepDecl", declarant);
    show("keyDeclarant", declarant);
    // The first key may be missing, in which case the comparisons below fail: Calculate keeps its
    // default and keyCopyXML is hidden.
    const QStringList& keys = record.sRM();
    const QString first = keys.isEmpty() ? QString() : keys.first();
    if (first == u"Declarant" && !record.IsDeclarant03)
        show("Calculate", false);
    show("keyCopyXML", first == u"Requests_GZK_Realty" || first == u"StatementGKN" || first == u"PositionInObject"
                           || first == u"Clients");
    return shown;
}

// Test the optional itself, not its value: keyClearPrint gives 0, a real mode, while the menu's
// separator gives nullopt.
std::optional<int> clearMenuMode(const QString& key)
{
    if (key == u"keyClear")
        return -1;
    if (key == u"keyClearPrint")
        return 0;
    if (key == u"keyClearXML")
        return 1;
    return std::nullopt;
}

// An unknown key gives a null string; a separator's key gives an empty tip.
QString toolTipOf(const QString& key)
{
    for (const ToolbarButton& b : toolbarButtons())
        if (key == QStringView(b.key))
            return QString::fromUtf16(b.toolTip);
    return {};
}

} // namespace kvx::nested_editor
