// XmlNode::writeEdited: the text toString() gives of an element's edited copy, written from the
// tree without making the copy. Byte for byte what saveTree (xml.cpp) writes of that copy:
// libxml2's rules without formatting and with the UTF-8 encoding set (text escapes & < > and
// CR; attribute values also " and tab, LF, CR; other characters as they stand; an element
// without children as "<name/>"). A change to one is a change to the other.

#include "platform/xml_write_edited.h"

#include "platform/xml.h"
#include "platform/xml_tree.h"

#include <cstring>
#include <optional>
#include <string>

#include <libxml/tree.h>

namespace kvx::platform {

using xml_detail::hasChildElement;
using xml_detail::nodeNs;
using xml_detail::validQName;

namespace {

// A node without a namespace can still have a prefix in its name: libxml2 keeps an undeclared
// prefix in the name itself, as "p:row". The namespace pointers alone would let such a name
// through, so the colon is looked for as well.
bool plainName(const xmlChar* name)
{
    return std::strchr(reinterpret_cast<const char*>(name), ':') == nullptr;
}

// No namespace, no prefixed name and no entity reference in the element's attributes.
bool plainElement(const xmlNode* n)
{
    // `nsDef` is asked apart from `ns`, since an element may declare a namespace that it does not
    // use itself.
    if (n->ns || n->nsDef || !plainName(n->name))
        return false;
    // A passing attribute has no child at all (an empty value) or exactly one text node.
    // `EditedWriter::element` relies on this when it takes the first child's content for the whole
    // value.
    for (const xmlAttr* a = n->properties; a; a = a->next)
        if (a->ns || !plainName(a->name) || (a->children && (a->children->next || a->children->type != XML_TEXT_NODE)))
            return false;
    return true;
}

// The element and everything below it plain, and nothing but elements, text, CDATA, comments
// and processing instructions.
bool plainTree(const xmlNode* n)
{
    if (!plainElement(n))
        return false;
    // Goes down by recursion and stops at the first node that is not plain. Nothing is written
    // here; this check serves the elements that are left out.
    for (const xmlNode* c = n->children; c; c = c->next) {
        switch (c->type) {
        case XML_ELEMENT_NODE:
            if (!plainTree(c))
                return false;
            break;
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
        case XML_COMMENT_NODE:
        case XML_PI_NODE: break;
        default: return false;
        }
    }
    return true;
}

// Unescaped stretches are copied whole: `run` is the first byte not yet copied. For "a<b" the loop
// appends "a" and "&lt;", moves `run` to "b", and the append after the loop adds "b". Comparing
// single bytes is enough in UTF-8, because the bytes of a longer character are never ASCII.
void appendEscapedText(std::string& out, const char* s)
{
    const char* run = s;
    for (; *s; ++s) {
        const char* e = nullptr;
        switch (*s) {
        case '<': e = "&lt;"; break;
        case '>': e = "&gt;"; break;
        case '&': e = "&amp;"; break;
        case '\r': e = "&#13;"; break;
        // This `continue` belongs to the loop, not the switch: an ordinary byte skips the appends
        // below and stays in the current run.
        default: continue;
        }
        out.append(run, s - run);
        out.append(e);
        run = s + 1;
    }
    out.append(run, s - run);
}

// Works by runs as `appendEscapedText` does, but up to a given size and with quote, tab and LF
// escaped too: an attribute's parser would turn a bare tab or line feed into a space. The value
// a"b comes out as a&quot;b.
void appendEscapedValue(std::string& out, const char* s, qsizetype size)
{
    const char* run = s;
    const char* end = s + size;
    for (; s < end; ++s) {
        const char* e = nullptr;
        switch (*s) {
        case '\n': e = "&#10;"; break;
        case '\r': e = "&#13;"; break;
        case '\t': e = "&#9;"; break;
        case '"': e = "&quot;"; break;
        case '<': e = "&lt;"; break;
        case '>': e = "&gt;"; break;
        case '&': e = "&amp;"; break;
        default: continue;
        }
        out.append(run, s - run);
        out.append(e);
        run = s + 1;
    }
    out.append(run, s - run);
}

// The text and CDATA of an element's children; false for an entity reference among them.
bool childText(const xmlNode* n, QByteArray& text)
{
    // Pieces are joined in document order, so "x" followed by a CDATA section "y" gives "xy";
    // comments and processing instructions add nothing. After a false return `text` may hold the
    // part collected so far.
    for (const xmlNode* c = n->children; c; c = c->next) {
        if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
            if (c->content)
                text.append(reinterpret_cast<const char*>(c->content));
        } else if (c->type == XML_ELEMENT_NODE) {
            if (!childText(c, text))
                return false;
        } else if (c->type != XML_COMMENT_NODE && c->type != XML_PI_NODE) {
            return false;
        }
    }
    return true;
}

// One walk over the tree. `element` calls itself for child elements, and all levels append to the
// same `out` and share the same `edit`. After a refusal `out` is left half written, so the writer
// is good for one walk only and its text counts only after `Written`.
struct EditedWriter {
    const XmlNode& owner;
    XmlWriteEdits& edits;
    std::string out; // appended a byte at a time: std::string's are inlined
    // Cleared and filled again for each element, so a child's edits overwrite its parent's.
    // Whatever an element needs from it must be used or copied before the walk goes down to the
    // children.
    XmlElementEdit edit;

