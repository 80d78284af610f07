/*
 * Builds one e-mail and hands it to libcurl as a blocking SMTP transfer. sendMail checks the
 * attachments, sets up connection, envelope, headers and MIME parts on one handle, performs the
 * transfer, and turns libcurl's code, the server's last reply and the certificate verification
 * result into a MailResult. The helpers before it shape text for header lines and the envelope.
 * libcurl calls prepareTls back during the transfer, before the handshake. The handle keeps bare
 * pointers to the recipient and header lists, the MIME tree, the host bytes and the error buffer,
 * so these must live until curl_easy_perform has returned.
 */
#include "platform/mail.h"

#include "platform/crypto_state.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <memory>
#include <mutex>

namespace kvx::platform {

namespace {

void initialiseCurl()
{
    // Senders on several threads may arrive here together: one runs the global setup and the
    // others wait until it is done.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Tabs, line breaks and DEL count as unprintable, so a subject or file name holding one takes the
// encoded form and cannot break its header line. Empty text passes.
bool printableAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// An address as a header and the envelope take it: one line, nothing around it.
QByteArray addressBytes(const QString& address)
{
    QString a = address;
    // A line break left inside would end the header or SMTP command and begin another one.
    a.remove(u'\r');
    a.remove(u'\n');
    return a.trimmed().toUtf8();
}

// RFC 2231: a parameter value in UTF-8, percent-encoded outside the attribute characters.
QByteArray extendedParameter(const QString& value)
{
    // Besides letters and digits, these stand for themselves. '%', the apostrophe and '*' are
    // absent because the parameter syntax uses them itself.
    static const QByteArray keep = "!#$&+-.^_`|~";
    QByteArray out = "UTF-8''";
    for (char ch : value.toUtf8()) {
        // Unsigned, as a plain char may be negative for bytes from 0x80 up. "é" is C3 A9 and
        // becomes "%C3%A9"; the padding turns 9 into "%09".
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || keep.contains(char(c)))
            out += char(c);
        else
            out += '%' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
    }
    return out;
}

QByteArray dispositionHeader(const QString& fileName)
{
    QByteArray h = "Content-Disposition: attachment; ";
    if (printableAscii(fileName)) {
        QByteArray quoted = fileName.toLatin1();
        // Backslashes go first; the other way round, those just put before the quotes would be
        // doubled.
        quoted.replace('\\', "\\\\").replace('"', "\\\"");
        return h + "filename=\"" + quoted + '"';
    }
    return h + "filename*=" + extendedParameter(fileName);
}

QByteArray rfc2822Date()
{
    return QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1();
}

// What failed, told apart as the user can act on it: only a connection never made asks him to
// check his connection.
MailOutcome outcomeOf(CURLcode code, long responseCode, long verifyResult)
{
    switch (code) {
    case CURLE_OK: return MailOutcome::Sent;
    case CURLE_LOGIN_DENIED: return MailOutcome::LoginRefused;
    // Attachments are read while the message is being sent, so reading can still fail after
    // sendMail's check at the start.
    case CURLE_READ_ERROR: return MailOutcome::AttachmentUnreadable;
    // These codes cover both a rejected command and a broken link, so the last reply decides: 550
    // gives MessageRefused, 0 or 250 gives ConnectionFailed.
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_WEIRD_SERVER_REPLY:
        // A refusal is an answer of the server; without one the connection failed.
        return responseCode >= 400 ? MailOutcome::MessageRefused : MailOutcome::ConnectionFailed;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_GOT_NOTHING:
    case CURLE_URL_MALFORMAT: return MailOutcome::ConnectionFailed;
    case CURLE_USE_SSL_FAILED: return MailOutcome::NoStartTls;
    case CURLE_PEER_FAILED_VERIFICATION:
        // The handshake's verification result; libcurl's own name check after it leaves none.
        return verifyResult == X509_V_ERR_HOSTNAME_MISMATCH || verifyResult == X509_V_ERR_IP_ADDRESS_MISMATCH
                       || verifyResult == X509_V_OK || verifyResult == X509_V_ERR_UNSPECIFIED
                   ? MailOutcome::CertificateName
                   : MailOutcome::CertificateUntrusted;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CIPHER: return MailOutcome::TlsFailed;
    default: return MailOutcome::Failed;
    }
}

// Over the roots libcurl loaded, those of OpenSSL's default paths; and the server's name
// checked in the handshake itself, so that a certificate for another name is told by its own
// verification result (libcurl checks the name again after it).
CURLcode prepareTls(CURL*, void* sslContext, void* host)
{
    auto* ctx = static_cast<SSL_CTX*>(sslContext);
    crypto_detail::addDefaultRoots(SSL_CTX_get_cert_store(ctx));
    const char* name = static_cast<const QByteArray*>(host)->constData();
    X509_VERIFY_PARAM* param = SSL_CTX_get0_param(ctx);
    // Succeeds only when the name is a numeric address, which is then matched against the
    // certificate's address entries. Any other name is matched as a host name, where "*" may stand
    // for a whole label but not for part of one, as in "ma*".
    if (X509_VERIFY_PARAM_set1_ip_asc(param, name) != 1) {
        X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        X509_VERIFY_PARAM_set1_host(param, name, 0);
    }
    // A failed address parse leaves entries in this thread's OpenSSL error queue, which could be
    // mistaken for errors of the handshake that follows.
    ERR_clear_error();
    return CURLE_OK;
}

// The pointer type selects the matching libcurl release function; unique_ptr does not call it for
// null.
struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
    void operator()(curl_mime* m) const { curl_mime_free(m); }
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// Overwrites before releasing, since clear() alone would give the memory back with the text still
// in it. fill() detaches a shared array, so the secret must be held by this array alone for the
// overwriting to reach it.
void wipe(QByteArray& secret)
{
    secret.fill('\0');
    secret.clear();
}

} // namespace

// The outputs are written only after every check has passed, so false leaves the caller's
// variables as they were. `defaultPort` itself is not range checked.
bool parseMailServer(const QString& text, int defaultPort, QString* host, int* port)
{
    QString h = text.trimmed();
    int p = defaultPort;
    const qsizetype colon = h.lastIndexOf(u':');
    if (colon >= 0) {
        bool ok = false;
        // "mail:587" gives 587; "mail:" has no number after the colon and is refused rather than
        // given the default port.
        p = h.mid(colon + 1).toInt(&ok);
        if (!ok || p < 1 || p > 65535)
            return false;
        h = h.left(colon).trimmed();
    }
    if (h.isEmpty())
        return false;
    *host = h;
    *port = p;
    return true;
}

QByteArray encodedHeaderText(const QString& text)
{
    if (printableAscii(text))
        return text.toLatin1();
    // Encoded words of at most 45 bytes of text each (60 in base64), never splitting a
    // character, on folded lines.
    QByteArray out;
    // A full word is 60 base64 characters plus 12 of framing, 72 in all, within the 75 that RFC
    // 2047 allows. Of two-byte letters 22 fit (44 bytes); the 23rd would make 46 and starts a new
    // word.
    QByteArray chunk;
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        // Readers drop the white space between neighbouring encoded words, so the fold adds no
        // blank to the text.
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is converted as one unit, because neither half has a valid UTF-8 form
        // alone.
        qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, n).toUtf8();
        if (chunk.size() + bytes.size() > 45)
            flush();
        chunk += bytes;
        i += n - 1;
    }
    flush();
    return out;
}

