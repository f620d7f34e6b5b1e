#pragma once
// What the whole suite showed and wrote, kept for the secrets search: when
// DELIVERY_TEST_TRACE names a folder, every scripted message and every file
// a screen fixture's host folder got under Dados/ (the delivery, routing and
// integration logs) are copied there before the test's scratch folder goes.
#include <QString>

namespace Support {
struct MessageRequest;
}

namespace SuiteTrace {

inline constexpr const char* kVariable = "DELIVERY_TEST_TRACE";

// The folder, empty when the suite is not traced.
QString folder();
void keepMessage(const Support::MessageRequest& request);
void keepHostFiles(const QString& hostFolder);

} // namespace SuiteTrace
