#pragma once
// The one reader of date-time texts in the platform: the forms databases,
// data packet files and the regional formats write.
#include <QDateTime>
#include <QString>

namespace platform {

// Invalid when the text is blank or in no known form.
QDateTime parseDateTimeText(const QString& text);

} // namespace platform
