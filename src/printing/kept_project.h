#pragma once
// A print reads the project and leaves it as it found it. The calculated fields it brings up to
// date first also write into the project (hidden texts, the hidden columns of the source-data
// tables, a composed number); what they wrote stands while the documents are filled and is put
// back when the print is done, with the modified flag and the caption, so that the project is
// the one its file holds.
//
//     KeptProject kept(doc);          // before the calculated fields
//     ComputeAllCalculatedFields(doc);
//     ...fill, write                  // the values are put back when `kept` goes

#include <QList>
#include <QString>

#include <utility>

namespace kvx::document {
class Document;
}

namespace kvx::printing {

class KeptProject {
public:
    explicit KeptProject(document::Document& doc);
    ~KeptProject();
    KeptProject(const KeptProject&) = delete;
    KeptProject& operator=(const KeptProject&) = delete;

private:
    struct HiddenColumns {
        int code = 0;
        int cols = 0;             // the grid's column count
        QList<int> columns;       // the columns kept
        QList<QStringList> texts; // by column, rows from 1
    };

    document::Document& doc_;
    bool modified_ = false;
    QList<std::pair<int, QString>> texts_; // every field's text, by code
    QList<HiddenColumns> tables_;
};

} // namespace kvx::printing
