#pragma once
// The edits XmlNode::writeEdited makes on its way, told by the caller element by element.

#include "platform/xml.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace kvx::platform {

// What writeEdited does with one element: written (its content or named attributes maybe
// replaced, some attributes left out), left out, or refused (the walk then gives nothing).
struct XmlElementEdit {
    enum class Step { Write, Skip, Refuse };
    Step step = Step::Write;
    QList<QByteArrayView> droppedAttributes;
    // Values in UTF-8 of characters XML allows (xmlCharactersUtf8 makes them of any text).
    QList<std::pair<QByteArrayView, QByteArray>> replacedAttributes;
    std::optional<QString> text; // the whole content, as setText would leave it
    // A new element with its text before the first child element written (name, text; UTF-8
    // of characters XML allows).
    std::optional<std::pair<QByteArray, QByteArray>> prepended;

    void clear()
    {
        step = Step::Write;
        droppedAttributes.clear();
        replacedAttributes.clear();
        text.reset();
        prepended.reset();
    }
};

// The caller's edits on writeEdited's way: asked of each element, in document order, before
// its start tag (depth 0 for the written element); `leave` after its end.
class XmlWriteEdits {
public:
    virtual ~XmlWriteEdits() = default;
    virtual void enter(const XmlElementView& element, int depth, XmlElementEdit& edit) = 0;
    virtual void leave(int /*depth*/) {}
};

} // namespace kvx::platform
