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
        for (const platform::XmlAttribute& a : element.attributes())
            if (!except.contains(u'@' + a.name))
                attribute(element, a.name);
        const QList<platform::XmlNode> children = element.childElements();
        if (children.isEmpty()) {
            text(element);
            return;
        }
        for (const platform::XmlNode& c : children) {
            if (except.contains(c.name()))
                continue;
            QStringList below;
            const QString head = c.name() + u'/';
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
