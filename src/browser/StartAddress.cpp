#include "StartAddress.h"

#include "Edition.h"

namespace kavlora {

QString SskHost() {
    if (qEnvironmentVariableIsSet("KAVLORA_SSK_HOST")) return qEnvironmentVariable("KAVLORA_SSK_HOST");
    return UserSettings().value(QStringLiteral("SskHost"), QStringLiteral("127.0.0.1:8080")).toString();
}

QStringList StartAddresses(const QString& host) {
    return {QStringLiteral("http://%1/eczane").arg(host), QStringLiteral("https://%1/eczane").arg(host)};
}

}  // namespace kavlora
