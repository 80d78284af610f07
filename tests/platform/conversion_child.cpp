// One LibreOffice conversion of the file named, as a print runs it: the process that a test
// kills while it converts.
#include "platform/office_documents.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const kvx::platform::OfficeConversion c =
        kvx::platform::OfficeDocuments::convert({QString::fromLocal8Bit(argv[1])}, QStringLiteral("pdf"), 120000);
    return c.ran() ? 0 : 1;
}
