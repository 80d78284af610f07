/*
 * Keeps one flag, initially false, and returns it by reference.
 */
#include "document/busy_flag.h"

namespace kvx::document {

bool& BusyFlag()
{
    static bool flag = false;
    return flag;
}

} // namespace kvx::document
