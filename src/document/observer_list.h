#pragma once
// What is observed and its observers, each knowing when the other goes. An observer leaves
// every list it is in when it is destroyed; a list that goes lets go of every observer still
// in it (the subject tells them first, `ObserverList::release`). So neither ever calls the
// other once it is gone, whichever goes first, and no observer has to remove itself by hand.
//
// An observer removed or destroyed while the list is telling its observers is not told any
// more; one added meanwhile is told from the next change on. A subject is not destroyed by
// one of its own observers while it tells them.

#include <algorithm>
#include <vector>

namespace kvx::document {

class ObserverListBase;

// The base of every observer: the lists it is in.
class ObserverLinks {
public:
    ObserverLinks(const ObserverLinks&) = delete;
    ObserverLinks& operator=(const ObserverLinks&) = delete;

protected:
    ObserverLinks() = default;
    ~ObserverLinks();

private:
    friend class ObserverListBase;
    std::vector<ObserverListBase*> lists_;
};

class ObserverListBase {
public:
    ObserverListBase() = default;
    ObserverListBase(const ObserverListBase&) = delete;
    ObserverListBase& operator=(const ObserverListBase&) = delete;
    ~ObserverListBase();

    bool empty() const { return live_ == 0; }

protected:
    void add(ObserverLinks* o);
    void remove(ObserverLinks* o);
    template <typename F>
    void forEach(F&& f)
    {
        if (live_ == 0)
            return;
        // The list only grows while it is walked: a removed observer leaves a hole.
        const size_t count = observers_.size();
        ++walking_;
        for (size_t i = 0; i < count; ++i)
            if (ObserverLinks* o = observers_[i])
                f(o);
        if (--walking_ == 0)
            compact();
    }
    // Takes the observers out one by one, each let go of before `f` is called on it.
    template <typename F>
    void releaseEach(F&& f)
    {
        while (ObserverLinks* o = first()) {
            remove(o);
            f(o);
        }
    }

private:
    friend class ObserverLinks;
    ObserverLinks* first() const;
    void compact();

    std::vector<ObserverLinks*> observers_;
    size_t live_ = 0;
    int walking_ = 0;
};

// The observers of a subject, told by plain calls: notify([](Observer* o) { o->changed(); }).
template <typename Observer>
class ObserverList : public ObserverListBase {
public:
    void add(Observer* o) { ObserverListBase::add(o); }
    void remove(Observer* o) { ObserverListBase::remove(o); }
    template <typename F>
    void notify(F&& f)
    {
        forEach([&f](ObserverLinks* o) { f(static_cast<Observer*>(o)); });
    }
    // The subject is going: each observer is let go of, then told (`f`).
    template <typename F>
    void release(F&& f)
    {
        releaseEach([&f](ObserverLinks* o) { f(static_cast<Observer*>(o)); });
    }
};

inline ObserverLinks::~ObserverLinks()
{
    while (!lists_.empty())
        lists_.back()->remove(this);
}

inline ObserverListBase::~ObserverListBase()
{
    for (ObserverLinks* o : observers_)
        if (o)
            std::erase(o->lists_, this);
}

inline void ObserverListBase::add(ObserverLinks* o)
{
    if (!o || std::find(observers_.begin(), observers_.end(), o) != observers_.end())
        return;
    observers_.push_back(o);
    o->lists_.push_back(this);
    ++live_;
}

inline void ObserverListBase::remove(ObserverLinks* o)
{
    const auto it = std::find(observers_.begin(), observers_.end(), o);
    if (!o || it == observers_.end())
        return;
    std::erase(o->lists_, this);
    --live_;
    if (walking_ > 0)
        *it = nullptr;
    else
        observers_.erase(it);
}

inline ObserverLinks* ObserverListBase::first() const
{
    for (ObserverLinks* o : observers_)
        if (o)
            return o;
    return nullptr;
}

inline void ObserverListBase::compact()
{
    if (observers_.size() != live_)
        std::erase(observers_, nullptr);
}

} // namespace kvx::document
