// Zel_idhttp: the plain form call of the courier web services.
#include "contracts/Support.h"
#include "platform/CodePage.h"
#include "suite/support/HttpTransport.h"

namespace Zel_idhttp {

// The request text comes already percent-encoded field by field in the
// machine's code page, so it goes on the wire as form data, byte for byte.
// The answer buffer of the original call is not needed: the answer is the result.
QString ConectaIdHttp(const QString& url, const QString& timeoutSeconds, const QString& requestText,
                      const QString& buffer)
{
    Q_UNUSED(buffer);
    Support::Http::Request request;
    request.url = url;
    request.timeoutSeconds = Support::Http::timeoutFromText(timeoutSeconds);
    if (!requestText.isEmpty()) {
        request.method = "POST";
        request.body = platform::toCodePage(requestText);
        request.contentType = "application/x-www-form-urlencoded";
    }
    return Support::Http::send(request);
}

} // namespace Zel_idhttp
