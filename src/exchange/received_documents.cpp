/*
 * Stores a document received for a package and later describes it for the ZIP-record tree.
 * SaveReceivedDocuments reads name, date and number from the description, decodes the content,
 * settles the file name with the user, writes the file, optionally decrypts it, and notes the
 * result as a "receipt" element in the package record. DescribeReceivedDocument turns those
 * elements into tree nodes. The two are tied by the attributes sname, sdate, snum and sfile, which
 * must be renamed on both sides together. The receipt is set in the document in memory; saving the
 * register is left to others.
 */
#include "exchange/received_documents.h"

#include "definitions/definition_store.h"
#include "exchange/exchange_register.h"
#include "exchange/received_files.h"
#include "frame/names.h"
#include "frame/text_normalisation.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"

#include <QRegularExpression>

#include <algorithm>

namespace kvx::exchange {
namespace {

using platform::XmlNode;

const QString DefaultName = QStringLiteral("Полученный документ");
const QString ErrorLead = QStringLiteral("Ошибка при обновлении/получении файла outdoc. ");

QString firstText(const XmlNode& description, const char* xpath)
{
    return description.selectFirst(QString::fromLatin1(xpath)).text();
}

// Blanks and line breaks between the characters are allowed; anything else that is not
// base64 fails the decoding.
std::optional<QByteArray> decodeBase64(const QString& content)
{
    // A character beyond Latin-1 becomes "?", which no base64 text holds.
    QByteArray text = content.toLatin1();
    // The strict decoding below stops at any character outside the alphabet, line breaks included,
    // so the blanks have to go first.
    text.erase(std::remove_if(text.begin(), text.end(),
                              [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }),
               text.end());
    auto decoded = QByteArray::fromBase64Encoding(std::move(text), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(*decoded);
}

// An extension of letters and digits only, as received documents carry ("xml", "pdf", "zip").
QString soundExtension(const QString& name)
{
    // A dot in first place starts a name rather than an extension, so ".xml" yields nothing. The
    // result is used only to build a replacement name, hence the tight limits on length and
    // characters.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0)
        return {};
    const QString ext = name.mid(dot + 1);
    if (ext.isEmpty() || ext.size() > 16)
        return {};
    for (QChar c : ext)
        if (!c.isLetterOrNumber())
            return {};
    return ext;
}

// The name base (n).ext, as the copy of an existing file is named.
QString numberedName(const QString& name, int n)
{
    // Only the last dot counts: "a.tar.gz" with 2 becomes "a.tar (2).gz".
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot < 0 ? name : name.left(dot);
    const QString ext = dot < 0 ? QString() : name.mid(dot + 1);
    return base + QStringLiteral(" (") + QString::number(n) + QStringLiteral(").") + ext;
}

} // namespace

QString ReceivedDocumentsFolder()
{
    return platform::ProgramFolder::filePath(frame::ReceivedDocumentsFolderName);
}

QString ReceivedFileName(const QString& fileName)
{
    // Folders in the given name are dropped, so the result always names a file directly in the
    // folder it is joined to.
    const qsizetype cut = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    const QString name = fileName.mid(cut + 1);
    bool sound = !name.trimmed().isEmpty() && name != u"." && name != u".."
                 && frame::FindForbiddenFileNameChar(name, false).character.isEmpty();
    // Control characters and the colon are refused here as well; on Windows a colon in a name
    // introduces a drive or a stream.
    for (QChar c : name)
        if (c.unicode() < 0x20 || c == u':')
            sound = false;
    if (sound)
        return name;
    // An unsuitable name is replaced as a whole, not repaired, and only its extension survives:
    // "a:b.pdf" becomes "Полученный документ.pdf".
    const QString ext = soundExtension(name);
    return ext.isEmpty() ? DefaultName : DefaultName + u'.' + ext;
}

QDateTime ParseXmlDateTime(const QString& text)
{
    // The time is optional, and so is the zone. Fractions of a second and the zone are matched but
    // not used: "2024-05-01T10:00:00.5+03:00" gives 10:00:00 on that day, with no shift.
    static const QRegularExpression form(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})(?:T(\d{2}):(\d{2}):(\d{2})(?:\.\d+)?)?(?:Z|[+-]\d{2}:\d{2})?$)"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    // The pattern checks only the digits' layout; QDate and QTime reject values such as 30
    // February or 25:00:00, which give a null result.
    QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return {};
    if (m.captured(4).isEmpty())
        return QDateTime(date, QTime(0, 0));
    const int h = m.captured(4).toInt(), min = m.captured(5).toInt(), s = m.captured(6).toInt();
    // 24:00:00 is the midnight that ends the day.
    if (h == 24 && min == 0 && s == 0)
        return QDateTime(date.addDays(1), QTime(0, 0));
    const QTime time(h, min, s);
    if (!time.isValid())
        return {};
    return QDateTime(date, time);
}

