// A parse's refusal in the user's words: libxml2's error numbers and messages are its own.

#include "platform/xml.h"

#include <utility>

#include <libxml/xmlerror.h>

namespace kvx::platform {

// Turns a parse error into a Russian phrase, trying the wording of the message first, then the
// error number in a table, then a general phrase. The message tests win, so an error they match
// never reaches the table, whatever its code. xmlParseErrorText puts the line number before this
// result.
QString xmlParseErrorReason(const XmlError& e)
{
    // QString::contains is case-sensitive here, so "huge" would not match the option name in
    // capitals; both spellings are tested.
    if (e.message.contains(QLatin1String("XML_PARSE_HUGE")) || e.message.contains(QLatin1String("huge")))
        return QStringLiteral("превышен допустимый размер текста или глубина вложенности элементов");
    if (e.message.contains(QLatin1String("too large")))
        return QStringLiteral("файл слишком велик");
    if (e.message.contains(QLatin1String("no root element")))
        return QStringLiteral("нет корневого элемента");
    // Several codes may share one phrase. The phrases are narrow literals, so they must be decoded
    // as UTF-8 on return.
    static const std::pair<int, const char*> reasons[] = {
        {XML_ERR_DOCUMENT_EMPTY, "файл пуст или не содержит XML"},
        {XML_ERR_DOCUMENT_END, "после корневого элемента есть лишние данные"},
        {XML_ERR_INVALID_CHAR, "недопустимый символ"},
        {XML_ERR_UNDECLARED_ENTITY, "ссылка на необъявленную сущность"},
        {XML_WAR_UNDECLARED_ENTITY, "ссылка на необъявленную сущность"},
        {XML_ERR_UNKNOWN_ENCODING, "неизвестная или неподдерживаемая кодировка"},
        {XML_ERR_UNSUPPORTED_ENCODING, "неизвестная или неподдерживаемая кодировка"},
        {XML_ERR_LT_IN_ATTRIBUTE, "неверно записан атрибут"},
        {XML_ERR_ATTRIBUTE_NOT_STARTED, "неверно записан атрибут"},
        {XML_ERR_ATTRIBUTE_NOT_FINISHED, "неверно записан атрибут"},
        {XML_ERR_ATTRIBUTE_WITHOUT_VALUE, "неверно записан атрибут"},
        {XML_ERR_ATTRIBUTE_REDEFINED, "атрибут указан дважды"},
        {XML_ERR_NAME_REQUIRED, "неверно записан тег"},
        {XML_ERR_GT_REQUIRED, "неверно записан тег"},
        {XML_ERR_TAG_NAME_MISMATCH, "закрывающий тег не соответствует открытому"},
        {XML_ERR_TAG_NOT_FINISHED, "элемент не закрыт, файл записан не полностью"},
        {XML_ERR_ENTITY_LOOP, "обнаружена циклическая ссылка на сущность"},
        {XML_ERR_ENTITY_PROCESSING, "объявления сущностей не допускаются"},
        {XML_NS_ERR_UNDEFINED_NAMESPACE, "использован необъявленный префикс пространства имен"},
    };
    // The first match wins, so a second entry for the same code would have no effect.
    for (const auto& [code, reason] : reasons)
        if (code == e.code)
            return QString::fromUtf8(reason);
    // Code 0 and codes absent from the table end here, so the result is never empty.
    return QStringLiteral("нарушена структура XML");
}

QString xmlParseErrorText(const XmlError& e)
{
    const QString reason = xmlParseErrorReason(e);
    return e.line > 0 ? QStringLiteral("строка ") + QString::number(e.line) + QStringLiteral(": ") + reason : reason;
}

} // namespace kvx::platform