    // `Refused` ends the whole walk, `Skipped` means that nothing was appended to `out`, and
    // `Written` that the element stands there complete.
    enum class Done { Refused, Skipped, Written };
    Done element(xmlNodePtr n, int depth, bool elementsOrText)
    {
        // Comes before `enter`, so the caller is not asked about an element that cannot be written
        // here.
        if (!plainElement(n))
            return Done::Refused;
        edit.clear();
        edits.enter(XmlElementView(owner, n), depth, edit);
        if (edit.step == XmlElementEdit::Step::Refuse)
            return Done::Refused;
        if (edit.step == XmlElementEdit::Step::Skip) // a namespace below would still be declared on the copy
            return plainTree(n) ? Done::Skipped : Done::Refused;
        const char* name = reinterpret_cast<const char*>(n->name);
        out += '<';
        out += name;
        for (const xmlAttr* a = n->properties; a; a = a->next) {
            const QByteArrayView an(reinterpret_cast<const char*>(a->name));
            // Dropping is looked at before replacing, so an attribute named in both lists is left
            // out.
            if (edit.droppedAttributes.contains(an))
                continue;
            out += ' ';
            out.append(an.data(), size_t(an.size()));
            out += "=\"";
            bool replaced = false;
            // The first entry with the name wins. The loop runs over the element's own attributes,
            // so a replacement for one it does not have adds nothing.
            for (const auto& [rn, value] : std::as_const(edit.replacedAttributes))
                if (rn == an) {
                    appendEscapedValue(out, value.constData(), value.size());
                    replaced = true;
                    break;
                }
            if (!replaced && a->children && a->children->content) {
                const char* v = reinterpret_cast<const char*>(a->children->content);
                appendEscapedValue(out, v, qsizetype(std::strlen(v)));
            }
            out += '"';
        }
        // `elementsOrText` is true at most for the root, as children are walked with false. A root
        // without child elements is reduced to its joined text, so its comments go and its CDATA
        // becomes escaped text.
        if (edit.text || (elementsOrText && !hasChildElement(n))) {
            if (edit.prepended)
                return Done::Refused;
            QByteArray text;
            if (edit.text)
                text = xmlCharactersUtf8(*edit.text);
            else if (!childText(n, text))
                return Done::Refused;
            // Empty text gives the short form, also when the caller set it: an element "a" ends as
            // <a/>.
            if (text.isEmpty()) {
                out += "/>";
            } else {
                out += '>';
                appendEscapedText(out, text.constData());
                closeTag(name);
            }
        } else {
            // The place of the ">" is kept because only the walk over the children shows whether
            // any remains. If none does, that one character is replaced: <a> becomes <a/>, also
            // when every child was skipped.
            const size_t open = out.size();
            out += '>';
            qsizetype kept = 0;
            bool ok = true;
            // Built in full before the loop, because the first child element's walk clears `edit`.
            std::optional<std::string> prepended;
            if (edit.prepended) {
                const auto& [en, t] = *edit.prepended;
                std::string& p = prepended.emplace();
                p += '<';
                p.append(en.constData(), size_t(en.size()));
                if (t.isEmpty()) {
                    p += "/>";
                } else {
                    p += '>';
                    appendEscapedText(p, t.constData());
                    p += "</";
                    p.append(en.constData(), size_t(en.size()));
                    p += '>';
                }
            }
            for (xmlNodePtr c = n->children; c && ok; c = c->next) {
                if (c->type == XML_ELEMENT_NODE) {
                    // The child's start is noted first, and the new element is put there only once
                    // the child proves written. If the first child element is skipped and the
                    // second written, the new one stands right before the second. The reset keeps
                    // it from being inserted twice.
                    const size_t at = out.size();
                    const Done d = element(c, depth + 1, false);
                    ok = d != Done::Refused;
                    if (d == Done::Written) {
                        ++kept;
                        if (prepended) {
                            out.insert(at, *prepended);
                            prepended.reset();
                        }
                    }
                    continue;
                }
                if (elementsOrText)
                    continue; // the copy takes the child elements only
                // Counted even if it writes no bytes: a text node without content still leaves
                // <a></a> and not <a/>.
                ++kept;
                ok = otherChild(c);
            }
            if (!ok || prepended) // the new element's place after other content is not taken here
                return Done::Refused;
            if (kept == 0)
                out.replace(open, 1, "/>");
            else
                closeTag(name);
        }
        // Reached by written elements only, so an `enter` answered with Skip or Refuse has no
        // matching `leave`. A child's `leave` comes before its parent's.
        edits.leave(depth);
        return Done::Written;
    }