// Returns the report once the file is written, and an empty string on every other way out. The
// receipt is recorded only after a successful write, so a failed one leaves the package record as
// it was.
QString SaveReceivedDocuments(const XmlNode& description, const QString& content, const QString& fileName,
                              XmlNode zipRecord, bool decrypt, ReceivedDocumentsWindow& window)
{
    if (description.isNull() || description.toString().isEmpty())
        return {};
    QString name = firstText(description, "//name");
    if (name.isEmpty()) {
        const QString type = firstText(description, "//type");
        // The document's own name comes first, then the classifier's text for its type, then the
        // default, so the receipt never lacks a caption.
        if (!type.isEmpty())
            name = definitions::НайтиВКлассификаторе(type, QStringLiteral("dAllDocuments"), false);
        if (name.isEmpty())
            name = DefaultName;
    }
    QString date = firstText(description, "//date");
    if (!date.isEmpty()) {
        const QDateTime t = ParseXmlDateTime(date);
        // A date that cannot be read is dropped rather than kept raw; the caption then leaves out
        // its date part.
        date = t.isValid() ? t.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) : QString();
    }
    const QString number = firstText(description, "//num");
    if (content.isEmpty())
        return {};

    const std::optional<QByteArray> bytes = decodeBase64(content);
    if (!bytes) {
        platform::prompts().error(ErrorLead
                                  + QStringLiteral("Ошибка в модуле восстановления. Проверьте правильность установки "
                                                   "библиотеки \"sorvin.dll\". Ошибка: 5 Содержимое документа не "
                                                   "является текстом base64."));
        return {};
    }
    // Content made up of blanks alone decodes without error to nothing, and no empty file is
    // created for it.
    if (bytes->isEmpty())
        return {};

    const QString folder = ReceivedDocumentsFolder();
    const QString received = ReceivedFileName(fileName);
    QString target = folder + u'/' + received;
    platform::Files files;
    // The flag lives in the window, so one "overwrite all" answer also covers later calls made
    // with the same window.
    if (files.fileExists(target) && !window.OverwriteAllReceivedFiles) {
        // Esc and the close box keep the existing file: a copy is saved.
        const platform::Answer a = platform::prompts().messageEscaping(
            QStringLiteral("Полученный файл \"") + received + QStringLiteral("\" уже существует в папке \"") + folder
                + QStringLiteral("\". \"Да\" - сохранить копию, \"Нет\" - перезаписать файл, \"Отмена\" - "
                                 "перезаписать всё."),
            platform::MessageIcon::Question, platform::MessageButtons::YesNoCancel, platform::Answer::Yes,
            platform::Answer::Yes, {});
        // Cancel does not cancel here: as the question says, it overwrites this file and the
        // following ones. No overwrites this file only, and any other answer saves a copy.
        if (a == platform::Answer::Cancel) {
            window.OverwriteAllReceivedFiles = true;
        } else if (a != platform::Answer::No) {
            // Takes the first free number: with "a.pdf" and "a (1).pdf" present the copy is "a
            // (2).pdf". When all 500 are taken nothing is saved, and no message is shown.
            int n = 1;
            while (n <= 500 && files.fileExists(folder + u'/' + numberedName(received, n)))
                ++n;
            if (n > 500)
                return {};
            target = folder + u'/' + numberedName(received, n);
        }
    }

    FileError error;
    if (!WriteFileBytes(target, *bytes, &error)) {
        platform::prompts().error(ErrorLead + QStringLiteral("Не удалось сохранить файл. Ошибка: ")
                                  + QString::number(error.number) + u' ' + error.description);
        return {};
    }
    const QString report = QStringLiteral("Полученный файл  сохранен в файле \"") + target + QStringLiteral("\".");

    if (decrypt) {
        if (window.status)
            window.status(QStringLiteral("Идет расшифрование файла \"") + ExchangeFileName(target)
                          + QStringLiteral("\"..."));
        // Decryption gets a copy of the path, so `target` still names the file written above when
        // the receipt is recorded. The outcome goes to the status line only and does not change
        // the report.
        QString saved = target;
        const QString outcome = DecryptReceivedFile(saved, true, content);
        if (window.status)
            window.status(outcome);
    }

    if (!zipRecord.isNull()) {
        XmlNode receipt;
        // A receipt for the same file is reused, so overwriting a file updates its entry instead
        // of adding a second one.
        for (const XmlNode& child : zipRecord.childElements())
            if (child.name() == u"receipt"
                && attribute(child, QStringLiteral("sfile")).compare(target, Qt::CaseInsensitive) == 0) {
                receipt = child;
                break;
            }
        const QList<XmlNode> children = zipRecord.children();
        if (!receipt.isNull()) {
            // The latest receipt goes to the front: after saving A and then B the order is B, A,
            // and saving A again makes it A, B. The move is a copy followed by a removal, so
            // `receipt` must be pointed at the copy before the attributes are set.
            if (!(children.first() == receipt)) {
                XmlNode moved = XmlNode(children.first()).insertCopyBefore(receipt);
                receipt.remove();
                receipt = moved;
            }
        } else if (children.isEmpty()) {
            // With no children there is no node to insert before, so the element is appended.
            receipt = zipRecord.appendElement(QStringLiteral("receipt"));
        } else {
            receipt = XmlNode(children.first()).insertElementBefore(QStringLiteral("receipt"));
        }
        if (!receipt.isNull()) {
            receipt.setAttribute(QStringLiteral("sname"), name);
            receipt.setAttribute(QStringLiteral("sdate"), date);
            receipt.setAttribute(QStringLiteral("snum"), number);
            receipt.setAttribute(QStringLiteral("sfile"), target);
        }
    }
    return report;
}

