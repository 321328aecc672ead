#include "platform/net/CurlApi.h"

#include "platform/base/SharedLibraries.h"
#include "platform/net/FtpLog.h"

namespace curl {

// The library's file name has kept this version through every libcurl release.
TOLVEX_LAZY_FUNCTIONS(TOLVEX_CURL_FUNCTIONS, lcFtp, QStringLiteral("libcurl"), QStringLiteral("libcurl.so.4"))

}  // namespace curl
