#include "platform/prompts.h"

namespace kvx::platform {
namespace {

QString& titleStore()
{
    static QString t;
    return t;
}

std::unique_ptr<Prompts>& current()
{
    static std::unique_ptr<Prompts> p;
    return p;
}

} // namespace

Prompts::~Prompts() = default;

void Prompts::setApplicationTitle(const QString& title) { titleStore() = title; }
QString Prompts::applicationTitle() { return titleStore(); }

Prompts& prompts()
{
    auto& p = current();
    if (!p)
        p = std::make_unique<QtPrompts>();
    return *p;
}

std::unique_ptr<Prompts> installPrompts(std::unique_ptr<Prompts> p)
{
    std::unique_ptr<Prompts> old = std::move(current());
    current() = std::move(p);
    return old;
}

} // namespace kvx::platform
