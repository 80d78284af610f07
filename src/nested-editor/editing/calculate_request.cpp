// The computed fields of the request for documents and the statement's addressee: program
// settings, the main window's fields, the exchange register and the request's declarant.
#include "definitions/definition_store.h"
#include "document/document.h"
#include "frame/settings_keys.h"
#include "frame/text_normalisation.h"
#include "frame/xml_node_path.h"
#include "nested-editor/editing/calculate_parts.h"
#include "nested-editor/nested_record.h"
#include "platform/xml.h"

#include <array>

namespace kvx::nested_editor::editing {

namespace {

// The default declarant is written into this field as XML, and deliveryAddress later parses the
// same field.
const QString DeclarantField = QStringLiteral("Requests_GZK_Realty/Declarant");
// Named after the settings' field, the one place a default declarant comes from.
const QString DefaultDeclarantMissing =
    QStringLiteral("Расчет не выполнен: в настройках программы (кнопка \"Настройки\") не заполнено поле "
                   "\"Сведения о заявителе (по умолчанию)\". Заполните его или введите сведения о заявителе "
                   "кнопкой \"Заполнить\" поля \"! Сведения о заявителе\".");

// A main-window field in its first copy; std::nullopt when the project has no such field.
std::optional<QString> mainText(const NestedTarget& t, const QString& id)
{
    if (!t.sources.main)
        return std::nullopt;
    document::Document& main = *t.sources.main;
    const int row = main.definitions().НомерЗакладки(id);
    if (row < 0)
        return std::nullopt;
    // A table has no single text, so it counts as a missing field, just like an invalid handle.
    const document::ElementHandle h = main.Элемент(row, 0);
    if (!h || h.grid())
        return std::nullopt;
    return h.text();
}

// A filled "ТЛКадНомер" wins. Otherwise "ХКадНомер" is taken even when it is empty, and an empty
// title number is the result only when the project has no "ХКадНомер". Without either field
// nothing is computed.
NestedText cadastralNumber(const NestedTarget& t)
{
    const std::optional<QString> title = mainText(t, QStringLiteral("ТЛКадНомер"));
    if (title && !title->isEmpty())
        return *title;
    if (const std::optional<QString> characteristics = mainText(t, QStringLiteral("ХКадНомер")))
        return *characteristics;
    return title ? NestedText(*title) : notComputed(t);
}

// The earlier numbers of the building of the kind `wanted` ("02" conditional, "01" inventory).
NestedText earlierNumbers(const NestedTarget& t, const QString& wanted)
{
    if (!t.sources.main)
        return notComputed(t);
    document::Document& main = *t.sources.main;
    const int row = main.definitions().НомерЗакладки(QStringLiteral("ХКадНомерРанееЗУ"));
    const document::FlexGrid* grid = row < 0 ? nullptr : main.Элемент(row, 0).grid();
    // No table means not computed, whereas a table without a matching row gives an empty text that
    // is written to the field.
    if (!grid)
        return notComputed(t);
    QString text;
    for (int r = 1; r < grid->rows(); ++r) {
        // Column 1 shows the kind as text, so it is turned into its dOld_Number code before it is
        // compared with wanted. Column 2 holds the number itself.
        const QString kind = frame::CleanCellText(grid->textMatrix(r, 1), true);
        if (main.definitions().НайтиВКлассификаторе(kind, QStringLiteral("dOld_Number"), false) != wanted)
            continue;
        appendPart(text, frame::CleanCellText(grid->textMatrix(r, 2), true), u", ");
    }
    return text;
}

// Three cases are kept apart: no source or no answer from it is not computed, an empty list tells
// the user and stops, and otherwise the last number of the list is taken.
NestedText registrationFolder(const NestedTarget& t)
{
    const std::optional<QStringList> numbers =
        t.sources.suspendedRequests ? t.sources.suspendedRequests() : std::optional<QStringList>();
    if (!numbers)
        return notComputed(t);
    if (numbers->isEmpty()) {
        t.ctx.prompts.information(NoSuspendedRequestText);
        return calculation::Outcome::Stopped;
    }
    return numbers->last();
}

// Picks the e-mail or postal address out of the declarant's XML, according to the recipient and
// the kind of delivery chosen in the same record. An empty declarant or one without a matching
// address gives an empty text; XML that cannot be parsed is not computed.
NestedText deliveryAddress(const NestedTarget& t)
{
    QString declarant = frame::CleanCellText(recordText(t.record, DeclarantField), true);
    if (declarant.isEmpty())
        return QString();
    // The marker has to go before parsing: to an XML parser "<ENTER>" is a start tag without an
    // end, and the whole text would be rejected. The namespace declarations must likewise be in
    // the text before it is parsed.
    declarant.replace(QLatin1String("<ENTER>"), QLatin1String("\r\n"));
    frame::WriteNamespaceDeclarations(declarant);
    const platform::XmlDocument xml = platform::XmlDocument::parse(declarant);
    if (xml.isNull())
        return notComputed(t);
    // Any recipient other than "Представитель", an empty one included, is handled as the declarant
    // himself; any delivery other than by post, an empty one included, leads to the e-mail paths.
    const bool agent = frame::CleanCellText(recordText(t.record, QStringLiteral("Requests_GZK_Realty/Recipient")), true)
                       == u"Представитель";
    const bool post =
        frame::CleanCellText(recordText(t.record, QStringLiteral("Requests_GZK_Realty/Kind_Delivery")), true)
        == u"Почтовым отправлением";
    using Nodes = std::array<const char*, 3>;
    // The array is an order of preference. The agent comes first when he is the recipient and last
    // otherwise. For a declarant, post tries the organisation before the person, and e-mail the
    // person before the organisation.
    const Nodes nodes =
        !agent
            ? (post ? Nodes{"//Organization/Location/XMLText", "//Person/Location/XMLText", "//Agent/Location/XMLText"}
                    : Nodes{"//Person/E-mail", "//Organization/E-mail", "//Agent/E-mail"})
            : (post ? Nodes{"//Agent/Location/XMLText", "//Organization/Location/XMLText", "//Person/Location/XMLText"}
                    : Nodes{"//Agent/E-mail", "//Organization/E-mail", "//Person/E-mail"});
    // A node that exists but is empty does not end the search. With post and no agent, an empty
    // organisation address falls through to the person's, then to the agent's.
    for (const char* path : nodes) {
        const platform::XmlNode node = xml.node().selectFirst(QString::fromLatin1(path));
        if (!node.isNull() && !node.text().isEmpty())
            return node.text();
    }
    return QString();
}

} // namespace

NestedText calculateRequestField(const NestedTarget& t, NestedComputation c)
{
    using C = NestedComputation;
    switch (c) {
    case C::RecipientName: return frame::programSetting(frame::RecipientNameKey);
    case C::DefaultDeclarant: {
        // The declarant record is never cleared by a default that is not set.
        const QString record = frame::programSetting(frame::DefaultDeclarantXmlKey);
        // The field is looked up before the setting is judged, so a record without a declarant
        // field ends without asking the user to fill in a setting.
        const int row = t.record.НомерЗакладки(DeclarantField);
        if (row < 0)
            return notComputed(t);
        if (record.isEmpty()) {
            t.ctx.prompts.information(DefaultDeclarantMissing);
            return notComputed(t);
        }
        // Two settings belong together here: the XML goes straight into the declarant field, and
        // the returned text is the shown form for the computed field. Writing only one would leave
        // the two fields telling different things.
        t.record.Элемент(row, 0).setText(record);
        return frame::programSetting(frame::DefaultDeclarantKey);
    }
    case C::SenderName: return frame::programSetting(frame::SenderNameKey);
    case C::SenderCode: return frame::programSetting(frame::SenderCodeKey);
    case C::RequestedDocuments: return QStringLiteral("1");
    case C::Pages: {
        const std::optional<QString> pages = mainText(t, QStringLiteral("СДВсегоЛистов"));
        // An empty page count is still a result and is written; only a missing field is not
        // computed.
        return pages ? NestedText(*pages) : notComputed(t);
    }
    case C::CadastralNumber: return cadastralNumber(t);
    case C::ConditionalNumbers: return earlierNumbers(t, QStringLiteral("02"));
    case C::InventoryNumbers: return earlierNumbers(t, QStringLiteral("01"));
    case C::RegistrationFolder: return registrationFolder(t);
    case C::DeliveryAddress: return deliveryAddress(t);
    // Outcome Default hands back every computation that has no case here.
    default: return calculation::Outcome::Default;
    }
}

} // namespace kvx::nested_editor::editing