QList<ExchangeTreeNode> DescribeReceivedDocument(const QString& key, const XmlNode& zipRecord)
{
    QList<ExchangeTreeNode> out;
    int number = 0;
    for (const XmlNode& receipt : zipRecord.childElements()) {
        if (receipt.name() != u"receipt")
            continue;
        // Counted before the check for an empty receipt, so the number is the place among all
        // receipts: when the first is skipped, the second still gets 2.
        ++number;
        const QString sname = attribute(receipt, QStringLiteral("sname"));
        const QString sdate = attribute(receipt, QStringLiteral("sdate"));
        const QString snum = attribute(receipt, QStringLiteral("snum"));
        const QString sfile = attribute(receipt, QStringLiteral("sfile"));
        if (sname.isEmpty() && sdate.isEmpty() && snum.isEmpty() && sfile.isEmpty())
            continue;
        // The parts are joined only where present, for example "Акт № 5 от 01.02.2024 10:00:00";
        // without a number it reads "Акт от 01.02.2024 10:00:00".
        QString caption = sname.isEmpty() ? DefaultName : sname;
        if (!snum.isEmpty())
            caption = caption.trimmed() + QStringLiteral(" № ") + snum;
        if (!sdate.isEmpty())
            caption = caption.trimmed() + QStringLiteral(" от ") + sdate;
        // The package's key is both the parent and the beginning of the receipt's own key, and the
        // tag carries the path of the saved file.
        out.append({key, key + QString::number(number), caption, sfile, pictures::Plan, false});
    }
    return out;
}

} // namespace kvx::exchange
