#include "platform/print/CupsApi.h"

#include "platform/base/SharedLibraries.h"
#include "platform/print/PrintLog.h"

namespace cups {

// The library's file name has kept this version through every CUPS 2 release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
TOLVEX_LAZY_FUNCTIONS(TOLVEX_CUPS_FUNCTIONS, lcPrint, QStringLiteral("CUPS"), QStringLiteral("libcups.so.2"))
#pragma GCC diagnostic pop

}  // namespace cups
