/*
 * Supplies the main toolbar and the keyboard shortcuts as two constant tables with lookups over
 * them. Small builders fix the style of each entry, makeButtons() and makeShortcuts() fill the
 * lists, and ToolbarButtons() and Shortcuts() build their list at the first call and hand out the
 * same one afterwards. The lookups scan these lists and return pointers into them. The tables meet
 * in the key strings: a shortcut's `button` must spell the key of a toolbar button for
 * toolbarButton() to find its tool tip.
 */
#include "mainwindow/toolbar_layout.h"

namespace kvx::mainwindow {
namespace {

// The tool tips hold Cyrillic, so the literals must arrive as UTF-8; fromLatin1 would garble them.
ToolbarButton plain(const char* key, const char* tip)
{
    return {QString::fromUtf8(key), ButtonStyle::Plain, QString::fromUtf8(tip), {}};
}

ToolbarButton dropDown(const char* key, const char* tip, QList<ToolbarMenuItem> menu)
{
    return {QString::fromUtf8(key), ButtonStyle::DropDown, QString::fromUtf8(tip), std::move(menu)};
}

ToolbarButton check(const char* key, const char* tip)
{
    return {QString::fromUtf8(key), ButtonStyle::Check, QString::fromUtf8(tip), {}};
}

// The key stays empty, which toolbarButton() relies on to keep separators out of its results.
ToolbarButton separator()
{
    return {{}, ButtonStyle::Separator, {}, {}};
}

// Separator items may leave out the key, and the two in the Save menu do, so a menu key need not
// be unique.
ToolbarMenuItem item(const char* text, const char* key = "")
{
    return {QString::fromUtf8(text), QString::fromUtf8(key)};
}

// The list order is the display order. A menu item may carry the key of a button: "Save" names
// both the button and its first item, and "keyZip" is a button as well as an item of the Save
// menu. toolbarButton() searches the buttons only, so it never returns a menu item.
QList<ToolbarButton> makeButtons()
{
    return {
        plain("New", "Создать (Ctrl+N)"),
        dropDown("Open", "Открыть... (Ctrl+O)",
                 {item("Открыть...", "Open"), item("Открыть редактор XML...", "OpenEdit"),
                  item("Открыть XSD-схему", "keyXCD"), item("-", "sepImp"), item("Импорт координат...", "ImpToch"),
                  item("Импорт сведений из XML-файла...", "ImpXML"), item("Импорт координат из MapInfo", "ImpMI"),
                  item("Импорт изображения из MapInfo", "ImpPicMI"), item("-", "SepMI"),
                  item("Вставить растр из файла...", "InsPic"), item("Вставить растр из раздела...", "VstPic"),
                  item("Вставить растр из плана (проекта, карты)... ", "VstMP")}),
        dropDown("Save", "Сохранить (Ctrl+S)",
                 {item("Сохранить", "Save"), item("Сохранить как...", "SaveAs"), item("-"),
                  item("Экспортировать...", "keyExp"), item("Выгрузить в XML техплан...", "all_InXML"), item("-"),
                  item("Подписать файл...", "keyEDS"), item("Проверить ЭЦП...", "keyREDS"),
                  item("Создать ZIP-архив техплана...", "keyZip")}),
        separator(),
        plain("keyChange", "Изменить версию XML-схемы (приказа)"),
        dropDown(
            "keyV", "Выгрузить в XML техплан...",
            {item("Выгрузить в XML техплан...", "keyVTP"), item("Выгрузить в XML акт обследования...", "keyVAct")}),
        dropDown("keyEDS1", "Подписать все",
                 {item("Подписать технический план (XML)", "keyEDSMP"), item("Подписать заявление (XML)", "keyEDSReq"),
                  item("Подписать приложенные файлы", "keyEDSApp"), item("-", "keyRWWW"),
                  item("Подписать акт обследования (XML)...", "keyEDSAct"),
                  item("Подписать приложенные файлы акта обследования...", "keyEDSZipAct"), item("-", "keyPGGG"),
                  item("Подписать все", "keyEDSAll"), item("-", "keyQEQ"), item("Подписать файл...", "keyEDSF")}),
        dropDown("keyZip", "Создать ZIP-архив техплана...",
                 {item("Создать ZIP-архив техплана...", "keyZipTP"),
                  item("Создать ZIP-архив акта обследования...", "keyZipAct")}),
        plain("keyMail", "Открыть окно обмена информацией с Росреестром"),
        separator(),
        dropDown("Print", "Печать текущего раздела (Ctrl+P)",
                 {item("Печать текущего раздела в Word", "PrintOne"), item("Печать в Word...", "Print"),
                  item("Соединить документы Word", "wStick"), item("-"),
                  item("Печать текущего раздела в Excel", "PrintOneEx"), item("-", "sepExc"),
                  item("Печать текущего раздела в Writer", "PrintOneOO"), item("Печать в Writer...", "PrintOO"),
                  item("Соединить документы Writer", "wStickOO"), item("-"), item("Открыть шаблон", "keyOpenTmp"),
                  item("Преобразовать в формат pdf...", "keyPDF")}),
        plain("keyView", "Просмотр графики (F5)"),
        separator(),
        plain("Copy", "Копировать (Ctrl+C)"),
        plain("Paste", "Вставить (Ctrl+V)"),
        plain("Undo", "Отменить (Ctrl+Z)"),
        separator(),
        plain("RAdd", "Добавить раздел"),
        plain("RDel", "Удалить раздел"),
        separator(),
        plain("RowAdd", "Вставить строку"),
        plain("RowDel", "Удалить строку"),
        separator(),
        plain("Calculate", "Рассчитать / заполнить (F9)"),
        plain("keyCopyFrom", "Копировать из другой вкладки..."),
        plain("keyCopyXML", "Копировать из..."),
        plain("keySim", "Вставить символ"),
        plain("keyRed", "Редактировать"),
        separator(),
        plain("keyParameters", "Настройки"),
        plain("keySendMail", "Письмо в техническую поддержку"),
        plain("Help", "Руководство пользователя (F1)"),
        check("keyPod", "Вкл/выкл. панель информации"),
        check("keyPortal", "Вкл/выкл. панель обмена информацией с Росреестром"),
    };
}

QList<Shortcut> makeShortcuts()
{
    // Without `button` the command doubles as the button key. Ctrl+P needs both: it runs
    // "PrintOne", which is only an item in the menu of "Print", so toolbarButton("PrintOne") would
    // give nullptr.
    auto key = [](int k, Qt::KeyboardModifiers m, const char* command, const char* button = nullptr) {
        return Shortcut{k, m, QString::fromLatin1(command), QString::fromLatin1(button ? button : command)};
    };
    const Qt::KeyboardModifiers none;
    // Each pair of key and modifiers occurs once, because shortcut() stops at the first match; a
    // command may have several pairs, as Copy has Ctrl+Insert and Ctrl+C.
    return {
        key(Qt::Key_F9, none, "Calculate"),
        key(Qt::Key_F1, none, "Help"),
        key(Qt::Key_F5, none, "keyView"),
        key(Qt::Key_Delete, none, "RowDel"),
        key(Qt::Key_Insert, none, "RowAdd"),
        key(Qt::Key_Insert, Qt::ControlModifier, "Copy"),
        key(Qt::Key_C, Qt::ControlModifier, "Copy"),
        key(Qt::Key_V, Qt::ControlModifier, "Paste"),
        key(Qt::Key_P, Qt::ControlModifier, "PrintOne", "Print"),
        key(Qt::Key_N, Qt::ControlModifier, "New"),
        key(Qt::Key_O, Qt::ControlModifier, "Open"),
        key(Qt::Key_S, Qt::ControlModifier, "Save"),
        key(Qt::Key_Insert, Qt::ShiftModifier, "Paste"),
        key(Qt::Key_F12, Qt::ShiftModifier, "Save"),
    };
}

} // namespace

const QList<Shortcut>& Shortcuts()
{
    // Built once and constant from then on, so the pointers that shortcut() returns stay valid
    // until the program exits.
    static const QList<Shortcut> shortcuts = makeShortcuts();
    return shortcuts;
}

const Shortcut* shortcut(int key, Qt::KeyboardModifiers modifiers)
{
    // Drops other bits such as KeypadModifier, which would make the exact comparison below fail
    // for Insert on the numeric pad. Shift, Ctrl and Alt stay significant, so Ctrl+Alt+C does not
    // match the entry for Ctrl+C.
    const Qt::KeyboardModifiers m = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    for (const Shortcut& s : Shortcuts())
        if (s.key == key && s.modifiers == m)
            return &s;
    return nullptr;
}

const QList<ToolbarButton>& ToolbarButtons()
{
    static const QList<ToolbarButton> buttons = makeButtons();
    return buttons;
}

const ToolbarButton* toolbarButton(const QString& key)
{
    // Separators have an empty key; without this test an empty key would return the first of them,
    // the fourth entry of the list.
    if (key.isEmpty())
        return nullptr;
    for (const ToolbarButton& b : ToolbarButtons())
        if (b.key == key)
            return &b;
    return nullptr;
}

} // namespace kvx::mainwindow
