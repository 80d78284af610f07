#pragma once
// A kladr.mdb (the classifier as a Jet database) read through mdbtools' libmdb. It runs only
// inside the converter's own process, so a damaged file cannot take the dialog down.

#include "address/kladr_source.h"

namespace kvx::address {

class MdbKladrSource : public KladrRowSource {
public:
    explicit MdbKladrSource(QString path);
    ~MdbKladrSource() override;
    MdbKladrSource(const MdbKladrSource&) = delete;
    MdbKladrSource& operator=(const MdbKladrSource&) = delete;

    // Opens the file and reads its catalogue. A Jet 3 file keeps its texts in the Windows
    // Cyrillic code page unless MDB_JET3_CHARSET says otherwise.
    bool open(QString* error);

    Outcome readTable(AddressTable table, const KladrRowSink& sink, QString* error) override;
    qint64 rowCount(AddressTable table) override;

private:
    void* findTable(AddressTable table);

    QString path_;
    void* mdb_ = nullptr;
};

} // namespace kvx::address