    void closeTag(const char* name)
    {
        out += "</";
        out += name;
        out += '>';
    }

    // Writes a child that is not an element; false, for a kind it does not know, refuses the whole
    // walk.
    bool otherChild(const xmlNode* c)
    {
        const char* content = reinterpret_cast<const char*>(c->content);
        switch (c->type) {
        case XML_TEXT_NODE:
            if (content)
                appendEscapedText(out, content);
            return true;
        case XML_CDATA_SECTION_NODE:
            // Handled apart, because the loop below would write no section for empty content.
            if (!content || !*content) {
                out += "<![CDATA[]]>";
                return true;
            }
            // A "]]>" inside is split over two sections, as libxml2 writes it.
            for (const char *start = content, *end = content;; ++end) {
                if (!*end) {
                    if (start != end) {
                        out += "<![CDATA[";
                        out.append(start, end - start);
                        out += "]]>";
                    }
                    return true;
                }
                // The cut falls before the ">": for "a]]>b" the first section holds "a]]" and the
                // next one starts at ">" and holds ">b". The tests run left to right, so none
                // reads past the terminating zero.
                if (end[0] == ']' && end[1] == ']' && end[2] == '>') {
                    end += 2;
                    out += "<![CDATA[";
                    out.append(start, end - start);
                    out += "]]>";
                    start = end;
                }
            }
        case XML_COMMENT_NODE:
            if (content) {
                out += "<!--";
                out += content;
                out += "-->";
            }
            return true;
        case XML_PI_NODE:
            out += "<?";
            out += reinterpret_cast<const char*>(c->name);
            if (content) {
                out += ' ';
                out += content;
            }
            out += "?>";
            return true;
        default: return false;
        }
    }
};

} // namespace

QByteArrayView XmlElementView::name() const
{
    return QByteArrayView(reinterpret_cast<const char*>(n_->name));
}

// An element in a default namespace still gives its name; only a prefix makes the result empty.
QByteArrayView XmlElementView::plainName() const
{
    if (xmlNsPtr ns = nodeNs(n_); ns && ns->prefix)
        return {};
    return name();
}

// Compares the name without regard to a namespace. An attribute with an empty value gives an empty
// view, and nullopt means that there is no such attribute.
std::optional<QByteArrayView> XmlElementView::attribute(QByteArrayView name) const
{
    for (const xmlAttr* a = n_->properties; a; a = a->next)
        if (QByteArrayView(reinterpret_cast<const char*>(a->name)) == name)
            return a->children && a->children->content
                       ? QByteArrayView(reinterpret_cast<const char*>(a->children->content))
                       : QByteArrayView("");
    return std::nullopt;
}

bool XmlElementView::hasChildElements() const
{
    return hasChildElement(n_);
}

void XmlElementView::forEachAttribute(const std::function<void(QByteArrayView name, const void* key)>& visit) const
{
    // The key is the address of the attribute's node, which tells apart two attributes with the
    // same local name.
    for (const xmlAttr* a = n_->properties; a; a = a->next)
        visit(QByteArrayView(reinterpret_cast<const char*>(a->name)), a);
}

QList<QByteArrayView> XmlElementView::childElementNames() const
{
    QList<QByteArrayView> names;
    for (const xmlNode* c = n_->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            names << QByteArrayView(reinterpret_cast<const char*>(c->name));
    return names;
}

QString XmlElementView::text() const
{
    return XmlNode(owner_.doc_, n_).text();
}

XmlNode XmlElementView::node() const
{
    return XmlNode(owner_.doc_, n_);
}

// Nullopt also comes when the caller skips the root itself. By the time of a refusal `edits` may
// have been asked about some elements already, so any state it keeps can be that of a half-done
// walk.
std::optional<QString> XmlNode::writeEdited(XmlWriteEdits& edits, bool elementsOrText) const
{
    if (!isElement())
        return std::nullopt;
    // The copy's root and its attributes are made by name, and a name the name check refuses
    // (libxml2's parser takes more) is not made: such an element is left to the copy.
    if (!validQName(reinterpret_cast<const char*>(node_->name)))
        return std::nullopt;
    // Only the root's attributes are checked by name; those further down are not.
    for (const xmlAttr* a = node_->properties; a; a = a->next)
        if (!validQName(reinterpret_cast<const char*>(a->name)))
            return std::nullopt;
    EditedWriter w{*this, edits, {}, {}};
    w.out.reserve(1024);
    if (w.element(node_, 0, elementsOrText) != EditedWriter::Done::Written)
        return std::nullopt;
    return QString::fromUtf8(w.out.data(), qsizetype(w.out.size()));
}

} // namespace kvx::platform
