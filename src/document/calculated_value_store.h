#pragma once
// CalculatedValueStore: one text per element code (0 ... 300000) holding the value of each
// field of kind "Расчет"; such a field has no control. The calculated-fields code fills it,
// `Элемент`(code, 0) of a "Расчет" field reads it.

#include "frame/text_normalisation.h"

#include <QHash>
#include <QString>

#include <functional>

namespace kvx::document {

class CalculatedValueStore {
public:
    static constexpr int LastIndex = 300000;
    static bool isIndex(int i) { return i >= 0 && i <= LastIndex; }

    CalculatedValueStore() = default;
    // A copy takes the values, not the one told of what the store drops.
    CalculatedValueStore(const CalculatedValueStore& o) : values_(o.values_) {}
    CalculatedValueStore& operator=(const CalculatedValueStore& o)
    {
        values_ = o.values_;
        return *this;
    }

    // Empty for an index outside 0 ... 300000 and for an entry never written.
    QString text(int index) const { return values_.value(index); }
    // False (and nothing stored) for an index outside 0 ... 300000. A text is stored without
    // its control characters (frame::isDroppedControl), as every value is.
    bool setText(int index, const QString& text)
    {
        if (!isIndex(index))
            return false;
        QString kept = text;
        const int dropped = frame::dropControlCharacters(kept);
        if (kept.isEmpty())
            values_.remove(index);
        else
            values_.insert(index, kept);
        if (dropped > 0)
            dropsTo_(index, dropped);
        return true;
    }
    // Every entry becomes the empty text.
    void clear() { values_.clear(); }
    // Who is told how many characters a text lost, and at which index (its document).
    void tellDropsTo(std::function<void(int index, int count)> to) { dropsTo_ = std::move(to); }

private:
    QHash<int, QString> values_; // few fields are calculated: only written entries are kept
    std::function<void(int, int)> dropsTo_ = [](int, int) {};
};

} // namespace kvx::document
