#pragma once
// Every list of the program is asked for its size in one way: the index of its last
// element, -1 when it holds none. Loops run from 0 to that bound, and every emptiness test
// compares the bound with -1.

#include <QStringView>
#include <QVariant>

#include <functional>
#include <iterator>
#include <type_traits>

namespace kvx::frame {

// A text is not a list here: it measures as "no list at all".
template <typename List>
concept SizedList = requires(const List& l)
{
    std::size(l);
}
&&!std::is_convertible_v<const List&, QStringView>;

template <typename T>
concept Measurable = SizedList<T> ||(std::is_pointer_v<T>&& SizedList<std::remove_cvref_t<std::remove_pointer_t<T>>>);

// The one operation behind all the named members below.
template <SizedList List>
int UpperBound(const List& list)
{
    return static_cast<int>(std::size(list)) - 1;
}

// No list at all measures as an empty one.
template <SizedList List>
int UpperBound(const List* list)
{
    return list ? UpperBound(*list) : -1;
}

// The named members exist so that callers reach the shared lists by the names they know:
// SafeUBound for the program points, SafeUBoundVar for lists kept in general values (the
// definition columns, split texts...), SafeUBoundRef for point lists, SafeUBoundRef2 for
// the drawing lines, UBoundVariant and UBoundVariant2 for the document lists of the
// document-details copy and of its source-choice dialog.
template <Measurable List>
int SafeUBound(const List& list)
{
    return UpperBound(list);
}
template <Measurable List>
int SafeUBoundVar(const List& list)
{
    return UpperBound(list);
}
template <Measurable List>
int SafeUBoundRef(const List& list)
{
    return UpperBound(list);
}
template <Measurable List>
int SafeUBoundRef2(const List& list)
{
    return UpperBound(list);
}
template <Measurable List>
int UBoundVariant(const List& list)
{
    return UpperBound(list);
}
template <Measurable List>
int UBoundVariant2(const List& list)
{
    return UpperBound(list);
}

// A general value measures as a list only when it holds one (a QVariantList or a
// QStringList); an empty value or a plain text gives -1.
int SafeUBoundVar(const QVariant& value);

// The drawing points and lines belong to the drawing-data layer, which tells the frame at
// start-up how to measure them. Until it has, both lists count as empty.
struct DrawingListBounds {
    std::function<int()> pointUpperBound;
    std::function<int()> lineUpperBound;
};
void setDrawingListBounds(DrawingListBounds bounds);

// Upper bounds of the drawing points and of the drawing lines, -1 when empty.
int PointCount();
int LineCount();

} // namespace kvx::frame
