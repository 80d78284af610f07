// Any bytes as a received enveloped file, as they are or over a real GOST message for the
// target's own key: GOST 28147-89, Kuznyechik, Kuznyechik with its MAC (cms_envelope_input.h).
// Run with the GOST engine's leak suppressed (fuzz/lsan-gost.supp).
#include "cms_envelope_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const cms_envelope::Recipient own = cms_envelope::makeRecipient(kvx::test::KeyKind::Gost2012);
    return cms_envelope::checkEnvelope(data, size, own);
}
