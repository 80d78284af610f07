#pragma once
// The documents the program hands to the desktop, recorded instead of opened for as long as
// the recorder lives; the opener before it comes back when it goes.

#include "platform/desktop.h"

#include <QStringList>

#include <utility>

namespace kvx::test {

class OpenedDocuments : public QStringList {
public:
    OpenedDocuments()
        : previous_(platform::Desktop::setDocumentOpener([this](const QString& path) {
              append(path);
              return true;
          }))
    {}
    ~OpenedDocuments() { platform::Desktop::setDocumentOpener(std::move(previous_)); }
    OpenedDocuments(const OpenedDocuments&) = delete;
    OpenedDocuments& operator=(const OpenedDocuments&) = delete;

private:
    platform::Desktop::DocumentOpener previous_;
};

} // namespace kvx::test
