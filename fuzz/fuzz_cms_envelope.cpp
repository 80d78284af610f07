// Any bytes as a received enveloped file, as they are or over a real RSA message for the
// target's own key (cms_envelope_input.h); no input reaches the GOST engine's leak, so leaks are
// looked for after every input.
#include "cms_envelope_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const cms_envelope::Recipient own = cms_envelope::makeRecipient(kvx::test::KeyKind::Rsa);
    return cms_envelope::checkEnvelope(data, size, own);
}