MailResult sendMail(const MailServer& server, const MailMessage& message)
{
    // A file failing here is named by its path in the result; a read error during the transfer
    // carries libcurl's text instead.
    for (const QString& path : message.attachments) {
        const QFileInfo info(path);
        if (!info.isFile() || !info.isReadable())
            return {MailOutcome::AttachmentUnreadable, path, {}};
    }
    initialiseCurl();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return {MailOutcome::Failed, QStringLiteral("libcurl"), {}};
    CURL* c = curl.get();

    // The ASCII form of an international name serves both the URL and the name check in
    // prepareTls.
    const QByteArray host = QUrl::toAce(server.host);
    const QByteArray url = "smtp://" + host + ':' + QByteArray::number(server.port);
    QByteArray user = server.userName.toUtf8();
    QByteArray password = server.password.toUtf8();
    const QByteArray from = '<' + addressBytes(message.from) + '>';

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp");
    // Keeps libcurl from using signals for its timeouts, which would not suit calls from several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // The plain smtp scheme starts unencrypted; CURLUSESSL_ALL makes a missing STARTTLS an error,
    // reported as NoStartTls, where CURLUSESSL_TRY would carry on in clear.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, &prepareTls);
    curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, &host);
    // Zero does not mean "at once" to libcurl: it selects the default connect timeout here and no
    // limit at all for the total below, which includes the connecting.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(server.connectTimeoutMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(server.totalTimeoutMs));
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());

    // The whole of `to` goes into one pair of angle brackets, so it must be a single bare address.
    // curl_slist_append copies the string, so the temporary may go.
    std::unique_ptr<curl_slist, CurlDeleter> recipients(
        curl_slist_append(nullptr, ('<' + addressBytes(message.to) + '>').constData()));
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());

    curl_slist* headers = nullptr;
    for (const QByteArray& h : {"Date: " + rfc2822Date(), "From: " + addressBytes(message.from),
                                "To: " + addressBytes(message.to), "Subject: " + encodedHeaderText(message.subject)})
        headers = curl_slist_append(headers, h.constData());
    std::unique_ptr<curl_slist, CurlDeleter> headerList(headers);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);

    std::unique_ptr<curl_mime, CurlDeleter> mime(curl_mime_init(c));
    const QByteArray text = message.text.toUtf8();
    curl_mimepart* body = curl_mime_addpart(mime.get());
    curl_mime_data(body, text.constData(), size_t(text.size()));
    curl_mime_type(body, "text/plain; charset=UTF-8");
    // Base64 keeps UTF-8 text and overlong lines within what SMTP allows: short lines of ASCII.
    curl_mime_encoder(body, "base64");
    for (const QString& path : message.attachments) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        curl_mime_filedata(part, QFile::encodeName(path).constData());
        curl_mime_type(part, "application/octet-stream");
        curl_mime_encoder(part, "base64");
        // This header takes the place of the Content-Disposition libcurl would derive from the
        // path.
        curl_slist* partHeaders = curl_slist_append(nullptr, dispositionHeader(QFileInfo(path).fileName()).constData());
        // The 1 hands the list over to the part, which frees it with the MIME tree; that is why no
        // unique_ptr holds it.
        curl_mime_headers(part, partHeaders, 1);
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    // Starts out empty because libcurl does not fill it for every error; the general text for the
    // code is used then.
    char reason[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, reason);
    const CURLcode code = curl_easy_perform(c);
    long response = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response);
    long verifyResult = X509_V_OK;
    curl_easy_getinfo(c, CURLINFO_SSL_VERIFYRESULT, &verifyResult);
    wipe(password);
    wipe(user);
    MailResult result;
    result.outcome = outcomeOf(code, response, verifyResult);
    // Only this outcome is sure to carry a failed verification result; a name mismatch may come
    // with X509_V_OK, whose text would explain nothing.
    if (result.outcome == MailOutcome::CertificateUntrusted)
        result.certificateReason = QString::fromLatin1(X509_verify_cert_error_string(verifyResult));
    result.detail = QString::fromUtf8(reason[0] ? reason : curl_easy_strerror(code));
    // The reply code stays 0 when the server answered nothing; otherwise the detail ends in, say,
    // " (550)".
    if (response > 0)
        result.detail += QStringLiteral(" (%1)").arg(response);
    return result;
}

} // namespace kvx::platform
