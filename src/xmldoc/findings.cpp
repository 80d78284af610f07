/*
 * Passes a finding on to the protocol as one entry; only text, severity and line form vary.
 */
#include "xmldoc/findings.h"

namespace kvx::xmldoc {

void recordFinding(const QString& text, bool warning, int form)
{
    frame::ProtocolKind kind = frame::ProtocolKind::Derived;
    frame::WriteProtocol(false, text, form, warning ? frame::ProtocolWarning : frame::ProtocolError, true, QString(),
                         false, false, false, -1, kind);
}

} // namespace kvx::xmldoc
