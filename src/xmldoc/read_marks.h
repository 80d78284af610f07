#pragma once
// What the reader of an electronic document has taken from it: element texts and attributes,
// so that afterwards everything no field took can be named.

#include "platform/xml.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace kvx::xmldoc {

// The marks are kept by the nodes' identities: they live no longer than the document read.
// Made on the tree's nodes (`onNodes`), they are kept in the nodes themselves: a reading of a
// large tree, which asks of every node.
class ReadMarks {
public:
    ReadMarks() = default;
    explicit ReadMarks(platform::XmlNodeMarks onNodes) : nodes_(onNodes) {}

    void text(const platform::XmlNode& element) { textOf(element.key()); }
    void attribute(const platform::XmlNode& element, const QString& name)
    {
        if (const void* key = element.attributeKey(name))
            attributeOf(key);
    }
    // By the identities themselves (XmlNode::key).
    void textOf(const void* elementKey)
    {
        if (nodes_)
            nodes_->set(elementKey);
        else
            texts_.insert(elementKey);
    }
    void attributeOf(const void* attributeKey)
    {
        if (nodes_)
            nodes_->set(attributeKey);
        else
            attributes_.insert(attributeKey);
    }
    // The element's attributes and its text, or each of its children's, all the way down;
    // `except` are relative paths ("Child/@Name", "@Type", "Child") left as they are.
    void subtree(const platform::XmlNode& element, const QStringList& except = {})
    {
        if (element.hasAttributes() && except.isEmpty()) {
            // Marked by their identities alone: no text of them is made.
            element.attributesWhere([this](const void* key) {
                attributeOf(key);
                return false;
            });
        } else if (element.hasAttributes()) {
            for (const platform::XmlAttribute& a : element.attributes())
                if (!except.contains(u'@' + a.name))
                    attributeOf(a.key);
        }
        platform::XmlNode c = element.firstChildElement();
        if (c.isNull()) {
            text(element);
            return;
        }
        for (; c; c = c.nextSibling()) {
            if (!c.isElement())
                continue;
            if (except.isEmpty()) {
                subtree(c);
                continue;
            }
            const QString name = c.name();
            if (except.contains(name))
                continue;
            QStringList below;
            const QString head = name + u'/';
            for (const QString& e : except)
                if (e.startsWith(head))
                    below << e.mid(head.size());
            subtree(c, below);
        }
    }

    bool hasText(const platform::XmlNode& element) const { return hasTextOf(element.key()); }
    bool hasTextOf(const void* elementKey) const
    {
        return nodes_ ? nodes_->isSet(elementKey) : texts_.contains(elementKey);
    }
    // Of an attribute the element has.
    bool hasAttribute(const platform::XmlNode& element, const QString& name) const
    {
        const void* key = element.attributeKey(name);
        return key && hasAttributeKey(key);
    }
    bool hasAttribute(const platform::XmlAttribute& attribute) const { return hasAttributeKey(attribute.key); }
    bool hasAttributeKey(const void* key) const
    {
        return nodes_ ? nodes_->isSet(key) : attributes_.contains(key);
    }

private:
    std::optional<platform::XmlNodeMarks> nodes_;
    QSet<const void*> texts_;
    QSet<const void*> attributes_;
};

} // namespace kvx::xmldoc
