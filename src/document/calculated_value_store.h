#pragma once
// CalculatedValueStore: one text per element code (0 ... 300000) holding the value of each
// field of kind "Расчет"; such a field has no control. The calculated-fields code fills it,
// `Элемент`(code, 0) of a "Расчет" field reads it.

#include <QHash>
#include <QString>

namespace kvx::document {

class CalculatedValueStore {
public:
    static constexpr int LastIndex = 300000;
    static bool isIndex(int i) { return i >= 0 && i <= LastIndex; }

    // Empty for an index outside 0 ... 300000 and for an entry never written.
    QString text(int index) const { return values_.value(index); }
    // False (and nothing stored) for an index outside 0 ... 300000.
    bool setText(int index, const QString& text)
    {
        if (!isIndex(index))
            return false;
        if (text.isEmpty())
            values_.remove(index);
        else
            values_.insert(index, text);
        return true;
    }
    // Every entry becomes the empty text.
    void clear() { values_.clear(); }

private:
    QHash<int, QString> values_; // few fields are calculated: only written entries are kept
};

} // namespace kvx::document
