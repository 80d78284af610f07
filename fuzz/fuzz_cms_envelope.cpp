// Any bytes as a received enveloped file, as they are or over a real RSA message for the
// target's own key (cms_envelope_input.h); no input reaches the GOST engine's leak, so leaks are
// looked for after every input.
#include "cms_envelope_input.h"

#include <openssl/err.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const cms_envelope::Recipient own = cms_envelope::makeRecipient(kvx::test::KeyKind::Rsa);
    const int result = cms_envelope::checkEnvelope(data, size, own);
    // OpenSSL keeps the file and function names of errors taken off its per-thread queue until
    // their slot is reused: more allocations than frees in an input, which would make libFuzzer
    // give up its leak check. Bounded, so not the program's fault; cleared for the count.
    ERR_clear_error();
    return result;
}
