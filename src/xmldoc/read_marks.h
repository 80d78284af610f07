#pragma once
// What the reader of an electronic document has taken from it: element texts and attributes,
// so that afterwards everything no field took can be named.

#include "platform/xml.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace kvx::xmldoc {

class ReadMarks {
public:
    void text(const platform::XmlNode& element) { texts_.insert(element); }
    void attribute(const platform::XmlNode& element, const QString& name) { attributes_[element].insert(name); }
    // The element's attributes and its text, or each of its children's, all the way down;
    // `except` are relative paths ("Child/@Name", "@Type", "Child") left as they are.
    void subtree(const platform::XmlNode& element, const QStringList& except = {})
    {
        if (element.hasAttributes())
            for (const platform::XmlAttribute& a : element.attributes())
                if (except.isEmpty() || !except.contains(u'@' + a.name))
                    attribute(element, a.name);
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

    bool hasText(const platform::XmlNode& element) const { return texts_.contains(element); }
    bool hasAttribute(const platform::XmlNode& element, const QString& name) const
    {
        const auto it = attributes_.constFind(element);
        return it != attributes_.cend() && it->contains(name);
    }

private:
    QSet<platform::XmlNode> texts_;
    QHash<platform::XmlNode, QSet<QString>> attributes_;
};

} // namespace kvx::xmldoc
