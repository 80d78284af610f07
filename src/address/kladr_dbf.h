#pragma once
// The classifier's DBF release: dBase III tables KLADR.DBF, STREET.DBF, DOMA.DBF and
// SOCRBASE.DBF with their texts in CP866. A small reader of our own, and the writer the
// generator makes releases with.

#include "address/kladr_source.h"

#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <memory>
#include <vector>

namespace kvx::address {

// One dBase III table read in place from bytes it does not own, a release's file mapped into
// memory (DbfFile) among them: the bytes must outlive it, and a temporary array is refused at
// compile time. Every length and offset of the header is checked against the bytes, so a
// damaged file fails to open instead of being read past its end.
class DbfTable {
public:
    struct Field {
        QString name;
        char type = 'C';
        int length = 0;
        int offset = 0; // within a record, after the deletion flag
    };

    bool open(QByteArrayView bytes, QString* error);
    bool open(QByteArray&& bytes, QString* error) = delete;

    const std::vector<Field>& fields() const { return fields_; }
    qint64 recordCount() const { return records_; }
    int fieldIndex(QStringView name) const; // case ignored; -1 when absent
    bool isDeleted(qint64 record) const { return recordAt(record)[0] == '*'; }
    // The field's bytes without the blanks (and NULs) that pad them; numbers lose their
    // leading blanks too.
    QByteArrayView value(qint64 record, int field) const;

private:
    const char* recordAt(qint64 record) const { return data_ + record * recordLength_; }

    std::vector<Field> fields_;
    const char* data_ = nullptr;
    qint64 records_ = 0;
    qint64 recordLength_ = 0;
};

// A DBF file mapped into memory.
class DbfFile {
public:
    bool open(const QString& path, QString* error);
    const DbfTable& table() const { return table_; }

private:
    QFile file_;
    DbfTable table_;
};

// The release in a folder; file names are matched without regard to case.
class DbfReleaseSource : public KladrRowSource {
public:
    explicit DbfReleaseSource(QString folder) : folder_(std::move(folder)) {}

    // The file of the table in the folder, "" when there is none.
    QString tableFile(AddressTable table) const;

    Outcome readTable(AddressTable table, const KladrRowSink& sink, QString* error) override;
    qint64 rowCount(AddressTable table) override;

private:
    QString folder_;
};

// Writes a dBase III table of text fields in CP866; values longer than their field are cut.
class DbfWriter {
public:
    struct Field {
        QString name;
        int length;
    };

    bool open(const QString& path, std::vector<Field> fields, QString* error);
    bool append(std::span<const QString> values, bool deleted = false);
    // Writes the record count and the end mark and closes the file.
    bool finish(QString* error);

private:
    QFile file_;
    std::vector<Field> fields_;
    QByteArray record_;
    qint64 records_ = 0;
};

// The field lengths of the release's tables, for the generator.
std::vector<DbfWriter::Field> kladrDbfFields(AddressTable table);

} // namespace kvx::address
