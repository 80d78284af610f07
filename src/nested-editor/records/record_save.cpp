#include "nested-editor/records/record_save.h"

#include "nested-editor/nested_record.h"
#include "project/migration_fields.h"

namespace kvx::nested_editor::records {

RecordSaveContext::RecordSaveContext(NestedRecord& r) : record(r), kind(r.kindKeys().value(0)) {}

void RecordSaveContext::finding(const QString& message, int severity)
{
    frame::WriteProtocol(false, message, frame::ProtocolFreeMessage, severity, false, QString(), false, true, false, -1,
                         protocol);
}

RecordSaveHooks& saveHooks()
{
    static RecordSaveHooks hooks;
    return hooks;
}

QString storedRecordText(const platform::XmlDocument& document, const QString& kind)
{
    if (document.isNull() || document.root().isNull())
        return {};
    return project::Fragment::ofDocument(document).recordText(kind);
}

platform::XmlDocument BuildRecordXml(RecordSaveContext& /*save*/)
{
    return {};
}

bool SaveRecord(NestedRecord& /*record*/, bool /*close*/)
{
    return false;
}

} // namespace kvx::nested_editor::records
